// WinVerifyTrust over files signed with "openssl cms" by a test authority's
// signers: trusted only through the machine's ExtraCAFile and only for a
// signer that may sign code.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/system/WinError.h"
#include "platform/security/WinTrust.h"
#include "tests/support/CodeSigning.h"
#include "tests/support/TestSupport.h"

namespace win_trust_test {

namespace {

// Signs small scripts with several signers, damages copies of one, and checks the answer
// WinVerifyTrust gives for each. Put and Read reach the files by their Linux path, while Verify
// names the same files by their C:\signed path. The authority setting outlives a single call, so
// the checks that expect no trust run before ca.pem is set.
LONG Verify(const std::u16string& path, GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2, DWORD choice = WTD_CHOICE_FILE) {
    WINTRUST_FILE_INFO file{};
    file.cbStruct = sizeof(file);
    file.pcwszFilePath = path.c_str();
    WINTRUST_DATA data{};
    data.cbStruct = sizeof(data);
    data.dwUIChoice = WTD_UI_NONE;
    data.dwUnionChoice = choice;
    data.pFile = &file;
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    return WinVerifyTrust(nullptr, &action, &data);
}

std::string Linux(const std::string& name) { return kqtest::MachineRoot() + "/drive_c/signed/" + name; }

void Put(const std::string& name, const std::string& content) {
    std::filesystem::create_directories(kqtest::MachineRoot() + "/drive_c/signed");
    // The temporary stream closes at the end of the statement, so the content is on disk before a
    // signer or Verify opens the file.
    std::ofstream(Linux(name), std::ios::binary) << content;
}

std::string Read(const std::string& name) {
    std::ifstream in(Linux(name), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(WinTrustTest, ASignatureCountsOnlyFromATrustedCodeSigner) {
    KQ_REQUIRE_TOOL("openssl");
    kqtest::CodeSigners signers(kqtest::MachineRoot() + "/drive_c/keys");
    ASSERT_TRUE(signers.Ready());
    const std::string program = "#!/bin/sh\nexit 0\n";
    for (const char* signer : {"code", "server", "stranger"}) {
        // Sign works on the file in place, so the unsigned program has to be written first.
        Put(std::string(signer) + ".exe", program);
        ASSERT_TRUE(signers.Sign(Linux(std::string(signer) + ".exe"), signer)) << signer;
    }
    Put("plain.exe", program);
    EXPECT_EQ(Verify(u"C:\\signed\\code.exe"), TRUST_E_SUBJECT_NOT_TRUSTED) << "no authorities set";
    kqtest::TrustCodeAuthorities(u"C:\\keys\\missing.pem");
    EXPECT_EQ(Verify(u"C:\\signed\\code.exe"), TRUST_E_SUBJECT_NOT_TRUSTED) << "an authority file that is missing";
    kqtest::TrustCodeAuthorities(u"C:\\keys\\ca.pem");

    // The signed bytes with one changed, the trailer cut or lying.
    const std::string good = Read("code.exe");
    std::string changed = good;
    // Turns "/bin" into "/Xin". Size and trailer stay intact, so the signature is still found but
    // no longer matches: not trusted, rather than no signature.
    changed[3] = 'X';
    Put("changed.exe", changed);
    // Drops the final G of the mark, so the file no longer ends in a trailer.
    Put("cut.exe", good.substr(0, good.size() - 1));
    std::string lying = good;
    // The mark takes the last 8 bytes and the little-endian length the 4 before it, so size - 9 is
    // that length's top byte. With 0x7F there it claims over two billion bytes, far more than the
    // file holds.
    lying[lying.size() - 9] = '\x7F';  // the length's high byte
    Put("lying.exe", lying);
    // The explicit count of 4 keeps the zero bytes, which would otherwise end the string at once.
    Put("mark-only.exe", std::string("\x00\x00\x00\x00", 4) + "KQCMSSIG");
    // The length 7 matches "garbage" exactly, so only the content can be refused here.
    Put("not-cms.exe", program + "garbage" + std::string("\x07\x00\x00\x00", 4) + "KQCMSSIG");

    const struct {
        const char16_t* file;
        LONG answer;
    } cases[] = {
        {u"C:\\signed\\code.exe", 0},
        {u"C:\\signed\\server.exe", TRUST_E_SUBJECT_NOT_TRUSTED},
        {u"C:\\signed\\stranger.exe", TRUST_E_SUBJECT_NOT_TRUSTED},
        {u"C:\\signed\\changed.exe", TRUST_E_SUBJECT_NOT_TRUSTED},
        {u"C:\\signed\\plain.exe", TRUST_E_NOSIGNATURE},
        {u"C:\\signed\\cut.exe", TRUST_E_NOSIGNATURE},
        {u"C:\\signed\\lying.exe", TRUST_E_NOSIGNATURE},
        {u"C:\\signed\\mark-only.exe", TRUST_E_NOSIGNATURE},
        {u"C:\\signed\\not-cms.exe", TRUST_E_NOSIGNATURE},
        {u"C:\\signed\\missing.exe", HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(kqtest::N(c.file));
        EXPECT_EQ(Verify(c.file), c.answer);
    }
    GUID other = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    // Flipping the lowest bit is enough to make an action id that differs from the known one.
    other.Data1 ^= 1;
    EXPECT_EQ(Verify(u"C:\\signed\\code.exe", other), TRUST_E_PROVIDER_UNKNOWN);
    // Verify still fills in the file structure; only the choice value differs, so the answer
    // depends on that alone.
    EXPECT_EQ(Verify(u"C:\\signed\\code.exe", WINTRUST_ACTION_GENERIC_VERIFY_V2, WTD_CHOICE_CATALOG),
              TRUST_E_SUBJECT_FORM_UNKNOWN);
}

}  // namespace

}  // namespace win_trust_test
