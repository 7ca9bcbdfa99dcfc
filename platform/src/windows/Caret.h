#pragma once
// What captures draw of the threads' carets.
#include <vector>
#include "platform/system/WinTypes.h"

namespace kqplatform::wm {

// The shown carets, on the screen, cut to their owners' visible areas
// (empty ones left out). Takes the window manager's lock.
std::vector<RECT> ShownCaretRects();

}  // namespace kqplatform::wm
