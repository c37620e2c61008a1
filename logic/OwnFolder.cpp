#include "logic/OwnFolder.h"

#include <sys/stat.h>

bool makeOwnFolder (const juce::File& folder)
{
    if (folder.isDirectory())
        return true;

    const auto parent = folder.getParentDirectory();

    if (parent != folder && !makeOwnFolder (parent))
        return false;

    const auto path = folder.getFullPathName().toRawUTF8();

    // mkdir takes the umask off; the mode is set again on the folder this call made, and only on it.
    if (::mkdir (path, 0700) != 0)
        return folder.isDirectory();

    return ::chmod (path, 0700) == 0;
}
