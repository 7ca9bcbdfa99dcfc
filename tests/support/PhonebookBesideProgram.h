#pragma once
// A program that holds kqcore's objects finds the phonebook library beside
// itself, as the shared kqcore finds it beside its own file.
#include <gtest/gtest.h>

#include <string>

#include "lanfax/ldapphonebook/PhonebookDB.h"
#include "platform/process/WinLibrary.h"
#include "platform/process/WinThread.h"

namespace kqtest {

// The folder part of a module's file name, with its last backslash.
inline std::u16string FolderOf(HMODULE module) {
    WCHAR path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
    const std::u16string name(path, length);
    return name.substr(0, name.find_last_of(u'\\') + 1);
}

inline void ExpectPhonebookLibraryBesideTheProgram() {
    PhonebookDB db;
    db.Initialize(nullptr, CZString(), false);
    ASSERT_TRUE(db.IsPhonebookDllPresent());
    ASSERT_TRUE(db.LoadPhonebookDll());
    const HMODULE phonebook = GetModuleHandleW(u"kqfpd02.dll");
    ASSERT_NE(nullptr, phonebook);
    const std::u16string programFolder = FolderOf(GetModuleHandleW(nullptr));
    ASSERT_FALSE(programFolder.empty());
    EXPECT_EQ(programFolder, FolderOf(phonebook));
}

}  // namespace kqtest
