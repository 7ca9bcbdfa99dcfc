#pragma once
// The paper size menu (molecule type 43) and its popup, UIPaperSizeMenu,
// which also serves as the size submenu of the paper menu: every size the
// size feature offers, grouped (inch and metric standard sizes in the order
// the size units suggest, other standard kinds, mixed sizes, custom sizes
// with their actions, converted and remaining kinds) and sorted within each
// group. A chosen size the printer cannot print is kept only after the user
// confirms dialog 232. UI thread only.
#include "uicomponent/molecules/UIMenuMolecule.h"
#include "uicomponent/molecules/UIPopupMenu.h"

class MediaHandler;

// One size entry while the menu is built.
class PaperSizeMenuData {
public:
    PaperSizeMenuData(MediaHandler* mediaHandler, const CZString& text, int value, bool enabled, bool checked);
    virtual ~PaperSizeMenuData();
    // True when this entry is placed after other: by text here.
    virtual bool sortsAfter(const PaperSizeMenuData& other) const;

    MediaHandler* mediaHandler;  // not owned
    CZString text;
    int value;
    unsigned char valid;
    unsigned char enabled;
    unsigned char checked;
};

// Standard sizes measured in inches: letter, legal and ledger first, then
// by width and length, the greater text first at equal sizes.
class PaperSizeMenuUSData : public PaperSizeMenuData {
public:
    using PaperSizeMenuData::PaperSizeMenuData;
    bool sortsAfter(const PaperSizeMenuData& other) const override;
};

// The other standard sizes: A4 and A3 first, the Spanish folio last, the
// rest by text.
class PaperSizeMenuMetricData : public PaperSizeMenuData {
public:
    using PaperSizeMenuData::PaperSizeMenuData;
    bool sortsAfter(const PaperSizeMenuData& other) const override;
};

class UIPaperSizeMenu : public UIPopupMenu {
public:
    // omitMixedSizes: "Mixed_Sizes" is not listed.
    UIPaperSizeMenu(HWND owner, const std::vector<UIMenuSectionData*>& sections, HFONT font, HFONT boldFont, int x,
                    int y, UIMenuItemIdAllocator& idAllocator, FeatureServices& featureServices,
                    UIDataDrivenStringGenerator* stringGenerator, const ListOfFeaturesRef& features, int groupKey,
                    bool omitMixedSizes);
    void build() override;
    bool omitsMixedSizes() const { return m_omitMixedSizes; }

private:
    // Sorts group, appends it as value items of feature and frees it; the
    // count appended.
    int appendGroup(std::vector<std::unique_ptr<PaperSizeMenuData>>& group, const FeatureIdWithContext& feature,
                    bool separatorBefore, bool application);

    bool m_omitMixedSizes;
};

class UIPaperSizeMenuMolecule : public UIMenuMolecule {
public:
    using UIMenuMolecule::UIMenuMolecule;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    void registerForNotifications() override;
    void unregisterForNotifications() override;
    void collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                           std::set<DialogId>& propertySheets) override;
    void handleMenuSelection(HWND owner, const UIMenuItemBaseData& item) override;
    void createMenu(const UIMenuControlData& definition, HWND owner, HFONT font, HFONT boldFont) override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;
};
