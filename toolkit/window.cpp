// The toolkit's window: the screen, its start directory and the font table.
#include "toolkit/quillet.h"

void OpenWindow(std::int32_t width, std::int32_t height, const RuntimeString& title,
                const RuntimeString& font_file) {
  SetScreen(NewImage(width, height, 32));
  PlaceWindow(80, 0);
  // Everything the toolkit prints onto the screen draws glyph pixels only.
  SetPrintMode(kPrintKeepBackground);
  SetWindowTitle(title);
  StartDir = CurrentDirectory();
  SetColors(White, WindowBackColor);
  ClearScreen();

  // Every height is loaded up front so that painting never has to load a font. None is
  // selected here: the painters pick FontBySize(FontHeight) each time they draw text.
  for (std::int32_t h = 6; h <= 128; ++h) {
    FontBySize(h) = LoadFont(font_file, h);
    if (FontBySize(h) <= 0) {
      ClearScreen();
      const RuntimeString line = ConcatStrings(
          ConcatStrings("Font did not load (OpenWindow sub) at height", NumberString(std::int64_t{h})),
          ", goodbye!");
      WrapBeforePrint(line);
      PrintText(line, true);
      WaitForKey();
      EndProgram();
    }
  }
}
