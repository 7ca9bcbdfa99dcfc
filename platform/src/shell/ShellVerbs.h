#pragma once
// ShellExecuteW's verbs that are recorded instead of done (ShellVerbs.cpp).
#include "platform/system/WinTypes.h"

namespace kqplatform {

// "explore" of a folder, "runas" of a program, "open" of a document that
// exists: recorded, result set, true. Anything else: false, for the program
// and URL opens.
bool ShellExecuteRecordedVerb(LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, INT show,
                              HINSTANCE& result);

}  // namespace kqplatform
