#pragma once
// The points of the standard controls' mouse messages and hit tests.
#include "platform/windows/WinUser.h"

namespace kqplatform::wm {

// The client point a mouse message's lParam holds (signed coordinates).
inline POINT MessagePoint(LPARAM lParam) {
    return POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
}

// Whether point lies in rect, whose right and bottom edges are outside it.
inline bool RectContains(const RECT& rect, POINT point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

}  // namespace kqplatform::wm
