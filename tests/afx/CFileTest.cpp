// The framework's file and byte array.
#include <gtest/gtest.h>

#include "platform/system/WinError.h"
#include "platform/afx/CByteArray.h"
#include "platform/afx/CFile.h"

namespace c_file_test {

namespace {

TEST(CFileTest, WriteReadSeekAndFailures) {
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(u"C:\\missing\\form.dat", CFile::modeRead, &error));
    EXPECT_EQ(error.m_lOsError, static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(error.m_strFileName, u"C:\\missing\\form.dat");

    ASSERT_TRUE(file.Open(u"C:\\form.dat", CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive));
    CFile second;
    EXPECT_FALSE(second.Open(u"C:\\form.dat", CFile::modeRead, &error)) << "shared with nobody";
    file.Write("registration", 12);
    EXPECT_EQ(file.GetLength(), 12u);
    file.SeekToBegin();
    EXPECT_EQ(file.Seek(8, CFile::current), 8u);
    char tail[8] = {};
    EXPECT_EQ(file.Read(tail, 8), 4u);
    EXPECT_STREQ(tail, "tion");
    file.Close();
    EXPECT_THROW(file.Read(tail, 1), CFileException);

    ASSERT_TRUE(file.Open(u"C:\\form.dat", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite));
    EXPECT_EQ(file.GetLength(), 12u) << "kept, not truncated";
    EXPECT_THROW(file.Read(tail, 1), CFileException) << "opened for writing only";
}

TEST(CFileTest, ByteArray) {
    CByteArray bytes;
    EXPECT_TRUE(bytes.IsEmpty());
    EXPECT_EQ(bytes.GetData(), nullptr);
    EXPECT_EQ(bytes.Add(7), 0);
    bytes.SetSize(3);
    bytes[2] = 9;
    EXPECT_EQ(bytes.GetAt(1), 0);
    CByteArray more;
    more.Copy(bytes);
    EXPECT_EQ(bytes.Append(more), 3);
    EXPECT_EQ(bytes.GetSize(), 6);
    EXPECT_EQ(bytes.GetData()[5], 9);
    EXPECT_THROW(bytes.GetAt(6), std::out_of_range);
}

}  // namespace

}  // namespace c_file_test
