// Shell links saved and loaded again, the Startup folder and short paths.
#include <gtest/gtest.h>

#include <string>
#include "platform/com/WinCom.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/shell/WinShellLink.h"
#include "platform/system/WinString.h"
#include "tests/support/TestSupport.h"

namespace shell_link_test {

namespace {

// Builds shell links through COM, saves them to files and checks what another object reads back.
// The fixture opens COM for each test and closes it afterwards, so a test has to release its
// interfaces before it ends. NewLink gives the caller one reference, while SaveAs and LoadFrom
// borrow the link and reach its file side through IPersistFile. The last test stands apart and
// checks short path names on an ordinary file.
class ShellLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // S_FALSE, the answer when COM is already open on this thread, passes too; it also has to
        // be balanced by CoUninitialize.
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        // The result is ignored because the folder may already exist.
        CreateDirectoryW(u"C:\\links", nullptr);
    }
    void TearDown() override { CoUninitialize(); }
    // The interface type and the iid must name the same interface, since the cast through void**
    // hides a mismatch from the compiler.
    template <class Interface>
    Interface* NewLink(const IID& iid) {
        Interface* link = nullptr;
        EXPECT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, iid,
                                   reinterpret_cast<void**>(&link)),
                  S_OK);
        return link;
    }
    static void SaveAs(IUnknown* link, const char16_t* path) {
        IPersistFile* file = nullptr;
        ASSERT_EQ(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)), S_OK);
        EXPECT_EQ(file->Save(path, TRUE), S_OK);
        file->Release();
    }
    // Hands the result of Load back unchecked so that tests can expect failures. It cannot use the
    // ASSERT macros, which return without a value and so need a void function.
    static HRESULT LoadFrom(IUnknown* link, const char16_t* path) {
        IPersistFile* file = nullptr;
        EXPECT_EQ(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)), S_OK);
        HRESULT hr = file->Load(path, 0);
        file->Release();
        return hr;
    }
};

TEST_F(ShellLinkTest, AUnicodeLinkIsReadBackByANewObject) {
    WCHAR startup[MAX_PATH];
    ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_STARTUP, nullptr, SHGFP_TYPE_CURRENT, startup), S_OK);
    EXPECT_EQ(GetFileAttributesW(startup) & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
    std::u16string path = std::u16string(startup) + u"\\Reminder.lnk";
    // The trailing backslash makes sure Startup is matched as a whole folder name.
    EXPECT_NE(path.find(u"\\Start Menu\\Programs\\Startup\\"), std::u16string::npos);

    IShellLinkW* link = NewLink<IShellLinkW>(IID_IShellLinkW);
    ASSERT_NE(link, nullptr);
    link->SetPath(u"C:\\Program Files\\App\\app.exe");
    // Quotes, backslashes and a line break are the characters a text format could lose; an
    // unescaped line break would end the entry early.
    link->SetArguments(u"/remind /PRNM=\"say \\\"hi\\\"\"\nsecond line");
    link->SetWorkingDirectory(u"C:\\Program Files\\App");
    SaveAs(link, path.c_str());
    link->Release();

    // A fresh object holds none of the values set above, so whatever it returns came from the
    // file.
    IShellLinkW* again = NewLink<IShellLinkW>(IID_IShellLinkW);
    ASSERT_EQ(LoadFrom(again, path.c_str()), S_OK);
    WCHAR text[MAX_PATH];
    EXPECT_EQ(again->GetPath(text, MAX_PATH, nullptr, 0), S_OK);
    EXPECT_EQ(std::u16string(text), u"C:\\Program Files\\App\\app.exe");
    EXPECT_EQ(again->GetArguments(text, MAX_PATH), S_OK);
    EXPECT_EQ(std::u16string(text), u"/remind /PRNM=\"say \\\"hi\\\"\"\nsecond line");
    EXPECT_EQ(again->GetWorkingDirectory(text, MAX_PATH), S_OK);
    EXPECT_EQ(std::u16string(text), u"C:\\Program Files\\App");
    EXPECT_EQ(again->GetDescription(text, MAX_PATH), S_OK);
    EXPECT_EQ(std::u16string(text), u"");
    EXPECT_EQ(again->GetPath(text, 4, nullptr, 0), S_OK);  // cut to fit
    EXPECT_EQ(std::u16string(text), u"C:\\");
    EXPECT_EQ(again->GetPath(text, 0, nullptr, 0), E_INVALIDARG);
    again->Release();
}

