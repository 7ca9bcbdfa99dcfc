#pragma once
// UILANFaxGroupRecipientsMolecule (type 71): in the group dialog, the
// members of the phonebook group the opener put in the edit buffer (2316,
// 2317), read from the phonebook file the source names; a member's details
// in the entry dialog. Changes neither the group nor the job. UI thread only.
#include <memory>
#include "uicomponent/framework/UIMolecule.h"
#include "uicomponent/lanfax/UILANFaxRecipientList.h"
#include "lanfax/ldapphonebook/PhonebookDB.h"

class UIListViewControl;
class UIListViewControlData;

class UILANFaxGroupRecipientsMolecule : public UIMolecule {
public:
    explicit UILANFaxGroupRecipientsMolecule(const _UIMoleculeInitStruct& init);
    ~UILANFaxGroupRecipientsMolecule() override;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    bool handleMessage(const _UIWindowsMessage& message) override;
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    void collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                           std::set<DialogId>& propertySheets) override;
    void readDefinition() override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    UIListViewControl* getListView() const { return m_listView.get(); }
    const FaxRecipientList& getGroupMembers() const { return m_groupMembers; }
    int getGroupId() const { return m_groupId; }
    int getGroupType() const { return m_groupType; }

    void ApplyPhonebookSource();
    bool LoadPhonebook(PhonebookDB& phonebook, int pathFeature);
    void ShowGroupMembers();
    void UpdateCounts();
    void ShowMemberProperties();

private:
    void subscribe(bool on);

    std::unique_ptr<UIListViewControl> m_listView;
    const UIListViewControlData* m_listViewDefinition = nullptr;
    HWND m_parentWindow = nullptr;
    FeatureIdWithContext m_columnFeatures[UILANFaxRecipientList::kColumns];
    bool m_mailboxInUse = true;
    CZString m_printerName;
    CZString m_printerPort;
    PhonebookDB m_personalPhonebook;
    PhonebookDB m_sharedPhonebook;
    int16_t m_groupId = -1;
    int m_groupType = 5001;
    int m_phonebookSource = 5001;
    FaxRecipientList m_phonebookEntries;
    FaxRecipientList m_groupMembers;
    CZString m_filterText;
    bool m_registered = false;
};
