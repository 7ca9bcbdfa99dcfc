/*
 * Pins down two behaviours of the path variable table: how entries are stored and looked up by
 * exact name, and how Expand replaces those names inside a text. Expansion depends on the order in
 * which entries were added, so the second test builds its tables in a deliberate sequence and
 * checks both the rewritten text and the returned flag.
 */
#include <gtest/gtest.h>

#include "installer/installer2/records/PathVariableTable.h"
#include "tests/support/TestSupport.h"

namespace path_variable_table_test {

namespace {

using kqtest::N;

TEST(PathVariableTableTest, AddKeepsTheFirstValueAndSetReplacesIt) {
    PathVariableTable table;
    EXPECT_TRUE(table.Add(CZString(u"!OSBITS!"), CZString(u"64")));
    EXPECT_FALSE(table.Add(CZString(u"!OSBITS!"), CZString(u"32")));
    // A name of blanks is refused like an empty one, so neither adds to the count of 2 checked
    // below.
    EXPECT_FALSE(table.Add(CZString(u"  "), CZString(u"x")));
    EXPECT_EQ(table.GetValue(CZString(u"!OSBITS!")).Compare(u"64"), 0);

    EXPECT_FALSE(table.Set(CZString(u"!OSBITS!"), CZString(u"64"))) << "the same value changes nothing";
    EXPECT_TRUE(table.Set(CZString(u"!OSBITS!"), CZString(u"32")));
    EXPECT_EQ(table.GetValue(CZString(u"!OSBITS!")).Compare(u"32"), 0);
    EXPECT_TRUE(table.Set(CZString(u"!LANGISO!"), CZString(u"en-us"))) << "an unknown name is appended";
    EXPECT_FALSE(table.Set(CZString(u""), CZString(u"x")));
    EXPECT_EQ(table.GetCount(), 2);

    EXPECT_TRUE(table.Contains(CZString(u"!LANGISO!")));
    EXPECT_FALSE(table.Contains(CZString(u"!langiso!"))) << "names compare exactly";
    EXPECT_FALSE(table.Contains(CZString(u"")));
    EXPECT_TRUE(table.GetValue(CZString(u"!MISSING!")).IsEmpty());
    EXPECT_TRUE(table.GetValue(CZString(u" ")).IsEmpty());
}

TEST(PathVariableTableTest, ExpandAppliesTheEntriesInTableOrder) {
    PathVariableTable table;
    table.Add(CZString(u"!EARLY!"), CZString(u"e"));
    table.Add(CZString(u"!CDROOT!"), CZString(u"D:\\disc"));
    table.Add(CZString(u"!OSBITS!"), CZString(u"64"));
    table.Add(CZString(u"!NAMESLATER!"), CZString(u"!OSBITS!-!EARLY!"));
    table.Add(CZString(u"!SELF!"), CZString(u"<!SELF!>"));
    table.Add(CZString(u"!LATER!"), CZString(u"l"));
    // Each entry gets one pass over the text, in table order. When !NAMESLATER! is reached, the
    // passes for !EARLY! and !OSBITS! are over, so those names stay in the result.
    const struct {
        const WCHAR* text;
        const WCHAR* expanded;
        bool replaced;
    } cases[] = {
        {u"!CDROOT!\\Drivers\\!OSBITS!", u"D:\\disc\\Drivers\\64", true},
        {u"!NAMESLATER!", u"!OSBITS!-!EARLY!", true},  // both named entries come earlier
        {u"!SELF!!SELF!", u"<!SELF!><!SELF!>", true},  // inserted once, not again
        {u"!UNKNOWN!\\x", u"!UNKNOWN!\\x", false},
        {u"!osbits!", u"!osbits!", false},
        {u"   ", u"   ", false},
    };
    for (const auto& c : cases) {
        CZString text(c.text);
        EXPECT_EQ(table.Expand(text), c.replaced) << N(c.text);
        EXPECT_EQ(text.Compare(c.expanded), 0) << N(c.text) << " -> " << N(text.c_str());
    }
    // Here the order is reversed: the pass for !A! turns the text into [!B!], and the later pass
    // for !B! turns that into [b].
    PathVariableTable chained;
    chained.Add(CZString(u"!A!"), CZString(u"[!B!]"));
    chained.Add(CZString(u"!B!"), CZString(u"b"));
    CZString text(u"!A!");
    EXPECT_TRUE(chained.Expand(text));
    EXPECT_EQ(text.Compare(u"[b]"), 0) << "a value naming a later entry is expanded further";
}

}  // namespace

}  // namespace path_variable_table_test
