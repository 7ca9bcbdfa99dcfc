// A multiple-value set written as one: the stored bytes of each typed
// value, a writer killed in the middle of a set, and two processes writing
// sets at once.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <deque>
#include <string>
#include <thread>
#include <vector>
#include "tests/support/ChildProcesses.h"
#include "utilities/registry/RegistryKey.h"
#include "utilities/registry/RegistryMultiValueOperations.h"
#include "platform/system/WinError.h"
#include "platform/registry/WinRegistry.h"
#include "platform/security/WinSecurity.h"

namespace registry_multi_value_set_test {

namespace {

using Bytes = std::vector<BYTE>;

constexpr const char16_t* kPath = u"Software\\MultiValueSet";

struct Stored {
    LONG status = ERROR_FILE_NOT_FOUND;
    DWORD type = 0;
    Bytes data;
};

Stored Raw(const char16_t* name) {
    Stored stored;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return stored;
    DWORD size = 0;
    stored.status = RegQueryValueExW(key, name, nullptr, &stored.type, nullptr, &size);
    if (stored.status == ERROR_SUCCESS) {
        stored.data.assign(size, 0xCC);
        stored.status = RegQueryValueExW(key, name, nullptr, &stored.type, stored.data.data(), &size);
        stored.data.resize(size);
    }
    RegCloseKey(key);
    return stored;
}

DWORD ValueCount() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
    DWORD values = 0;
    RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                     nullptr);
    RegCloseKey(key);
    return values;
}

RegistryKey OpenSetKey() {
    return RegistryKey::CreateRegistryKey(RegistryKey(HKEY_CURRENT_USER, false), CZString(kPath), KEY_ALL_ACCESS,
                                          false);
}

// count numbers named "<prefix><i>", bound to the variables given.
void AddNumbers(RegistryMultiValueOperations& values, std::deque<LONG>& variables, const std::string& prefix,
                int count) {
    for (int i = 0; i < count; ++i) {
        variables.push_back(i);
        std::string name = prefix + std::to_string(i);
        values.AddLongValueToOperateOn(CZString(std::u16string(name.begin(), name.end()).c_str()), &variables.back());
    }
}

int CountPresent(const std::string& prefix, int count) {
    int present = 0;
    for (int i = 0; i < count; ++i) {
        std::string name = prefix + std::to_string(i);
        Stored stored = Raw(std::u16string(name.begin(), name.end()).c_str());
        present += stored.status == ERROR_SUCCESS && stored.data.size() == 4;
    }
    return present;
}

class RegistryMultiValueSetTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(PlatformSetProcessIdentity(u"alice", nullptr, FALSE)); }
};

TEST_F(RegistryMultiValueSetTest, EachTypeIsStoredInItsFixedBytes) {
    bool yes = true;
    bool no = false;
    LONG number = -5;
    LONG big = 0x12345678;
    CZString text = u"Ab";
    CZString empty;
    ByteBuffer blob = ByteBuffer::createFromHexBinaryString(u"0A0B00FF");
    ByteBuffer none;
    RegistryMultiValueOperations values;
    values.AddBooleanValueToOperateOn(u"Yes", &yes);
    values.AddBooleanValueToOperateOn(u"No", &no);
    values.AddLongValueToOperateOn(u"Number", &number);
    values.AddLongValueToOperateOn(u"Big", &big);
    values.AddStringValueToOperateOn(u"Text", &text);
    values.AddStringValueToOperateOn(u"Empty", &empty);
    values.AddBytesValueToOperateOn(u"Blob", &blob);
    values.AddBytesValueToOperateOn(u"None", &none);
    struct Case {
        const char16_t* name;
        DWORD type;
        Bytes data;
    };
    const Case cases[] = {
        {u"Yes", REG_BINARY, {1}},
        {u"No", REG_BINARY, {0}},
        {u"Number", REG_DWORD, {0xFB, 0xFF, 0xFF, 0xFF}},
        {u"Big", REG_DWORD, {0x78, 0x56, 0x34, 0x12}},
        {u"Text", REG_SZ, {'A', 0, 'b', 0, 0, 0}},
        {u"Empty", REG_SZ, {0, 0}},
        {u"Blob", REG_BINARY, {0x0A, 0x0B, 0x00, 0xFF}},
        {u"None", REG_BINARY, {}},
    };
    RegistryKey key = OpenSetKey();
    for (bool ensure : {true, false}) {
        SCOPED_TRACE(ensure ? "EnsureAllValuesExist" : "WriteAllToRegistry");
        if (ensure) {
            values.EnsureAllValuesExist(key);
        } else {
            values.WriteAllToRegistry(key);
        }
        for (const Case& c : cases) {
            Stored stored = Raw(c.name);
            ASSERT_EQ(ERROR_SUCCESS, stored.status);
            EXPECT_EQ(c.type, stored.type);
            EXPECT_EQ(c.data, stored.data);
        }
    }
}

TEST_F(RegistryMultiValueSetTest, AWriterKilledMidSetLeavesAllOrNothing) {
    constexpr int kValues = 1500;
    OpenSetKey();  // the key exists before the writers start
    for (int delayMs : {0, 20, 60, -1}) {
        SCOPED_TRACE("killed after " + std::to_string(delayMs) + " ms");
        std::string prefix = "d" + std::to_string(delayMs + 1) + "-";
        int toParent[2];
        ASSERT_EQ(0, pipe(toParent));
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            RegistryKey key = OpenSetKey();
            std::deque<LONG> variables;
            RegistryMultiValueOperations values;
            AddNumbers(values, variables, prefix, kValues);
            if (write(toParent[1], "s", 1) != 1) _exit(101);
            values.WriteAllToRegistry(key);
            if (write(toParent[1], "d", 1) != 1) _exit(101);
            pause();
            _exit(0);
        }
        close(toParent[1]);
        char message = 0;
        ASSERT_EQ(1, read(toParent[0], &message, 1));
        if (delayMs < 0) {
            ASSERT_EQ(1, read(toParent[0], &message, 1));  // the set is done
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        }
        ASSERT_EQ(0, kill(child, SIGKILL));
        int status = 0;
        ASSERT_EQ(child, waitpid(child, &status, 0));
        close(toParent[0]);
        int present = CountPresent(prefix, kValues);
        if (delayMs < 0) {
            EXPECT_EQ(kValues, present);
        } else {
            EXPECT_TRUE(present == 0 || present == kValues) << present << " of " << kValues;
        }
    }
    // The store is still writable and whole.
    RegistryKey key = OpenSetKey();
    key.SetLongValue(u"After", 1);
    EXPECT_EQ(1, key.GetLongValue(u"After", 0));
}

TEST_F(RegistryMultiValueSetTest, SetsOfTwoProcessesLoseNothing) {
    constexpr int kRounds = 10;
    constexpr int kPerSet = 20;
    OpenSetKey();
    const std::vector<int> codes = kqtest::RunInChildren(2, [&](int process) {
        RegistryKey key = OpenSetKey();
        for (int round = 0; round < kRounds; ++round) {
            std::deque<LONG> variables;
            RegistryMultiValueOperations values;
            AddNumbers(values, variables, "p" + std::to_string(process) + "r" + std::to_string(round) + "-", kPerSet);
            values.WriteAllToRegistry(key);
        }
        return 0;
    });
    for (int code : codes) EXPECT_EQ(0, code);
    EXPECT_EQ(2u * kRounds * kPerSet, ValueCount());
}

}  // namespace

}  // namespace registry_multi_value_set_test
