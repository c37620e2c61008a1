// Stand-in for the Mac's framework header, for tools/check-mac-sources.sh only: the calls the
// platform layer makes, with the Mac's signatures.
#pragma once

typedef unsigned char Boolean;
typedef unsigned char UInt8;
typedef long CFIndex;
typedef const void* CFTypeRef;
typedef const struct __CFAllocator* CFAllocatorRef;
typedef const struct __CFURL* CFURLRef;
typedef struct __CFError* CFErrorRef;

extern "C" CFURLRef CFURLCreateFromFileSystemRepresentation (CFAllocatorRef, const UInt8*, CFIndex, Boolean);
extern "C" void CFRelease (CFTypeRef);
