// The messages of exceptions raised for an outside cause name that cause (the
// Windows path with the system's error text, the registry key and value, the
// refused document's own error), and no text of an exception names the
// folders the project was built in: the location is the path below the
// source root.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include "utilities/ground/Exceptions.h"
#include "utilities/ground/ThrowSupport.h"
#include "utilities/ground/ZpifParseException.h"
#include "utilities/registry/RegistryKey.h"
#include "utilities/utilitiesdll/files/SimpleFile.h"
#include "utilities/xmlparser/MicrosoftXmlParser.h"
#include "tests/support/TestSupport.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/registry/WinRegistry.h"
#include "platform/security/WinSecurity.h"

namespace exception_messages_test {

namespace {

using kqtest::N;

// Find gives the position of the match, and 0 is a match at the very start, so the test is >= 0
// and not > 0.
bool Holds(const CZString& text, const CZString& part) { return text.Find(part) >= 0; }
bool Holds(const CZString& text, const char16_t* part) { return text.Find(part) >= 0; }

// Every text of the exception a reader may see.
std::vector<CZString> TextsOf(const ZelorException& e) {
    return {e.GetExceptionMesage(), e.GetExceptionLocationFileName(), ZelorException::GetExceptionDescription(e),
            CZString(e.what())};
}

// No text names the source or the build folder, in '/' or '\' form.
void ExpectNoBuildFolders(const ZelorException& e) {
    // Both roots come from the build as macros. Each is also looked for with its slashes turned,
    // because the location in an exception is written in Windows form and a leaked folder would
    // otherwise go unnoticed.
    for (const char* root : {KQ_TEST_SOURCE_ROOT, KQ_TEST_BUILD_ROOT}) {
        CZString slashes(root);
        CZString backslashes(root);
        backslashes.Replace(u'/', u'\\');
        for (const CZString& text : TextsOf(e)) {
            EXPECT_FALSE(Holds(text, slashes)) << N(text);
            EXPECT_FALSE(Holds(text, backslashes)) << N(text);
        }
    }
}

// CreateDirectoryW fails when the folder already exists, so SetUp passes only if each test starts
// without C:\messages. The tests rely on the folder being there and on its subfolder "missing" not
// being there.
class ExceptionMessagesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CreateDirectoryW(m_folder.c_str(), nullptr)); }

    CZString m_folder{u"C:\\messages"};
};

}  // namespace

TEST_F(ExceptionMessagesTest, AFileThatCannotBeWrittenNamesItsWindowsPathAndTheSystemsReason) {
    const CZString name = m_folder + u"\\missing\\report.bin";
    const unsigned char bytes[] = {1, 2, 3};
    SimpleFile file(name, SimpleFile::RawBytes);
    try {
        file.WriteTheFile(ByteBuffer(bytes, 3));
        // FAIL() records the failure and returns from the test, so a write that unexpectedly
        // succeeds cannot pass by skipping the handler.
        FAIL() << "no exception";
    } catch (const ExceptionCreateFileForWriting& e) {
        const CZString& message = e.GetExceptionMesage();
        EXPECT_TRUE(Holds(message, u"C:\\messages\\missing\\report.bin")) << N(message);
        // The temporary file next to it cannot be made: no such folder.
        EXPECT_TRUE(Holds(message, u"The directory name is invalid. (error 267)")) << N(message);
        // The description repeats the message on its own line after "Details:", indented by a tab.
        EXPECT_TRUE(Holds(ZelorException::GetExceptionDescription(e), u"\r\nDetails:\r\n\t" + message)) << N(message);
        ExpectNoBuildFolders(e);
    }

    // Writing a range of a file in a missing folder says the same.
    try {
        // The range write meets the same missing folder but reports another reason, path not
        // found, where WriteTheFile reports an invalid directory name. The expected texts differ
        // for that reason and cannot be merged.
        file.WriteToTheFile(FILE_SHARE_READ, 0, 3, bytes);
        FAIL() << "no exception";
    } catch (const ExceptionCreateFileForWriting& e) {
        EXPECT_TRUE(Holds(e.GetExceptionMesage(), name)) << N(e.GetExceptionMesage());
        EXPECT_TRUE(Holds(e.GetExceptionMesage(), u"The system cannot find the path specified.")) << e.what();
    }

    // And reading a file that is not there.
    ByteBuffer read;
    try {
        // The folder itself exists here and only the file is absent, so the reason is error 2
        // (file not found) and not a path error.
        SimpleFile(m_folder + u"\\absent.bin", SimpleFile::RawBytes).ReadTheFile(read);
        FAIL() << "no exception";
    } catch (const ExceptionCreateFileForReading& e) {
        EXPECT_TRUE(Holds(e.GetExceptionMesage(), u"C:\\messages\\absent.bin")) << N(e.GetExceptionMesage());
        EXPECT_TRUE(Holds(e.GetExceptionMesage(), u"The system cannot find the file specified. (error 2)"))
            << N(e.GetExceptionMesage());
    }
}

