// The four application handlers that the toolkit calls; these tests do not run the event loop,
// so each only counts its calls.
#include <atomic>

#include "toolkit/quillet.h"

std::atomic<int> handler_calls{0};

void OnButtonClick(std::int32_t&) { ++handler_calls; }
void OnListSelect(std::int32_t&) { ++handler_calls; }
void OnPictureClick(std::int32_t&, std::int32_t&, std::int32_t&) { ++handler_calls; }
void OnPictureFrame(std::int32_t&) { ++handler_calls; }
