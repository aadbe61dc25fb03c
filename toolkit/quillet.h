// The widget toolkit's declarations: its shared state, the control record, and every routine
// it offers to applications. An application calls DeclareQuillet() as the first statement of
// its main routine, then sets WindowWidth, WindowHeight and WindowTitle and calls OpenWindow.
//
// The application defines the four handler routines (OnButtonClick, OnListSelect,
// OnPictureClick, OnPictureFrame); the event loop calls them on the program thread.
#pragma once

#include <cstdint>

#include "runtime/runtime.h"

// ---- Controls ----------------------------------------------------------------------------

enum ControlKind : std::int32_t {
  Button = 1,
  TextBox = 2,
  ListBox = 3,
  Label = 4,
  Picture = 5,
};

// One control of the window. It covers the columns X..X+W and the rows Y..Y+H, both included.
struct Control {
  std::int32_t Kind = 0;
  std::int32_t X = 0;
  std::int32_t Y = 0;
  std::int32_t W = 0;
  std::int32_t H = 0;
  std::int32_t FontHeight = 0;  // index into FontBySize
  std::int32_t Page = 0;        // text/list box: page shown; button/label/picture: image handle
  std::int32_t Cursor = 0;      // text box: cursor cell; list box: selected row; label: alignment
  std::int32_t CharSpan = 0;    // text box: cell width in pixels; list box: cells per row
  std::int32_t PageSize = 0;    // text box: cells per page; list box: rows per page
  std::int32_t LastPos = 0;     // text box: length of Text + 1; list box: number of items
  RuntimeString Text;
  ArgbColor ForeColor = 0;
  ArgbColor BackColor = 0;
};

// ---- Shared state ------------------------------------------------------------------------

extern ArgbColor Black;
extern ArgbColor White;
extern ArgbColor WindowBackColor;
extern ArgbColor LabelForeColor;
extern RuntimeString WindowTitle;
extern RuntimeString StartDir;
extern std::int32_t WindowWidth;
extern std::int32_t WindowHeight;
extern std::int32_t ControlCount;
extern std::int32_t FocusIndex;
extern RtArray<Control> Controls;       // lower bound 0; element 0 is never a control
extern RtArray<FontHandle> FontBySize;  // fixed, 6 to 128

// The drawing state that both dialogs save and restore (one record; saves do not nest).
struct SavedDrawStateRecord {
  ArgbColor Foreground = 0;
  ArgbColor Background = 0;
  FontHandle Font = 0;
  ImageHandle Destination = 0;
  ImageHandle Source = 0;
  std::int32_t Row = 0;
  std::int32_t Column = 0;
  TruthValue AutoDisplay = 0;
  TruthValue ButtonDown = 0;
};
extern SavedDrawStateRecord SavedDrawState;

// The declaration statements: every number 0 and every string empty as at program start, then
// the four colours and Controls with its single element 0.
void DeclareQuillet();

// ---- Window and colours ------------------------------------------------------------------

// Makes the window's screen, records StartDir and loads the font at every height 6 to 128. A
// height that does not load ends the program after a message and two waits for a key.
void OpenWindow(std::int32_t width, std::int32_t height, const RuntimeString& title,
                const RuntimeString& font_file);
// The colour of a colour code: the last three decimal digits give red, green and blue, each
// digit times 28; alpha opaque.
ArgbColor ColorFromCode(std::int32_t code);

// ---- Adding and painting controls --------------------------------------------------------

std::int32_t AddControl(std::int32_t kind, std::int32_t x, std::int32_t y, std::int32_t w,
                        std::int32_t h, std::int32_t font_height, std::int32_t fore_code,
                        std::int32_t back_code, const RuntimeString& text);
// Paints a control of any kind but a label; index and focus are rounded halves to even.
void PaintControl(float index, float focus);
void PaintButton(std::int32_t index, std::int32_t focus);
void PaintLabel(std::int32_t index);
void PaintPicture(std::int32_t index, std::int32_t focus);
void PaintTextBox(std::int32_t index, std::int32_t focus);
void PaintListBox(std::int32_t index, std::int32_t focus);
// Cuts text at every delimiter into pieces, the first at the array's lower bound.
void SplitText(const RuntimeString& text, const RuntimeString& delimiter,
               RtArray<RuntimeString>& pieces);
// The selected item of a list box.
RuntimeString SelectedItem(std::int32_t index);

// ---- Event loop, focus and keys ----------------------------------------------------------

// Runs the event loop until the program ends; never returns.
[[noreturn]] void RunEventLoop();
void MoveFocus(std::int32_t step);
void TextBoxKey(std::int32_t index, KeyHitCode key, TruthValue shift);
void ListBoxKey(std::int32_t index, KeyHitCode key);

// Defined by the application. The index is a reference: on the Enter paths it is FocusIndex
// itself.
void OnButtonClick(std::int32_t& index);
void OnListSelect(std::int32_t& index);
void OnPictureClick(std::int32_t& index, std::int32_t& x, std::int32_t& y);
void OnPictureFrame(std::int32_t& index);

// ---- Dialogs -----------------------------------------------------------------------------

// flag 0 saves the drawing state into SavedDrawState; any other value restores it.
void SaveRestoreScreen(std::int32_t flag);
// A modal message box; returns when it has been closed and the left button is up.
void ShowMessage(const RuntimeString& title, const RuntimeString& message);
// A modal input box `width` text columns wide; the typed text, "" when closed with Escape.
RuntimeString AskText(const RuntimeString& prompt, const RuntimeString& title,
                      std::int32_t width);

// ---- Text and list routines --------------------------------------------------------------

RuntimeString JoinText(const RtArray<RuntimeString>& list, const RuntimeString& delimiter);
RuntimeString TextBefore(const RuntimeString& text, const RuntimeString& marker);
RuntimeString TextAfter(const RuntimeString& text, const RuntimeString& marker);
RuntimeString NumText(std::int32_t n);
void PruneList(const RuntimeString& drop, RtArray<RuntimeString>& list);

// ---- Shapes ------------------------------------------------------------------------------

void DrawGrid(float x, float y, float w, float h, float column_step, float row_step);
void FillEllipse(std::int32_t cx, std::int32_t cy, std::int32_t rx, std::int32_t ry,
                 ArgbColor color);
void FillCircle(std::int32_t cx, std::int32_t cy, std::int32_t r, ArgbColor color);
void FillTriangle(float x1, float y1, float x2, float y2, float x3, float y3, ArgbColor color);
// FillTriangle's one-pixel image, kept for the rest of the run once made (0 until then).
extern ImageHandle TriangleTexture;

// ---- Directory listing -------------------------------------------------------------------

// Fills the two lists with the sub-directory names and the other names of path.
void ListDirectory(const RuntimeString& path, RtArray<RuntimeString>& directories,
                   RtArray<RuntimeString>& files);
// The sub-directory names and the other names of StartDir, each joined with "~".
void DirectoryLists(RuntimeString& directory_names, RuntimeString& file_names);