TEST_F(ExceptionMessagesTest, TheLocationIsThePathBelowTheSourceRoot) {
    const unsigned char byte = 0;
    try {
        SimpleFile(m_folder + u"\\missing\\x.bin", SimpleFile::RawBytes).WriteTheFile(ByteBuffer(&byte, 1));
        FAIL() << "no exception";
    } catch (const ExceptionCreateFileForWriting& e) {
        // The location is relative to the source root, and the description below splits it after
        // the last backslash: the folders go to "Path:" with their closing backslash,
        // SimpleFile.cpp goes to "File:".
        EXPECT_EQ(e.GetExceptionLocationFileName(), CZString(u"utilities\\utilitiesdll\\files\\SimpleFile.cpp"))
            << N(e.GetExceptionLocationFileName());
        const CZString description = ZelorException::GetExceptionDescription(e);
        EXPECT_TRUE(Holds(description, u"Path:\tutilities\\utilitiesdll\\files\\\r\nFile:\tSimpleFile.cpp\r\n"))
            << N(description);
        EXPECT_TRUE(Holds(description, u"Method:\tSimpleFile::WriteTheFile()\r\n")) << N(description);
        ExpectNoBuildFolders(e);
    }
    // The test program's own throws too.
    try {
        // The macro takes the location from the place where it is expanded, so this throw has to
        // name the test file. It shows that the shortening is not limited to the library's own
        // sources.
        ZLR_THROW(ExceptionInvalidArgument, u"here");
    } catch (const ExceptionInvalidArgument& e) {
        EXPECT_EQ(e.GetExceptionLocationFileName(), CZString(u"tests\\kqutil\\ground\\ExceptionMessagesTest.cpp"))
            << N(e.GetExceptionLocationFileName());
        ExpectNoBuildFolders(e);
    }
}

TEST(SourceFileNameTest, KeepsThePathBelowTheRootInWindowsForm) {
    using ZelorExceptionSupport::SourceFileName;
    // This path already starts at the root, so only the direction of the slashes changes.
    EXPECT_EQ(SourceFileName("utilities/utilitiesdll/files/SimpleFile.cpp"),
              CZString(u"utilities\\utilitiesdll\\files\\SimpleFile.cpp"));
    // A path the build gave relative to its own folder.
    EXPECT_EQ(SourceFileName("../../utilities/registry/RegistryKey.cpp"),
              CZString(u"utilities\\registry\\RegistryKey.cpp"));
    // A leading "./" is dropped just as "../../" is above, and a null name gives an empty string
    // instead of failing.
    EXPECT_EQ(SourceFileName("./environment/Printer.cpp"), CZString(u"environment\\Printer.cpp"));
    EXPECT_EQ(SourceFileName(nullptr), CZString());
}

TEST(SystemErrorTextTest, GivesTheSystemsTextWithTheCodeAndKeepsTheLastError) {
    using ZelorExceptionSupport::SystemErrorText;
    // Sets a marker that none of the lookups below would leave behind. Fetching a system text can
    // itself change the last error, so the helper has to put the old value back; a caller that
    // reads GetLastError() after building its message would otherwise get the wrong code.
    SetLastError(ERROR_MORE_DATA);
    EXPECT_EQ(SystemErrorText(ERROR_ACCESS_DENIED), CZString(u"Access is denied. (error 5)"));
    EXPECT_EQ(SystemErrorText(ERROR_DISK_FULL), CZString(u"There is not enough space on the disk. (error 112)"));
    // An HRESULT is shown in hexadecimal, while the small system codes above are shown in decimal.
    EXPECT_EQ(SystemErrorText(static_cast<DWORD>(E_FAIL)), CZString(u"Unspecified error (error 0x80004005)"));
    // A code without a text still says which it was.
    EXPECT_EQ(SystemErrorText(65432), CZString(u"error 65432"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MORE_DATA));
}

// SetUp chooses the identity first because HKEY_CURRENT_USER belongs to the current user, then
// creates the key that the tests share, with one value in it. The identity must be one that may
// not create keys below HKEY_LOCAL_MACHINE, since the refusal test depends on that.
class RegistryMessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(PlatformSetProcessIdentity(u"alice", nullptr, FALSE));
        m_key = std::make_unique<RegistryKey>(RegistryKey::CreateRegistryKey(
            RegistryKey(HKEY_CURRENT_USER, false), CZString(u"Software\\MessagesTest"), KEY_ALL_ACCESS, false));
        m_key->SetLongValue(u"Present", 7);
    }

    // Held by pointer because members are constructed before SetUp runs, and the key can be made
    // only after the identity is set.
    std::unique_ptr<RegistryKey> m_key;
};

