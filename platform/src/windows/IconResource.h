#pragma once
// LoadImageW's IMAGE_ICON kind (Icon.cpp), as WinBitmapResource.h tells it.
#include "platform/windows/WinIcon.h"

namespace kqplatform::icon {

HANDLE LoadGroupIcon(HMODULE module, LPCWSTR name, int cx, int cy, UINT flags);
// The module's icon resources change or go: its shared icons are freed, so
// the next load reads the resources again.
void ForgetSharedIcons(HMODULE module);

}  // namespace kqplatform::icon
