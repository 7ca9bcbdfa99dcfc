// The machine root a process takes when KQ_MACHINE_ROOT names none: the
// user's own folder, never a shared one another user may hold.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "platform/system/MachineRoot.h"
#include "tests/support/ChildProcesses.h"
#include "tests/support/TestSupport.h"

namespace machine_root_test {

namespace {

// The root a child running as uid takes with KQ_MACHINE_ROOT and HOME
// unset, written with what it said to the file given; 0 when it took one.
int RootAs(uid_t uid, const std::string& answer) {
    // Both files opened while the child may still write where they go.
    const std::string said = answer + ".said";
    std::ofstream out(answer);
    if (freopen(said.c_str(), "w", stderr) == nullptr || !out) return 20;
    if (setgid(65534) != 0 || setuid(uid) != 0) return 21;
    unsetenv("KQ_MACHINE_ROOT");
    unsetenv("HOME");
    PlatformResetMachineRoot();
    const std::string root = PlatformMachineRoot();
    const bool same = PlatformMachineRoot() == root;
    fflush(stderr);
    out << root;
    return same ? 0 : 22;
}

std::string Read(const std::string& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(MachineRootTest, WithoutHomeTheRootIsTheUsersOwn) {
    if (geteuid() != 0) GTEST_SKIP() << "runs its children as other users";
    const std::string answer = kqtest::MachineRoot() + "/root-answer";
    // A user with a home folder in the password database: that one, whether
    // or not it can be made (nobody's is /nonexistent).
    const passwd* nobody = getpwuid(65534);
    ASSERT_NE(nobody, nullptr);
    ASSERT_EQ(kqtest::RunInChildren(1, [&](int) { return RootAs(65534, answer); }), std::vector<int>{0})
        << Read(answer + ".said");
    EXPECT_EQ(Read(answer), std::string(nobody->pw_dir) + "/.local/share/kq-machine");
    EXPECT_EQ(Read(answer + ".said").find("/tmp/"), std::string::npos) << Read(answer + ".said");
    std::remove(answer.c_str());

    // A user the password database does not know: a new folder of the
    // process's own, private to it, said in one line.
    const uid_t stranger = 54321;
    ASSERT_EQ(getpwuid(stranger), nullptr);
    ASSERT_EQ(kqtest::RunInChildren(1, [&](int) { return RootAs(stranger, answer); }), std::vector<int>{0})
        << Read(answer + ".said");
    const std::string root = Read(answer);
    const std::string said = Read(answer + ".said");
    EXPECT_EQ(root.rfind("/tmp/kq-machine-", 0), 0u) << root;
    EXPECT_NE(said.find("HOME are not set"), std::string::npos) << said;
    EXPECT_NE(said.find(root), std::string::npos) << said;
    struct stat about {};
    ASSERT_EQ(lstat(root.c_str(), &about), 0);
    EXPECT_TRUE(S_ISDIR(about.st_mode));
    EXPECT_EQ(about.st_uid, stranger);
    EXPECT_EQ(about.st_mode & 077, 0u);
    // A second process of the same user gets a folder of its own.
    ASSERT_EQ(kqtest::RunInChildren(1, [&](int) { return RootAs(stranger, answer); }), std::vector<int>{0});
    EXPECT_NE(Read(answer), root);
    std::filesystem::remove_all(root);
    std::filesystem::remove_all(Read(answer));
}

}  // namespace machine_root_test
