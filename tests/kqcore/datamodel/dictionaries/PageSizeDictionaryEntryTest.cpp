#include <gtest/gtest.h>

#include <string>
#include "datamodel/datamodeldll/dictionaries/PageSizeDictionaryEntry.h"
#include "tests/support/TestSupport.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"
#include "utilities/utilitiesdll/files/SimpleFile.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/system/WinLocale.h"
#include "datamodel/ground/ValueIds.h"

namespace page_size_dictionary_entry_test {

using namespace DataModelIds;

namespace {

const ValueId kInches(PageSizeDictionaryEntry::kInches);
const ValueId kMillimeters(PageSizeDictionaryEntry::kMillimeters);

Dimension Mm(double value) { return Dimension(value, Dimension::MILLIMETERS); }

PageSizeDictionaryEntry Entry(int value, double width, double length, const ValueId& units = kMillimeters,
                              const char16_t* adobe = u"") {
    const Dimension none(1, Dimension::THOUSANDTHS_OF_MILLIMETERS);
    return PageSizeDictionaryEntry(ValueId(static_cast<tagValueEnum>(value)), Mm(width), Mm(length), units,
                                   u"", 0, u"", none, none, none, none, PST_STANDARD, adobe, u"Option", true,
                                   false);
}

std::string Shown(double width, double length, const ValueId& units, bool localized = false) {
    return kqtest::N(
        PageSizeDictionaryEntry::GetPageSizeStringFromDimensions(Mm(width), Mm(length), units, localized).c_str());
}

TEST(PageSizeDictionaryEntryTest, DisplayStrings) {
    const struct {
        double width, length;
        const ValueId& units;
        const char* shown;
    } cases[] = {
        {215.9, 279.4, kInches, "8.5 x 11"},
        {279.4, 215.9, kInches, "8.5 x 11"},  // longer side given first
        {210, 297, kMillimeters, "210 x 297 mm"},
        {297, 210, kMillimeters, "210 x 297 mm"},
        {210, 297, kInches, "8.27 x 11.7"},   // 11.693 in snaps to 11.7, 8.268 in does not
        {100.33, 152.4, kInches, "3.95 x 6"},  // 3.950 in: 50 thousandths from a tenth, not snapped
        {101.2, 152.4, kInches, "4 x 6"},      // 3.984 in: within 0.019 in of 4
        {101.1, 152.4, kInches, "3.98 x 6"},   // 3.980 in: 0.020 in from 4
        {100.5, 148.4, kMillimeters, "101 x 148 mm"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Shown(c.width, c.length, c.units), c.shown) << c.width << " x " << c.length;
}

TEST(PageSizeDictionaryEntryTest, OtherUnitsFollowTheLocale) {
    const ValueId other(ValueIds::kAny_Unspecified);
    PlatformSetUserLocale(1, 1);
    EXPECT_EQ(Shown(210, 297, other), "8.27 x 11.7");
    PlatformSetUserLocale(49, 0);
    EXPECT_EQ(Shown(210, 297, other), "210 x 297 mm");
}

// Texts 34604 and 34605 are formats of two sides; any other conversion in
// them would read arguments that are not there.
TEST(PageSizeDictionaryEntryTest, LocalizedFormsAreUsedOnlyWithTwoStringPlaceholders) {
    const struct {
        const char* inches;
        const char* millimetres;
        const char* shownInches;
        const char* shownMillimetres;
    } cases[] = {
        {"%s by %s in", "%s by %s mm (100%%)", "8.5 by 11 in", "210 by 297 mm (100%)"},
        {"%s x %s x %s", "%d x %s", "8.5 x 11", "210 x 297 mm"},
        {"%s x %n", "%s", "8.5 x 11", "210 x 297 mm"},
        {"%s x %s %", "%ls x %s", "8.5 x 11", "210 x 297 mm"},
    };
    TextResourceLoader::SetModuleFolderForTesting(u"C:\\kq\\");
    const CZString table = u"C:\\kq\\Zelor\\Language Data\\V5.0\\en-us\\kqtxt.txt";
    ASSERT_TRUE(OperatingSystem::CreateDirectoryW(table.Left(table.ReverseFind(u'\\'))));
    for (const auto& c : cases) {
        const std::string text = std::string("34604\t") + c.inches + "\n34605\t" + c.millimetres + "\n";
        SimpleFile(table, SimpleFile::RawBytes)
            .WriteTheFile(ByteBuffer(reinterpret_cast<const unsigned char*>(text.data()),
                                     static_cast<unsigned long>(text.size())));
        TextResourceLoader::ResetForTesting();
        EXPECT_EQ(Shown(215.9, 279.4, kInches, true), c.shownInches) << c.inches;
        EXPECT_EQ(Shown(210, 297, kMillimeters, true), c.shownMillimetres) << c.millimetres;
    }
    TextResourceLoader::ResetForTesting();
    TextResourceLoader::SetModuleFolderForTesting(CZString());
}

TEST(PageSizeDictionaryEntryTest, SidesAreOrderedAndTheDefaultTextKeepsItsFirstDimensions) {
    PageSizeDictionaryEntry entry = Entry(6430, 279.4, 215.9, kInches);
    EXPECT_EQ(entry.GetWidth(), Mm(215.9));
    EXPECT_EQ(entry.GetLength(), Mm(279.4));
    EXPECT_EQ(kqtest::N(entry.GetDefaultDisplayString().c_str()), "8.5 x 11");

    entry.SetDimensions(Mm(297), Mm(210));
    EXPECT_EQ(entry.GetWidth(), Mm(210));
    EXPECT_EQ(entry.GetLength(), Mm(297));
    entry.SetDisplayUnits(kMillimeters);
    EXPECT_EQ(entry.GetDisplayUnits().GetValueEnum(), PageSizeDictionaryEntry::kMillimeters);
    EXPECT_EQ(kqtest::N(entry.GetDefaultDisplayString().c_str()), "8.5 x 11");
}

TEST(PageSizeDictionaryEntryTest, EqualityAtWholeMillimetres) {
    const struct {
        double a, b;
        bool equal;
    } cases[] = {{100.0, 100.3, true}, {100.0, 100.6, false}, {100.4, 100.6, false}, {100.5, 101.4, true}};
    for (const auto& c : cases) {
        // The display strings are the same for both, so only the side decides.
        PageSizeDictionaryEntry first = Entry(6430, c.a, 300);
        PageSizeDictionaryEntry second = Entry(6430, c.a, 300);
        second.SetDimensions(Mm(c.b), Mm(300));
        EXPECT_EQ(first == second, c.equal) << c.a << " and " << c.b;
        Dimension margin(c.b, Dimension::MILLIMETERS), m1, m2, m3, m4;
        first.GetMargins(m1, m2, m3, m4);
        second = first;
        second.SetMargins(Mm(c.a), m2, m3, m4);
        first.SetMargins(margin, m2, m3, m4);
        EXPECT_EQ(first == second, c.equal) << "margin " << c.a << " and " << c.b;
    }
    PageSizeDictionaryEntry a = Entry(6430, 100, 300), b = Entry(6430, 100, 300);
    b.SetMsFormName(u"Letter form");
    EXPECT_FALSE(a == b);
    b = a;
    b.SetFlagForDeletion(true);
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(Entry(6430, 100, 300) == Entry(6431, 100, 300));
}

TEST(PageSizeDictionaryEntryTest, AssignmentKeepsTheTargetsOwnNames) {
    PageSizeDictionaryEntry target = Entry(6436, 210, 297, kMillimeters, u"A4");
    const PageSizeDictionaryEntry source(ValueId(ValueIds::kZdrvMediaSizeOption_NaLetter), Mm(215.9), Mm(279.4),
                                         kInches, u"Letter!", 1, u"Letter form", Mm(1), Mm(2), Mm(3), Mm(4),
                                         PST_ENVELOPE, u"Letter", u"NorthAmericaLetter", false, false);
    target = source;
    EXPECT_TRUE(target == source);
    EXPECT_EQ(target.GetValueId().GetValueEnum(), 6430);
    EXPECT_EQ(kqtest::N(target.GetOverrideDisplayString().c_str()), "Letter!");
    EXPECT_EQ(target.GetType(), PST_ENVELOPE);
    EXPECT_EQ(kqtest::N(target.GetAdobeNameString().c_str()), "A4");
    EXPECT_EQ(kqtest::N(target.GetMsPageMediaSizeOptionName().c_str()), "Option");
    EXPECT_TRUE(target.IsPredefinedMsOptionName());

    const PageSizeDictionaryEntry copy(source);
    EXPECT_EQ(kqtest::N(copy.GetAdobeNameString().c_str()), "Letter");
    EXPECT_FALSE(copy.IsPredefinedMsOptionName());
    const PageSizeDictionaryEntry& itself = target;
    target = itself;
    EXPECT_TRUE(target == source);
    EXPECT_EQ(kqtest::N(target.GetAdobeNameString().c_str()), "A4");
}

}  // namespace

}  // namespace page_size_dictionary_entry_test
