// A thread's stack of execution contexts written to the debug output: the
// stack is kept by the ground, the output is this folder's, installed for
// ExecutionContextStack::Dump when the library loads.
#include "utilities/ground/ExecutionContext.h"

#include "utilities/debuggingandexceptions/DebugMessageManager.h"
#include "utilities/debuggingandexceptions/ZelorDebugMessage.h"
#include "utilities/ground/GroundOutputs.h"

namespace {

void DumpContextStack(const ExecutionContextStack& stack, const CZString& message, const CZString& prefix,
                      bool includeMessages, UINT64 categories) {
    // Made on first use and never destroyed: threads may write while the
    // process exits.
    static DebugMessageManager* const manager = new DebugMessageManager();
    const DebugMessageCategories wanted(categories);
    DebugMessageCategories second;
    if (!manager->AreMessagesEnabledByConfiguration() || !manager->AllowsMessageWithTheseCategories(wanted, second))
        return;
    CZString text = prefix;
    text += message;
    text += u"\r\n";
    text += stack.GetMultiLineDisplayString(includeMessages);
    manager->AddMessage(false, wanted, second, ZelorDebugMessage(text, CZString(), 0, CZString()));
}

// Installed by the run-time start-up code when the library loads.
struct ContextStackDumpInstallation {
    ContextStackDumpInstallation() { GroundOutputs::InstallContextStackDump(&DumpContextStack); }
};

ContextStackDumpInstallation g_contextStackDumpInstallation;

}  // namespace
