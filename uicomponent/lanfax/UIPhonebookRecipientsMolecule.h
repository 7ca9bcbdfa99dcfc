#pragma once
// UIPhonebookRecipientsMolecule (type 57): in the add-from-phonebook dialog,
// the entries of the source 2303 names (the personal or shared phonebook
// file, filtered by the name typed once the user pauses, or the directory
// searched by name), an entry's details, and the selected entries (a group
// with all its members) added to the job's recipients within the printer's
// maximum, duplicates refused while 351 says so. UI thread only.
#include <memory>
#include "uicomponent/framework/UIMolecule.h"
#include "uicomponent/lanfax/UILANFaxRecipientList.h"
#include "lanfax/ldapphonebook/LDAPPhonebook.h"
#include "lanfax/ldapphonebook/PhonebookDB.h"

class ListOfValuesRef;
class UIControlData;
class UIEditControl;
class UIListViewControl;
class UIListViewControlData;

class UIPhonebookRecipientsMolecule : public UIMolecule {
public:
    explicit UIPhonebookRecipientsMolecule(const _UIMoleculeInitStruct& init);
    ~UIPhonebookRecipientsMolecule() override;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    bool handleMessage(const _UIWindowsMessage& message) override;
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    // False, after the warning, while a recipient has a blank fax number.
    bool validate() override;
    void savePageState() override;
    void readDefinition() override;
    void dump() const override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    UIListViewControl* getListView() const { return m_listView.get(); }
    UIEditControl* getFilterEdit() const { return m_edit.get(); }
    const FaxRecipientList& getEntries() const { return m_entries; }
    const CZString& getFilterText() const { return m_filterText; }
    bool isMailboxInUse() const { return m_mailboxInUse; }

    bool LoadPhonebook(PhonebookDB& phonebook, int pathFeature);
    void SearchLDAPPhonebook(const CZString& text);
    void ProcessAddFromPhonebookEvent();
    void ApplyPhonebookSource();
    void FillListView(bool singleSelection);
    void UpdateSelectionCounts();
    void ShowEntryProperties();
    void ProcessSearchPhonebookEvent();
    int CheckRecipientLimit(int requested);
    void ResetRecipientBuffer();
    void AddEntriesToRecipients(FaxRecipientList entries);
    bool IsDuplicateRecipient(const CZString& name, const CZString& faxNumber) const;
    void RefreshRecipientMirror();
    void SetSearchMessage(const CZString& text);
    // The search status of count entries found: texts 1359 and 1360.
    void SetFoundMessage(int count);

protected:
    // One new recipient at the end of the job's list.
    virtual void AppendRecipient(ListOfValuesRef& recipients, const FAX_RECIPIENT& entry);

private:
    void subscribe(bool on);
    void resetFilterEdit();
    // The value of the phonebook-source feature.
    int currentSource() const;
    int selectedCount() const;

    std::unique_ptr<UIListViewControl> m_listView;
    std::unique_ptr<UIEditControl> m_edit;
    const UIListViewControlData* m_listViewDefinition = nullptr;
    const UIControlData* m_editDefinition = nullptr;
    HWND m_parentWindow = nullptr;
    bool m_editArmed = false;
    FeatureIdWithContext m_columnFeatures[UILANFaxRecipientList::kColumns];
    bool m_mailboxInUse = true;
    PhonebookDB m_personalPhonebook;
    PhonebookDB m_sharedPhonebook;
    CZString m_printerName;
    CZString m_printerPort;
    FaxRecipientList m_entries;
    FaxRecipientList m_batch;
    FaxRecipientList m_mirror;
    // The last search's count; LDAPPhonebook::kSearchFailed when the directory failed it.
    int m_lastResultCount = 0;
    bool m_overLimit = false;
    // Why the last directory search found nothing to count; empty when it ran.
    CZString m_searchFailure;
    bool m_editVisible = true;
    // The source the entries shown belong to (0: none yet).
    int m_shownSource = 0;
    LDAPPhonebook m_directory;
    CZString m_filterText;
    bool m_checkDuplicates = true;
    bool m_registered = false;
};
