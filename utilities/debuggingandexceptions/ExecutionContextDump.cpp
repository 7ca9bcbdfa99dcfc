// A thread's stack of execution contexts written to the debug output: the
// stack is kept by the ground, the output is this folder's.
#include "utilities/ground/ExecutionContext.h"

#include "utilities/debuggingandexceptions/DebugMessageManager.h"
#include "utilities/debuggingandexceptions/ZelorDebugMessage.h"

void ExecutionContextStack::Dump(const CZString& message, const CZString& prefix, bool includeMessages,
                                 UINT64 categories) const {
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
    text += GetMultiLineDisplayString(includeMessages);
    manager->AddMessage(false, wanted, second, ZelorDebugMessage(text, CZString(), 0, CZString()));
}