TEST_F(RegistryMessagesTest, KeysAreNamedFromTheirRoot) {
    EXPECT_EQ(m_key->GetKeyName(), CZString(u"HKEY_CURRENT_USER\\Software\\MessagesTest"));
    std::unique_ptr<RegistryKey> opened =
        RegistryKey::OpenRegistryKey(*m_key, CZString(u""), KEY_READ);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->GetKeyName(), CZString(u"HKEY_CURRENT_USER\\Software\\MessagesTest"));
}

TEST_F(RegistryMessagesTest, AnUnknownValueNamesTheKeyAndTheValue) {
    // One name exists and the other does not, so the message can be checked for naming the value
    // that failed and leaving out the one that was found. The casts are needed because
    // ve_valuename is a non-const pointer; the names are literals and must not be written to.
    std::vector<value_entW> entries(2);
    entries[0].ve_valuename = const_cast<LPWSTR>(u"Present");
    entries[1].ve_valuename = const_cast<LPWSTR>(u"NoSuchValue");
    ByteBuffer buffer;
    try {
        m_key->QueryMultipleValues(entries, buffer);
        FAIL() << "no exception";
    } catch (const ExceptionRegistryRequest& e) {
        const CZString& message = e.GetExceptionMesage();
        EXPECT_TRUE(Holds(message, u"HKEY_CURRENT_USER\\Software\\MessagesTest")) << N(message);
        EXPECT_TRUE(Holds(message, u"\"NoSuchValue\"")) << N(message);
        EXPECT_FALSE(Holds(message, u"\"Present\"")) << N(message);
        EXPECT_TRUE(Holds(message, u"The system cannot find the file specified. (error 2)")) << N(message);
        ExpectNoBuildFolders(e);
    }
}

TEST_F(RegistryMessagesTest, ARefusedKeyNamesItselfItsParentAndTheSystemsReason) {
    // Only an administrator creates keys below HKEY_LOCAL_MACHINE.
    try {
        // The message has to quote the subkey as it was asked for and also name the parent,
        // because the new key never came to exist and has no name of its own to report.
        RegistryKey::CreateRegistryKey(RegistryKey(HKEY_LOCAL_MACHINE, false), CZString(u"SOFTWARE\\Zelor\\Nope"),
                                       KEY_WRITE, false);
        FAIL() << "no exception";
    } catch (const ExceptionRegistryRequest& e) {
        const CZString& message = e.GetExceptionMesage();
        EXPECT_TRUE(Holds(message, u"\"SOFTWARE\\Zelor\\Nope\"")) << N(message);
        EXPECT_TRUE(Holds(message, u"HKEY_LOCAL_MACHINE")) << N(message);
        EXPECT_TRUE(Holds(message, u"Access is denied. (error 5)")) << N(message);
    }
    // A value that cannot be written through a key opened for reading.
    std::unique_ptr<RegistryKey> readOnly = RegistryKey::OpenRegistryKey(
        RegistryKey(HKEY_CURRENT_USER, false), CZString(u"Software\\MessagesTest"), KEY_READ);
    ASSERT_TRUE(readOnly);
    try {
        // Rights belong to the opened handle: KEY_READ does not include setting values, so the
        // write is refused although this user created the key with full access.
        readOnly->SetStringValue(u"Name", u"x");
        FAIL() << "no exception";
    } catch (const ExceptionRegistryRequest& e) {
        const CZString& message = e.GetExceptionMesage();
        EXPECT_TRUE(Holds(message, u"\"Name\"")) << N(message);
        EXPECT_TRUE(Holds(message, u"HKEY_CURRENT_USER\\Software\\MessagesTest")) << N(message);
        EXPECT_TRUE(Holds(message, u"Access is denied. (error 5)")) << N(message);
    }
}

TEST(XmlMessagesTest, ARefusedDocumentCarriesTheParsersTextAndLine) {
    MicrosoftXmlParser parser(CZString(), false);
    std::string xml = "<?xml version=\"1.0\"?>\n<root>\n  <item>\n</root>\n";
    try {
        // The parser takes a writable buffer and an explicit length, so the text lives in a
        // std::string and its closing null is not counted.
        parser.parse(reinterpret_cast<unsigned char*>(&xml[0]), static_cast<UINT>(xml.size()));
        FAIL() << "no exception";
    } catch (const ZpifParseException& e) {
        EXPECT_EQ(e.GetCode(), ZpifParseException::ERROR_REPORTED_DURING_PARSE);
        const CZString& message = e.GetExceptionMesage();
        EXPECT_FALSE(message.IsEmpty());
        // libxml2's own words for the mismatched end tag, and where it is.
        EXPECT_TRUE(Holds(message, u"item")) << N(message);
        EXPECT_TRUE(Holds(message, u"line 4")) << N(message);
        ExpectNoBuildFolders(e);
    }
}

}  // namespace exception_messages_test
