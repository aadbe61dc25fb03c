// The Wayland clipboard, read from the program thread on SDL's connection to the compositor.
#pragma once

#include <optional>
#include <string>

namespace desktop {

// On the program thread: the Wayland selection's text (text/plain;charset=utf-8, else
// text/plain) up to its first zero byte, at most 64 MB of it; "" when there is no selection or
// no text in it, or when the read is not done within `timeout_seconds`, or `stop` (checked
// every few milliseconds) says so. A source that keeps sending (64 KiB within each
// `timeout_seconds`) may take up to 10 s in all. A lost compositor ends the process
// (EndForLostDisplay). nullopt when the selection is not followed (SDL's video is not on
// Wayland, or the compositor offers no clipboard). The start thread never waits for it.
std::optional<std::string> ReadWaylandSelection(double timeout_seconds, bool (*stop)());

}  // namespace desktop
