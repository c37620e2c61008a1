// orvo-exchange FIRST SECOND: swaps two entries in one step of the file system. The scripts'
// switch of a bundle uses it, so a power cut or a kill of every process at once never finds
// the bundle's name without a bundle.
//
// Exit status: 0 swapped; 3 this system or file system has no such step (the caller falls back
// to two renames); 1 refused for another reason (a missing entry, permissions), nothing changed;
// 2 wrong arguments.

#include "platform/EntryExchange.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace
{
bool noExchangeHere (int error)
{
    // EXDEV: a layered file system that moves these folders only by copying, as mv then does.
    return error == ENOSYS || error == EINVAL || error == ENOTSUP || error == EOPNOTSUPP || error == EXDEV;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::fputs ("usage: orvo-exchange FIRST SECOND\n", stderr);
        return 2;
    }

    const int error = platform::exchangeEntries (argv[1], argv[2]);

    if (error == 0)
        return 0;

    std::fprintf (stderr, "orvo-exchange: %s and %s: %s\n", argv[1], argv[2], std::strerror (error));
    return noExchangeHere (error) ? 3 : 1;
}
