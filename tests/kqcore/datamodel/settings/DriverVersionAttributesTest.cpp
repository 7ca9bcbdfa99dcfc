/*
 * Checks the driver stamp that DriverVersionAttributes reads either from a Settings instance or
 * from a list of attribute bytes. FillStamp writes the features by number, a test may then mark
 * some as unspecified, and the stamp built afterwards is examined through its getters and its
 * display text. A missing member shows as VALUE_ANY, an empty string, an empty list or a cleared
 * "present" argument. That variable is shared by successive getter calls, so each expectation on
 * it has to follow its own call. Further tests cover a round trip through stored bytes, the
 * classification of paths and the filtering of requested attribute names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "datamodel/attributes/ListOfValues.h"
#include "datamodel/attributes/StringValue.h"
#include "datamodel/datamodeldll/settings/DriverVersionAttributes.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "tests/kqcore/PathBuilder.h"
#include "tests/support/TestSupport.h"
#include "utilities/attributebytes/AttributeBytesIndexedList.h"
#include "utilities/attributebytes/AttributeBytesNameSpaces.h"
#include "utilities/attributebytes/AttributeBytesRawList.h"
#include "utilities/attributebytes/AttributeBytesValue.h"
#include "datamodel/ground/ValueIds.h"

namespace driver_version_attributes_test {

using namespace DataModelIds;
using namespace kqcoretest;
using DVA = DriverVersionAttributes;

namespace {

// The ValueIds constants and plain ints both go through this cast, because ValueId is built from
// the enum type.
ValueId V(int value) { return ValueId(static_cast<tagValueEnum>(value)); }
std::string S(const CZString& text) { return kqtest::N(text.c_str()); }

// A temporary settings context with null pointers throughout, so a test's settings hold what the
// test itself puts in; EmptySettingsReadAsTheEmptyStamp relies on that.
SettingsContext Context() {
    return SettingsContext(SETTINGS_TEMP, nullptr, nullptr, nullptr, nullptr, nullptr, false, IOECONTEXT_EXCLUSIVE,
                           true, false, 0);
}

// Stores the texts as one string list in the given order. SetValue takes over the list, so it must
// not be used after the move.
void SetStrings(Settings& settings, const FeatureIdWithContext& path, std::initializer_list<const char16_t*> texts) {
    std::unique_ptr<ListOfValues> list(new ListOfValues(AttributeValue::AVTE_STRING));
    for (const char16_t* text : texts) list->AddAttributeValue(StringValue(CZString(text)));
    settings.SetValue(path, std::move(list));
}

// A stamp with every kind of member set, as a job ticket of a device would be.
void FillStamp(Settings& settings) {
    // The numbers are feature ids, and the getters tested below show where they land: 231 in
    // GetDriverPdl, 285 in GetPrinterControllerFamily, 620 in GetPrinterName, 839 in
    // GetSaveLocationMailboxNumber, 250 in GetDevCapabilityPrintRatePpm.
    settings.SetOptionValue(Path({Feat(231)}), V(ValueIds::kZdrvDriverPdl_PdlPclxl));
    settings.SetOptionValue(Path({Feat(285)}), V(ValueIds::kZdrvPrinterControllerFamily_ZdrvQuenta));
    settings.SetOptionValue(Path({Feat(650)}), V(ValueIds::kZdrvDriverRenderer_RendererXpsdrv));
    settings.SetOptionValue(Path({Feat(623)}), V(ValueIds::kCreatorNameAttributes_WindowsPsDriver));
    settings.SetStringValue(Path({Feat(624)}), u"6.1");
    settings.SetStringValue(Path({Feat(542)}), u"M-200");
    settings.SetStringValue(Path({Feat(620)}), u"Office");
    // Two different users are stored on purpose. 278 and 765 make up the job originating user,
    // "ann @ CORP", while 611 and 916 inside collection 610 are what GetUserNameW and
    // GetUserDomain return, "bob" and "LAB". Equal names would hide a mix-up.
    settings.SetStringValue(Path({Feat(278)}), u"ann");
    settings.SetStringValue(Path({Feat(765)}), u"CORP");
    settings.SetStringValue(Path({Feat(610), Feat(611)}), u"bob");
    settings.SetStringValue(Path({Feat(610), Feat(916)}), u"LAB");
    std::vector<SharedPtr<AttributeId>> apps = {
        SharedPtr<AttributeId>(new ValueId(V(ValueIds::kApplications_Explorer))),
        SharedPtr<AttributeId>(new ValueId(V(ValueIds::kApplications_Printui)))};
    // The order of the list counts: a test expects Printui at index 1, and the display text prints
    // "explorer, printui".
    settings.SetListOfOptionValues(Path({Feat(610), Feat(612)}), apps);
    settings.SetOptionValue(Path({Feat(639)}), V(ValueIds::kJobPasswordEncryption_Md4));
    settings.SetIntegerValue(Path({Feat(839)}), 7);
    settings.SetIntegerValue(Path({Feat(250)}), 45);
    settings.SetBooleanValue(Path({Feat(638)}), false);
    settings.SetBooleanValue(Path({Feat(862)}), true);
    // Two group names, one unknown name and one real attribute: just "printer-name" may survive
    // the filtering.
    SetStrings(settings, Path({Feat(863)}), {u"all", u"printer-name", u"no-such-attribute", u"job-template"});
    // Each of the two integers packs two 16-bit parts, the higher one first. 0x13F2 is 5106, so
    // together they give DriverVersion(0x13F2, 2, 3, 4).
    settings.SetIntegerValue(Path({Feat(594)}), 0x13F20002);  // 5106.2
    settings.SetIntegerValue(Path({Feat(595)}), 0x00030004);  // .3.4
}

TEST(DriverVersionAttributesTest, ReadFromSettingsTakesSpecifiedValuesOnly) {
    Settings settings(Context());
    FillStamp(settings);
    // FillStamp has given all three a value, so it is the cleared flag alone that makes the stamp
    // treat them as missing. This has to happen before the stamp is built.
    settings.SetIsSpecified(Path({Feat(285)}), false);
    settings.SetIsSpecified(Path({Feat(620)}), false);
    settings.SetIsSpecified(Path({Feat(839)}), false);

    const DVA stamp(settings, DVA::KODD_ZSDF);
    EXPECT_EQ(stamp.GetKindOfDriverData(), DVA::KODD_ZSDF);
    EXPECT_EQ(stamp.GetDriverPdl().GetValueEnum(), ValueIds::kZdrvDriverPdl_PdlPclxl);
    EXPECT_EQ(stamp.GetPrinterControllerFamily().GetValueEnum(), VALUE_ANY);  // unspecified
    EXPECT_EQ(stamp.GetDriverInBox().GetValueEnum(), VALUE_ANY);             // missing
    EXPECT_EQ(S(stamp.GetCreatorVersionAttributes()), "6.1");
    EXPECT_TRUE(stamp.GetPrinterName().IsEmpty());
    // Comes from the collection 610, not from the originating user "ann".
    EXPECT_EQ(S(stamp.GetUserNameW()), "bob");
    EXPECT_EQ(S(stamp.GetUserDomain()), "LAB");
    ASSERT_EQ(stamp.GetCbrApplicationsAsStrings().size(), 2u);
    EXPECT_EQ(stamp.GetCbrApplicationsAsStrings()[1].GetValueEnum(), ValueIds::kApplications_Printui);
    EXPECT_TRUE(stamp.GetCbrApplicationsAllButAsStrings().empty());
    // Starts as true so that the next getter has to clear it; a getter that left it alone would
    // fail the check.
    bool present = true;
    // An unspecified number reads as 0, although 7 was stored. The value by itself cannot tell a
    // real 0 from a missing one, so callers need the second argument.
    EXPECT_EQ(stamp.GetSaveLocationMailboxNumber(present), 0);
    EXPECT_FALSE(present);
    EXPECT_EQ(stamp.GetDevCapabilityPrintRatePpm(present), 45);
    EXPECT_TRUE(present);
    // "job-password" holds no boolean, so the boolean reader finds none.
    EXPECT_FALSE(stamp.GetJobPasswordSupplied(present));
    EXPECT_FALSE(present);
    EXPECT_TRUE(stamp.GetMyJobOpAttr(present));
    // The returned time is ignored here; whether it is present is the point.
    stamp.GetDateTimeAtCreation(present);
    EXPECT_FALSE(present);
    const DriverVersion version = stamp.GetDriverVersion(present);
    EXPECT_TRUE(present);
    EXPECT_TRUE(version == DriverVersion(0x13F2, 2, 3, 4));

    // The requested attributes: group names and unknown names dropped.
    ASSERT_EQ(stamp.GetRequestedAttributesAsStrings().size(), 1u);
    EXPECT_EQ(S(stamp.GetRequestedAttributesAsStrings()[0]), "printer-name");
    ASSERT_EQ(stamp.GetRequestedAttributes().size(), 1u);
    EXPECT_EQ(stamp.GetRequestedAttributes()[0]->GetAttributeIdType(), AttributeId::AIDE_FEATURE);

    // Copies own their optional members.
    DVA copy(DVA::KODD_ANY);
    copy = stamp;
    const DVA second(copy);
    EXPECT_EQ(second.GetDevCapabilityPrintRatePpm(present), 45);
    EXPECT_TRUE(second.GetDriverVersion(present) == version);
    EXPECT_EQ(second.GetKindOfDriverData(), DVA::KODD_ZSDF);
    // Comparing the full text also covers members that have no check of their own here.
    EXPECT_EQ(S(second.GetMultiLineDisplayString(DVA::DSOE_MULTI_LINE, 5)),
              S(stamp.GetMultiLineDisplayString(DVA::DSOE_MULTI_LINE, 5)));
}

// The import takes a stamp of the kind for a document without one: read
// from an empty settings instance, every member is as the stamp made empty.
TEST(DriverVersionAttributesTest, EmptySettingsReadAsTheEmptyStamp) {
    Settings settings(Context());
    for (DVA::KindOfDriverDataEnum kind : {DVA::KODD_ANY, DVA::KODD_STORED_SETTINGS, DVA::KODD_ZSDF}) {
        const DVA read(settings, kind);
        const DVA empty(kind);
        EXPECT_EQ(read.GetKindOfDriverData(), empty.GetKindOfDriverData());
        // 1 to 6 are the display kinds that yield text; DisplayTextPerKind shows that 0 and 7 give
        // an empty string.
        for (int shown = 1; shown <= 6; ++shown) {
            for (DVA::DisplayStringOutputEnum output : {DVA::DSOE_SINGLE_LINE, DVA::DSOE_MULTI_LINE})
                EXPECT_EQ(S(read.GetMultiLineDisplayString(output, shown)),
                          S(empty.GetMultiLineDisplayString(output, shown)));
        }
        EXPECT_TRUE(read.GetCbrApplicationsAsStrings().empty());
        EXPECT_TRUE(read.GetCbrApplicationsAllButAsStrings().empty());
        EXPECT_TRUE(read.GetRequestedAttributesAsStrings().empty());
        EXPECT_TRUE(read.GetRequestedAttributes().empty());
        // The getters from here on report a missing value through this argument, and none may
        // claim a value when the settings are empty.
        bool present = true;
        read.GetSaveLocationMailboxNumber(present);
        EXPECT_FALSE(present);
        read.GetJobLimitOpAttr(present);
        EXPECT_FALSE(present);
        read.GetJobPasswordSupplied(present);
        EXPECT_FALSE(present);
        read.GetMyJobOpAttr(present);
        EXPECT_FALSE(present);
        read.GetDateTimeAtCreation(present);
        EXPECT_FALSE(present);
        read.GetTimeZoneOffset(present);
        EXPECT_FALSE(present);
        read.GetPrinterModelVersion(present);
        EXPECT_FALSE(present);
        read.GetDevCapabilityPrintRatePpm(present);
        EXPECT_FALSE(present);
        read.GetDriverVersion(present);
        EXPECT_FALSE(present);
    }
}

// The version is stored in two integers. With the second one unspecified, the stamp must not offer
// half a version: it returns a default DriverVersion and reports it as absent.
TEST(DriverVersionAttributesTest, DriverVersionNeedsBothWordsSpecified) {
    Settings settings(Context());
    settings.SetIntegerValue(Path({Feat(594)}), 0x13F20002);
    settings.SetIntegerValue(Path({Feat(595)}), 4);
    settings.SetIsSpecified(Path({Feat(595)}), false);
    const DVA stamp(settings, DVA::KODD_STORED_SETTINGS);
    bool present = true;
    EXPECT_TRUE(stamp.GetDriverVersion(present) == DriverVersion());
    EXPECT_FALSE(present);
    const std::string text = S(stamp.GetMultiLineDisplayString(DVA::DSOE_MULTI_LINE, 6));
    EXPECT_NE(text.find("Driver Version:\t<Unspecified>\r\n"), std::string::npos) << text;
    // A stamp without a version is marked as different. The marker must be missing when the stamp
    // holds gkoCurrentBuildDriverVersion, as SettingsThisBuildWritesNeedNoUpgrade checks.
    EXPECT_NE(text.find(") <-- *DIFFERENT*\r\n"), std::string::npos) << text;
}

TEST(DriverVersionAttributesTest, ReadFromAttributeBytes) {
    AttributeBytesIndexedList list;
    list.SetAttributeBytes(AttributeBytesFeatureId(231),
                           AttributeBytesOptionValue(AttributeBytesValueId(ValueIds::kZdrvDriverPdl_PdlPclxl)));
    // This creator name is stored as text and not as a value id, yet the stamp must still report a
    // numeric id for it.
    list.SetAttributeBytes(AttributeBytesFeatureId(623),
                           AttributeBytesOptionValue(AttributeBytesNewValueId(CZString(u"future-driver"))));
    list.SetAttributeBytes(AttributeBytesFeatureId(624), AttributeBytesStringValue(CZString(u"7.0")));
    list.SetAttributeBytes(AttributeBytesFeatureId(544), AttributeBytesIntegerValue(3));
    list.SetAttributeBytes(AttributeBytesFeatureId(594), AttributeBytesIntegerValue(0x14000001));
    // The printer name is read from Settings but not from attribute bytes, so GetPrinterName has
    // to stay empty below.
    list.SetAttributeBytes(AttributeBytesFeatureId(620), AttributeBytesStringValue(CZString(u"not read")));
    const DVA stamp(list);
    // This constructor takes no kind; a stamp read from attribute bytes is one of stored settings.
    EXPECT_EQ(stamp.GetKindOfDriverData(), DVA::KODD_STORED_SETTINGS);
    EXPECT_EQ(stamp.GetDriverPdl().GetValueEnum(), ValueIds::kZdrvDriverPdl_PdlPclxl);
    EXPECT_EQ(stamp.GetCreatorNameAttributes().GetValueEnum(), 10146);
    EXPECT_EQ(stamp.GetCreatorNamePdl().GetValueEnum(), VALUE_ANY);
    EXPECT_EQ(S(stamp.GetCreatorVersionAttributes()), "7.0");
    EXPECT_TRUE(stamp.GetPrinterName().IsEmpty());
    // Starts as false this time, so the getter has to set it.
    bool present = false;
    EXPECT_EQ(stamp.GetPrinterModelVersion(present), 3);
    EXPECT_TRUE(present);
    stamp.GetDevCapabilityPrintRatePpm(present);
    EXPECT_FALSE(present);
    stamp.GetDriverVersion(present);
    EXPECT_FALSE(present);  // the low word is missing

    // Adding the second integer completes the version. 0x14000001 gives 0x1400 and 1, and
    // 0x00020003 gives 2 and 3. A new stamp is built from the list, since the first was made
    // before this entry existed.
    list.SetAttributeBytes(AttributeBytesFeatureId(595), AttributeBytesIntegerValue(0x00020003));
    EXPECT_TRUE(DVA(list).GetDriverVersion(present) == DriverVersion(0x1400, 1, 2, 3));
    EXPECT_TRUE(present);
}

// The stored settings of this build carry its own version, which no upgrade
// rule (the newest compares with 5130.0.0.0) takes for an older driver's.
TEST(DriverVersionAttributesTest, SettingsThisBuildWritesNeedNoUpgrade) {
    const DriverVersion newestUpgradeRule(5130, 0, 0, 0);
    // Stated as "not older", so a build version equal to the newest rule passes too.
    EXPECT_FALSE(gkoCurrentBuildDriverVersion < newestUpgradeRule);

    LONG high = 0, low = 0;
    // Splits the version into the same two integers that features 594 and 595 hold, so writing
    // them back must give an equal version.
    gkoCurrentBuildDriverVersion.GetLongComponents(high, low);
    AttributeBytesRawList written;
    written.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(594), AttributeBytesIntegerValue(high)));
    written.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(595), AttributeBytesIntegerValue(low)));
    AttributeBytesNameSpaces container;
    // The list goes through the whole storage path: into the SETTINGS_CURRENT name space, out to
    // bytes, and back from those bytes below.
    container.SetNameSpaceAttributes(AttributeBytesNameSpacesId(SETTINGS_CURRENT), written);
    ByteBuffer stored;
    container.GetAttributeBytesNameSpacesState(stored);

    DriverVersion containerVersion;
    // The container reports a version of its own through the second argument, apart from the one
    // in 594 and 595. Both are compared with the upgrade rule.
    const AttributeBytesNameSpaces read(stored, &containerVersion);
    EXPECT_FALSE(containerVersion < newestUpgradeRule);
    AttributeBytesRawList raw;
    read.GetNameSpaceAttributes(AttributeBytesNameSpacesId(SETTINGS_CURRENT), raw);
    AttributeBytesIndexedList list;
    // The stamp reads an indexed list, while the container hands out a raw one, hence the import
    // between them.
    list.ImportFromRawList(raw);
    bool present = false;
    const DriverVersion stamped = DVA(list).GetDriverVersion(present);
    // Without a version the comparisons below would judge a default DriverVersion, so the test
    // stops here.
    ASSERT_TRUE(present);
    EXPECT_TRUE(stamped == gkoCurrentBuildDriverVersion);
    EXPECT_FALSE(stamped < newestUpgradeRule);
    const std::string text = S(DVA(list).GetMultiLineDisplayString(DVA::DSOE_MULTI_LINE, 6));
    EXPECT_EQ(text.find("*DIFFERENT*"), std::string::npos) << text;
}

// The outermost feature decides, not the leaf: 623 counts on its own or below a list item, but not
// below 168. The kind matters as well: a path below 610 counts for kinds 1 and 4 but not for 2,
// and one below 863 for 5 but not for 6. A path without any feature, be it empty or made of list
// items alone, does not count.
TEST(DriverVersionAttributesTest, ClassificationOfPathsBelowStampFeatures) {
    const struct {
        FeatureIdWithContext path;
        int kind;
        bool expected;
    } cases[] = {
        {Path({Feat(610), Feat(611)}), 4, true},
        {Path({Feat(610), Feat(611)}), 2, false},
        {Path({Feat(610), Feat(611)}), 1, true},
        {Path({Feat(863), Item(2)}), 5, true},
        {Path({Feat(863), Item(2)}), 6, false},
        {Path({Item(0), Feat(623)}), 9, true},  // list items are skipped
        {Path({Feat(168), Feat(623)}), 1, false},
        {Path({Item(0)}), 1, false},            // only list items: the job
        {FeatureIdWithContext(), 1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DVA::IsDriverVersionAttributeFeatureOrChildOfOne(c.path, c.kind), c.expected)
            << Describe(c.path) << " kind " << c.kind;
}

TEST(DriverVersionAttributesTest, RequestedAttributeNames) {
    std::vector<CZString> names = {u"all", u"printer-name", u"printer-description", u"no-such-name", u"job-template"};
    // The vector is changed in place: of the five names passed in, "printer-name" is left, and the
    // returned ids match what remains. "all", "printer-description" and "job-template" name groups
    // of attributes, not single ones, and so are dropped together with the unknown name.
    const std::vector<DVA::SharedAttributeId> ids = DVA::ProcessRequestedAttributeStringsToGetIds(names);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(S(names[0]), "printer-name");
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids[0]->GetAttributeIdType(), AttributeId::AIDE_FEATURE);
}

TEST(DriverVersionAttributesTest, DisplayTextPerKind) {
    Settings settings(Context());
    FillStamp(settings);
    // Both stamps come from the same settings and differ in kind alone, so a difference between
    // their texts for display kind 1 is due to the kind.
    const DVA any(settings, DVA::KODD_ANY);
    const DVA cbr(settings, DVA::KODD_CBRS);
    const std::string asAttributeBytes = S(any.GetMultiLineDisplayString(DVA::DSOE_MULTI_LINE, 2));
    // Display kind 1 follows the stamp's own kind: KODD_ANY prints as kind 2 does, KODD_CBRS as
    // kind 4 does.
    EXPECT_EQ(S(any.GetMultiLineDisplayString(DVA::DSOE_MULTI_LINE, 1)), asAttributeBytes);
    EXPECT_EQ(S(cbr.GetMultiLineDisplayString(DVA::DSOE_MULTI_LINE, 1)),
              S(cbr.GetMultiLineDisplayString(DVA::DSOE_MULTI_LINE, 4)));
    EXPECT_TRUE(any.GetMultiLineDisplayString(DVA::DSOE_MULTI_LINE, 7).IsEmpty());
    EXPECT_TRUE(any.GetMultiLineDisplayString(DVA::DSOE_MULTI_LINE, 0).IsEmpty());

    // Searching backwards from position 0 can match just at the start, so this tests for a prefix.
    EXPECT_EQ(asAttributeBytes.rfind("AttributeBytes created by:\r\n\tDriver Version:\t5.106.0.2.0.3.0 [", 0), 0u)
        << asAttributeBytes;
    // These lines mix stored and missing members: print rate 45 was set, while the missing model
    // version prints as 0 followed by <Unspecified>.
    for (const char* line : {"\r\n\tModel ID:\t\tM-200\tProduct UID:\t<Unspecified>\r\n",
                             "\r\n\tPrint Rate:\t45\tModel Version:\t0 <Unspecified>\r\n",
                             "\r\n\tPrinter Name:\tOffice\t\tURI:\t\t<Unspecified>\r\n",
                             "\r\n\tJob Originating User|Domain:\tann @ CORP\r\n"})
        EXPECT_NE(asAttributeBytes.find(line), std::string::npos) << line << " in\n" << asAttributeBytes;
    const std::string stored = S(any.GetMultiLineDisplayString(DVA::DSOE_MULTI_LINE, 6));
    // The stored settings text leaves the printer name out, although this stamp holds "Office".
    EXPECT_EQ(stored.find("Printer Name"), std::string::npos);
    EXPECT_EQ(S(any.GetMultiLineDisplayString(DVA::DSOE_MULTI_LINE, 3)).rfind("ZPIF created by:\r\n\t", 0), 0u);

    const std::string cbrs = S(cbr.GetMultiLineDisplayString(DVA::DSOE_MULTI_LINE, 4));
    const std::string context = "\r\n\tContext:\r\n\t\tUser Name|Domain:\t\tbob @ LAB\r\n"
                                "\t\tApplications (2 apps):\texplorer, printui\r\n"
                                "\t\tApplications-All-But:\tNone\r\n";
    // Keeps the subtraction below from wrapping around when the text is shorter than the block
    // expected at its end.
    ASSERT_GE(cbrs.size(), context.size());
    EXPECT_EQ(cbrs.substr(cbrs.size() - context.size()), context) << cbrs;

    // The stamp is still the KODD_CBRS one: for display kinds other than 1 the number picks the
    // layout, not the stamp's kind.
    const std::string zsdf = S(cbr.GetMultiLineDisplayString(DVA::DSOE_MULTI_LINE, 5));
    // The mailbox shows the stored 7, and the count of requested attributes is 1 because the other
    // three names given to FillStamp were dropped.
    for (const char* line : {"\r\n\tJob Password:\t<Unspecified>\r\n",
                             "\r\n\tSave Context:\t<Unspecified>\t\tSave Mailbox #:\t7\r\n",
                             "\r\n\tJob Limit:\t\t<Unspecified>\t\tMy Jobs:\t\tTrue\tWhich Jobs: <Unspecified>\r\n",
                             "\r\n\tRequested Attributes (1 items)):\t\r\n\t\tprinter-name [",
                             "\r\n\tJob Originating User|Domain:\tann @ CORP\tRequesting User Name:\t<Unspecified>\r\n"})
        EXPECT_NE(zsdf.find(line), std::string::npos) << line << " in\n" << zsdf;
    EXPECT_EQ(zsdf.rfind("ZSDF created by:", 0), 0u);
}

}  // namespace

}  // namespace driver_version_attributes_test
