#pragma once
// PhonebookDB: the local fax phonebooks (personal or shared) of the LAN-fax
// pages, through the phonebook library "kqfpd02.dll" in its wide (UTF-16)
// or older narrow (multi-byte) form: opening with the form switch and the
// read-only fallback, the name filter, listing, entries and groups, the
// 1000-entry limit, deletion with confirmations and the conversion of a
// narrow phonebook into the wide form. Texts shown come from the language
// text table; warnings go to the warning message box.
#include <memory>
#include <utility>
#include <vector>
#include "datamodel/ground/KqCoreApi.h"
#include "lanfax/ldapphonebook/FAX_RECIPIENT.h"
#include "platform/system/WinTypes.h"
#include "utilities/ground/CZString.h"

class KQCORE_API PhonebookDB {
public:
    static constexpr size_t kMaxEntries = 1000;

    PhonebookDB();
    ~PhonebookDB();
    PhonebookDB(const PhonebookDB&) = delete;
    PhonebookDB& operator=(const PhonebookDB&) = delete;

    // Keeps the owner, the printer (whose driver names the library; empty:
    // the library beside kqcore) and which phonebook this is; selects the
    // wide form.
    void Initialize(HWND owner, const CZString& printerName, bool shared);
    bool IsPhonebookDllPresent();
    // Loads the library once; true when at least one of the two sets has
    // all eleven operations.
    bool LoadPhonebookDll();
    bool HasPhonebookDllBeenLoaded() const;
    bool IsReady();

    // Closes any open phonebook, keeps the path and creates the file in the
    // form asked; false on any error.
    bool CreatePhonebook(const CZString& path, bool wide);
    bool CreatePhonebook(bool wide);
    // Wide first; a file in the other form is opened again with the other
    // set; read-write failing falls back to read-only. On failure the
    // warning is shown and nothing stays open.
    bool OpenPhonebook(const CZString& path, bool readOnly);
    void ClosePhonebook();
    bool isPhonebookOpen() const;
    bool IsFileHandleValid() const;
    bool IsPhonebookUnicode() const;
    bool isPhonebookReadOnly() const;
    void SetPhonebook(const CZString& path);
    CZString GetPhonebook() const;

    // One pattern per word, lower-cased and ending in "*"; "*" for none.
    void SetPhonebookFilter(const CZString& text);
    std::vector<CZString> GetPhonebookFilterPatterns() const;
    // At most 1001 records (one more than the limit tells there are more).
    bool LoadPhonebook(FaxRecipientList& records, bool includeGroups);

    // A group when fax is empty. mailbox 0 is none; above 999 is refused.
    bool AddEntry(const CZString& name, const CZString& fax, const CZString& organization, const CZString& phone,
                  const CZString& email, int mailbox, bool showMessages);
    // The library's code (18 exists, 16 full); ERROR_INVALID_PARAMETER
    // for a record that cannot be stored, -1 without the library.
    DWORD AddEntry(FAX_RECIPIENT& record, bool showMessages);
    // id -1: by name and fax number.
    int GetPhonebookEntry(FAX_RECIPIENT& record, const CZString& name, const CZString& fax, int16_t id);
    int GetPhonebookEntryId(const CZString& name, const CZString& fax);
    bool ModifySelectedEntry(int16_t id, const FAX_RECIPIENT& record, DWORD& error);
    bool ModifyGroupName(const CZString& name);
    int DeleteEntryFromPhonebook(int16_t id);
    // Asks first for more than one record (and for the one record alone);
    // results[i].second is whether records[i] was deleted.
    void DeletePhonebookEntries(const FaxRecipientList& records, std::vector<std::pair<int16_t, bool>>& results);

    // Groups. An empty name is filled with a new unique name.
    bool AddGroup(CZString& name, int16_t& id, bool showMessages);
    bool SetCurrentGroupId(int16_t id);
    int16_t GetGroupId() const;
    CZString GetCurrentGroupName() const;
    size_t GetCurrentGroupSize() const;
    size_t GetGroupMemberCount() const { return GetCurrentGroupSize(); }
    std::vector<int16_t> GetCurrentGroupMemberIds() const;
    int16_t GetCurrentGroupEntryMember(size_t index) const;
    void LoadGroupMembers(FaxRecipientList& records);
    bool AddEntryToGroup(int16_t group, int16_t entry);
    bool AddEntryToGroup(int16_t group, const CZString& name, const CZString& fax);
    bool AddEntryToGroup(const CZString& name, const CZString& fax);
    bool AddEntryToGroup(int16_t group, const CZString& name, const CZString& fax, const CZString& organization,
                         const CZString& phone, const CZString& email, int mailbox);
    bool AddEntriesToGroup(const FaxRecipientList& records, int16_t group);
    bool AddEntriesToGroup(const FaxRecipientList& records);
    bool RemoveEntryFromGroup(int16_t group, int16_t entry);
    // Reloads the current group's members into members afterwards.
    bool RemoveEntriesFromGroup(const FaxRecipientList& records, int16_t group, FaxRecipientList& members);
    bool RemoveEntriesFromGroup(const FaxRecipientList& records, FaxRecipientList& members);
    // Removes every member of the current group; how many were removed.
    int ResetCurrentGroup();

    // Full at 1000 or more; the warning when asked.
    bool isPhonebookFull(size_t count, bool showMessage);
    bool isPhonebookFull(const FaxRecipientList& records, bool showMessage) {
        return isPhonebookFull(records.size(), showMessage);
    }

    // The open narrow phonebook into "<same name>.zpb" in the wide form;
    // an existing target is replaced only once the copy succeeded.
    // True when converted; GetPhonebook then names the converted file.
    bool ConvertPhonebook();

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};
