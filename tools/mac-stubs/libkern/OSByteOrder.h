// Stand-in for the Mac's header, for tools/check-mac-sources.sh only.
#pragma once

#define OSSwapInt16(x) __builtin_bswap16 (x)
#define OSSwapInt32(x) __builtin_bswap32 (x)
#define OSSwapInt64(x) __builtin_bswap64 (x)
