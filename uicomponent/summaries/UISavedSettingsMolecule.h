#pragma once
// UISavedSettingsMolecule (type 33): the menu button of the saved settings.
// Its button shows the saved setting in effect ("zdrv-saved-settings" 220 or
// "zdrv-shared-saved-settings" 565), with " *" once the user changed a
// setting since that set was loaded, added or modified; its menu
// (UISavedSettingsMenu) offers the built-in entries, the user's and the
// shared sets and the commands Save As, Save as application settings,
// Rename, Delete, Delete shared and Share. A set chosen is asked of the host
// with EVENT_DRIVER_UI_LOAD; the host's answers (EVENT_SAVED_SETTINGS_LOADED,
// EVENT_DRIVER_UI_ADD, EVENT_DRIVER_UI_MODIFY) and the user's changes
// (EVENT_USER_CHANGED_DATA_MODEL) keep the button text, which the molecule
// also writes into "zdrv-priv-ui-saved-setting-string" (2106);
// EVENT_DRIVER_UI_INITIALIZE fills the Rename dialog's fields. UI thread
// only.
#include <vector>
#include "uicomponent/molecules/UIMenuMolecule.h"
#include "uicomponent/molecules/UIPopupMenu.h"

// The popup menu of the saved settings: a value group whose filter flag
// (its add-values byte) is set never lists the four built-in entries
// (7280 to 7283); the other groups are the popup menu's.
class UISavedSettingsMenu : public UIPopupMenu {
public:
    using UIPopupMenu::UIPopupMenu;
    ~UISavedSettingsMenu() override;
    // The value-item filter: removes the built-in entries, wherever
    // they stand, when filter is set; the others keep their order.
    void adjustValueEntries(std::vector<UIListItem>& entries, bool filter) override;
};

class UISavedSettingsMolecule : public UIMenuMolecule {
public:
    explicit UISavedSettingsMolecule(const _UIMoleculeInitStruct& init);
    ~UISavedSettingsMolecule() override;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    // The label and the text button of the definition, then the menu
    // molecule's controls.
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    void collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                           std::set<DialogId>& propertySheets) override;
    // The menu molecule's setting, then for 220 and 565 EVENT_DRIVER_UI_LOAD
    // with the value; the set chosen is not modified.
    void setMenuValue(const FeatureIdWithContext& feature, int value) override;
    // The popup menu is a UISavedSettingsMenu.
    void createMenu(const UIMenuControlData& definition, HWND owner, HFONT font, HFONT boldFont) override;
    // The button shows "zdrv-priv-ui-saved-setting-string", never the text
    // of the shown value alone.
    void refreshCaption() override;
    // Writes the name of the set in effect of feature (220 or 565) into
    // 2106 and shows it on the button.
    virtual void showSavedSettingName(int feature);
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    bool isModified() const { return m_modified; }
    int getCurrentFeature() const { return m_currentFeature; }

private:
    void updateSavedSettingString(int feature);
    void setRegistered(bool registered);
    void processFeatureEvent(int event, int feature);
    void initializeRenameFields();

    bool m_modified;
    int m_currentFeature;
    bool m_registered;
};
