// String tables and lists as the page script's STRINGTABLE and LIST lines
// give them, and the lookups over them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "registration/script/PmList.h"
#include "registration/script/PmStringList.h"
#include "registration/script/PmStringTable.h"
#include "registration/script/ScriptReader.h"

namespace string_table_test {

namespace {

// Reads a table from the text after its directive name.
PmStringTable* ReadTable(const std::u16string& text, PmStrStream* rest = nullptr) {
    PmStrStream stream(text);
    PmStringTable* table = new PmStringTable(stream);  // the registry owns it
    if (rest) *rest = stream;
    return table;
}

std::u16string Entry(const PmString* text) { return text ? text->str() : u"<none>"; }

class StringTableTest : public ::testing::Test {
protected:
    void TearDown() override { ClearStringTables(); }
};

TEST_F(StringTableTest, NumbersTextsAndPositions) {
    ReadTable(u"CAPT ENGL\r\n1 One\r\n2 Two\r\n2 Second two   \r\n>PAGE");
    EXPECT_EQ(GetTableText(u"default", 2, FieldTag("CAPT")), u"Second two");
    EXPECT_EQ(TableString(FieldTag("CAPT"), 2), u"Two");
    EXPECT_EQ(GetTableText(u"default", 3, FieldTag("CAPT")), u"default");
    EXPECT_EQ(GetTableText(u"default", 1, FieldTag("NONE")), u"default");
    EXPECT_EQ(FindStringTable(FieldTag("CAPT"), FieldTag("engl")), nullptr);
    PmString unchanged(u"kept");
    GetTableEntry(unchanged, FieldTag("CAPT"), 4);
    EXPECT_EQ(unchanged, u"kept");
    // A later table of the same name does not replace the first.
    ReadTable(u"CAPT ENGL\r\n1 Later\r\n");
    EXPECT_EQ(GetTableText(u"", 1, FieldTag("CAPT")), u"One");
}

TEST_F(StringTableTest, DataLineRules) {
    PmStrStream rest;
    PmStringTable* table = ReadTable(
        u"RGWN ENGL\r\n"
        u"1 To complete your registration, your computer needs to go online.\\n\\nDo you want to connect to the Internet?\r\n"
        u"2\r\n"
        u">not a directive here\r\n"
        u"not a number\r\n"
        u"3 tab\\there \\q end\\\r\n"
        u"4 %s of %d%%\r\n"
        u"\r\n"
        u">PAGE next",
        &rest);
    EXPECT_EQ(Entry(table->TextByNumber(1)),
              u"To complete your registration, your computer needs to go online.\n\nDo you want to connect to the "
              u"Internet?");
    // A number-only line takes the next line, even a directive line.
    EXPECT_EQ(Entry(table->TextByNumber(2)), u">not a directive here");
    // A line without a number is passed over and the table goes on.
    EXPECT_EQ(Entry(table->TextByNumber(3)), u"tab\there \\q end\\");
    EXPECT_EQ(Entry(table->TextByNumber(4)), u"%s of %d%%");
    EXPECT_EQ(table->GetCount(), 4);
    EXPECT_EQ(rest.Peek(), u'>');
    // The last table of a script ends at the end.
    PmStringTable* last = ReadTable(u"LAST ENGL\r\n1 only");
    EXPECT_EQ(Entry(last->TextByNumber(1)), u"only");
    PmStringTable* empty = ReadTable(u"EMPT ENGL\r\n>END");
    EXPECT_EQ(empty->GetCount(), 0);
}

TEST_F(StringTableTest, LongLinesKeepTheirLimitAndGoOn) {
    const std::u16string longText(3000, u'a');
    PmStringTable* table = ReadTable(u"LONG ENGL\r\n1 " + longText + u"\r\n2 next\r\n");
    EXPECT_EQ(Entry(table->TextByNumber(1)), std::u16string(2047, u'a'));
    EXPECT_EQ(Entry(table->TextByNumber(2)), u"next");
    PmStringList list;
    PmStrStream stream(u"COLORS\r\n" + std::u16string(1500, u'b') + u"\r\nred\r\n>END");
    list.ReadFromScript(stream);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(Entry(list.GetAt(0)), std::u16string(999, u'b'));
    EXPECT_EQ(Entry(list.GetAt(1)), u"red");
}

TEST_F(StringTableTest, ListLinesAndItems) {
    PmStringList list;
    PmStrStream stream(std::u16string(u"YEARS rest of line\r\n  2024^x\r\n_\r\n\r\nbang\\x21\r\n>LIST"));
    list.ReadFromScript(stream);
    EXPECT_EQ(list.GetName(), u"YEARS");
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(Entry(list.GetAt(0)), u"  2024^x");
    EXPECT_EQ(Entry(list.GetAt(1)), u"");
    EXPECT_EQ(Entry(list.GetAt(2)), u"bang!");
    EXPECT_EQ(list.GetAt(3), nullptr);
    EXPECT_EQ(list.GetAt(-1), nullptr);
    WCHAR small[4];
    list.CopyAt(0, small, 4);
    EXPECT_EQ(std::u16string(small), u"  2");
    list.CopyAt(9, small, 4);
    EXPECT_EQ(std::u16string(small), u"");
    // A name ending its line (line feeds only) keeps the first data line.
    PmStringList unix;
    PmStrStream lf(std::u16string(u"NAMES\nfirst\nsecond\n"));
    unix.ReadFromScript(lf);
    EXPECT_EQ(unix.GetCount(), 2);

    ReadTable(u"CAPT ENGL\r\n1 Canada\r\n");
    struct Case {
        const char16_t* items;
        std::vector<std::u16string> entries;
    };
    const Case cases[] = {
        {u" (\"CA\",\"US\")", {u"CA", u"US"}},
        {u"( CA , US )", {u"CA", u"US"}},
        {u"word more", {u"word"}},
        {u"=CAPT:1", {u"Canada"}},
        {u"(\"CA\"", {u"CA"}},  // unclosed: ends at the end
    };
    for (const Case& c : cases) {
        PmStringList items;
        PmStrStream in{std::u16string(c.items)};
        items.AddItems(in);
        ASSERT_EQ(items.GetCount(), static_cast<int>(c.entries.size())) << std::string(c.items, c.items + 3);
        for (size_t i = 0; i < c.entries.size(); ++i) EXPECT_EQ(Entry(items.GetAt(static_cast<int>(i))), c.entries[i]);
    }
    PmString joined;
    AppendWithSeparator(joined, u"a", u',');
    AppendWithSeparator(joined, u"b", u',');
    EXPECT_EQ(joined, u"a,b");
}

TEST_F(StringTableTest, TableReferences) {
    ReadTable(u"CAPT ENGL\r\n7 First\r\n8 Second\r\n");
    struct Case {
        const char16_t* text;
        const char16_t* resolved;
    };
    const Case cases[] = {
        {u"=CAPT:1", u"First"}, {u"=CAPT:2", u"Second"}, {u"=CAPT:3", u""},   {u"=NONE:1", u""},
        {u"=CAP:1", u"=CAP:1"}, {u"x=CAPT:1", u"x=CAPT:1"}, {u"plain", u"plain"},
    };
    for (const Case& c : cases) EXPECT_EQ(ResolvedText(c.text), c.resolved) << std::string(c.text, c.text + 7);
}

}  // namespace

}  // namespace string_table_test
