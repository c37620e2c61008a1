#pragma once

// Swaps two entries of the file system in one step: afterwards each name refers to what the
// other did, and at no moment is either name missing. Plain C++, no framework: the bundle's
// orvo-exchange tool is built from it alone.
namespace platform
{
// 0 when swapped, else the error number of the refusal (nothing changed then).
int exchangeEntries (const char* first, const char* second);
} // namespace platform
