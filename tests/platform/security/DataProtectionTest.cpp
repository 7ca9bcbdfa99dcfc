#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <algorithm>
#include <string>
#include <vector>
#include "tests/support/TestSupport.h"
#include "platform/security/WinCrypt.h"
#include "platform/system/WinError.h"
#include "platform/security/WinSecurity.h"
#include "platform/process/WinThread.h"

namespace data_protection_test {

namespace {

typedef std::vector<BYTE> Bytes;

DATA_BLOB BlobOf(Bytes& bytes) { return DATA_BLOB{static_cast<DWORD>(bytes.size()), bytes.data()}; }

// Protects clear with entropy (none when null); empty on failure.
Bytes Protect(const Bytes& clear, const Bytes* entropy) {
    Bytes in = clear;
    Bytes salt = entropy ? *entropy : Bytes();
    DATA_BLOB inBlob = BlobOf(in);
    DATA_BLOB saltBlob = BlobOf(salt);
    DATA_BLOB out{};
    if (!CryptProtectData(&inBlob, u"test", entropy ? &saltBlob : nullptr, nullptr, nullptr, 0, &out))
        return Bytes();
    Bytes result(out.pbData, out.pbData + out.cbData);
    EXPECT_EQ(nullptr, LocalFree(out.pbData));
    return result;
}

// Unprotects blob; false with the last error on failure.
bool Unprotect(const Bytes& blob, const Bytes* entropy, Bytes& clear) {
    Bytes in = blob;
    Bytes salt = entropy ? *entropy : Bytes();
    DATA_BLOB inBlob = BlobOf(in);
    DATA_BLOB saltBlob = BlobOf(salt);
    DATA_BLOB out{};
    if (!CryptUnprotectData(&inBlob, nullptr, entropy ? &saltBlob : nullptr, nullptr, nullptr,
                            CRYPTPROTECT_UI_FORBIDDEN, &out))
        return false;
    clear.assign(out.pbData, out.pbData + out.cbData);
    LocalFree(out.pbData);
    return true;
}

// The calling thread's SID text.
std::u16string SidOfCaller() {
    HANDLE token = nullptr;
    EXPECT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    BYTE buffer[256];
    DWORD size = 0;
    EXPECT_TRUE(GetTokenInformation(token, TokenUser, buffer, sizeof(buffer), &size));
    CloseHandle(token);
    LPWSTR text = nullptr;
    EXPECT_TRUE(ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &text));
    std::u16string sid = text ? text : u"";
    LocalFree(text);
    return sid;
}

class DataProtectionTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(PlatformSetProcessIdentity(u"alice", nullptr, FALSE)); }
    void TearDown() override { RevertToSelf(); }
};

TEST_F(DataProtectionTest, RoundTripsForTheSameUserAndEntropy) {
    const Bytes entropy = {1, 2, 3};
    const Bytes cases[] = {{}, {0}, {'s', 'e', 'c', 'r', 'e', 't'}, Bytes(5000, 0xA5)};
    for (const Bytes& clear : cases) {
        for (const Bytes* salt : {static_cast<const Bytes*>(nullptr), &entropy}) {
            Bytes blob = Protect(clear, salt);
            ASSERT_FALSE(blob.empty());
            Bytes back;
            ASSERT_TRUE(Unprotect(blob, salt, back)) << clear.size();
            EXPECT_EQ(clear, back);
        }
    }
    // The clear bytes do not appear in the blob, and each blob is new.
    Bytes clear(64, 'x');
    Bytes first = Protect(clear, &entropy);
    EXPECT_EQ(first.end(), std::search(first.begin(), first.end(), clear.begin(), clear.begin() + 16));
    EXPECT_NE(first, Protect(clear, &entropy));
}

