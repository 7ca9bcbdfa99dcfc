#pragma once
// The common property sheet's tree-view page of a COMPROPSHEETUI
// (WinComPropSheet.h).
#include "platform/controls/WinComPropSheet.h"

namespace kqplatform::wm::cpsui {

// A page listing ui's items with an editor for the chosen one; ui and its
// items must outlive the page.
HPROPSHEETPAGE CreateTreeViewPage(const COMPROPSHEETUI* ui);

}  // namespace kqplatform::wm::cpsui
