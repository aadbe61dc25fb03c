// The four application handlers that the toolkit calls; these tests do not run the event loop,
// so the handlers do nothing.
#include "toolkit/quillet.h"

void OnButtonClick(std::int32_t&) {}
void OnListSelect(std::int32_t&) {}
void OnPictureClick(std::int32_t&, std::int32_t&, std::int32_t&) {}
void OnPictureFrame(std::int32_t&) {}
