#pragma once
// UIMenuMolecule (type 23): a choice from a popup menu of values, actions
// and toggles, carried out when the user picks an item. The menu opens on
// a click of the molecule's own button or when the data model announces
// EVENT_DRIVER_UI_LAUNCH_MENU for the molecule's launch feature (over the
// event's window). The plain molecule has no control of its own; the
// paper, paper-size and saved-settings menus add a button, a label and a
// picture through the auxiliary operations below. The button caption shows
// the text of the shown feature's current value; the enabling feature's
// state and the shown feature's read-only state enable the controls.
// UI thread only.
#include <memory>
#include "uicomponent/controls/UIMenuItemIdAllocator.h"
#include "uicomponent/framework/UIMolecule.h"

class UIBitmapButtonControl;
class UIBitmapButtonControlData;
class UIButtonControl;
class UIControlData;
class UIImageControl;
class UIImageControlData;
class UIMenuControlData;
class UIPopupMenu;
class UITextControl;

class UIMenuMolecule : public UIMolecule {
public:
    explicit UIMenuMolecule(const _UIMoleculeInitStruct& init);
    ~UIMenuMolecule() override;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    bool handleMessage(const _UIWindowsMessage& message) override;
    bool hasSideImage() override;
    void setPosition(int x, int y) override;
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    int getAvailability() override;
    void collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                           std::set<DialogId>& propertySheets) override;
    void readDefinition() override;
    ListOfFeaturesRef getFeatures() override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    // Carries out the chosen item over owner.
    virtual void handleMenuSelection(HWND owner, const UIMenuItemBaseData& item);
    // Sets the option feature, except to the user-defined value 1.
    virtual void setMenuValue(const FeatureIdWithContext& feature, int value);
    virtual void refreshCaption();
    // The image requester that picks bitmaps by the current settings is not
    // part of this build: the bitmap button keeps its definition's bitmaps.
    virtual void refreshImages();
    virtual void createMenu(const UIMenuControlData& definition, HWND owner, HFONT font, HFONT boldFont);

    // ---- For subclasses ----
    void createPictureControl(const UIImageControlData& definition, int id, HWND owner, HFONT font,
                              UIToolTips* toolTips);
    void createLabelControl(const UIControlData& definition, int id, HWND owner, HFONT font, HFONT boldFont);
    void createTextButton(const UIControlData& definition, int id, HWND owner, HFONT font, UIToolTips* toolTips);
    void refreshEnabledState();
    void openMenu(HWND owner);
    void runItemAction(HWND owner, const UIMenuItemBaseData& item);

    UIPopupMenu* getMenu() const { return m_menu.get(); }
    UIButtonControl* getTextButton() const { return m_textButton; }
    UITextControl* getLabel() const { return m_label; }
    UIImageControl* getPicture() const { return m_picture; }
    const FeatureIdWithContext& getShownFeature() const { return m_shownFeature; }
    const FeatureIdWithContext& getLaunchFeature() const { return m_launchFeature; }

protected:
    static bool IsNone(const FeatureIdWithContext& feature);
    // Where the menu opens: below the button and the label.
    int menuTop() const;
    // After the controls are made: the read-only state of the shown (or
    // enabling) feature, then the menu and the caption when a feature is shown.
    void finishMenu();
    bool readOnly(const FeatureIdWithContext& feature);
    // The owner-drawn menu messages; false for items of another menu.
    bool measureItem(const _UIWindowsMessage& message);
    bool drawItem(const _UIWindowsMessage& message);

    std::unique_ptr<UIPopupMenu> m_menu;
    UITextControl* m_label;                 // owned
    UIImageControl* m_picture;              // owned
    UIButtonControl* m_textButton;          // owned
    UIBitmapButtonControl* m_bitmapButton;  // owned
    const UIMenuControlData* m_menuDefinition;
    const UIImageControlData* m_pictureDefinition;
    const UIBitmapButtonControlData* m_bitmapDefinition;
    FeatureIdWithContext m_shownFeature;
    FeatureIdWithContext m_launchFeature;
    FeatureIdWithContext m_enablingFeature;
    UIMenuItemIdAllocator m_itemIds;
    HWND m_parent;
    HFONT m_font;
    HFONT m_boldFont;
    bool m_hasLabel;
    bool m_hasPicture;
    bool m_hasButton;
    int m_buttonHeight;
    int m_pictureHeight;
    int m_minimumItemWidth;
    bool m_readOnlyShown;
};
