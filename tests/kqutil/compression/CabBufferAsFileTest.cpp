/*
 * Checks how an in-memory cabinet file reads, writes, seeks, opens and closes, and how it names
 * itself. Work goes through integer handles: OpenCabFile gives one, the seek, read and write calls
 * take it, and CloseCabFile ends it. The bytes sit in a growable buffer of the caller, a fixed
 * array, or a buffer of the object's own, and the tests compare those bytes with what comes back
 * through the handle. ReadAll drains a handle from its current position, so a test seeks to 0 or
 * reopens first.
 */
#include <gtest/gtest.h>

#include <vector>
#include "utilities/compression/CabBufferAsFile.h"
#include "utilities/ground/Exceptions.h"

namespace cab_buffer_as_file_test {

namespace {

ByteBuffer Bytes(const std::string& text) {
    return ByteBuffer(reinterpret_cast<const unsigned char*>(text.data()), static_cast<unsigned long>(text.size()));
}

std::string Text(const ByteBuffer& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::string ReadAll(CabAbstractFile& file, int handle) {
    std::string out;
    // Four bytes is smaller than some contents read here, so a result such as "aXY" or "abcdef"
    // may need several reads and the loop relies on 0 to mark the end.
    char chunk[4];
    int error = 0;
    for (UINT got; (got = file.ReadCabFile(handle, chunk, sizeof chunk, error)) > 0;) out.append(chunk, got);
    return out;
}

}  // namespace

TEST(CabBufferAsFileTest, ReadsStopAtTheReadableEnd) {
    ByteBuffer data = Bytes("abcdef");
    CabBufferAsFile file(CZString(u"data"), data, nullptr, false);
    int error = 0;
    int handle = file.OpenCabFile(0, 0, error);
    char byte = 0;
    EXPECT_EQ(file.SeekCabFile(handle, 5, 0, error), 5);
    // This takes the last byte and moves the position from 5 to 6; the next read then returns 0 as
    // end of file, not as an error.
    EXPECT_EQ(file.ReadCabFile(handle, &byte, 1, error), 1u);
    EXPECT_EQ(byte, 'f');
    EXPECT_EQ(file.ReadCabFile(handle, &byte, 1, error), 0u);

    // A short write after a seek back ends what can be read.
    EXPECT_EQ(file.SeekCabFile(handle, 1, 0, error), 1);
    // Writing two bytes at 1 ends at 3, so the old "def" can no longer be read. The readable size
    // drops to 3 while the buffer keeps its 6 bytes.
    EXPECT_EQ(file.WriteCabFile(handle, "XY", 2, error), 2u);
    EXPECT_EQ(file.SeekCabFile(handle, 0, 0, error), 0);
    EXPECT_EQ(ReadAll(file, handle), "aXY");
    EXPECT_EQ(file.GetReadableSize(), 3);
    EXPECT_EQ(file.GetSize(), 6);
}

TEST(CabBufferAsFileTest, FixedArrayRefusesToGrowAndGrowableZeroFillsGaps) {
    unsigned char fixed[4] = {'1', '2', '3', '4'};
    CabBufferAsFile array("fixed", fixed, 4, 4, nullptr, false);
    int error = 0;
    int handle = array.OpenCabFile(0, 0, error);
    EXPECT_EQ(array.SeekCabFile(handle, 2, 0, error), 2);
    // Position 2 plus 3 bytes is 5, past the array's 4, so the whole write is refused. Nothing is
    // stored and the position stays at 2, which is why the two-byte write below lands on '3' and
    // '4'.
    EXPECT_EQ(array.WriteCabFile(handle, "abc", 3, error), 0xFFFFFFFFu);
    EXPECT_EQ(std::string(fixed, fixed + 4), "1234");
    EXPECT_EQ(array.WriteCabFile(handle, "ab", 2, error), 2u);
    EXPECT_EQ(std::string(fixed, fixed + 4), "12ab");

    CabBufferAsFile own(CZString(u"own"), 0, nullptr, false);
    handle = own.OpenCabFile(0, 0, error);
    EXPECT_EQ(own.SeekCabFile(handle, 3, 2, error), 3);  // past the end of an empty file
    // The write at 3 creates bytes 0 to 2 as zeros. The expected string needs its explicit length
    // of 4 because it starts with a zero byte.
    EXPECT_EQ(own.WriteCabFile(handle, "z", 1, error), 1u);
    EXPECT_EQ(own.SeekCabFile(handle, 0, 0, error), 0);
    EXPECT_EQ(ReadAll(own, handle), std::string("\0\0\0z", 4));

    // Growth shows in the caller's own buffer: an append at offset 2 makes it four bytes long.
    ByteBuffer callers = Bytes("ab");
    CabBufferAsFile over(CZString(u"over"), callers, nullptr, false);
    handle = over.OpenCabFile(0, 0, error);
    EXPECT_EQ(over.SeekCabFile(handle, 0, 2, error), 2);
    EXPECT_EQ(over.WriteCabFile(handle, "cd", 2, error), 2u);
    EXPECT_EQ(Text(callers), "abcd");
}

TEST(CabBufferAsFileTest, IllegalSeeksFailWithoutMoving) {
    ByteBuffer data = Bytes("abcdef");
    CabBufferAsFile file(CZString(u"data"), data, nullptr, false);
    int error = 0;
    int handle = file.OpenCabFile(0, 0, error);
    ASSERT_EQ(file.SeekCabFile(handle, 2, 0, error), 2);
    // From position 2 in six bytes, the first three seeks each land on -1: 0 - 1, 2 - 3 and 6 - 7.
    // The last has an origin other than 0, 1 or 2.
    const struct {
        LONG offset;
        int origin;
    } illegal[] = {{-1, 0}, {-3, 1}, {-7, 2}, {0, 3}};
    for (const auto& seek : illegal) {
        SCOPED_TRACE(testing::Message() << seek.offset << " from " << seek.origin);
        // Cleared so that a 9 from an earlier round can't satisfy the check.
        error = 0;
        EXPECT_EQ(file.SeekCabFile(handle, seek.offset, seek.origin, error), -1);
        EXPECT_EQ(error, 9);
    }
    // A seek of 0 from the current position reports it without moving, so this shows the 2
    // survived four failures.
    EXPECT_EQ(file.SeekCabFile(handle, 0, 1, error), 2);
    EXPECT_NE(file.GetErrorDetails().Find(u"illegal seek position results!"), -1);
}

TEST(CabBufferAsFileTest, HandlesAreConsecutiveAndEachClosesOnce) {
    ByteBuffer data = Bytes("abc");
    CabBufferAsFile first(CZString(u"first"), data, nullptr, false);
    CabBufferAsFile second(CZString(u"second"), data, nullptr, false);
    int error = 0;
    int a = first.OpenCabFile(0, 0, error);
    int b = second.OpenCabFile(0, 0, error);
    // Numbers come from one sequence shared by different objects, so this holds as long as nothing
    // else is opened between the two calls.
    EXPECT_EQ(b, a + 1);
    EXPECT_GT(a, 0x10000);  // far from any disk-file descriptor

    // Each handle keeps its own position.
    int c = first.OpenCabFile(0, 0, error);
    char byte = 0;
    first.ReadCabFile(a, &byte, 1, error);
    first.ReadCabFile(c, &byte, 1, error);
    // With one shared position the second read would have left 'b' here.
    EXPECT_EQ(byte, 'a');

    EXPECT_TRUE(first.IsOpenFileInstance(a) && first.IsOpenFileInstance(c));
    // The name is locked while a handle is open; the same call succeeds below once both a and c
    // are closed.
    EXPECT_FALSE(first.SetPathAndFileName(CZString(u"renamed")));
    EXPECT_EQ(first.GetPathAndFileName(), CZString(u"first"));
    EXPECT_EQ(first.CloseCabFile(a, error), 0);
    EXPECT_EQ(first.CloseCabFile(c, error), 0);
    EXPECT_FALSE(first.IsOpen());
    EXPECT_TRUE(first.SetPathAndFileName(CZString(u"renamed")));

    // A handle that is not open on the object is refused.
    EXPECT_THROW(first.ReadCabFile(a, &byte, 1, error), ExceptionFileOperationCompression);
}

TEST(CabBufferAsFileTest, NamesSplitAtTheLastBackslash) {
    // Everything up to and including the last backslash is the path. Forward slashes don't split,
    // so "//Compressed-Data//" stays whole as a file name, and a trailing backslash leaves the
    // file name empty.
    const struct {
        const char16_t* name;
        const char16_t* path;
        const char16_t* file;
    } cases[] = {
        {u"plain", u"", u"plain"},
        {u"C:\\dir\\sub\\f.cab", u"C:\\dir\\sub\\", u"f.cab"},
        {u"//Compressed-Data//", u"", u"//Compressed-Data//"},
        {u"dir\\", u"dir\\", u""},
    };
    for (const auto& c : cases) {
        CabBufferAsFile file(CZString(c.name), 0, nullptr, false);
        EXPECT_EQ(file.GetFilePath(), CZString(c.path));
        EXPECT_EQ(file.GetFileNameWithoutPath(), CZString(c.file));
    }
    CabBufferAsFile file(CZString(u"dir\\name"), 0, nullptr, false);
    // "name" needs four characters and a terminator, so a size of 4 is refused and 5 is just
    // enough.
    char small[5];
    EXPECT_FALSE(file.GetFileNameWithoutPath(small, 4));
    EXPECT_TRUE(file.GetFileNameWithoutPath(small, 5));
    EXPECT_STREQ(small, "name");
}

TEST(CabBufferAsFileTest, TemporaryFilesAreNewBufferFiles) {
    CabBufferAsFile maker(CZString(u"dummyfile"), 0, nullptr, false);
    char name[64];
    std::unique_ptr<CabAbstractFile> one = maker.GetTempCabFile(name, sizeof name);
    ASSERT_TRUE(one);
    // This must come before the second call, which overwrites the same name array.
    EXPECT_EQ(one->GetPathAndFileName(), CZString(name));
    EXPECT_EQ(std::string(name).rfind("cbaf0x", 0), 0u);
    std::unique_ptr<CabAbstractFile> two = maker.GetTempCabFile(name, sizeof name);
    ASSERT_TRUE(two);
    EXPECT_NE(one->GetPathAndFileName(), two->GetPathAndFileName());
    // Four characters can't hold even the "cbaf0x" prefix, so no file object is returned.
    EXPECT_FALSE(maker.GetTempCabFile(name, 4));

    // Written, closed and opened again, the bytes are still there.
    int error = 0;
    int handle = one->OpenCabFile(0, 0, error);
    one->WriteCabFile(handle, "kept", 4, error);
    one->CloseCabFile(handle, error);
    // The new handle starts at 0, so no seek is needed, and opening does not empty the file.
    handle = one->OpenCabFile(0, 0, error);
    EXPECT_EQ(ReadAll(*one, handle), "kept");
}

}  // namespace cab_buffer_as_file_test
