#pragma once
// A line of the UI library's debug log (category GuiDll), written only when
// the debug configuration enables it.
#include "utilities/ground/CZString.h"

void UIWriteDebugLine(const CZString& text, const char16_t* function);
