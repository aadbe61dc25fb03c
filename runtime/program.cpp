// Starting, resetting and ending a program run: the runtime's top, which reaches every module.
#include "runtime/program.h"

#include <exception>
#include <new>
#include <stdexcept>
#include <utility>

#include "runtime/display_internal.h"
#include "runtime/errors.h"
#include "runtime/files.h"
#include "runtime/fonts.h"
#include "runtime/images.h"
#include "runtime/input.h"
#include "runtime/input_internal.h"
#include "runtime/program_end.h"
#include "runtime/runtime_internal.h"
#include "runtime/strings.h"
#include "runtime/text.h"

// Files are closed before the message and the wait, and the screen is made the destination so the
// message goes to the screen whatever image the program was drawing on.
void EndProgram() {
  CloseAllFiles();
  SetDestination(kScreen);
  const std::int32_t font_height = FontHeight(CurrentFont());
  // The bottom text row is the screen height divided by the font height, for example 480 / 16 =
  // 30. A font height of 0 or less gives row 0, which skips the message instead of dividing by
  // zero.
  const std::int32_t bottom_row = font_height > 0 ? ImageHeight(kScreen) / font_height : 0;
  if (bottom_row >= 1) {
    LocateCursor(bottom_row, 1);
    PrintText("Press any key to continue", false);
  }
  PresentIfChanged();
  WaitForKey();
  // The key that ended the wait stays queued; the throw unwinds to the catch in RunMainRoutine's
  // thread, which closes files again and reports status 0.
  throw ProgramEnd{0};
}

void StopProgram() { throw ProgramEnd{0}; }

void ResetRuntimeState() {
  ResetInput();
  CloseAllFiles();
  ClearProgramEndRequest();
  ResetRandomState();
  ResetDisplay();
}

std::thread RunMainRoutine(std::function<void()> main_routine,
                           std::function<void(int status)> ended) {
  // The reset runs on the calling thread before the program thread exists, so a RequestProgramEnd
  // made after this call cannot be wiped by ClearProgramEndRequest.
  ResetRuntimeState();
  ResetGraphics();
  return std::thread([main_routine = std::move(main_routine), ended = std::move(ended)] {
    int status = 0;
    try {
      main_routine();
    } catch (const ProgramEnd& end) {
      status = end.status;
    } catch (const std::bad_alloc&) {
      ReportOutOfMemory();
      status = kErrorEndStatus;
    } catch (const std::length_error&) {  // storage asked for beyond what a string can hold
      ReportOutOfMemory();
      status = kErrorEndStatus;
    } catch (const std::exception&) {  // a fault that nothing else catches: never a silent end
      ReportFatalError(errors::kInternalError, "Internal error. The program ends.");
      status = kErrorEndStatus;
    }
    // Runs after every outcome, including a caught error, so `ended` always sees the files closed.
    CloseAllFiles();
    ended(status);
  });
}
