// The desktop's services other than the window, each usable from the program thread.
#pragma once

#include <string>

namespace desktop {

// The X11 CLIPBOARD selection's text (UTF8_STRING, else STRING) up to its first zero byte; ""
// when there is no owner, no text, no display, or the read is not done within
// `timeout_seconds`, or `stop` (checked every few milliseconds while the owner is awaited)
// says so. An incremental transfer that keeps bringing data (64 KiB within each
// `timeout_seconds`) may take up to 10 s in all. Uses a display connection of its own, kept for the calling thread's later reads.
std::string ReadClipboardSelection(double timeout_seconds, bool (*stop)() = nullptr);

// Starts "xdg-open" on the document name as its single argument, without a shell and without
// waiting; the child is reaped in the background. Failures are ignored.
void OpenWithDesktop(const std::string& name);

// Tones through SDL's audio (SDL must be initialised). The first tone has the default device
// opened on a thread of its own; without a device every call is silent (one line on the
// standard error stream says so), and a tone asked for while the device is not ready is left
// out once the opening takes over a second. Tones queue one after another; Play returns at
// once, whatever the sound server does.
void PlayToneAsync(double frequency, double seconds);
// Releases the sound device (at the end of the process). Waits at most 100 ms: a device that
// is still being opened, or whose closing hangs, is left to the end of the process.
void CloseSound();

}  // namespace desktop
