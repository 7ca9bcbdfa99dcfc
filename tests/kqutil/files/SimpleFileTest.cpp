/*
 * Checks that SimpleFile replaces, extends and reads files correctly and that a failed operation
 * raises the right exception without harming what is on disk. SimpleFile gets Windows paths, while
 * the helpers map the same paths to Linux ones and use standard streams and directory listings, so
 * results are judged without the class under test. All files live in one folder that the fixture
 * creates before each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "utilities/ground/Exceptions.h"
#include "utilities/utilitiesdll/files/SimpleFile.h"
#include "tests/support/TestSupport.h"
#include "platform/files/WinFile.h"
#include "platform/files/WinPath.h"

namespace simple_file_test {

namespace {

typedef std::vector<unsigned char> Bytes;

// A path that cannot be mapped is recorded as a failure, but the test goes on with whatever is in
// the string.
std::string LinuxPath(const CZString& windowsPath) {
    std::string path;
    EXPECT_TRUE(PlatformWindowsPathToLinux(windowsPath.c_str(), path));
    return path;
}

void PutBytes(const CZString& name, const Bytes& bytes) {
    std::ofstream out(LinuxPath(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A missing file gives the same empty result as an empty one, so tests that must tell them apart
// also look at NamesIn.
Bytes GetBytes(const CZString& name) {
    std::ifstream in(LinuxPath(name), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes AsBytes(const ByteBuffer& buffer) {
    return Bytes(buffer.begin(), buffer.end());
}

// The order of a directory listing is unspecified, so it is compared only where at most one name
// is expected.
std::vector<std::string> NamesIn(const CZString& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(LinuxPath(folder))) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

class SimpleFileTest : public ::testing::Test {
protected:
    // Creation fails when the folder is already there, so each test depends on starting without
    // it.
    void SetUp() override { ASSERT_TRUE(CreateDirectoryW(m_folder.c_str(), nullptr)); }
    CZString In(const char* name) const { return m_folder + u"\\" + CZString(name); }

    CZString m_folder{u"C:\\simplefile"};
};

TEST_F(SimpleFileTest, WholeFileWriteReplacesContentAndLeavesNoTemporaryFile) {
    const CZString name = In("data.bin");
    SimpleFile file(name, SimpleFile::RawBytes);
    const Bytes first = {1, 2, 3, 4, 5, 6};
    file.WriteTheFile(ByteBuffer(first.data(), static_cast<unsigned long>(first.size())));
    EXPECT_EQ(GetBytes(name), first);

    // Shorter than the first content on purpose: writing over the old bytes without cutting the
    // file would leave 3, 4, 5, 6 at its end.
    const Bytes second = {9, 8};
    file.WriteTheFile(ByteBuffer(second.data(), static_cast<unsigned long>(second.size())));
    ByteBuffer read;
    file.ReadTheFile(read);
    EXPECT_EQ(AsBytes(read), second);

    // Writing an empty buffer empties the file but does not delete it, as the listing below still
    // shows its name.
    file.WriteTheFile(ByteBuffer());
    EXPECT_TRUE(GetBytes(name).empty());
    // Also proves that no helper file from any of the three writes is left beside it.
    EXPECT_EQ(NamesIn(m_folder), std::vector<std::string>{"data.bin"});
}

TEST_F(SimpleFileTest, FailedRewriteKeepsTheOldContent) {
    const Bytes old = {'o', 'l', 'd'};
    const Bytes replacement = {'n', 'e', 'w', '!'};
    struct Case {
        const char* what;
        DWORD attributes;  // set on the old file
        DWORD heldShare;   // the old file is held open with this sharing, or not held
        bool held;
    };
    // Each case blocks the rewrite in a different way. In the last one the holder allows others to
    // write, yet without FILE_SHARE_DELETE the file may not be replaced, so the rewrite must fail
    // too.
    const Case cases[] = {
        {"read-only file", FILE_ATTRIBUTE_READONLY, 0, false},
        {"held without write sharing", FILE_ATTRIBUTE_NORMAL, FILE_SHARE_READ, true},
        {"held without delete sharing", FILE_ATTRIBUTE_NORMAL, FILE_SHARE_READ | FILE_SHARE_WRITE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CZString name = In("keep.bin");
        // Every round uses the same name, so the read-only attribute of the first case has to be
        // cleared before new content is put in. In the first round there is no file yet and the
        // result is ignored.
        SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL);
        PutBytes(name, old);
        ASSERT_TRUE(SetFileAttributesW(name.c_str(), c.attributes));
        HANDLE holder = INVALID_HANDLE_VALUE;
        if (c.held) {
            holder = CreateFileW(name.c_str(), GENERIC_READ, c.heldShare, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
            ASSERT_NE(holder, INVALID_HANDLE_VALUE);
        }
        SimpleFile file(name, SimpleFile::RawBytes);
        EXPECT_THROW(file.WriteTheFile(ByteBuffer(replacement.data(), 4)), ExceptionCreateFileForWriting);
        // Closed before the content is checked, and so that the next round does not meet a file
        // that is still held.
        if (holder != INVALID_HANDLE_VALUE) CloseHandle(holder);
        EXPECT_EQ(GetBytes(name), old);
        // The failed attempt must clean up after itself: only the old file may be in the folder.
        EXPECT_EQ(NamesIn(m_folder), std::vector<std::string>{"keep.bin"});
    }
}

TEST_F(SimpleFileTest, WriteThatCannotCreateTheFileRaisesAndLeavesNothing) {
    const Bytes bytes = {1};
    // A parent folder that does not exist, a character not allowed in Windows names, and the path
    // of the folder itself.
    for (const CZString& name : {In("missing\\x.bin"), In("bad|name.bin"), m_folder}) {
        SCOPED_TRACE(kqtest::N(name.c_str()));
        SimpleFile file(name, SimpleFile::RawBytes);
        EXPECT_THROW(file.WriteTheFile(ByteBuffer(bytes.data(), 1)), ExceptionCreateFileForWriting);
        EXPECT_TRUE(NamesIn(m_folder).empty());
    }
    SimpleFile ranged(In("missing\\x.bin"), SimpleFile::RawBytes);
    EXPECT_THROW(ranged.WriteToTheFile(FILE_SHARE_READ, 0, 1, bytes.data()), ExceptionCreateFileForWriting);
}

TEST_F(SimpleFileTest, RangedWriteGrowsTheFileAndKeepsTheRest) {
    const CZString name = In("ranged.bin");
    SimpleFile file(name, SimpleFile::RawBytes);
    const unsigned char tail[] = {'X', 'Y'};
    const unsigned char middle[] = {'Q'};
    // Traced: "abc" is stored, then two bytes at offset 5 grow the file to 7 and the gap at
    // offsets 3 and 4 reads as zeros, then one byte at offset 1 turns b into Q. No call cuts off
    // what lies behind its range.
    file.WriteToTheFile(FILE_SHARE_READ, 0, 3, reinterpret_cast<const BYTE*>("abc"));
    file.WriteToTheFile(FILE_SHARE_READ, 5, 2, tail);
    file.WriteToTheFile(FILE_SHARE_READ, 1, 1, middle);
    EXPECT_EQ(GetBytes(name), (Bytes{'a', 'Q', 'c', 0, 0, 'X', 'Y'}));

    ByteBuffer range;
    // Offset 4 with 3 bytes ends exactly at the file's end, 7.
    file.ReadFromTheFile(FILE_SHARE_READ, 4, 3, range);
    EXPECT_EQ(AsBytes(range), (Bytes{0, 'X', 'Y'}));
    // Here 5 + 3 is 8, one byte past the end. The read raises and does not return the two bytes
    // that exist.
    EXPECT_THROW(file.ReadFromTheFile(FILE_SHARE_READ, 5, 3, range), ExceptionReadFile);
}

TEST_F(SimpleFileTest, ReadsOfAMissingFileRaise) {
    SimpleFile file(In("absent.bin"), SimpleFile::SkipByteOrderMark);
    ByteBuffer bytes;
    EXPECT_THROW(file.ReadTheFile(bytes), ExceptionCreateFileForReading);
    EXPECT_THROW(file.ReadFromTheFile(FILE_SHARE_READ, 0, 1, bytes), ExceptionCreateFileForReading);
}

TEST_F(SimpleFileTest, ByteOrderMarkIsRemovedOnlyInItsMode) {
    struct Case {
        Bytes stored;
        Bytes withoutMark;
    };
    // Only one complete mark at the very start is removed: of FE FF FE FF the second pair stays,
    // and a lone FF or EF BB stays whole. The four-byte marks must be tried before the two-byte
    // ones, since FF FE 00 00 would otherwise leave two zero bytes.
    const Case cases[] = {
        {{}, {}},
        {{0xFF, 0xFE, 0x41, 0x00}, {0x41, 0x00}},
        {{0xEF, 0xBB, 0xBF, 0x61}, {0x61}},
        {{0xFE, 0xFF, 0xFE, 0xFF}, {0xFE, 0xFF}},
        {{0xFF}, {0xFF}},
        {{0xEF, 0xBB}, {0xEF, 0xBB}},
        {{0x00, 0x00, 0xFE, 0xFF, 0x41}, {0x41}},
        {{0xFF, 0xFE, 0x00, 0x00}, {}},
        {{0x61, 0xFF, 0xFE}, {0x61, 0xFF, 0xFE}},
    };
    const CZString name = In("bom.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.stored));
        PutBytes(name, c.stored);
        ByteBuffer raw;
        SimpleFile(name, SimpleFile::RawBytes).ReadTheFile(raw);
        EXPECT_EQ(AsBytes(raw), c.stored);
        ByteBuffer skipped;
        SimpleFile(name, SimpleFile::SkipByteOrderMark).ReadTheFile(skipped);
        EXPECT_EQ(AsBytes(skipped), c.withoutMark);
    }
}

TEST_F(SimpleFileTest, FileExistsCountsAFileHeldWithoutReadSharing) {
    const CZString name = In("held.bin");
    EXPECT_FALSE(SimpleFile::DoesFileExist(name));
    // A folder exists under this name, but it does not count as a file.
    EXPECT_FALSE(SimpleFile::DoesFileExist(m_folder));
    PutBytes(name, {1});
    EXPECT_TRUE(SimpleFile::DoesFileExist(name));
    // Sharing 0 denies every other open for reading, so the existence check cannot rest on opening
    // the file that way; ReadTheFile below fails for that very reason.
    HANDLE holder = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(SimpleFile(name, SimpleFile::RawBytes).FileExists());
    ByteBuffer bytes;
    EXPECT_THROW(SimpleFile(name, SimpleFile::RawBytes).ReadTheFile(bytes), ExceptionCreateFileForReading);
    CloseHandle(holder);
}

}  // namespace

}  // namespace simple_file_test
