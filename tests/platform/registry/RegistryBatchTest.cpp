// Batches of registry calls: each call keeps its own answer, the batch
// reaches other processes whole, a writer killed inside a batch leaves none
// of it, and writers in two processes still lose nothing.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <string>
#include <vector>
#include "tests/support/ChildProcesses.h"
#include "tests/support/TestSupport.h"
#include "platform/registry/RegistryBatch.h"
#include "platform/system/WinError.h"
#include "platform/registry/WinRegistry.h"
#include "tests/platform/registry/RegistryTestKey.h"
#include "platform/security/WinSecurity.h"

namespace registry_batch_test {

namespace {

using Key = RegistryTestKey;

// These tests write through registry handles inside a batch and look at the result from the same
// process, from a forked child or after a child was killed. Pipes carry one-byte messages that fix
// the order of steps between parent and child, and children report through their exit codes. Each
// test works under its own key in the machine hive, so the counts taken at the end cover just that
// test's values.
LONG Open(const char16_t* path, HKEY* out, REGSAM access = KEY_ALL_ACCESS) {
    return RegCreateKeyExW(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, access, nullptr, out, nullptr);
}

// Gives names such as v0, v1, v2, so that a loop can write a set and later look for the same set.
std::u16string Name(const char* prefix, int i) { return kqtest::W((prefix + std::to_string(i)).c_str()); }

LONG SetNumber(HKEY key, const std::u16string& name, DWORD value) {
    return RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

// The value's number, or -1 when it is missing.
long long Number(HKEY key, const std::u16string& name) {
    // The long long result holds every DWORD as it is, so -1 cannot be mistaken for a stored
    // number, not even 0xFFFFFFFF.
    DWORD value = 0;
    DWORD size = sizeof value;
    if (RegQueryValueExW(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) !=
        ERROR_SUCCESS) {
        return -1;
    }
    return value;
}

DWORD ValueCount(const char16_t* path) {
    Key key;
    // A key that cannot be opened counts as 0 values, which fails the callers' checks, since they
    // expect more than that.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, key.Out()) != ERROR_SUCCESS) return 0;
    DWORD values = 0;
    RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                     nullptr);
    return values;
}

// A one-byte message over a pipe, false at its end.
bool Receive(int fd) {
    char c = 0;
    // read returns 0 once all write ends of the pipe are closed and -1 on an error. Both come out
    // as false.
    return read(fd, &c, 1) == 1;
}
void Send(int fd) {
    if (write(fd, "x", 1) != 1) _exit(101);
}

int ExitCodeOf(pid_t child) {
    int status = 0;
    if (waitpid(child, &status, 0) != child) return -1;
    // Exit codes lie between 0 and 255, so -1 (waitpid failed) and -2 (the child did not exit
    // normally) cannot be confused with a count of failures.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

class RegistryBatchTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(PlatformSetProcessIdentity(u"Operator", nullptr, TRUE)); }
};

TEST_F(RegistryBatchTest, EachCallKeepsItsAnswerAndSeesTheBatchsWrites) {
    Key key;
    ASSERT_EQ(ERROR_SUCCESS, Open(u"SOFTWARE\\Batch\\Calls", key.Out()));
    // A second handle to the same key with fewer rights. It gives a call that must be refused
    // inside the batch and a second view of the batch's writes.
    Key readOnly;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Batch\\Calls", 0, KEY_READ,
                                           readOnly.Out()));
    ASSERT_EQ(ERROR_SUCCESS, SetNumber(key, u"Kept", 1));
    {
        RegistryBatch batch(key);
        EXPECT_EQ(ERROR_SUCCESS, SetNumber(key, u"One", 1));
        EXPECT_EQ(ERROR_SUCCESS, SetNumber(key, u"Kept", 2));
        // This call and the two after it fail for three different reasons. Each must report its
        // own error at once, and none may spoil the batch, whose Commit still succeeds later.
        EXPECT_EQ(ERROR_ACCESS_DENIED, SetNumber(readOnly, u"Denied", 3));
        EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegDeleteValueW(key, u"Missing"));
        EXPECT_EQ(ERROR_INVALID_HANDLE, SetNumber(reinterpret_cast<HKEY>(0x12345678), u"Bad", 4));
        // The batch's own writes are visible to its calls.
        EXPECT_EQ(1, Number(key, u"One"));
        EXPECT_EQ(2, Number(readOnly, u"Kept"));
        EXPECT_EQ(ERROR_SUCCESS, RegDeleteValueW(key, u"One"));
        EXPECT_EQ(-1, Number(key, u"One"));
        EXPECT_EQ(ERROR_SUCCESS, SetNumber(key, u"Two", 2));
        {
            RegistryBatch inner(key);  // nested: part of the outer one
            EXPECT_EQ(ERROR_SUCCESS, SetNumber(key, u"Three", 3));
            // Committing the inner batch must not end the outer one: the writes after it still
            // belong to the outer batch.
            EXPECT_EQ(ERROR_SUCCESS, inner.Commit());
        }
        // Another hive's calls run on their own.
        Key user;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Batch", 0, nullptr, 0,
                                                 KEY_ALL_ACCESS, nullptr, user.Out(), nullptr));
        EXPECT_EQ(ERROR_SUCCESS, SetNumber(user, u"Elsewhere", 5));
        EXPECT_EQ(ERROR_SUCCESS, batch.Commit());
        EXPECT_EQ(ERROR_SUCCESS, batch.Commit());  // once ended, nothing more to do
        // The batch object is still in scope but has ended, so this write must work as an ordinary
        // call.
        EXPECT_EQ(ERROR_SUCCESS, SetNumber(key, u"After", 6));
    }
    EXPECT_EQ(2, Number(key, u"Kept"));
    // Set and then deleted within the batch, so nothing of it remains afterwards.
    EXPECT_EQ(-1, Number(key, u"One"));
    EXPECT_EQ(2, Number(key, u"Two"));
    EXPECT_EQ(3, Number(key, u"Three"));
    EXPECT_EQ(6, Number(key, u"After"));
    EXPECT_EQ(-1, Number(key, u"Denied"));

    // A batch on a handle that is not a key is no batch: calls answer alone.
    RegistryBatch none(reinterpret_cast<HKEY>(0x12345678));
    EXPECT_EQ(ERROR_SUCCESS, SetNumber(key, u"Alone", 7));
    // Commit has nothing to do here and still reports success, so callers need no special case for
    // a bad handle.
    EXPECT_EQ(ERROR_SUCCESS, none.Commit());
    EXPECT_EQ(7, Number(key, u"Alone"));
}

