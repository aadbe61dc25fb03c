// The four handler routines that the toolkit's event loop calls, for toolkit code run without
// an application: none of them does anything.
#include "toolkit/quillet.h"

void OnButtonClick(std::int32_t&) {}
void OnListSelect(std::int32_t&) {}
void OnPictureClick(std::int32_t&, std::int32_t&, std::int32_t&) {}
void OnPictureFrame(std::int32_t&) {}
