#include "platform/Platform.h"

#include <cerrno>
#include <cstdio> // renameat2 and RENAME_NOREPLACE (glibc 2.28)
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// The home Trash as freedesktop file managers keep it: the entry itself in files/, and beside it
// in info/ a NAME.trashinfo with where it came from and when, from which they put it back.
// It is found from HOME alone, as the hub's other folders are, so a hub run with a home of its
// own (the tests, the demo) never reaches the user's own Trash.

namespace platform
{
namespace
{
// The path as the info file stores it: bytes outside the URL-safe ones as %XX.
std::string escapedPath (const std::string& path)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;

    for (const auto byte : path)
    {
        const auto c = static_cast<unsigned char> (byte);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.' || c == '~' || c == '/';

        if (plain)
        {
            out += static_cast<char> (c);
        }
        else
        {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }

    return out;
}

std::string localTimeNow()
{
    const auto now = std::time (nullptr);
    std::tm parts{};
    ::localtime_r (&now, &parts);
    char text[32] = {};
    std::strftime (text, sizeof (text), "%Y-%m-%dT%H:%M:%S", &parts);
    return text;
}

// Makes each missing folder of the path private to the user, as the Trash's own are meant to be;
// folders already there are left as they are, a link to a folder included.
bool makeFolders (const juce::File& folder)
{
    if (folder.isDirectory())
        return true;

    if (folder.exists() || folder.isSymbolicLink() || folder.isRoot() || !makeFolders (folder.getParentDirectory()))
        return false;

    return ::mkdir (folder.getFullPathName().toRawUTF8(), 0700) == 0 || (errno == EEXIST && folder.isDirectory());
}

bool writeAll (int fd, const std::string& text)
{
    size_t done = 0;

    while (done < text.size())
    {
        const auto n = ::write (fd, text.data() + done, text.size() - done);

        if (n < 0 && errno == EINTR)
            continue;

        if (n <= 0)
            return false;

        done += static_cast<size_t> (n);
    }

    return true;
}

bool present (const std::string& path)
{
    struct stat st
    {
    };
    return ::lstat (path.c_str(), &st) == 0;
}

// "Korvel.component", then "Korvel.2.component", "Korvel.3.component", as file managers name a
// second entry of the same name.
juce::String candidateName (const juce::File& file, int n)
{
    if (n == 1)
        return file.getFileName();

    return file.getFileNameWithoutExtension() + "." + juce::String (n) + file.getFileExtension();
}

enum class Step
{
    moved,
    nameTaken,
    failed
};

// Claims the info file first, so no other trasher takes the name, then renames the entry in
// without replacing anything; the claim is given back when the entry stays.
Step trashAs (const std::string& source, const std::string& target, const std::string& info)
{
    const int fd = ::open (info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);

    if (fd < 0)
        return errno == EEXIST ? Step::nameTaken : Step::failed;

    // An entry in files/ without its info file still owns its name.
    if (present (target))
    {
        ::close (fd);
        ::unlink (info.c_str());
        return Step::nameTaken;
    }

    const auto text = "[Trash Info]\nPath=" + escapedPath (source) + "\nDeletionDate=" + localTimeNow() + "\n";
    const bool written = writeAll (fd, text);

    if (::close (fd) != 0 || !written)
    {
        ::unlink (info.c_str());
        return Step::failed;
    }

    auto result = ::renameat2 (AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);

    // A file system without the no-replace flag: the name was free a moment ago.
    if (result != 0 && errno == EINVAL && !present (target))
        result = ::rename (source.c_str(), target.c_str());

    if (result == 0)
        return Step::moved;

    const auto error = errno;
    ::unlink (info.c_str());
    return error == EEXIST || error == ENOTEMPTY ? Step::nameTaken : Step::failed;
}
} // namespace

bool moveToTrash (const juce::File& file)
{
    const auto source = file.getFullPathName().toStdString();

    if (!present (source))
        return false;

    const auto trash = homeFolder().getChildFile (".local/share/Trash");
    const auto files = trash.getChildFile ("files");
    const auto info = trash.getChildFile ("info");

    if (!makeFolders (files) || !makeFolders (info))
        return false;

    // A rename across file systems fails (EXDEV) and the entry stays: copying a bundle into the
    // Trash and deleting the original could leave half of it in either place.
    for (int n = 1; n <= 1000; ++n)
    {
        const auto name = candidateName (file, n);
        const auto step = trashAs (source,
                                   files.getChildFile (name).getFullPathName().toStdString(),
                                   info.getChildFile (name + ".trashinfo").getFullPathName().toStdString());

        if (step != Step::nameTaken)
            return step == Step::moved;
    }

    return false;
}
} // namespace platform
