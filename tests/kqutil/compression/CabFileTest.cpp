/*
 * Runs CabFile against real files in a folder on the C: drive: opening, reading, seeking, deleting
 * and making temporary names. The calls follow the C runtime's descriptor functions, with -1 or
 * 0xFFFFFFFF for failure and the errno value in the error argument. Failure texts also go to the
 * CZString handed to the constructor, if there is one.
 */
#include <gtest/gtest.h>

#include "utilities/compression/CabFile.h"
#include "platform/setup/WinCabinet.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"

namespace cab_file_test {

namespace {

class CabFileTest : public testing::Test {
protected:
    void SetUp() override {
        // The folder is not removed after a test, so finding it already there counts as success.
        ASSERT_TRUE(CreateDirectoryW(u"C:\\cabfile", nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    }
    const char* m_name = "C:\\cabfile\\data.bin";
};

TEST_F(CabFileTest, WritesReadsAndDeletesThroughAWindowsPath) {
    CabFile file(m_name, nullptr, false);
    // Starting from -5 shows that a successful open itself sets the error to 0.
    int error = -5;
    int handle = file.OpenCabFile(_O_BINARY | _O_CREAT | _O_TRUNC | _O_RDWR, _S_IREAD | _S_IWRITE, error);
    ASSERT_NE(handle, -1);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(file.WriteCabFile(handle, "hello", 5, error), 5u);
    EXPECT_EQ(file.SeekCabFile(handle, 1, 0, error), 1);
    char read[8] = {};
    // Reading starts at offset 1, so four of the five bytes are left. The zeroed buffer supplies
    // the terminator that EXPECT_STREQ needs.
    EXPECT_EQ(file.ReadCabFile(handle, read, sizeof read, error), 4u);
    EXPECT_STREQ(read, "ello");
    // Origin 2 is the end of the file, so offset 0 gives its length, 5.
    EXPECT_EQ(file.SeekCabFile(handle, 0, 2, error), 5);
    EXPECT_EQ(file.CloseCabFile(handle, error), 0);

    USHORT date = 0, time = 0, attributes = 0xFFFF;
    // GetOpenInfo opens the closed file again at its start. The handle is left open on purpose,
    // for DeleteCabFile to deal with.
    handle = file.GetOpenInfo(date, time, attributes, error);
    ASSERT_NE(handle, -1);
    EXPECT_NE(date, 0);  // the file was written just now, long after 1980
    EXPECT_EQ(attributes & ~(_A_RDONLY | _A_HIDDEN | _A_SYSTEM | _A_ARCH), 0);
    EXPECT_EQ(file.ReadCabFile(handle, read, 5, error), 5u);

    EXPECT_EQ(file.DeleteCabFile(error), 0);  // closes its handle first
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(GetFileAttributesW(u"C:\\cabfile\\data.bin"), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(file.GetErrorDetails().IsEmpty());
}

TEST_F(CabFileTest, FailuresAnswerMinusOneWithTheirText) {
    CZString details;
    CabFile missing("C:\\cabfile\\missing.bin", &details, false);
    int error = 0;
    EXPECT_EQ(missing.OpenCabFile(_O_BINARY | _O_RDONLY, 0, error), -1);
    // 2 is ENOENT, the errno value for a file that does not exist.
    EXPECT_EQ(error, 2);
    EXPECT_NE(details.Find(u"_open returned -1 for the file 'C:\\cabfile\\missing.bin'!"), -1);
    EXPECT_EQ(missing.DeleteCabFile(error), -1);
    USHORT date, time, attributes;
    EXPECT_EQ(missing.GetOpenInfo(date, time, attributes, error), -1);
    EXPECT_NE(details.Find(u"with CreateFile()!"), -1);

    CabFile unnamed(&details, false);
    EXPECT_EQ(unnamed.OpenCabFile(0, 0, error), -1);
    EXPECT_NE(details.Find(u"The filename hasn't been specified, yet!"), -1);
}

TEST_F(CabFileTest, DestructionClosesEveryHandleOnce) {
    int first, second, error = 0;
    {
        CabFile file(m_name, nullptr, false);
        first = file.OpenCabFile(_O_BINARY | _O_CREAT | _O_RDWR, _S_IREAD | _S_IWRITE, error);
        second = file.OpenCabFile(_O_BINARY | _O_RDONLY, 0, error);
        ASSERT_NE(first, -1);
        ASSERT_NE(second, -1);
        EXPECT_NE(first, second);
    }
    for (int handle : {first, second}) {
        CabFile probe(handle, nullptr, true);  // takes the descriptor on without closing it
        char byte;
        error = 0;
        // A descriptor still open would not fail with 9, which is EBADF. The error is reset before
        // each read so that the first result cannot pass for the second.
        EXPECT_EQ(probe.ReadCabFile(handle, &byte, 1, error), 0xFFFFFFFFu);
        EXPECT_EQ(error, 9);
    }
}

TEST_F(CabFileTest, TemporaryNamesAreFreeAndUnused) {
    CabFile maker(nullptr, false);
    char name[260];
    std::unique_ptr<CabAbstractFile> temporary = maker.GetTempCabFile(name, sizeof name);
    ASSERT_TRUE(temporary);
    EXPECT_EQ(temporary->GetPathAndFileName(), CZString(name));
    EXPECT_NE(temporary->GetFileNameWithoutPath().Find(u"FCI"), -1);
    // Only a name is chosen: no file exists under it until the caller opens one.
    EXPECT_EQ(GetFileAttributesW(CZString(name).c_str()), INVALID_FILE_ATTRIBUTES);
    // Three characters cannot hold the name, and the answer is a null pointer.
    EXPECT_FALSE(maker.GetTempCabFile(name, 3));
}

}  // namespace

}  // namespace cab_file_test
