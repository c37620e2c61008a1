#include "logic/XmlReaderGuard.h"

#include <cstring>

namespace
{
// Far deeper than any property list, far shallower than the nesting that runs the reader, which
// recurses once per open element, out of a thread's stack.
constexpr int deepestNesting = 128;

bool startsWith (const char* p, const char* prefix)
{
    return std::strncmp (p, prefix, std::strlen (prefix)) == 0;
}

// Only what the reader takes for white space too; anything else it may skip counts as text here.
bool isSpace (char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The ASCII part of what the reader takes into a tag or attribute name.
bool isNameChar (char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == ':' || c == '.';
}

const char* pastSpace (const char* p)
{
    while (isSpace (*p))
        ++p;

    return p;
}

// p is at open; the end of the first close after it, or nullptr when there is none.
const char* past (const char* p, const char* open, const char* close)
{
    const auto* end = std::strstr (p + std::strlen (open), close);
    return end != nullptr ? end + std::strlen (close) : nullptr;
}

// White space, comments and instructions, which the reader skips before an element or a
// child's markup. nullptr when one of them is never closed.
const char* pastMisc (const char* p)
{
    for (;;)
    {
        p = pastSpace (p);

        if (startsWith (p, "<!--"))
            p = past (p, "<!--", "-->");
        else if (startsWith (p, "<?"))
            p = past (p, "<?", "?>");
        else
            return p;

        if (p == nullptr)
            return nullptr;
    }
}

// p is at an "&". Past the reference when it is one that the reader expands safely: one of the
// five named ones, or a character by its number within the reader's digit limits. Any other
// makes it step past the end of the text ("<t>&#x"), write a character that is no UTF-8 into
// its strings ("&#4294967295;"), or expand entities the document declares, which can loop.
const char* pastReference (const char* p)
{
    ++p;

    for (auto* name : { "amp;", "lt;", "gt;", "quot;", "apos;" })
        if (startsWith (p, name))
            return p + std::strlen (name);

    if (*p++ != '#')
        return nullptr;

    const auto hex = *p == 'x';
    p += hex ? 1 : 0;
    const auto maxDigits = hex ? 8 : 12;
    juce::int64 value = 0;
    int digits = 0;

    for (; *p != ';'; ++p, ++digits)
    {
        const auto digit = juce::CharacterFunctions::getHexDigitValue (static_cast<unsigned char> (*p));

        if (digit < 0 || (!hex && digit > 9) || digits == maxDigits)
            return nullptr;

        value = value * (hex ? 16 : 10) + digit;
    }

    if (digits == 0 || value == 0 || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff))
        return nullptr;

    return p + 1;
}

// p is at the "<" of a start tag. Past its ">" or "/>", with empty telling which. Only a name and
// name="value" pairs: the reader also takes "< name" or an unquoted value, and then reads on
// from places this walk would not.
const char* pastStartTag (const char* p, bool& empty)
{
    ++p;

    if (!isNameChar (*p))
        return nullptr;

    while (isNameChar (*p))
        ++p;

    for (;;)
    {
        p = pastSpace (p);

        if (startsWith (p, "/>") || *p == '>')
        {
            empty = *p == '/';
            return p + (empty ? 2 : 1);
        }

        if (!isNameChar (*p))
            return nullptr;

        while (isNameChar (*p))
            ++p;

        p = pastSpace (p);

        if (*p++ != '=')
            return nullptr;

        p = pastSpace (p);
        const auto quote = *p++;

        if (quote != '"' && quote != '\'')
            return nullptr;

        while (*p != quote)
        {
            if (*p == 0)
                return nullptr;

            p = *p == '&' ? pastReference (p) : p + 1;

            if (p == nullptr)
                return nullptr;
        }

        ++p;
    }
}

// p is just after the root's start tag. The reader stops at the root's end and reads nothing
// after it, and an end tag closes whichever element is open, whatever its name.
bool contentIsSafe (const char* p)
{
    for (int depth = 1; depth > 0;)
    {
        if (*p == 0)
            return false;

        if (*p == '&')
        {
            p = pastReference (p);
        }
        else if (*p != '<')
        {
            ++p;
        }
        else if (startsWith (p, "</"))
        {
            p = std::strchr (p, '>');
            p = p != nullptr ? p + 1 : nullptr;
            --depth;
        }
        else if (startsWith (p, "<!--"))
        {
            p = past (p, "<!--", "-->");
        }
        else if (startsWith (p, "<![CDATA["))
        {
            p = past (p, "<![CDATA[", "]]>");
        }
        else if (startsWith (p, "<?"))
        {
            // The reader skips an instruction, with any space, comments and instructions after
            // it, to see what follows; when that is text it goes back to the instruction to read
            // the text, and so never gets past it ("<dict><?x?> y").
            p = past (p, "<?", "?>");
            p = p != nullptr ? pastMisc (p) : nullptr;

            if (p != nullptr && *p != '<')
                return false;
        }
        else
        {
            auto empty = false;
            p = pastStartTag (p, empty);

            if (!empty && ++depth > deepestNesting)
                return false;
        }

        if (p == nullptr)
            return false;
    }

    return true;
}
} // namespace

bool safeForXmlReader (const juce::String& xmlText)
{
    auto p = pastMisc (xmlText.toRawUTF8());

    if (p != nullptr && startsWith (p, "<!DOCTYPE"))
    {
        // Where the reader takes the declaration to end: it counts every "<" and ">" in it,
        // quoted or not.
        p += std::strlen ("<!DOCTYPE");

        for (int open = 1; open > 0; ++p)
        {
            if (*p == 0)
                return false;

            open += *p == '<' ? 1 : *p == '>' ? -1 : 0;
        }

        p = pastMisc (p);
    }

    if (p == nullptr || *p != '<')
        return false;

    auto empty = false;
    p = pastStartTag (p, empty);
    return p != nullptr && (empty || contentIsSafe (p));
}