TEST_F(ShellLinkTest, AnAnsiLinkKeepsItsDescriptionInTheCodePage) {
    IShellLinkA* link = NewLink<IShellLinkA>(IID_IShellLinkA);
    ASSERT_NE(link, nullptr);
    link->SetPath("C:\\App\\app.exe");
    link->SetArguments("/remind");
    link->SetDescription("Caf\xE9 Registration");  // Windows-1252
    SaveAs(link, u"C:\\links\\ansi.lnk");
    link->Release();
    // The é is the single byte E9 in the narrow call, the two bytes C3 A9 in the file, which is
    // UTF-8, and U+00E9 in the wide call.
    EXPECT_NE(kqtest::GetFile(u"C:\\links\\ansi.lnk").find("description=Caf\xC3\xA9 Registration"), std::string::npos);

    IShellLinkW* wide = NewLink<IShellLinkW>(IID_IShellLinkW);
    ASSERT_EQ(LoadFrom(wide, u"C:\\links\\ansi.lnk"), S_OK);
    WCHAR text[64];
    EXPECT_EQ(wide->GetDescription(text, 64), S_OK);
    EXPECT_EQ(std::u16string(text), u"Caf\u00E9 Registration");
    IShellLinkA* narrow = nullptr;
    // Both interfaces belong to one object, so the loaded text is converted back to the code page
    // here. The query adds a reference that needs its own release.
    ASSERT_EQ(wide->QueryInterface(IID_IShellLinkA, reinterpret_cast<void**>(&narrow)), S_OK);
    char ansi[64];
    EXPECT_EQ(narrow->GetDescription(ansi, 64), S_OK);
    EXPECT_EQ(std::string(ansi), "Caf\xE9 Registration");
    narrow->Release();
    wide->Release();
}

TEST_F(ShellLinkTest, LoadingSomethingElseFailsAndKeepsTheFields) {
    kqtest::PutFile(u"C:\\links\\not.lnk", "L\0\0\0binary");
    IShellLinkW* link = NewLink<IShellLinkW>(IID_IShellLinkW);
    link->SetPath(u"C:\\kept.exe");
    EXPECT_EQ(LoadFrom(link, u"C:\\links\\not.lnk"), E_FAIL);
    EXPECT_EQ(LoadFrom(link, u"C:\\links\\missing.lnk"), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    WCHAR text[MAX_PATH];
    link->GetPath(text, MAX_PATH, nullptr, 0);
    // The two failed loads, one for the content and one for the missing file, must leave the path
    // set before them untouched.
    EXPECT_EQ(std::u16string(text), u"C:\\kept.exe");
    link->Release();
}

TEST(ShortPathTest, AnExistingPathIsItsOwnShortFormAndAMissingOneFails) {
    kqtest::PutFile(u"C:\\Long Folder Name\\long file name.txt", "x");
    const char16_t* path = u"C:\\Long Folder Name\\long file name.txt";
    WCHAR out[MAX_PATH];
    DWORD length = GetShortPathNameW(path, out, MAX_PATH);
    EXPECT_EQ(length, std::u16string(path).size());
    EXPECT_EQ(std::u16string(out), path);
    // On success the length leaves out the terminator, here 38. When the buffer is too small the
    // answer is the size needed with the terminator, 39.
    EXPECT_EQ(GetShortPathNameW(path, out, 5), length + 1);
    EXPECT_EQ(GetShortPathNameW(u"C:\\Long Folder Name\\nothing.txt", out, MAX_PATH), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

}  // namespace

}  // namespace shell_link_test
