#pragma once
// UINonDataModelListMolecule: the base of multi-selection list molecules
// whose entries the subclass supplies rather than an option feature (the
// print-with lists). The data model learns only how many entries are
// selected, through the integer list feature, and asks for a new content
// with event 21013 naming that feature. Without the optional-selection
// flag a page holding it cannot be left while nothing is selected. The
// entries' data (UIComboListItem or a subclass of it) is owned here.
// UI thread only.
#include <memory>
#include <vector>
#include "uicomponent/framework/UIMolecule.h"

class UIControlData;
class UIListBoxControl;
struct UIComboListItem;
class UITextControl;

class UINonDataModelListMolecule : public UIMolecule {
public:
    ~UINonDataModelListMolecule() override;

    bool handleMessage(const _UIWindowsMessage& message) override;
    void dump() const override;
    void setPosition(int x, int y) override;
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    bool validate() override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    int getAvailability() override;
    void setShow(bool show) override;
    void collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                           std::set<DialogId>& propertySheets) override;
    void readDefinition() override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    // Fills the list; first at registration.
    virtual void fillList(bool registering) = 0;
    // The data model asked for a new content; nothing here.
    virtual void refreshList();
    // A double click on an entry; nothing here.
    virtual void activateItem();

    // Appends the data of every selected entry that has data, in list order.
    void getSelectedItemData(std::vector<UIComboListItem*>& out);
    UIListBoxControl* getList() const { return m_list.get(); }
    const FeatureIdWithContext& getListFeature() const { return m_listFeature; }

protected:
    explicit UINonDataModelListMolecule(const _UIMoleculeInitStruct& init);
    // Adds an entry whose data the molecule keeps; its index.
    int addEntry(const CZString& text, std::unique_ptr<UIComboListItem> data);
    // Empties the list and frees the entries' data.
    void clearEntries();

    CZString m_text;  // for the subclasses
    HWND m_parent;

private:
    void storeSelectionCount();

    const UIControlData* m_labelDefinition;
    const UIControlData* m_listDefinition;
    const UIControlData* m_recordDefinition;
    std::unique_ptr<UITextControl> m_label;
    std::unique_ptr<UIListBoxControl> m_list;
    bool m_hasLabel;
    int m_listId;
    bool m_registered;
    FeatureIdWithContext m_listFeature;
    std::vector<std::unique_ptr<UIComboListItem>> m_entryData;
};
