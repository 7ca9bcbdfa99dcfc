#include "uicomponent/framework/UIDebugLog.h"

#include "utilities/debuggingandexceptions/DebugMessageManager.h"
#include "utilities/debuggingandexceptions/ZelorDebugMessage.h"

void UIWriteDebugLine(const CZString& text, const char16_t* function) {
    // Made on first use and never destroyed, as the other debug writers do.
    static DebugMessageManager* const manager = new DebugMessageManager();
    const DebugMessageCategories categories(DebugCategory::GuiDll);
    DebugMessageCategories second;
    if (!manager->AreMessagesEnabledByConfiguration() || !manager->AllowsMessageWithTheseCategories(categories, second))
        return;
    manager->AddMessage(false, categories, second, ZelorDebugMessage(text, CZString(), 0, CZString(function)));
}
