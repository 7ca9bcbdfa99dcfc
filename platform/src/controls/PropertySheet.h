#pragma once
// What the common property sheet asks of property sheets beyond their calls.
#include <string>
#include "platform/controls/WinPropSheet.h"

namespace kqplatform::wm::sheets {

// The page's tab text becomes title, in its sheet too when one has it.
// false for a handle that is not a page.
bool SetPageTitle(HPROPSHEETPAGE page, const std::u16string& title);

// The frame of the open sheet that owns page, else null.
HWND FrameOfPage(HPROPSHEETPAGE page);

}  // namespace kqplatform::wm::sheets
