#pragma once
// The paper menu (molecule type 40) and its popup: first the papers loaded
// in the printer's trays as the device reports them (one entry per distinct
// size, type, colour and weight, holding every tray of that paper), then
// the entries of the menu definition, with size submenus made by the paper
// size menu and tray submenus made by this menu. Choosing a loaded paper
// sets size, type and colour in one step. UI thread only.
#include <memory>
#include <vector>
#include "uicomponent/datalayer/UIMenuItemBaseData.h"
#include "uicomponent/molecules/UIMenuMolecule.h"
#include "uicomponent/molecules/UIPopupMenu.h"

class UIPaperMenu;
class UISummaryControlData;

// One loaded paper: the tray's size, type, colour (5001 without colour
// support), its first tray and its weight (0 without weight support).
class UIMenuItemPaperTrayData : public UIMenuItemBaseData {
public:
    UIMenuItemPaperTrayData(const ListOfFeaturesRef& features, int size, int type, int colour, int tray, int weight);
    ~UIMenuItemPaperTrayData() override;
    int getItemKind() const override { return 9; }
    int getValue() const override { return m_tray; }
    CZString getLabel() const override { return CZString(); }
    int getPictureNumber() const override { return 0; }
    int getActionCode() const override { return 0; }
    int getActionParameter() const override { return 0; }
    int getActionParameterEvent() const override;
    FeatureIdWithContext getActionParameterFeatureIdWithContext(const ListOfFeaturesRef& features) const override;
    bool getCheckFlag() const override { return true; }
    FeatureIdWithContext getItemFeatureIdWithContext(const ListOfFeaturesRef& features) const override;
    int getStringKind() const override { return 0; }

    int size() const { return m_size; }
    int type() const { return m_type; }
    int colour() const { return m_colour; }
    int tray() const { return m_tray; }
    int weight() const { return m_weight; }

private:
    int m_size;
    int m_type;
    int m_colour;
    int m_tray;
    int m_weight;
};

// The source of the loaded-paper entries; owns every tray item data it made.
class UIPaperTrayItemList {
public:
    UIPaperTrayItemList(FeatureServices& featureServices, const ListOfFeaturesRef& features);
    ~UIPaperTrayItemList();
    UIPaperTrayItemList(const UIPaperTrayItemList&) = delete;
    UIPaperTrayItemList& operator=(const UIPaperTrayItemList&) = delete;

    // Appends the loaded papers to menu; the count appended.
    int addTrayItems(UIPaperMenu& menu, const UISummaryControlData* summary);
    bool isCurrentPaper(const UIMenuItemPaperTrayData& data);
    // The tray value is offered with a context-based restriction message.
    bool isTrayValueRestricted(int value);

private:
    FeatureServices& m_featureServices;
    ListOfFeaturesRef m_features;
    std::vector<std::unique_ptr<UIMenuItemPaperTrayData>> m_data;
};

// A loaded paper's entry: its text is the size, the colour (with colour
// support) and the type.
class UIPaperTrayMenuItem : public UIPopupMenuItem {
public:
    UIPaperTrayMenuItem(const UIPopupMenuItemContext& context, const UIMenuItemPaperTrayData* data, UINT flags,
                        const UISummaryControlData* summary);
    CZString getText() override;
    void appendToMenu() override;
    // Builds the text from the current data model.
    void rebuildText();
    void addTray(int tray) { m_trays.push_back(tray); }
    const std::vector<int>& getTrays() const { return m_trays; }
    const UIMenuItemPaperTrayData* getTrayData() const { return m_data; }

private:
    CZString valueText(const FeatureIdWithContext& feature, int value) const;

    CZString m_label;
    const UIMenuItemPaperTrayData* m_data;  // the list's
    std::vector<int> m_trays;
    const UISummaryControlData* m_summary;  // the page table's
};

// A paper size submenu (item kind 4), made by the paper size menu.
class UIPopupMenuSubMenuSizeItem : public UIPopupMenuSubMenuItem {
public:
    UIPopupMenuSubMenuSizeItem(const UIPopupMenuItemContext& context, const UIMenuItemData* definition, UINT flags,
                               std::unique_ptr<UIPopupMenu> child);
};

// A tray submenu (item kind 5): a nested paper menu.
class UIPopupMenuSubMenuTrayItem : public UIPopupMenuSubMenuItem {
public:
    UIPopupMenuSubMenuTrayItem(const UIPopupMenuItemContext& context, const UIMenuItemData* definition, UINT flags,
                               std::unique_ptr<UIPopupMenu> child);
};

class UIPaperMenu : public UIPopupMenu {
public:
    // trays and summary are borrowed and may be null.
    UIPaperMenu(HWND owner, const std::vector<UIMenuSectionData*>& sections, HFONT font, HFONT boldFont, int x, int y,
                UIMenuItemIdAllocator& idAllocator, FeatureServices& featureServices,
                UIDataDrivenStringGenerator* stringGenerator, const ListOfFeaturesRef& features, int groupKey,
                UIPaperTrayItemList* trays, const UISummaryControlData* summary);
    int addSpecialItems(const UIMenuItemData& definition, UIPopupMenu& menu) override;
    UIPopupMenuSubMenuItem* createSubMenuItem(const UIMenuItemData& definition) override;

    // For the tray item list: the context of a new item, and keeping and
    // appending one.
    UIPopupMenuItemContext trayItemContext() const { return itemContext(m_menu); }
    void appendTrayItem(std::unique_ptr<UIPaperTrayMenuItem> item);

private:
    UIPaperTrayItemList* m_trays;
    const UISummaryControlData* m_summary;
};

class UIPaperMenuMolecule : public UIMenuMolecule {
public:
    explicit UIPaperMenuMolecule(const _UIMoleculeInitStruct& init);
    ~UIPaperMenuMolecule() override;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    void collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                           std::set<DialogId>& propertySheets) override;
    void handleMenuSelection(HWND owner, const UIMenuItemBaseData& item) override;
    // A size shows as the page-size table names it, not by its keyword.
    void refreshCaption() override;
    // The effective paper size in the molecule's context.
    FeatureIdWithContext effectiveSize();
    // Whether the molecule's button shows a paper size.
    bool captionsTheSize() const;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    UIPaperTrayItemList* getTrayItemList() const { return m_trays.get(); }

private:
    FeatureIdWithContext path(const std::vector<int>& features);

    std::unique_ptr<UIPaperTrayItemList> m_trays;
};