TEST_F(DataProtectionTest, RefusesAnotherEntropyTamperingAndForeignBytes) {
    const Bytes entropy = {1, 2, 3};
    const Bytes other = {1, 2, 4};
    const Bytes clear = {'p', 'i', 'n'};
    Bytes blob = Protect(clear, &entropy);
    ASSERT_FALSE(blob.empty());

    struct Case {
        const char* what;
        Bytes blob;
        const Bytes* entropy;
    };
    std::vector<Case> cases = {
        {"other entropy", blob, &other},
        {"no entropy", blob, nullptr},
        {"empty", Bytes(), &entropy},
        {"not a blob", Bytes(40, 7), &entropy},
        {"truncated", Bytes(blob.begin(), blob.end() - 1), &entropy},
    };
    for (size_t i = 0; i < blob.size(); i += 7) {
        Bytes flipped = blob;
        flipped[i] ^= 0x01;
        cases.push_back({"flipped byte", flipped, &entropy});
    }
    for (const Case& c : cases) {
        Bytes back;
        SetLastError(0);
        EXPECT_FALSE(Unprotect(c.blob, c.entropy, back)) << c.what;
        EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_DATA), GetLastError()) << c.what;
    }
}

TEST_F(DataProtectionTest, OnlyTheProtectingUserCanUnprotect) {
    const Bytes clear = {'m', 'i', 'n', 'e'};
    Bytes alices = Protect(clear, nullptr);
    ASSERT_FALSE(alices.empty());

    // Another user, as the process and through impersonation.
    ASSERT_TRUE(PlatformSetProcessIdentity(u"bob", nullptr, FALSE));
    Bytes back;
    EXPECT_FALSE(Unprotect(alices, nullptr, back));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_DATA), GetLastError());
    Bytes bobs = Protect(clear, nullptr);
    ASSERT_TRUE(Unprotect(bobs, nullptr, back));

    HANDLE token = nullptr;
    ASSERT_TRUE(PlatformLogonUser(u"alice", nullptr, &token));
    ASSERT_TRUE(ImpersonateLoggedOnUser(token));
    EXPECT_TRUE(Unprotect(alices, nullptr, back));
    EXPECT_EQ(clear, back);
    EXPECT_FALSE(Unprotect(bobs, nullptr, back));
    ASSERT_TRUE(RevertToSelf());
    CloseHandle(token);
    EXPECT_TRUE(Unprotect(bobs, nullptr, back));
}

// Machine-wide stores: any administrator and the spooler's identity open
// them, no other user seals or opens them.
TEST_F(DataProtectionTest, MachineScopeIsForAdministratorsAndTheSpoolerOnly) {
    auto protectAsMachine = [](const Bytes& clear, Bytes& blob) {
        Bytes in = clear;
        DATA_BLOB inBlob = BlobOf(in);
        DATA_BLOB out{};
        if (!CryptProtectData(&inBlob, nullptr, nullptr, nullptr, nullptr,
                              CRYPTPROTECT_LOCAL_MACHINE | CRYPTPROTECT_UI_FORBIDDEN, &out))
            return false;
        blob.assign(out.pbData, out.pbData + out.cbData);
        LocalFree(out.pbData);
        return true;
    };
    const Bytes clear = {'c', 'o', 'm', 'm', 'u', 'n', 'i', 't', 'y'};
    ASSERT_TRUE(PlatformSetProcessIdentity(u"admin1", nullptr, TRUE));
    Bytes machine;
    ASSERT_TRUE(protectAsMachine(clear, machine));
    EXPECT_EQ(machine.end(), std::search(machine.begin(), machine.end(), clear.begin(), clear.end()));
    Bytes userBlob = Protect(clear, nullptr);

    struct Who {
        const char16_t* name;
        BOOL admin;
        bool allowed;
    };
    const Who people[] = {{u"admin1", TRUE, true}, {u"admin2", TRUE, true}, {u"SYSTEM", TRUE, true},
                          {u"alice", FALSE, false}};
    for (const Who& who : people) {
        ASSERT_TRUE(PlatformSetProcessIdentity(who.name, nullptr, who.admin));
        Bytes back;
        SetLastError(0);
        EXPECT_EQ(who.allowed, Unprotect(machine, nullptr, back)) << kqtest::N(who.name);
        if (who.allowed) {
            EXPECT_EQ(clear, back);
        } else {
            EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
            Bytes blob;
            EXPECT_FALSE(protectAsMachine(clear, blob));
            EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
        }
    }
    // The scope is bound to the blob: relabelling it in either direction fails.
    ASSERT_TRUE(PlatformSetProcessIdentity(u"admin1", nullptr, TRUE));
    Bytes relabelled = machine;
    relabelled[4] = 1;
    Bytes back;
    EXPECT_FALSE(Unprotect(relabelled, nullptr, back));
    relabelled = userBlob;
    relabelled[4] = 2;
    EXPECT_FALSE(Unprotect(relabelled, nullptr, back));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_DATA), GetLastError());
    EXPECT_TRUE(Unprotect(userBlob, nullptr, back));
}

