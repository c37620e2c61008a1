// Forced into every Apple-only source that tools/check-mac-sources.sh compiles on Linux: the few
// declarations of the Mac's own headers that glibc's lack, with the Mac's values.
#pragma once

#include <spawn.h>

#define MAC_OS_X_VERSION_10_11 101100
#define MAC_OS_X_VERSION_10_13 101300
#define MAC_OS_X_VERSION_11_1 110100
#define MAC_OS_X_VERSION_MIN_REQUIRED 101300
#define MAC_OS_X_VERSION_MAX_ALLOWED 140000

#define POSIX_SPAWN_CLOEXEC_DEFAULT 0x4000
extern "C" int posix_spawn_file_actions_addinherit_np (posix_spawn_file_actions_t*, int);

#define RENAME_SWAP 0x00000002
extern "C" int renamex_np (const char*, const char*, unsigned int);
