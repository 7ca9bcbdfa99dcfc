// The shell's path test and its copy and delete of whole folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include "tests/support/TestSupport.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/files/WinPath.h"
#include "platform/shell/WinShell.h"

namespace shell_test {

namespace {

// Copies and deletes folder trees through SHFileOperationW and looks at the files left behind. The
// fixture lays out a small tree, Operate turns plain names into the shell's request, and the text
// helpers go around the Windows file calls by opening the translated Linux path directly. Results
// therefore do not depend on the file layer that made them.
std::string LinuxPath(const std::u16string& windowsPath) {
    std::string path;
    EXPECT_TRUE(PlatformWindowsPathToLinux(windowsPath.c_str(), path));
    return path;
}

void PutText(const std::u16string& name, const std::string& text) {
    std::ofstream(LinuxPath(name), std::ios::binary | std::ios::trunc) << text;
}

// A file that cannot be opened reads as empty text, so a comparison with non-empty text also
// proves that the file exists.
std::string GetText(const std::u16string& name) {
    std::ifstream in(LinuxPath(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The shell's list form: each name terminated, then an empty name.
std::u16string List(const std::u16string& name) {
    // One terminator is added here and c_str() supplies the second, which ends the list.
    return name + std::u16string(1, u'\0');
}

// The lists are locals because the structure only points into them until the call returns. The
// flags keep prompts away, and the error comes back as the return value. An empty target becomes a
// null pointer, as deleting needs none.
int Operate(UINT function, const std::u16string& from, const std::u16string& to) {
    std::u16string fromList = List(from);
    std::u16string toList = List(to);
    SHFILEOPSTRUCTW operation = {};
    operation.wFunc = function;
    operation.pFrom = fromList.c_str();
    operation.pTo = to.empty() ? nullptr : toList.c_str();
    operation.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_NOCONFIRMMKDIR;
    return SHFileOperationW(&operation);
}

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Parents come before children, since CreateDirectoryW makes one level at a time. It fails
        // for an existing folder, so each test must start without C:\shell.
        for (const char16_t* folder : {u"C:\\shell", u"C:\\shell\\src", u"C:\\shell\\src\\sub"}) {
            ASSERT_TRUE(CreateDirectoryW(folder, nullptr));
        }
        PutText(u"C:\\shell\\src\\a.txt", "a");
        PutText(u"C:\\shell\\src\\sub\\b.txt", "b");
        // The attribute is set after the text is written, as a read-only file could refuse the
        // write.
        ASSERT_TRUE(SetFileAttributesW(u"C:\\shell\\src\\sub\\b.txt", FILE_ATTRIBUTE_READONLY));
    }
};

TEST_F(ShellTest, CopiesAPatternWithSubFoldersIntoANewFolder) {
    // The pattern *.* also takes names without a dot, such as the folder sub, and the missing
    // target folder is created.
    EXPECT_EQ(Operate(FO_COPY, u"C:\\shell\\src\\*.*", u"C:\\shell\\copy"), 0);
    EXPECT_EQ(GetText(u"C:\\shell\\copy\\a.txt"), "a");
    EXPECT_EQ(GetText(u"C:\\shell\\copy\\sub\\b.txt"), "b");

    PutText(u"C:\\shell\\src\\a.txt", "changed");
    PutText(u"C:\\shell\\copy\\extra.txt", "extra");
    // A second copy merges into the existing folder: a.txt is replaced and extra.txt, unknown to
    // the source, stays. A trailing backslash on the target is accepted.
    EXPECT_EQ(Operate(FO_COPY, u"C:\\shell\\src\\*.*", u"C:\\shell\\copy\\"), 0);
    EXPECT_EQ(GetText(u"C:\\shell\\copy\\a.txt"), "changed");
    EXPECT_EQ(GetText(u"C:\\shell\\copy\\extra.txt"), "extra");
}

TEST_F(ShellTest, DeletesAFolderTreeWithReadOnlyFiles) {
    EXPECT_TRUE(PathFileExistsW(u"C:\\shell\\src"));
    EXPECT_TRUE(PathFileExistsW(u"C:\\shell\\src\\a.txt"));
    EXPECT_EQ(Operate(FO_DELETE, u"C:\\shell\\src", u""), 0);
    EXPECT_FALSE(PathFileExistsW(u"C:\\shell\\src"));
    EXPECT_TRUE(PathFileExistsW(u"C:\\shell"));
    EXPECT_NE(Operate(FO_DELETE, u"C:\\shell\\src", u""), 0);
}

TEST_F(ShellTest, UnsupportedOperationsAndBadArgumentsFail) {
    EXPECT_EQ(Operate(FO_MOVE, u"C:\\shell\\src", u"C:\\shell\\moved"), ERROR_NOT_SUPPORTED);
    EXPECT_EQ(Operate(FO_COPY, u"C:\\shell\\src\\*.*", u""), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(SHFileOperationW(nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(PathFileExistsW(u""));
    EXPECT_EQ(SHGetFileInfoW(u"C:\\shell\\src\\a.txt", 0, nullptr, 0, SHGFI_EXETYPE | 0x1), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    // The refused move and copy have left the source in place.
    EXPECT_TRUE(PathFileExistsW(u"C:\\shell\\src"));
}

}  // namespace

}  // namespace shell_test