TEST_F(RegistryBatchTest, OtherProcessesSeeTheBatchOnlyWhenItEnds) {
    Key key;
    ASSERT_EQ(ERROR_SUCCESS, Open(u"SOFTWARE\\Batch\\Seen", key.Out()));
    int toChild[2];
    int toParent[2];
    ASSERT_EQ(0, pipe(toChild));
    ASSERT_EQ(0, pipe(toParent));
    // The pipes are created before the fork so that both processes share them.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Reads through its own store, opened before the batch starts (a
        // process opening the store waits for an open batch to end).
        int failures = 0;
        Key seen;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Batch\\Seen", 0, KEY_READ, seen.Out()) != ERROR_SUCCESS) {
            _exit(102);
        }
        Send(toParent[1]);
        if (!Receive(toChild[0])) _exit(100);
        // Runs while the parent's batch is open. Each of v0 to v9 must read as missing, and each
        // one that does not adds 1 to the count.
        for (int i = 0; i < 10; ++i) failures += Number(seen, Name("v", i)) != -1;
        Send(toParent[1]);
        if (!Receive(toChild[0])) _exit(100);
        // After the batch has ended, v0 must read 0, v1 must read 1, and so on up to v9.
        for (int i = 0; i < 10; ++i) failures += Number(seen, Name("v", i)) != i;
        // At most 20 checks can fail, so the count fits in an exit code and stays clear of the
        // codes 100 to 102 used for broken steps.
        _exit(failures);
    }
    // Waits until the child has opened the key. If the batch began first, the child's open would
    // wait for it while the parent waits for the child.
    ASSERT_TRUE(Receive(toParent[0]));
    {
        RegistryBatch batch(key);
        for (int i = 0; i < 10; ++i) ASSERT_EQ(ERROR_SUCCESS, SetNumber(key, Name("v", i), i));
        Send(toChild[1]);
        // Keeps the batch open until the child has finished its first round of reads.
        ASSERT_TRUE(Receive(toParent[0]));
        ASSERT_EQ(ERROR_SUCCESS, batch.Commit());
    }
    Send(toChild[1]);
    EXPECT_EQ(0, ExitCodeOf(child));
    for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) close(fd);
}

