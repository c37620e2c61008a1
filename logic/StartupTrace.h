#pragma once

// With ORVO_HUB_TRACE_STARTUP set, the first call prints one line to stderr once the frame being
// painted has been handed to the window system:
//
//   orvo-startup first-frame WHO UNIX_MICROSECONDS
//
// A launcher that noted the wall clock before exec subtracts it. Without the variable nothing is
// printed and nothing is queued. Message thread only.
namespace startuptrace
{
void firstFramePainted (const char* who);
} // namespace startuptrace
