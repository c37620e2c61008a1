#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>

// The hub's icon, the OrvoHub.icns the bundle names: read back for the window on systems that take
// a window's icon from the program rather than from its bundle.
namespace appicon
{
// The PNG pictures of an .icns, by width, each entry taken only when its length fits the file and
// its bytes decode. Two entries of one width (a size and the half size's retina picture) are the
// same picture: the first is kept.
std::map<int, juce::Image> pictures (const void* data, size_t size);

// The picture pictures() would give nearest to the width and no smaller when there is one, else
// its largest; invalid when there is none. Only that entry is decoded: the widths are read from
// the PNG headers, which is most of a start's work saved (the 1024-pixel entry alone is a million
// pixels to decode).
juce::Image pictureNear (const void* data, size_t size, int width);

// The hub's own picture nearest to 64 pixels and no smaller when there is one, else its largest;
// invalid when the icon is missing. 64 is what taskbars and switchers draw: X11 sends a window's
// icon as a property of every pixel, and one of 256 slowed the window's first seconds enough to
// lose clicks under load.
juce::Image windowIcon();
} // namespace appicon
