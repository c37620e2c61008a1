// Stand-in for the Mac's header, for tools/check-mac-sources.sh only.
#pragma once

extern "C" char*** _NSGetEnviron (void);
