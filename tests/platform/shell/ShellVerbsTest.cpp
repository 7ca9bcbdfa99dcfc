// The shell calls of the startup menu: the recorded document, folder and
// elevated opens, special folders as item lists, internet shortcuts and
// the restart prompt by its ordinal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/shell/PlatformShellRequests.h"
#include "platform/PlatformTesting.h"
#include "platform/system/MachineRoot.h"
#include "platform/com/WinCom.h"
#include "platform/files/WinFile.h"
#include "platform/shell/WinInternetShortcut.h"
#include "platform/process/WinLibrary.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/shell/WinShell.h"
#include "platform/shell/WinShellFolders.h"
#include "platform/process/WinShutdown.h"
#include "tests/support/TestSupport.h"

namespace shell_verbs_test {

namespace {

// Runs shell requests that end in records or files instead of windows, then checks those traces.
// Open wraps ShellExecuteW and returns its number, where values above 32 mean success. The other
// tests cover folder item lists, shortcut files written and read through COM, and a restart prompt
// whose answers are queued beforehand. Request and message box records are shared by the process,
// so they are reset before they are counted.
INT_PTR Open(const char16_t* verb, const char16_t* file, const char16_t* parameters = nullptr,
             const char16_t* folder = nullptr) {
    return reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, verb, file, parameters, folder, SW_SHOWNORMAL));
}

TEST(ShellVerbsTest, DocumentsFoldersAndElevationsAreRecorded) {
    kqtest::PutFile(u"C:\\Docs\\guide.pdf", "%PDF");
    PlatformResetShellRequests();
    EXPECT_EQ(Open(u"open", u"C:\\Docs\\guide.pdf"), 42);
    // The bare name exists only under the folder passed along, and that folder is kept in the
    // record.
    EXPECT_EQ(Open(nullptr, u"guide.pdf", nullptr, u"C:\\Docs"), 42) << "relative to the folder given";
    EXPECT_EQ(Open(u"open", u"C:\\Docs\\missing.pdf"), SE_ERR_FNF);
    EXPECT_EQ(Open(u"explore", u"C:\\Docs"), 42);
    // A missing folder answers path not found, while a missing document above answers file not
    // found.
    EXPECT_EQ(Open(u"explore", u"C:\\Nowhere"), SE_ERR_PNF);
    EXPECT_EQ(Open(u"explore", u"C:\\Docs\\guide.pdf"), SE_ERR_PNF) << "a file is no folder";
    // This request is recorded before the start is tried, so it leaves a record although the call
    // fails.
    EXPECT_EQ(Open(u"runas", u"C:\\Docs\\absent.exe", u"/quiet"), SE_ERR_FNF) << "recorded, then started as the caller";
    const auto requests = PlatformShellRequests();
    // Seven calls leave four records: the two documents, the existing folder and the runas
    // request. The other three failures leave nothing, which fixes the indexes used below.
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].verb, u"open");
    EXPECT_EQ(requests[0].file, u"C:\\Docs\\guide.pdf");
    EXPECT_EQ(requests[1].folder, u"C:\\Docs");
    EXPECT_EQ(requests[2].verb, u"explore");
    EXPECT_EQ(requests[3].verb, u"runas");
    EXPECT_EQ(requests[3].parameters, u"/quiet");
}

TEST(ShellVerbsTest, SpecialFoldersComeAsItemListsOfTheShellAllocator) {
    LPITEMIDLIST list = nullptr;
    ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_PROGRAM_FILES, &list), S_OK);
    WCHAR path[MAX_PATH] = {};
    ASSERT_TRUE(SHGetPathFromIDListW(list, path));
    WCHAR expected[MAX_PATH] = {};
    ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_PROGRAM_FILES, nullptr, 0, expected), S_OK);
    EXPECT_EQ(std::u16string(path), std::u16string(expected));
    IMalloc* allocator = nullptr;
    ASSERT_EQ(SHGetMalloc(&allocator), S_OK);
    // The item list belongs to the caller and goes back through the shell's own allocator, which
    // itself is a counted reference to release.
    allocator->Free(list);
    allocator->Release();
    EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, 0x7777, &list), E_INVALIDARG);
    // The variable still held the address of the freed list, so null here shows that a failing
    // call clears its output.
    EXPECT_EQ(list, nullptr);
    // An item list ends with an item of size zero, so this single word is a list with no items; it
    // gives no path.
    const WORD empty = 0;
    EXPECT_FALSE(SHGetPathFromIDListW(reinterpret_cast<LPCITEMIDLIST>(&empty), path));
}

