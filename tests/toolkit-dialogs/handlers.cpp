/*
 * Keeps a mutex-guarded log of button-click indices and an optional action. OnButtonClick appends
 * the index and then runs the action, while the other handlers ignore their arguments.
 */
#include "tests/toolkit-dialogs/handlers.h"

#include <mutex>

#include "toolkit/quillet.h"

namespace {
std::mutex g_mutex;
std::vector<std::int32_t> g_clicks;
void (*g_action)() = nullptr;
}  // namespace

std::vector<std::int32_t> ButtonClicks() {
  std::lock_guard lock(g_mutex);
  return g_clicks;
}

void ResetHandlerLog() {
  std::lock_guard lock(g_mutex);
  g_clicks.clear();
  g_action = nullptr;
}

void SetButtonAction(void (*action)()) {
  std::lock_guard lock(g_mutex);
  g_action = action;
}

void OnButtonClick(std::int32_t& index) {
  void (*action)() = nullptr;
  {
    std::lock_guard lock(g_mutex);
    g_clicks.push_back(index);
    action = g_action;
  }
  if (action != nullptr) action();
}

void OnListSelect(std::int32_t&) {}
void OnPictureClick(std::int32_t&, std::int32_t&, std::int32_t&) {}
void OnPictureFrame(std::int32_t&) {}
