// The X11 clipboard, read from the program thread.
#pragma once

#include <string>

namespace desktop {

// The X11 CLIPBOARD selection's text (UTF8_STRING, else STRING) up to its first zero byte; ""
// when there is no owner, no text, no display, or the read is not done within
// `timeout_seconds`, or `stop` (checked every few milliseconds while the owner is awaited)
// says so. An incremental transfer that keeps bringing data (64 KiB within each
// `timeout_seconds`) may take up to 10 s in all. Uses a display connection of its own, kept for
// the calling thread's later reads, and a window of its own on it, made anew when another
// client has destroyed it: before the next read, or during a read, which then asks again within
// the same limits.
std::string ReadClipboardSelection(double timeout_seconds, bool (*stop)() = nullptr);

}  // namespace desktop