TEST(ShellVerbsTest, InternetShortcutsAreReadBack) {
    // Only S_OK is accepted, so COM must not already be open on this thread; earlier tests have to
    // balance their own calls.
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    IUniformResourceLocatorW* url = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_InternetShortcut, nullptr, CLSCTX_INPROC_SERVER, IID_IUniformResourceLocatorW,
                               reinterpret_cast<void**>(&url)),
              S_OK);
    ASSERT_EQ(url->SetURL(u"https://support.zelor.example/drivers", 0), S_OK);
    IPersistFile* file = nullptr;
    ASSERT_EQ(url->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)), S_OK);
    CreateDirectoryW(u"C:\\Links", nullptr);
    ASSERT_EQ(file->Save(u"C:\\Links\\Support.url", TRUE), S_OK);
    file->Release();
    url->Release();
    // The whole file is compared, including the CRLF line ends, so an extra key would fail the
    // test.
    EXPECT_EQ(kqtest::GetFile(u"C:\\Links\\Support.url"),
              "[InternetShortcut]\r\nURL=https://support.zelor.example/drivers\r\n");

    // The second object is asked for its file side first and for the address only after loading,
    // which shows that both interfaces share one state.
    ASSERT_EQ(CoCreateInstance(CLSID_InternetShortcut, nullptr, CLSCTX_INPROC_SERVER, IID_IPersistFile,
                               reinterpret_cast<void**>(&file)),
              S_OK);
    ASSERT_EQ(file->Load(u"C:\\Links\\Support.url", 0), S_OK);
    ASSERT_EQ(file->QueryInterface(IID_IUniformResourceLocatorW, reinterpret_cast<void**>(&url)), S_OK);
    LPWSTR read = nullptr;
    ASSERT_EQ(url->GetURL(&read), S_OK);
    EXPECT_EQ(std::u16string(read), u"https://support.zelor.example/drivers");
    // GetURL allocates the string and the caller frees it with the COM task allocator.
    CoTaskMemFree(read);
    // A URL line under another section does not count: the load fails without the InternetShortcut
    // section.
    kqtest::PutFile(u"C:\\Links\\Other.url", "[Other]\r\nURL=x\r\n");
    EXPECT_EQ(file->Load(u"C:\\Links\\Other.url", 0), E_FAIL);
    url->Release();
    file->Release();
    CoUninitialize();
}

TEST(ShellVerbsTest, TheRestartPromptIsFoundByItsOrdinalAndRecordsAYes) {
    const HMODULE shell = LoadLibraryW(u"shell32.dll");
    ASSERT_NE(shell, nullptr);
    // GetProcAddress returns an untyped function pointer, so this signature has to match the
    // prompt's real parameters.
    typedef int (*RestartPrompt)(HWND, LPCWSTR, DWORD);
    // The macro puts the number 59 where a name pointer is expected, and the lookup then goes by
    // ordinal. The name must lead to the same address.
    const FARPROC byOrdinal = GetProcAddress(shell, MAKEINTRESOURCEA(59));
    ASSERT_NE(byOrdinal, nullptr);
    EXPECT_EQ(byOrdinal, GetProcAddress(shell, "RestartDialog"));
    PlatformResetMessageBoxes();
    // The answer has to be queued before the call, because the prompt takes it in place of a
    // user's click.
    PlatformQueueMessageBoxAnswer(IDNO);
    EXPECT_EQ(PlatformProcAs<RestartPrompt>(byOrdinal)(nullptr, u"The driver was updated.", 0x2), IDNO);
    const std::string requests = PlatformMachineRoot() + "/shutdown-requests";
    // A No must leave no request behind. The check has to come before the Yes below, which creates
    // the file.
    EXPECT_FALSE(std::filesystem::exists(requests));
    PlatformQueueMessageBoxAnswer(IDYES);
    EXPECT_EQ(PlatformProcAs<RestartPrompt>(byOrdinal)(nullptr, u"The driver was updated.", 0x2), IDYES);
    std::ifstream recorded(requests);
    std::string line;
    EXPECT_TRUE(std::getline(recorded, line));
    // The first number is the flag value handed to the prompt.
    EXPECT_EQ(line, "0x2 0x0");
    const auto boxes = PlatformMessageBoxRecords();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].caption, u"System Settings Change");
    // Position 0 means the box text begins with the caller's message; more text may follow it.
    EXPECT_EQ(boxes[1].text.find(u"The driver was updated."), 0u);
    FreeLibrary(shell);
    // The calls looked up in the other built-in libraries.
    for (const char16_t* library : {u"kernel32.dll", u"advapi32.dll", u"ws2_32.dll"}) {
        const HMODULE module = LoadLibraryW(library);
        ASSERT_NE(module, nullptr) << kqtest::N(library);
        FreeLibrary(module);
    }
    // This call adds no reference, so the handle is not freed. The lookup must work after the loop
    // has released its own reference to kernel32.dll.
    const HMODULE kernel = GetModuleHandleW(u"kernel32.dll");
    // On Windows some of these names live in other libraries, such as inet_addr in ws2_32.dll, yet
    // here they are all found through the kernel32 handle.
    for (const char* name : {"GetNativeSystemInfo", "CreateToolhelp32Snapshot", "Process32NextW",
                             "CheckTokenMembership", "gethostbyname", "inet_ntoa", "inet_addr"}) {
        EXPECT_NE(GetProcAddress(kernel, name), nullptr) << name;
    }
}

}  // namespace

}  // namespace shell_verbs_test
