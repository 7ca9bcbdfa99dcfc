#include <gtest/gtest.h>

#include <string>
#include "utilities/utilitiesdll/library/DriverVersion.h"
#include "utilities/ground/Exceptions.h"

namespace driver_version_test {

namespace {
std::u16string S(const CZString& s) { return std::u16string(s.c_str(), static_cast<size_t>(s.GetLength())); }
}  // namespace

TEST(DriverVersionTest, OrdersWordByWordUnsigned) {
    struct Case {
        DriverVersion lower, higher;
    } cases[] = {
        {DriverVersion(5, 167, 12, 0), DriverVersion(5, 167, 12, 1)},
        {DriverVersion(5, 167, 12, 0), DriverVersion(5, 168, 0, 0)},
        {DriverVersion(0, 65535, 65535, 65535), DriverVersion(1, 0, 0, 0)},
        {DriverVersion(0x7FFF, 0, 0, 0), DriverVersion(0x8000, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        EXPECT_TRUE(c.lower < c.higher);
        EXPECT_FALSE(c.higher < c.lower);
        EXPECT_FALSE(c.lower == c.higher);
        EXPECT_FALSE(c.lower < c.lower);
        EXPECT_TRUE(c.lower == DriverVersion(c.lower));
    }
    EXPECT_TRUE(DriverVersion() == DriverVersion(0, 0, 0, 0));
}

TEST(DriverVersionTest, DisplayStrings) {
    DriverVersion version(5167, 1203, 4521, 1799);
    EXPECT_EQ(S(version.GetVersionDisplayString()), u"5.167.12.3.45.21.17");
    EXPECT_EQ(S(version.GetDumpDisplayString()),
              u"5.167.12.3.45.21.17 [5167, 1203, 4521, 1799 (0x142f, 0x4b3, 0x11a9, 0x707)]");
}

TEST(DriverVersionTest, LongComponentsSplitIntoWords) {
    DriverVersion version(static_cast<LONG>(0x80010002u), static_cast<LONG>(0x0003FFFFu));
    WORD w0, w1, w2, w3;
    version.GetWordComponents(w0, w1, w2, w3);
    EXPECT_EQ(w0, 0x8001);
    EXPECT_EQ(w1, 0x0002);
    EXPECT_EQ(w2, 0x0003);
    EXPECT_EQ(w3, 0xFFFF);
    LONG ms = 0, ls = 0;
    version.GetLongComponents(ms, ls);
    EXPECT_EQ(static_cast<DWORD>(ms), 0x80010002u);
    EXPECT_EQ(static_cast<DWORD>(ls), 0x0003FFFFu);
}

TEST(DriverVersionTest, BinaryFormWalksBack) {
    DriverVersion version(0x0102, 0x0304, 0x0506, 0x0708);
    ByteBuffer bytes = version.GetVersionAsByteBuffer();
    EXPECT_EQ(bytes, ByteBuffer(std::vector<unsigned char>{2, 1, 4, 3, 6, 5, 8, 7}.data(), 8));
    bytes.push_back(0xEE);
    unsigned char* cursor = bytes.data();
    unsigned int remaining = static_cast<unsigned int>(bytes.size());
    EXPECT_TRUE(DriverVersion::WalkBufferToGetDriverVersion(cursor, remaining) == version);
    EXPECT_EQ(cursor, bytes.data() + 8);
    EXPECT_EQ(remaining, 1u);
}

TEST(DriverVersionTest, ShortWalkRaisesAndReadsNothing) {
    ByteBuffer bytes(7, 0x11);
    unsigned char* cursor = bytes.data();
    unsigned int remaining = 7;
    try {
        DriverVersion::WalkBufferToGetDriverVersion(cursor, remaining);
        FAIL() << "no exception";
    } catch (const ExceptionNotEnoughBytesForDesiredDataType& e) {
        EXPECT_EQ(S(e.GetExceptionLocationFunctionName()), u"DriverVersion::WalkBufferToGetDriverVersion");
        EXPECT_TRUE(e.GetExceptionMesage().IsEmpty());
    }
    EXPECT_EQ(cursor, bytes.data());
    EXPECT_EQ(remaining, 7u);
}

}  // namespace driver_version_test
