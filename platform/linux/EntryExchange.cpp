/*
 * Swaps two directory entries in one atomic rename and reports failure as an errno value.
 */
#include "platform/EntryExchange.h"

#include <cerrno>
#include <cstdio> // renameat2 and RENAME_EXCHANGE (glibc 2.28)
#include <fcntl.h>

namespace platform
{
int exchangeEntries (const char* first, const char* second)
{
    return ::renameat2 (AT_FDCWD, first, AT_FDCWD, second, RENAME_EXCHANGE) == 0 ? 0 : errno;
}
} // namespace platform
