#pragma once
// One fuzz input through the local phonebook: the input is a phonebook file
// (outside input: a user's or a shared folder's). It is opened through our
// phonebook library in whichever form it claims, listed with groups, each
// group's members read, and one entry added and deleted, so the library's
// reader and writer and PhonebookDB's record conversions all see it. Needs
// a machine root: the file goes to "C:\\fuzz".
#include <dlfcn.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include "lanfax/ldapphonebook/PhonebookDB.h"
#include "platform/PlatformTesting.h"
#include "platform/files/WinFile.h"

namespace phonebookfuzz {

inline bool Terminated(const WCHAR* text, size_t width) {
    for (size_t i = 0; i < width; ++i) {
        if (text[i] == 0) return true;
    }
    return false;
}

inline void Check(const FAX_RECIPIENT& record) {
    if (!Terminated(record.name, 32) || !Terminated(record.faxNumber, 47) || !Terminated(record.organization, 60) ||
        !Terminated(record.voicePhoneNumber, 47) || !Terminated(record.emailAddress, 60) ||
        record.mailboxNumber < 0 || record.mailboxNumber > 999) {
        std::abort();
    }
}

inline void Run(const uint8_t* data, size_t size) {
    static const WCHAR kFile[] = u"C:\\fuzz\\book.zpb";
    CreateDirectoryW(u"C:\\fuzz", nullptr);
    const HANDLE file = CreateFileW(kFile, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr);
    CloseHandle(file);

    PhonebookDB db;
    db.Initialize(nullptr, CZString(), size > 0 && (data[0] & 1) != 0);
    const bool opened = db.OpenPhonebook(kFile, false);
    // The library stays loaded for the process: libFuzzer keeps the
    // coverage counters of an instrumented library it has seen.
    static void* const pinned = dlopen("libkqfpd02.so", RTLD_NOW | RTLD_NOLOAD);
    (void)pinned;
    if (opened) {
        FaxRecipientList records;
        db.LoadPhonebook(records, true);
        if (records.size() > PhonebookDB::kMaxEntries + 1) std::abort();
        for (const auto& record : records) {
            Check(*record);
            if (db.SetCurrentGroupId(static_cast<int16_t>(record->id))) {
                FaxRecipientList members;
                db.LoadGroupMembers(members);
                for (const auto& member : members) Check(*member);
            }
        }
        if (db.AddEntry(u"Fuzz Entry", u"+1 555 0000", u"", u"", u"", 12, false)) {
            const int id = db.GetPhonebookEntryId(u"Fuzz Entry", u"+1 555 0000");
            if (id <= 0) std::abort();
            db.DeleteEntryFromPhonebook(static_cast<int16_t>(id));
        }
        db.ClosePhonebook();
    }
    PlatformResetMessageBoxes();
}

}  // namespace phonebookfuzz
