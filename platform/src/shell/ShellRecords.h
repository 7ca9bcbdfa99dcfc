#pragma once
// The record of URLs ShellExecuteW was asked to open.
#include <string>
#include "platform/system/WinTypes.h"

namespace kqplatform {

void RecordShellOpen(HWND owner, const std::u16string& url, int show);

}  // namespace kqplatform