TEST_F(RegistryBatchTest, AWriterKilledInsideABatchLeavesNoneOfIt) {
    constexpr int kValues = 200;
    Key key;
    ASSERT_EQ(ERROR_SUCCESS, Open(u"SOFTWARE\\Batch\\Killed", key.Out()));
    ASSERT_EQ(ERROR_SUCCESS, SetNumber(key, u"Before", 1));
    // Both passes use the same key with different prefixes: k for the set that must vanish, c for
    // the set that must stay.
    for (bool commits : {false, true}) {
        SCOPED_TRACE(commits ? "committed, then killed" : "killed mid-batch");
        int toParent[2];
        ASSERT_EQ(0, pipe(toParent));
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Key own;
            if (Open(u"SOFTWARE\\Batch\\Killed", own.Out()) != ERROR_SUCCESS) _exit(102);
            RegistryBatch batch(own);
            for (int i = 0; i < kValues; ++i) {
                if (SetNumber(own, Name(commits ? "c" : "k", i), i) != ERROR_SUCCESS) _exit(103);
                // Sent at i = 100, when 101 of the 200 values are written and the batch is still
                // open.
                if (i == kValues / 2 && !commits) Send(toParent[1]);  // half-way through the set
            }
            if (commits) {
                if (batch.Commit() != ERROR_SUCCESS) _exit(104);
                Send(toParent[1]);
            }
            // Keeps the process, and with it the batch object, alive until the kill arrives.
            // Returning would run the destructor, and the test wants an end without any clean-up.
            pause();
            _exit(0);
        }
        // With the parent's copy of the write end closed, a child that dies before sending makes
        // Receive return false and does not leave the parent waiting.
        close(toParent[1]);
        ASSERT_TRUE(Receive(toParent[0]));
        ASSERT_EQ(0, kill(child, SIGKILL));
        int status = 0;
        ASSERT_EQ(child, waitpid(child, &status, 0));
        // Confirms that the signal ended the child and not one of its own _exit calls.
        ASSERT_TRUE(WIFSIGNALED(status));
        close(toParent[0]);

        int present = 0;
        // Counts values that are present with the right number. A partial set would give something
        // between 0 and 200, which neither pass accepts.
        for (int i = 0; i < kValues; ++i) present += Number(key, Name(commits ? "c" : "k", i)) == i;
        EXPECT_EQ(commits ? kValues : 0, present);
        // The store is whole and writable: the dead writer's lock went with it.
        EXPECT_EQ(1, Number(key, u"Before"));
        EXPECT_EQ(ERROR_SUCCESS, SetNumber(key, u"AfterKill", 2));
        EXPECT_EQ(2, Number(key, u"AfterKill"));
    }
    // 202 values: Before, AfterKill and c0 to c199. AfterKill is written in both passes but is one
    // value, and any leftover k value would raise the count.
    EXPECT_EQ(2u + kValues, ValueCount(u"SOFTWARE\\Batch\\Killed"));
}

TEST_F(RegistryBatchTest, BatchesInTwoProcessesLoseNothing) {
    constexpr int kRounds = 20;
    constexpr int kPerBatch = 10;
    Key warm;  // the parent's store is open before the fork
    ASSERT_EQ(ERROR_SUCCESS, Open(u"SOFTWARE\\Batch\\Race", warm.Out()));
    // Both children write to one key at the same time, and each returns its number of failed
    // calls.
    const std::vector<int> codes = kqtest::RunInChildren(2, [&](int process) {
        int failures = 0;
        for (int round = 0; round < kRounds; ++round) {
            Key key;
            if (Open(u"SOFTWARE\\Batch\\Race", key.Out()) != ERROR_SUCCESS) return 102;
            RegistryBatch batch(key);
            for (int i = 0; i < kPerBatch; ++i) {
                // The process number is part of the name, as in p0-0 to p0-199 and p1-0 to p1-199.
                // No name is written twice, so a lost write shows up as a lower count.
                std::u16string name = Name(("p" + std::to_string(process) + "-").c_str(), round * kPerBatch + i);
                failures += SetNumber(key, name, static_cast<DWORD>(i)) != ERROR_SUCCESS;
            }
            // A single call inside the batch is part of it.
            failures += SetNumber(key, Name(("s" + std::to_string(process) + "-").c_str(), round), 1) != ERROR_SUCCESS;
            failures += batch.Commit() != ERROR_SUCCESS;
        }
        // One child can count up to 240 failures, 12 in each of 20 rounds. The cap keeps the
        // result apart from code 102.
        return failures > 99 ? 99 : failures;
    });
    for (int code : codes) EXPECT_EQ(0, code);
    // Two processes, 20 rounds and 11 values a round make 440.
    EXPECT_EQ(2u * kRounds * (kPerBatch + 1), ValueCount(u"SOFTWARE\\Batch\\Race"));
}

}  // namespace

}  // namespace registry_batch_test
