#pragma once
// UILANFaxBadRecipientsMolecule (type 56): in the dialog of recipients whose
// numbers cannot be dialled, the job's recipients whose dial string (prefix,
// number, charge number without '(' ')' and blanks) is longer than 46
// characters, with editing and removal written back into the job's list.
// Each row carries its recipient's index in the job's list. UI thread only.
#include <memory>
#include "uicomponent/framework/UIMolecule.h"
#include "uicomponent/lanfax/UILANFaxRecipientList.h"
#include "lanfax/ldapphonebook/LDAPPhonebook.h"
#include "lanfax/ldapphonebook/PhonebookDB.h"

class UIListViewControl;
class UIListViewControlData;

class UILANFaxBadRecipientsMolecule : public UIMolecule {
public:
    explicit UILANFaxBadRecipientsMolecule(const _UIMoleculeInitStruct& init);
    ~UILANFaxBadRecipientsMolecule() override;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    bool handleMessage(const _UIWindowsMessage& message) override;
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    void collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                           std::set<DialogId>& propertySheets) override;
    void readDefinition() override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    const FaxRecipientList& getBadRecipients() const { return m_badRecipients; }
    UIListViewControl* getListView() const { return m_listView.get(); }
    bool isMailboxInUse() const { return m_mailboxInUse; }

    void FindBadRecipients();
    void RefreshList();
    void UpdateCounts();
    bool IsDuplicateRecipient(const CZString& name, const CZString& faxNumber) const;
    void EditBadRecipient();
    void RemoveBadRecipients(bool all);
    bool AddRecipientToPhonebook();

private:
    void subscribe(bool on);

    std::unique_ptr<UIListViewControl> m_listView;
    const UIListViewControlData* m_listViewDefinition = nullptr;
    HWND m_parentWindow = nullptr;
    int m_listHeight = 57;
    FeatureIdWithContext m_columnFeatures[UILANFaxRecipientList::kColumns];
    bool m_mailboxInUse = true;
    CZString m_printerName;
    CZString m_printerPort;
    CZString m_personalPhonebookPath;
    PhonebookDB m_phonebook;
    LDAPPhonebook m_directory;
    bool m_checkDuplicates = true;
    bool m_confirmRemoval = true;
    FaxRecipientList m_badRecipients;
    bool m_registered = false;
};
