/*
 * Writes raw bytes to a temporary file and checks the text that fileText reads back. Well-formed
 * UTF-8 comes through unchanged, less a byte order mark, while bytes that break its rules are read
 * one at a time as Windows-1252. So ED A0 80, a surrogate in UTF-8 form, reads as three
 * characters: í, a no-break space and €.
 */
#include "logic/FileText.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace
{
struct TextRow
{
    const char* name;
    // Holds its own length, so the zero bytes in the endsAtZero and utf16 rows reach the file; a
    // plain C string would stop at the first one.
    std::string bytes;
    const char* utf8; // what the text reads, in UTF-8
};

std::ostream& operator<< (std::ostream& os, const TextRow& row)
{
    return os << row.name;
}

class FileTextReads : public ::testing::TestWithParam<TextRow>
{
};

TEST_P (FileTextReads, AsUtf8OnlyWhenWellFormed)
{
    const auto& row = GetParam();
    const auto file = juce::File::createTempFile ("text");
    ASSERT_TRUE (file.replaceWithData (row.bytes.data(), row.bytes.size()));

    EXPECT_EQ (fileText (file), juce::String::fromUTF8 (row.utf8));
    // EXPECT_EQ does not end the test on a mismatch, so the file is removed either way.
    file.deleteFile();
}

// Each malformed row is one that a check of lead bytes alone takes for UTF-8.
INSTANTIATE_TEST_SUITE_P (
    Bytes,
    FileTextReads,
    ::testing::Values (
        TextRow{ "utf8", "Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb9", "Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb9" },
        TextRow{ "utf8AfterByteOrderMark", "\xef\xbb\xbf<a>1</a>", "<a>1</a>" },
        TextRow{ "latin1BeforeATag", "Caf\xe9</s>", "Caf\xc3\xa9</s>" },
        TextRow{ "latin1LeadThenAscii", "\xe9t\xe9", "\xc3\xa9t\xc3\xa9" },
        TextRow{ "windows1252Punctuation", "\x93quoted\x94 \x80", "\xe2\x80\x9cquoted\xe2\x80\x9d \xe2\x82\xac" },
        TextRow{ "overlongSlash", "a\xc0\xaf", "a\xc3\x80\xc2\xaf" },
        TextRow{ "surrogate", "\xed\xa0\x80", "\xc3\xad\xc2\xa0\xe2\x82\xac" },
        TextRow{ "beyondUnicode", "\xf4\x90\x80\x80", "\xc3\xb4\xc2\x90\xe2\x82\xac\xe2\x82\xac" },
        TextRow{ "cutShort", "ok\xe2\x82", "ok\xc3\xa2\xe2\x80\x9a" },
        TextRow{ "endsAtZero", std::string ("1.2\0junk", 8), "1.2" },
        TextRow{ "utf16",
                 std::string ("\xff\xfe"
                              "1\0.\0"
                              "2\0",
                              8),
                 "1.2" },
        TextRow{ "empty", "", "" }));
} // namespace
