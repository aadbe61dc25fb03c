// Tones through SDL's audio, asked for on the program thread.
#pragma once

namespace desktop {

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
