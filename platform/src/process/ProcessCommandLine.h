#pragma once
// Windows command lines split into arguments.
#include <string>
#include <string_view>
#include <vector>

namespace kqplatform {

// The arguments a program receives from a command line by the Windows C
// run-time rules (see CreateProcessW). The first is the program's name.
std::vector<std::u16string> SplitCommandLine(std::u16string_view commandLine);

}  // namespace kqplatform
