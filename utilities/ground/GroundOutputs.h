#pragma once
// GroundOutputs: where the ground's classes show an exception to the user
// (ZelorException::DisplayExceptionMessage) and write a context stack to the
// debug output (ExecutionContextStack::Dump): the areas above that own the
// message box (utilities/utilitiesdll/ui/) and the debug output
// (utilities/debuggingandexceptions/) install them when the library loads.
// Until then nothing is shown or written.
#include <exception>
#include "utilities/ground/CZString.h"
#include "platform/system/WinTypes.h"

class ExecutionContextStack;

namespace GroundOutputs {

using ExceptionDisplay = void (*)(bool forceDisplay, bool suppressDisplay, const std::exception* e, HWND owner);
using ContextStackDump = void (*)(const ExecutionContextStack& stack, const CZString& message,
                                  const CZString& prefix, bool includeMessages, UINT64 categories);

void InstallExceptionDisplay(ExceptionDisplay display);
void InstallContextStackDump(ContextStackDump dump);

ExceptionDisplay GetExceptionDisplay();
ContextStackDump GetContextStackDump();

}  // namespace GroundOutputs
