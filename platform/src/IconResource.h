#pragma once
// LoadImageW's IMAGE_ICON kind (Icon.cpp), as WinBitmapResource.h tells it.
#include "platform/WinIcon.h"

namespace kqplatform::icon {

HANDLE LoadGroupIcon(HMODULE module, LPCWSTR name, int cx, int cy, UINT flags);

}  // namespace kqplatform::icon
