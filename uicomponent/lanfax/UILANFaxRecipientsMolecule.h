#pragma once
// UILANFaxRecipientsMolecule (types 53, 54, 55): the recipients of a LAN-fax
// job in the shared list view. Type 53 is the recipients page (sortable
// headers, the page's buttons, the dial-string check on leaving, counts
// 2101/2102), 54 the save-as-group dialog (the recipients it was opened
// with), 55 the add-from-phonebook dialog (its two buttons, counts
// 2103/2104). The job's list ("fax-out-col" > "recipients-col") stays the
// data model's; the molecule keeps a read-only copy for display and writes
// through feature references. The personal phonebook link (first-run set-up,
// path, storing recipients and groups, the directory check) is in
// UILANFaxPersonalPhonebook.cpp. UI thread only.
#include <memory>
#include <vector>
#include "uicomponent/framework/UIMolecule.h"
#include "uicomponent/lanfax/UILANFaxRecipientList.h"
#include "lanfax/ldapphonebook/LDAPPhonebook.h"
#include "lanfax/ldapphonebook/PhonebookDB.h"

class UIListViewControl;
class UIListViewControlData;

class UILANFaxRecipientsMolecule : public UIMolecule {
public:
    UILANFaxRecipientsMolecule(const _UIMoleculeInitStruct& init, int moleculeType);
    ~UILANFaxRecipientsMolecule() override;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    bool handleMessage(const _UIWindowsMessage& message) override;
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    // Type 53: while a recipient's number is too long, dialog 108; false
    // when the user leaves it without confirming (the page stays open).
    bool validate() override;
    void savePageState() override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    void collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                           std::set<DialogId>& propertySheets) override;
    void readDefinition() override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    // The width value's name: "Feature335" (53), "Feature380" (54),
    // "FeatureInLanFax379" (55).
    CZString widthValueName() const;
    int getMoleculeType() const { return m_moleculeType; }
    bool isMailboxInUse() const { return m_mailboxInUse; }
    const FaxRecipientList& getRecipients() const { return m_recipients; }
    UIListViewControl* getListView() const { return m_listView.get(); }
    const CZString& getPersonalPhonebookPath() const { return m_personalPhonebookPath; }

    void LoadRecipients();
    void RefreshList();
    void UpdateCounts();
    void ResetEditBuffer();
    bool CanAddRecipients(int count);
    bool IsDuplicateRecipient(const CZString& name, const CZString& faxNumber) const;
    void RaiseEvent(DataModelIds::EventEnum event);

    void AddRecipient();
    void OpenPhonebookDialog();
    void EditSelectedRecipient();
    void RemoveSelectedRecipients();
    // The dial-string check; false when dialog 108 was left unconfirmed.
    bool CheckDialStrings();

    // The personal phonebook link.
    bool AddRecipientToPhonebook();
    void ProcessSaveRecipientEntryEvent();
    void ProcessSaveRecipientAsGroupEvent();

private:
    void reload();
    int selectedRow() const;
    // The item data of the selected rows, in row order.
    std::vector<unsigned> selectedItems() const;
    void warnDuplicate(const CZString& name, const CZString& faxNumber);
    void copyToEditBuffer(const FAX_RECIPIENT& record);
    void readPersonalPhonebookPath();
    void setUpPersonalPhonebook();
    void convertPhonebook(CZString& path);
    void personalPhonebookPathChanged();
    void subscribeToFeatures(bool subscribe);
    void subscribeToEvents(bool subscribe);

    std::unique_ptr<UIListViewControl> m_listView;
    const UIListViewControlData* m_listViewDefinition = nullptr;
    HWND m_parentWindow = nullptr;
    int m_moleculeType;
    int m_listHeight = 168;
    FeatureIdWithContext m_columnFeatures[UILANFaxRecipientList::kColumns];
    bool m_mailboxInUse = true;
    CZString m_personalPhonebookPath;
    PhonebookDB m_phonebook;
    CZString m_printerName;
    CZString m_printerPort;
    LDAPPhonebook m_directory;
    bool m_checkDuplicates = true;
    bool m_confirmRemoval = true;
    FaxRecipientList m_recipients;
    bool m_sortDescending[UILANFaxRecipientList::kColumns] = {};
    bool m_registered = false;
};
