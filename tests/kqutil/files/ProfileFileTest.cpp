// UTF8Ini: profile files whose names and values are UTF-8.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "tests/support/TestSupport.h"
#include "utilities/utilitiesdll/files/UTF8Ini.h"

namespace profile_file_test {

namespace {

// Each test gets its own fixture object, and with it its own m_folder. Files are reached in two
// ways: through m_ini with a UTF-16 path, and through plain streams that show or set the exact
// bytes.
class ProfileFileTest : public ::testing::Test {
protected:
    std::u16string File(const char* name) const { return kqtest::W((m_folder.Path() + "/" + name).c_str()); }
    std::string Bytes(const char* name) const {
        // Binary mode keeps CR LF pairs as they are stored. A file that cannot be opened gives an
        // empty string.
        std::ifstream in(m_folder.Path() + "/" + name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void WriteBytes(const char* name, const std::string& bytes) const {
        std::ofstream(m_folder.Path() + "/" + name, std::ios::binary) << bytes;
    }
    std::u16string Read(const std::u16string& file, const char16_t* section, const char16_t* key,
                        const char16_t* defaultValue = nullptr) const {
        WCHAR buffer[512];
        DWORD count = m_ini.GetPrivateProfileStringW(section, key, defaultValue, buffer, 512, file.c_str());
        // Built from the returned count and not from the terminator, so a wrong count fails the
        // comparison too. Values longer than 511 characters would be cut here.
        return std::u16string(buffer, count);
    }
    // The items of a double-terminated list.
    static std::vector<std::u16string> Items(const WCHAR* list) {
        std::vector<std::u16string> items;
        // Each step skips one item and its terminator. The empty string after the last item ends
        // the walk, so an empty list gives no items, and a list lacking the second terminator
        // would be read past its end.
        for (const WCHAR* p = list; *p != u'\0'; p += std::char_traits<char16_t>::length(p) + 1) items.push_back(p);
        return items;
    }

    kqtest::TempFolder m_folder;
    UTF8Ini m_ini;
};

TEST_F(ProfileFileTest, NonAsciiTextRoundTripsAsUtf8) {
    const std::u16string file = File("greek.ini");
    const char16_t* greek = u"Ελληνικά";
    ASSERT_TRUE(m_ini.WritePrivateProfileStringW(u"Υδατογράφημα", u"Όνομα", greek, file.c_str()));
    ASSERT_TRUE(m_ini.WritePrivateProfileStringW(u"Υδατογράφημα", u"Text", u"中文 \U0001F600", file.c_str()));
    EXPECT_EQ(Read(file, u"Υδατογράφημα", u"Όνομα"), greek);
    // The key was written as Text and is asked for as TEXT.
    EXPECT_EQ(Read(file, u"Υδατογράφημα", u"TEXT"), u"中文 \U0001F600");  // names ignore case

    std::string bytes = Bytes("greek.ini");
    EXPECT_NE(bytes.find(u8"Όνομα=Ελληνικά"), std::string::npos);
    // A reverse search from position 0 can match only at the very start, so any result but 0 means
    // the file does not begin with these bytes.
    EXPECT_NE(bytes.rfind("\xEF\xBB\xBF", 0), 0u);  // no byte-order mark
}

TEST_F(ProfileFileTest, LongValueIsCutToTheBuffer) {
    const std::u16string file = File("long.ini");
    std::u16string value;
    // Every second character is Cyrillic and takes two bytes in UTF-8, so 300 characters become
    // 450 bytes. A limit counted in bytes instead of UTF-16 units would give other lengths below.
    for (int i = 0; i < 300; ++i) value.push_back(static_cast<char16_t>(i % 2 ? u'ж' : u'a' + i % 26));
    ASSERT_TRUE(m_ini.WritePrivateProfileStringW(u"S", u"K", value.c_str(), file.c_str()));

    std::vector<WCHAR> small(256, u'x');
    // A buffer of 256 holds 255 characters and the terminator, and the count leaves the terminator
    // out.
    EXPECT_EQ(m_ini.GetPrivateProfileStringW(u"S", u"K", nullptr, small.data(), 256, file.c_str()), 255u);
    EXPECT_EQ(std::u16string(small.data()), value.substr(0, 255));
    std::vector<WCHAR> large(512, u'x');
    EXPECT_EQ(m_ini.GetPrivateProfileStringW(u"S", u"K", nullptr, large.data(), 512, file.c_str()), 300u);
    EXPECT_EQ(std::u16string(large.data()), value);
}

TEST_F(ProfileFileTest, MissingValuesAndRequiredArguments) {
    const std::u16string file = File("missing.ini");
    WCHAR buffer[16];
    // Filled with x first, so the loop below proves that the whole buffer is zeroed and not just
    // its first character.
    std::fill(buffer, buffer + 16, u'x');
    EXPECT_EQ(m_ini.GetPrivateProfileStringW(u"S", u"K", nullptr, buffer, 16, file.c_str()), 0u);
    for (WCHAR c : buffer) EXPECT_EQ(c, u'\0');
    // Trailing blanks of the default are dropped before it is returned.
    EXPECT_EQ(Read(file, u"S", u"K", u"défaut  "), u"défaut");
    std::fill(buffer, buffer + 16, u'x');
    // A null section is an error and not a missing value: the default "d" is not used and the
    // result is empty.
    EXPECT_EQ(m_ini.GetPrivateProfileStringW(nullptr, u"K", u"d", buffer, 16, file.c_str()), 0u);
    EXPECT_EQ(buffer[0], u'\0');

    // The integer read differs from the string read here: without a file name it still answers
    // with the default.
    EXPECT_EQ(m_ini.GetPrivateProfileIntW(u"S", u"K", 17, nullptr), 17u);
    EXPECT_EQ(m_ini.GetPrivateProfileIntW(u"S", u"K", 17, file.c_str()), 17u);
    EXPECT_FALSE(m_ini.WritePrivateProfileStringW(nullptr, u"K", u"v", file.c_str()));
    EXPECT_FALSE(m_ini.WritePrivateProfileStringW(u"S", u"K", u"v", nullptr));
    EXPECT_FALSE(m_ini.WritePrivateProfileStructW(u"S", u"K", nullptr, 4, file.c_str()));
}

TEST_F(ProfileFileTest, NullValueRemovesTheKeyNullKeyTheSection) {
    const std::u16string file = File("remove.ini");
    for (const char16_t* section : {u"Α", u"Β"}) {
        ASSERT_TRUE(m_ini.WritePrivateProfileStringW(section, u"one", u"1", file.c_str()));
        ASSERT_TRUE(m_ini.WritePrivateProfileStringW(section, u"two", u"2", file.c_str()));
    }
    // Removal finds the key without regard to case, as reading does, and leaves its neighbor "two"
    // in place.
    ASSERT_TRUE(m_ini.WritePrivateProfileStringW(u"Α", u"ONE", nullptr, file.c_str()));
    EXPECT_EQ(Read(file, u"Α", u"one", u"gone"), u"gone");
    EXPECT_EQ(Read(file, u"Α", u"two"), u"2");

    // With a null key the whole section goes, header included, which the list of section names
    // below confirms.
    ASSERT_TRUE(m_ini.WritePrivateProfileStringW(u"Β", nullptr, nullptr, file.c_str()));
    WCHAR names[64];
    m_ini.GetPrivateProfileSectionNamesW(names, 64, file.c_str());
    EXPECT_EQ(Items(names), std::vector<std::u16string>{u"Α"});
    EXPECT_EQ(Read(file, u"Β", u"two", u"gone"), u"gone");
}

TEST_F(ProfileFileTest, ReadsTheFormatsRules) {
    // Written by hand to mix what the writer would not produce: blanks around names and values,
    // both line endings, a key before any section, and a second section whose name differs only in
    // case and inner blanks.
    WriteBytes("hand.ini",
               "stray=before any section\r\n"
               "[First]\r\n"
               "  key = \"quoted value\"  \r\n"
               "single='x'\n"
               "mixed=\"x'\r\n"
               "number= 42abc\r\n"
               "negative=-7\r\n"
               "hex=0x1F\r\n"
               "word=abc\r\n"
               "\r\n"
               "[ first ]\r\n"
               "key=second section of the same name\r\n");
    const std::u16string file = File("hand.ini");
    // The first matching section wins, so the later "[ first ]" does not supply this key. Outer
    // blanks go first, then one pair of quotes.
    EXPECT_EQ(Read(file, u"FIRST", u"KEY"), u"quoted value");
    EXPECT_EQ(Read(file, u"First", u"single"), u"x");
    // Quotes are removed only as a matching pair; a double quote closed by a single one stays in
    // the value.
    EXPECT_EQ(Read(file, u"First", u"mixed"), u"\"x'");
    EXPECT_EQ(Read(file, u"First", u"stray", u"none"), u"none");
    struct IntCase {
        const char16_t* key;
        // Digits are read up to the first other character, so 42abc gives 42, and 0x1F is read as
        // hexadecimal. Text without digits gives 0, while only an absent key gives the default 5.
        // A negative value comes back wrapped into UINT, so -7 is compared as 4294967289.
        UINT value;
    } ints[] = {{u"number", 42u}, {u"negative", static_cast<UINT>(-7)}, {u"hex", 31u}, {u"word", 0u},
                {u"absent", 5u}};
    for (const IntCase& c : ints) EXPECT_EQ(m_ini.GetPrivateProfileIntW(u"First", c.key, 5, file.c_str()), c.value);

    ASSERT_TRUE(m_ini.WritePrivateProfileInt(u"First", u"word", -12, file.c_str()));
    EXPECT_EQ(static_cast<int>(m_ini.GetPrivateProfileIntW(u"First", u"word", 5, file.c_str())), -12);
    // Changing a key in the first section must leave the later one byte for byte alone, down to
    // the blanks in its header.
    EXPECT_NE(Bytes("hand.ini").find("[ first ]\r\nkey=second section"), std::string::npos);
}

TEST_F(ProfileFileTest, StructuresCarryAChecksum) {
    const std::u16string file = File("struct.ini");
    unsigned char data[5] = {0x01, 0xFF, 0x10, 0x00, 0x7A};
    ASSERT_TRUE(m_ini.WritePrivateProfileStructW(u"S", u"Blob", data, sizeof data, file.c_str()));
    // The last two digits are the low byte of the sum of the data: 01 + FF + 10 + 00 + 7A is 18A,
    // which leaves 8A.
    EXPECT_EQ(Read(file, u"S", u"Blob"), u"01FF10007A8A");

    unsigned char back[5] = {};
    EXPECT_TRUE(m_ini.GetPrivateProfileStructW(u"S", u"Blob", back, sizeof back, file.c_str()));
    EXPECT_EQ(std::memcmp(back, data, sizeof data), 0);
    // The stored size has to match the size asked for; a shorter request is refused and not filled
    // in part.
    EXPECT_FALSE(m_ini.GetPrivateProfileStructW(u"S", u"Blob", back, 4, file.c_str()));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(back[i], 0);  // cleared on failure

    // The data digits are unchanged and only the checksum is off by one, so the failure below
    // comes from the checksum alone.
    ASSERT_TRUE(m_ini.WritePrivateProfileStringW(u"S", u"Blob", u"01FF10007A8B", file.c_str()));
    EXPECT_FALSE(m_ini.GetPrivateProfileStructW(u"S", u"Blob", back, sizeof back, file.c_str()));
}

TEST_F(ProfileFileTest, SectionsAreWrittenAndListedWholeItemsOnly) {
    const std::u16string file = File("sections.ini");
    ASSERT_TRUE(m_ini.WritePrivateProfileStringW(u"Other", u"k", u"v", file.c_str()));
    // The written \0 ends the last item and the terminator the compiler adds ends the list.
    const char16_t entries[] = u"α=1\0βήτα=δύο\0γ=3\0";
    ASSERT_TRUE(m_ini.WritePrivateProfileSectionW(u"Λίστα", entries, file.c_str()));
    EXPECT_EQ(Read(file, u"Λίστα", u"βήτα"), u"δύο");

    WCHAR list[64];
    DWORD count = m_ini.GetPrivateProfileSectionW(u"Λίστα", list, 64, file.c_str());
    std::vector<std::u16string> expected{u"α=1", u"βήτα=δύο", u"γ=3"};
    EXPECT_EQ(Items(list), expected);
    // Every item counts with its own terminator, 4 + 9 + 4 = 17, but the terminator that closes
    // the list is not counted.
    EXPECT_EQ(count, 3u + 1 + 8 + 1 + 3 + 1);

    // The first two items take 13 of the 16 places. The third needs 4 and does not fit, so it is
    // left out whole and the count stays 13.
    count = m_ini.GetPrivateProfileSectionW(u"Λίστα", list, 16, file.c_str());  // room for two items
    EXPECT_EQ(Items(list), (std::vector<std::u16string>{u"α=1", u"βήτα=δύο"}));
    EXPECT_EQ(count, 13u);

    m_ini.GetPrivateProfileSectionNamesW(list, 64, file.c_str());
    // Names are listed in file order, with the section written first at the front.
    EXPECT_EQ(Items(list), (std::vector<std::u16string>{u"Other", u"Λίστα"}));

    // Writing a section replaces all of its entries, so none of the three earlier ones may remain.
    ASSERT_TRUE(m_ini.WritePrivateProfileSectionW(u"Λίστα", u"only=1\0", file.c_str()));
    m_ini.GetPrivateProfileSectionW(u"Λίστα", list, 64, file.c_str());
    EXPECT_EQ(Items(list), std::vector<std::u16string>{u"only=1"});
    // Null entries remove the section itself, not just its contents.
    ASSERT_TRUE(m_ini.WritePrivateProfileSectionW(u"Λίστα", nullptr, file.c_str()));
    m_ini.GetPrivateProfileSectionNamesW(list, 64, file.c_str());
    EXPECT_EQ(Items(list), std::vector<std::u16string>{u"Other"});
}

}  // namespace

}  // namespace profile_file_test
