// The run-time loader: names and paths, reference counts, look-ups and the
// built-in cabinet library.
#include <gtest/gtest.h>
#include <fstream>
#include <string>
#include "tests/support/TestSupport.h"
#include "platform/setup/WinCabinet.h"
#include "platform/system/WinError.h"
#include "platform/process/WinLibrary.h"
#include "platform/files/WinPath.h"
#include "platform/process/WinThread.h"

namespace library_test {

namespace {

// The folder of the test program, where the test sibling library is built.
std::u16string ProgramFolder() {
    WCHAR path[4096];
    DWORD length = GetModuleFileNameW(nullptr, path, 4096);
    std::u16string text(path, length);
    // Keeps the trailing backslash so a file name can be appended directly. Without any backslash,
    // npos + 1 wraps to 0 and the result is empty.
    return text.substr(0, text.find_last_of(u'\\') + 1);
}

// Looks the function up afresh on every call, so a result also shows that the module still
// resolves its exports. The -1 for a missing export cannot be mistaken for the sums expected here,
// 5 and 42.
int CallAdd(HMODULE module, int a, int b) {
    FARPROC proc = GetProcAddress(module, "DelaySiblingAdd");
    if (proc == nullptr) return -1;
    return PlatformProcAs<int (*)(int, int)>(proc)(a, b);
}

TEST(LibraryLoader, LoadsTheSiblingUnderEveryFormOfItsName) {
    const std::u16string folder = ProgramFolder();
    // Bare names with and without extension, in mixed case and in the Linux form, then both file
    // forms with a full folder; all must reach one library.
    const std::u16string names[] = {
        u"kqtestsibling.dll",  u"KQTestSibling.DLL",           u"kqtestsibling",
        u"libkqtestsibling.so", folder + u"kqtestsibling.dll", folder + u"libkqtestsibling.so",
    };
    for (const std::u16string& name : names) {
        SCOPED_TRACE(kqtest::N(name.c_str()));
        HMODULE module = LoadLibraryW(name.c_str());
        ASSERT_NE(module, nullptr) << GetLastError();
        EXPECT_EQ(CallAdd(module, 2, 3), 5);
        // GetModuleHandleW adds no reference, so the single FreeLibrary below balances the load
        // and the next name starts from an unloaded sibling.
        EXPECT_EQ(GetModuleHandleW(u"kqtestsibling.dll"), module);
        EXPECT_TRUE(FreeLibrary(module));
    }
}

TEST(LibraryLoader, EveryReferenceIsGivenBackOnce) {
    HMODULE first = LoadLibraryExW(u"kqtestsibling.dll", nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    ASSERT_NE(first, nullptr);
    // Already loaded: the same module with a reference of its own.
    HMODULE second = LoadLibraryA("kqtestsibling.dll");
    EXPECT_EQ(second, first);
    HMODULE counted = nullptr;
    HMODULE uncounted = nullptr;
    ASSERT_TRUE(GetModuleHandleExW(0, u"kqtestsibling.dll", &counted));
    // With the unchanged-refcount flag the handle is only borrowed and must not be freed; the call
    // above, with flags 0, takes a reference that must be.
    ASSERT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, u"kqtestsibling", &uncounted));
    HMODULE byAddress = nullptr;
    // With the from-address flag the name parameter carries an address inside the module instead
    // of text, hence the cast of a function pointer to LPCWSTR.
    ASSERT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                   reinterpret_cast<LPCWSTR>(GetProcAddress(first, "DelaySiblingAdd")), &byAddress));
    EXPECT_EQ(counted, first);
    EXPECT_EQ(uncounted, first);
    EXPECT_EQ(byAddress, first);

    // Three references are held: first, second and counted. Calling the export before each release
    // shows the module stays usable until the last one is given back; the fourth FreeLibrary,
    // below, must then fail.
    for (int reference = 0; reference < 3; ++reference) {
        EXPECT_EQ(CallAdd(first, 40, 2), 42);
        EXPECT_TRUE(FreeLibrary(first)) << reference;
    }
    SetLastError(0);
    EXPECT_FALSE(FreeLibrary(first));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(LibraryLoader, FailuresSayWhatWasMissing) {
    kqtest::TempFolder folder;
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load is tried.
    std::ofstream(folder.Path() + "/libbroken.so") << "not a shared library";
    // Asks for broken.dll though the file is libbroken.so, so the bad-format error also shows that
    // the name was mapped to the Linux form within the given folder.
    const std::u16string broken = PlatformLinuxPathToWindows(folder.Path()) + u"\\broken.dll";
    struct Case {
        std::u16string name;
        DWORD flags;
        DWORD error;
    } cases[] = {
        {u"kqnosuchlibrary.dll", 0, ERROR_MOD_NOT_FOUND},
        {PlatformLinuxPathToWindows(folder.Path()) + u"\\kqtestsibling.dll", 0, ERROR_MOD_NOT_FOUND},
        {broken, 0, ERROR_BAD_EXE_FORMAT},
        {u"kqtestsibling.dll", LOAD_LIBRARY_AS_DATAFILE, ERROR_INVALID_PARAMETER},
        {u"", 0, ERROR_MOD_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kqtest::N(c.name.c_str()));
        // Clears the last error so that the code checked below can't be left over from the
        // previous case.
        SetLastError(0);
        EXPECT_EQ(LoadLibraryExW(c.name.c_str(), nullptr, c.flags), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }

    HMODULE module = LoadLibraryW(u"kqtestsibling.dll");
    ASSERT_NE(module, nullptr);
    // A name that is not exported, an ordinal and a null name all get the same error from the
    // sibling, whereas the cabinet library below does answer to ordinals.
    const LPCSTR absent[] = {"DelaySiblingMissing", MAKEINTRESOURCEA(10), nullptr};
    for (LPCSTR name : absent) {
        SetLastError(0);
        EXPECT_EQ(GetProcAddress(module, name), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    }
    EXPECT_TRUE(FreeLibrary(module));
}

TEST(LibraryLoader, CabinetLibraryIsBuiltIn) {
    HMODULE cabinet = LoadLibraryW(u"Cabinet.dll");
    ASSERT_NE(cabinet, nullptr);
    // No separate file stands behind the name: the handle is that of the module which contains
    // FCICreate itself.
    EXPECT_EQ(cabinet, PlatformModuleFromAddress(reinterpret_cast<const void*>(&FCICreate)));
    // Each export must resolve to the very function linked into this test, both by name and by
    // ordinal. The ordinals run from 10 to 14 for FCI and from 20 to 23 for FDI.
    const struct {
        const char* name;
        WORD ordinal;
        const void* expected;
    } exports[] = {
        {"FCICreate", 10, reinterpret_cast<const void*>(&FCICreate)},
        {"FCIAddFile", 11, reinterpret_cast<const void*>(&FCIAddFile)},
        {"FCIFlushFolder", 12, reinterpret_cast<const void*>(&FCIFlushFolder)},
        {"FCIFlushCabinet", 13, reinterpret_cast<const void*>(&FCIFlushCabinet)},
        {"FCIDestroy", 14, reinterpret_cast<const void*>(&FCIDestroy)},
        {"FDICreate", 20, reinterpret_cast<const void*>(&FDICreate)},
        {"FDIIsCabinet", 21, reinterpret_cast<const void*>(&FDIIsCabinet)},
        {"FDICopy", 22, reinterpret_cast<const void*>(&FDICopy)},
        {"FDIDestroy", 23, reinterpret_cast<const void*>(&FDIDestroy)},
    };
    for (const auto& entry : exports) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(reinterpret_cast<const void*>(GetProcAddress(cabinet, entry.name)), entry.expected);
        EXPECT_EQ(reinterpret_cast<const void*>(GetProcAddress(cabinet, MAKEINTRESOURCEA(entry.ordinal))), entry.expected);
    }
    // 15 falls in the gap between the two ordinal ranges, so it must find nothing rather than a
    // neighbour.
    EXPECT_EQ(GetProcAddress(cabinet, MAKEINTRESOURCEA(15)), nullptr);
    EXPECT_EQ(GetProcAddress(cabinet, "fcicreate"), nullptr);  // names are case-sensitive

    HMODULE again = nullptr;
    ASSERT_TRUE(GetModuleHandleExW(0, u"cabinet.dll", &again));
    EXPECT_EQ(again, cabinet);
    // The load and the GetModuleHandleExW call took one reference each. Two releases succeed and
    // the third fails, so a built-in library is counted like a loaded one.
    EXPECT_TRUE(FreeLibrary(again));
    EXPECT_TRUE(FreeLibrary(cabinet));
    EXPECT_FALSE(FreeLibrary(cabinet));
}

}  // namespace

}  // namespace library_test
