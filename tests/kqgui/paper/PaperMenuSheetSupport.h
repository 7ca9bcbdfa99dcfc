#pragma once
// The paper menu of a sheet's paper page as a user works it: the menu
// molecule (type 40) and its button, an entry chosen from the menu the
// button opens (one that opens a popup, or one that reads a text, at any
// depth), and the popup it opens met by its title; read and written on the
// sheet's thread.
#include <functional>
#include <string>
#include <vector>
#include "uicomponent/controls/UIButtonControl.h"
#include "uicomponent/datalayer/UIMenuItemBaseData.h"
#include "uicomponent/framework/UIManager.h"
#include "uicomponent/framework/UIOffTab.h"
#include "uicomponent/framework/UITab.h"
#include "uicomponent/framework/UITabManager.h"
#include "uicomponent/molecules/UIMenuMolecule.h"
#include "uicomponent/molecules/UIPopupMenu.h"
#include "datamodel/datamodeldll/capabilities/OptionCapability.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/DataModelFeatureServices.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/translators/AttributeBytesListTranslator.h"
#include "datamodel/translators/ZpifTranslator.h"
#include "tests/kqgui/CancelTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/HostDevModeSupport.h"
#include "tests/kqgui/SheetTestSupport.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinMenu.h"
#include "platform/windows/WinUser.h"

namespace kqguitest {

constexpr int kPaperMenuMoleculeType = 40;

// The paper menu molecule of the sheet's pages and areas and its button;
// both null when the sheet has none.
struct SheetPaperMenu {
    UIMenuMolecule* molecule = nullptr;
    HWND button = nullptr;
};

// The menu molecules of the type on the sheet's pages and areas made so
// far, pages first; read on the sheet's thread.
inline std::vector<UIMenuMolecule*> MenuMoleculesOfType(UIManager& manager, int type) {
    std::vector<UIMolecule*> molecules;
    for (UITab* page : manager.getTabManager()->getPages())
        molecules.insert(molecules.end(), page->getMolecules().begin(), page->getMolecules().end());
    for (UIOffTab* area : manager.getTabManager()->getOffTabs())
        molecules.insert(molecules.end(), area->getMolecules().begin(), area->getMolecules().end());
    std::vector<UIMenuMolecule*> menus;
    for (UIMolecule* molecule : molecules) {
        auto* menu = dynamic_cast<UIMenuMolecule*>(molecule);
        if (menu != nullptr && molecule->getDefinition().getType() == type) menus.push_back(menu);
    }
    return menus;
}

inline SheetPaperMenu PaperMenuOf(UIManager& manager, HWND sheet) {
    SheetPaperMenu found;
    UIThreadCall::Run(sheet, [&] {
        for (UIMenuMolecule* menu : MenuMoleculesOfType(manager, kPaperMenuMoleculeType)) {
            if (menu->getTextButton() == nullptr || !IsWindowVisible(menu->getTextButton()->getHwnd())) continue;
            found.molecule = menu;
            found.button = menu->getTextButton()->getHwnd();
            return;
        }
    });
    return found;
}

// The command of the first enabled item of the menu, at any depth, that
// matches; 0 when none does.
inline int PaperMenuItemWhere(UIPopupMenu& menu, const std::function<bool(UIPopupMenuItem&)>& matches) {
    for (const auto& item : menu.getItems()) {
        if ((item->getFlags() & MF_GRAYED) != 0) continue;
        if (auto* submenu = dynamic_cast<UIPopupMenuSubMenuItem*>(item.get())) {
            if (submenu->getChild() == nullptr) continue;
            if (const int found = PaperMenuItemWhere(*submenu->getChild(), matches)) return found;
            continue;
        }
        if (item->getCommandId() > 0 && matches(*item)) return item->getCommandId();
    }
    return 0;
}

// The menu shown by its button, then the item that matches chosen; false
// when the menu shows no such item.
inline bool ChooseFromThePaperMenu(HWND sheet, const SheetPaperMenu& menu,
                                   const std::function<bool(UIPopupMenuItem&)>& matches) {
    PlatformClick(menu.button);
    PlatformWaitForIdle(sheet, kUserWait);
    int command = 0;
    UIThreadCall::Run(sheet, [&] {
        if (menu.molecule->getMenu() != nullptr) command = PaperMenuItemWhere(*menu.molecule->getMenu(), matches);
    });
    if (command == 0) return false;
    PlatformQueueMenuPick(static_cast<UINT>(command));
    PlatformClick(menu.button);
    PlatformWaitForIdle(sheet, kUserWait);
    return true;
}

// An item whose action opens the popup key.
inline std::function<bool(UIPopupMenuItem&)> Opening(int key) {
    return [key](UIPopupMenuItem& item) {
        const UIMenuItemBaseData* definition = item.getDefinition();
        if (definition == nullptr) return false;
        const int action = definition->getActionCode();
        return (action == 25 || action == 27 || action == 28) && definition->getActionParameter() == key;
    };
}

// An item that reads text.
inline std::function<bool(UIPopupMenuItem&)> Reading(const std::u16string& text) {
    return [text](UIPopupMenuItem& item) { return std::u16string(item.getText().c_str()) == text; };
}

// The popup of the title the item opening key opens from the menu; null
// when the menu has no such item or no popup came.
inline HWND OpenFromThePaperMenu(HWND sheet, const SheetPaperMenu& menu, int key, const char16_t* title) {
    if (!ChooseFromThePaperMenu(sheet, menu, Opening(key))) return nullptr;
    HWND popup = PlatformWaitForWindow(nullptr, u"#32770", title, -1, kUserWait);
    if (popup != nullptr) PlatformWaitForIdle(popup, kUserWait);
    return popup;
}

// The first visible, enabled control among window's descendants whose
// text is caption; null when none.
inline HWND ControlReading(HWND window, const std::u16string& caption) {
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child)) continue;
        if (IsWindowEnabled(child) && WindowText(child) == caption) return child;
        if (HWND inner = ControlReading(child, caption)) return inner;
    }
    return nullptr;
}