TEST_F(DataProtectionTest, KeysAreOwnerOnlyFilesAndTheDescriptionComesBack) {
    Bytes clear = {9};
    DATA_BLOB in = BlobOf(clear);
    DATA_BLOB out{};
    ASSERT_TRUE(CryptProtectData(&in, u"label", nullptr, nullptr, nullptr, 0, &out));
    LPWSTR description = nullptr;
    DATA_BLOB back{};
    ASSERT_TRUE(CryptUnprotectData(&out, &description, nullptr, nullptr, nullptr, 0, &back));
    ASSERT_NE(nullptr, description);
    EXPECT_EQ(std::u16string(u"label"), std::u16string(description));
    LocalFree(description);
    LocalFree(back.pbData);
    LocalFree(out.pbData);

    std::string folder = kqtest::MachineRoot() + "/Protect";
    struct stat info;
    ASSERT_EQ(0, stat(folder.c_str(), &info));
    EXPECT_EQ(0700u, info.st_mode & 0777);
    // Every key file is readable by its owner only.
    int keys = 0;
    DIR* dir = opendir(folder.c_str());
    ASSERT_NE(nullptr, dir);
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        ++keys;
        std::string path = folder + "/" + entry->d_name;
        ASSERT_EQ(0, stat(path.c_str(), &info));
        EXPECT_EQ(0600u, info.st_mode & 0777) << path;
        EXPECT_EQ(32, info.st_size);
    }
    closedir(dir);
    EXPECT_GE(keys, 1);

    // A key file others may read is refused rather than used.
    std::string path = folder + "/" + kqtest::N(SidOfCaller().c_str()) + ".key";
    ASSERT_EQ(0, chmod(path.c_str(), 0644));
    SetLastError(0);
    EXPECT_FALSE(CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, 0, &out));
    EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
}

TEST_F(DataProtectionTest, RejectsBadArguments) {
    Bytes clear = {1};
    DATA_BLOB in = BlobOf(clear);
    DATA_BLOB dangling{4, nullptr};
    DATA_BLOB out{};
    struct Case {
        DATA_BLOB* in;
        DATA_BLOB* entropy;
        DWORD flags;
        DATA_BLOB* out;
    };
    const Case cases[] = {
        {nullptr, nullptr, 0, &out}, {&in, nullptr, 0, nullptr}, {&dangling, nullptr, 0, &out},
        {&in, &dangling, 0, &out},   {&in, nullptr, 0x10, &out},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_FALSE(CryptProtectData(c.in, nullptr, c.entropy, nullptr, nullptr, c.flags, c.out));
        EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
        SetLastError(0);
        EXPECT_FALSE(CryptUnprotectData(c.in, nullptr, c.entropy, nullptr, nullptr, c.flags, c.out));
        EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
    }
}

}  // namespace

}  // namespace data_protection_test
