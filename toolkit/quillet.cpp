// The toolkit's shared state and its declaration statements.
#include "toolkit/quillet.h"

ArgbColor Black = 0;
ArgbColor White = 0;
ArgbColor WindowBackColor = 0;
ArgbColor LabelForeColor = 0;
RuntimeString WindowTitle;
RuntimeString StartDir;
std::int32_t WindowWidth = 0;
std::int32_t WindowHeight = 0;
std::int32_t ControlCount = 0;
std::int32_t FocusIndex = 0;
RtArray<Control> Controls;
RtArray<FontHandle> FontBySize(6, 128, ArrayKind::kFixed);
SavedDrawStateRecord SavedDrawState;

void DeclareQuillet() {
  // Everything as at program start, so that a process can run one program after another.
  WindowTitle.clear();
  StartDir.clear();
  WindowWidth = 0;
  WindowHeight = 0;
  ControlCount = 0;
  FocusIndex = 0;
  FontBySize = RtArray<FontHandle>(6, 128, ArrayKind::kFixed);
  SavedDrawState = SavedDrawStateRecord{};
  TriangleTexture = 0;

  Black = 0xFF000000;
  White = 0xFFFFFFFF;
  WindowBackColor = 0xFFA8A8FC;
  LabelForeColor = 0xFFE0E0FC;
  Controls = RtArray<Control>(0, 0);
}