// The path of keywords, from the job's level.
inline FeatureIdWithContext KeywordPath(const std::vector<const char16_t*>& keywords) {
    FeatureIdWithContext path;
    for (const char16_t* keyword : keywords) path.PushFeature(FeatureId(CZString(keyword)));
    return path;
}

// The display string of an option feature's value; empty when it has none.
inline std::u16string OptionShown(FeatureServices& features, const FeatureIdWithContext& feature) {
    ValueId value;
    if (!features.GetOptionFeature(feature).GetValue(value, FeatureRef::UFAE_NO_ASSERT) ||
        value.GetValueEnum() == static_cast<DataModelIds::tagValueEnum>(5001))
        return std::u16string();
    return value.GetDisplayString().c_str();
}

// The display strings of the supported values of an option feature, in
// order.
inline std::vector<std::u16string> OptionsOffered(FeatureServices& features, const FeatureIdWithContext& feature) {
    std::vector<std::u16string> offered;
    const std::unique_ptr<CapabilitiesNode> node = features.GetFeature(feature)->GetCapabilities();
    if (const auto* option = dynamic_cast<const OptionCapability*>(node.get()))
        for (int i = 0; i < option->GetNumberOfValues(); ++i)
            offered.push_back(option->GetOptionWithState(static_cast<unsigned>(i)).GetValueId().GetDisplayString().c_str());
    return offered;
}

// What a host keeps of a sheet's settings for the next process: the user's
// preferences and the device mode.
struct HostStores {
    AttributeBytesRawList preferences;
    std::vector<BYTE> deviceMode;
};

inline std::unique_ptr<AttributeBytesListTranslator> PreferencesTranslatorOf(DataModelFeatureServices& model) {
    return model.GetAttributeBytesListTranslator(DataModelIds::FPE_USER_PREFERENCE_FEATURES,
                                                 DataModelIds::IOECONTEXT_EXCLUSIVE, DataModelIds::IOEFE_INCLUSIVE);
}

inline HostStores HostStoresOf(DataModelFeatureServices& model) {
    return {PreferencesTranslatorOf(model)->ExportSettings(), HostDevMode(model)};
}

// The host's stores read into a new process's model as a host hands them
// over: the preferences, then the device mode.
inline void ReadHostStores(DataModelFeatureServices& model, const HostStores& stores) {
    PreferencesTranslatorOf(model)->ImportSettings(stores.preferences,
                                                   AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                                                   AttributeTranslator::E_ACTION_REPLACE);
    LoadHostDevMode(model, stores.deviceMode);
}

}  // namespace kqguitest
