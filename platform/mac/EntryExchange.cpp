#include "platform/EntryExchange.h"

#include <cerrno>
#include <cstdio> // renamex_np and RENAME_SWAP (macOS 10.12)

namespace platform
{
int exchangeEntries (const char* first, const char* second)
{
    // An older system has no swap: ENOTSUP sends the caller to its two renames.
    if (__builtin_available(macOS 10.12, *))
        return ::renamex_np (first, second, RENAME_SWAP) == 0 ? 0 : errno;

    return ENOTSUP;
}
} // namespace platform
