#pragma once
// Painting the list view: frame, header, scroll bar, rows and cells, with
// the parent's custom draw (NM_CUSTOMDRAW) around them.
#include "platform/controls/WinListView.h"

namespace kqplatform::wm::listview {

// Paints the whole list into dc (a paint DC of the list), as WinListView.h
// describes; the parent may destroy the list or change its items while it
// is told, and painting then stops.
void PaintList(HWND list, HDC dc);

}  // namespace kqplatform::wm::listview
