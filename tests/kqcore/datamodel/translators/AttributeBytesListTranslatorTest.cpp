/*
 * Exports settings trees to lists of attribute-bytes records and imports such lists back, checking
 * that the content survives and that failed imports leave the settings as they were. Small helpers
 * turn names into ids, build records and create a translator whose filter is a test double, so a
 * test can pick the rule for unspecified values, refuse one feature or throw in the middle of an
 * import. Exported lists are compared after sorting by key, because record order is not
 * guaranteed. The later tests feed lists nested too deeply or carrying too many unknown value
 * names, which have to be refused whole.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>
#include "datamodel/attributes/Attribute.h"
#include "datamodel/attributes/BooleanValue.h"
#include "datamodel/attributes/BytesValue.h"
#include "datamodel/attributes/CapabilityId.h"
#include "datamodel/attributes/DateTimeValue.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ListOfAttributes.h"
#include "datamodel/attributes/ListOfValues.h"
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/attributes/OptionValue.h"
#include "datamodel/attributes/PageSizeValue.h"
#include "datamodel/attributes/RangeOfIntegerValue.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/dictionaries/DataModelDictionaries.h"
#include "datamodel/translators/AttributeBytesListTranslator.h"
#include "tests/kqcore/TestXmlTranslator.h"
#include "utilities/attributebytes/AttributeBytes.h"
#include "utilities/attributebytes/AttributeBytesIndexedList.h"
#include "utilities/attributebytes/AttributeBytesValue.h"
#include "utilities/ground/Exceptions.h"

namespace attribute_bytes_list_translator_test {

using namespace DataModelIds;
using namespace kqcoretest;

namespace {

using T = AttributeTranslator;

// Admits everything under one unspecified-values rule; optionally throws
// something outside the system's exception family when asked about a
// feature on import.
class RuleFilter : public AttributeFilter {
public:
    // The defaults switch both special behaviours off: 0 means no feature throws, and an empty
    // name means no feature is refused.
    explicit RuleFilter(int rule, int throwOn = 0, CZString refused = CZString())
        : AttributeFilter(nullptr, IOECONTEXT_INCLUSIVE, IOEFE_INCLUSIVE, rule), m_throwOn(throwOn),
          m_refused(refused) {}
    // Export is not restricted here, so what an export leaves out is decided by the rule for
    // unspecified values or by the translator itself.
    bool IsIncludedInExport(const SettingIdWithContext&, bool) const override { return true; }
    bool IsIncludedInImport(const SettingIdWithContext& setting, bool) const override {
        const int feature = setting.GetSetting().GetFeatureEnum();
        // std::runtime_error stands for a failure that does not belong to the system's own
        // exceptions; the test below expects it to come out as one that does.
        if (m_throwOn != 0 && feature == m_throwOn) throw std::runtime_error("not ours");
        // The empty check comes first, so no feature id is built from an empty name.
        return m_refused.IsEmpty() || feature != FeatureId(m_refused).GetFeatureEnum();
    }
    std::unique_ptr<AttributeFilter> Clone() const override {
        // Copies the throwing and refusing settings along with the base, so a clone decides the
        // same way as the filter it was made from.
        return std::unique_ptr<AttributeFilter>(new RuleFilter(*this));
    }

private:
    int m_throwOn;
    CZString m_refused;
};

FeatureId F(const char16_t* name) { return FeatureId(CZString(name)); }
FeatureIdWithContext P(const char16_t* name) { return FeatureIdWithContext(F(name)); }
FeatureIdWithContext P(const char16_t* parent, const char16_t* name) { return FeatureIdWithContext(P(parent), F(name)); }
// The records identify features by number, while the tests name them by string; this gives the
// number for AttributeBytesFeatureId.
LONG N(const char16_t* name) { return F(name).GetFeatureEnum(); }
// A value name is looked up within its feature, so the feature has to be given as well.
ValueId V(const char16_t* feature, const char16_t* value) {
    return ValueId::GetValueIdForStringValue(F(feature), CZString(value));
}

// The translator owns the filter but works on the settings and upgrade services of s, so s has to
// outlive the returned object.
std::unique_ptr<AttributeBytesListTranslator> Make(TestXmlSettings& s, int rule, int throwOn = 0,
                                                   CZString refused = CZString()) {
    return std::unique_ptr<AttributeBytesListTranslator>(new AttributeBytesListTranslator(
        std::unique_ptr<AttributeFilter>(new RuleFilter(rule, throwOn, refused)), s.settings, &s.upgrade));
}

// Imports as external data that may be of an old version, with the replace action. A test that
// needs other flags or a throwing filter calls Make and ImportSettings itself.
void Import(TestXmlSettings& s, const AttributeBytesList& list, int rule = AttributeFilter::UVR_ALL,
            CZString refused = CZString()) {
    Make(s, rule, 0, refused)->ImportSettings(list, T::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION, T::E_ACTION_REPLACE);
}

// The indexed form allows looking up a record by its id, which the tests use to ask whether a
// feature was exported.
AttributeBytesIndexedList Indexed(const AttributeBytesRawList& raw) {
    AttributeBytesIndexedList list;
    list.ImportFromRawList(raw);
    return list;
}

// Passing through the indexed form brings the records into key order, so two lists with the same
// records compare equal whatever order they were written in.
AttributeBytesRawList KeyOrder(const AttributeBytesRawList& raw) {
    AttributeBytesRawList list;
    list.ImportFromIndexedList(Indexed(raw));
    return list;
}

AttributeBytes Record(const AttributeBytesId& id, const AttributeBytesValue& value) { return AttributeBytes(id, value); }

// A settings tree of every syntax the lists carry, with a collection, a list
// of values, an unspecified value and a capability.

void FillFull(Settings& settings) {
    settings.SetIntegerValue(P(u"copies"), 3);
    settings.SetStringValue(P(u"job-name"), CZString(u"report \u00e9t\u00e9"));
    settings.SetOptionValue(P(u"media-col", u"media-type"), V(u"media-type", u"labels"));
    // Clears the flag after the value was set, so the tree holds a name that is present but
    // unspecified. That is the case on which the rules differ.
    settings.SetIsSpecified(P(u"job-name"), false);
    settings.SetResolutionValue(P(u"printer-resolution"), 600, 1200, 3);
    settings.SetValue(P(u"pages-per-subset"), std::unique_ptr<AttributeValue>(new ListOfValues()));
    // The current number of items serves as the id of the next one, so each pass appends: 2 goes
    // to item 0 and 5 to item 1.
    for (int v : {2, 5})
        settings.SetIntegerValue(FeatureIdWithContext(F(u"pages-per-subset"),
                                                      ListOfValuesItemId(settings.GetNumberOfListOfValuesItems(
                                                          P(u"pages-per-subset")))),
                                 v);
    // Added straight to the root list because its id is a capability, while the setters above take
    // feature paths.
    settings.GetRootListOfAttributes().AddAttribute(std::unique_ptr<Attribute>(
        new Attribute(std::unique_ptr<AttributeId>(new CapabilityId(CZString(u"copies-supported"))),
                      std::unique_ptr<AttributeValue>(new RangeOfIntegerValue(1, 999)))));
}

TEST(AttributeBytesListTranslatorTest, ATreeSurvivesExportAndImportUnderEveryRule) {
    for (int rule : {1, 2, 3}) {
        SCOPED_TRACE(rule);
        TestXmlSettings source, target;
        FillFull(source.settings);
        const AttributeBytesRawList exported = Make(source, rule)->ExportSettings();
        ASSERT_FALSE(exported.IsEmpty());
        Import(target, exported, rule);
        // The same records; the order of a list of attributes is not kept.
        EXPECT_EQ(KeyOrder(Make(target, rule)->ExportSettings()), KeyOrder(exported));
        int copies = 0;
        EXPECT_EQ(1, target.settings.GetIntegerValue(P(u"copies"), copies));
        EXPECT_EQ(3, copies);
        EXPECT_EQ(2u, target.settings.GetNumberOfListOfValuesItems(P(u"pages-per-subset")));
        EXPECT_NE(target.settings.GetRootListOfAttributes().FindAttribute(CapabilityId(CZString(u"copies-supported"))),
                  nullptr);
        // The unspecified name travels under rule 3 only.
        const AttributeBytesIndexedList indexed = Indexed(exported);
        EXPECT_EQ(rule == 3, indexed.GetAttributeBytesPtr(AttributeBytesFeatureId(N(u"job-name"))) != nullptr);
    }
}

TEST(AttributeBytesListTranslatorTest, UnspecifiedAndEmptyListsFollowTheRule) {
    for (int rule : {1, 2, 3}) {
        SCOPED_TRACE(rule);
        TestXmlSettings s;
        s.settings.SetOptionValue(P(u"media-col", u"media-type"), V(u"media-type", u"labels"));
        // The collection is marked unspecified while the media type inside it was set. Under rules
        // 2 and 3 it is still exported as an unspecified record, unlike a plain unspecified value,
        // which needs rule 3.
        s.settings.SetIsSpecified(P(u"media-col"), false);
        s.settings.SetValue(P(u"pages-per-subset"), std::unique_ptr<AttributeValue>(new ListOfValues()));
        const AttributeBytesIndexedList out = Indexed(Make(s, rule)->ExportSettings());
        const AttributeBytes* media = out.GetAttributeBytesPtr(AttributeBytesFeatureId(N(u"media-col")));
        EXPECT_EQ(rule != 1, media != nullptr);
        if (media) {
            EXPECT_FALSE(media->GetAttributeBytesValue().IsSpecified());
        }
        // An empty list of values leaves no record under any of the three rules.
        EXPECT_EQ(out.GetAttributeBytesPtr(AttributeBytesFeatureId(N(u"pages-per-subset"))), nullptr);
    }
}

TEST(AttributeBytesListTranslatorTest, APageSizeValueCannotBeExported) {
    TestXmlSettings s;
    // Placed directly in the root list under an ordinary feature id, so the value's kind is what
    // makes the export fail. There is no record form for it, and the export throws instead of
    // leaving it out.
    s.settings.GetRootListOfAttributes().AddAttribute(std::unique_ptr<Attribute>(
        new Attribute(std::unique_ptr<AttributeId>(new FeatureId(F(u"copies"))),
                      std::unique_ptr<AttributeValue>(new PageSizeValue()))));
    EXPECT_THROW(Make(s, 3)->ExportSettings(), ExceptionUnhandledSyntax);
}

TEST(AttributeBytesListTranslatorTest, CompatibilityDeprecatedAndNewNames) {
    // "input-tray" keeps its name only directly inside "media-col".
    AttributeBytesRawList media;
    media.AddAttributeBytes(Record(AttributeBytesFeatureId(N(u"input-tray")), AttributeBytesStringValue(CZString(u"t1"))));
    AttributeBytesRawList list;
    list.AddAttributeBytes(Record(AttributeBytesFeatureId(N(u"input-tray")), AttributeBytesStringValue(CZString(u"t2"))));
    // The first argument tells the kind of list: 1 goes with records named by feature, 0 with the
    // numbered items of a list of values.
    list.AddAttributeBytes(Record(AttributeBytesFeatureId(N(u"media-col")), AttributeBytesListValue(1, media)));
    list.AddAttributeBytes(Record(AttributeBytesFeatureId(7), AttributeBytesIntegerValue(1)));
    list.AddAttributeBytes(Record(AttributeBytesFeatureId(0x7ffffff0), AttributeBytesIntegerValue(1)));
    // The value travels as a name the dictionary does not know yet; the import has to create it,
    // which the lookup further down confirms.
    list.AddAttributeBytes(Record(AttributeBytesFeatureId(N(u"media-type")),
                                  AttributeBytesOptionValue(AttributeBytesNewValueId(CZString(u"zz-new-stock")))));
    TestXmlSettings s;
    Import(s, list);
    ListOfAttributes& root = s.settings.GetRootListOfAttributes();
    EXPECT_NE(root.FindAttribute(F(u"zdrv-input-tray-no-parent-deprecated")), nullptr);
    EXPECT_EQ(root.FindAttribute(F(u"input-tray")), nullptr);
    EXPECT_TRUE(s.settings.IsSpecified(P(u"media-col", u"input-tray")));
    // Checks the premise of the record with number 7: it has to be deprecated, or the count below
    // would prove something else.
    ASSERT_TRUE(FeatureId::IsDeprecatedFeature(static_cast<tagFeatureEnum>(7)));
    // Five records went in. Numbers 7 and 0x7ffffff0 are dropped, which leaves the renamed input
    // tray, the media collection and the media type.
    EXPECT_EQ(3u, root.GetNumItems()) << "the deprecated and the unknown feature are dropped";
    ASSERT_TRUE(ValueId::DoesValueIdExist(F(u"media-type"), CZString(u"zz-new-stock")));
    const Attribute* type = root.FindAttribute(F(u"media-type"));
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(static_cast<const OptionValue*>(type->GetAttributeValue())->GetValue().IsEqual(
        V(u"media-type", u"zz-new-stock")));

    // A boolean "job-sheets" is the form-id fallback when the filter admits it.
    AttributeBytesRawList sheets;
    sheets.AddAttributeBytes(Record(AttributeBytesFeatureId(N(u"job-sheets")), AttributeBytesBooleanValue(true)));
    TestXmlSettings admitted, refused;
    Import(admitted, sheets);
    EXPECT_TRUE(admitted.settings.IsSpecified(P(u"zdrv-device-excel-formid-fallback")));
    // When the filter refuses the fallback feature, the value is not lost: it stays under its own
    // name, job-sheets.
    Import(refused, sheets, AttributeFilter::UVR_ALL, CZString(u"zdrv-device-excel-formid-fallback"));
    EXPECT_FALSE(refused.settings.IsSpecified(P(u"zdrv-device-excel-formid-fallback")));
    EXPECT_NE(refused.settings.GetRootListOfAttributes().FindAttribute(F(u"job-sheets")), nullptr);
}

// A failure of any type fails the whole import and leaves the settings as
// they were; before, a foreign exception was swallowed and the partial
// import announced.
TEST(AttributeBytesListTranslatorTest, AForeignExceptionFailsTheWholeImport) {
    TestXmlSettings s;
    s.settings.SetIntegerValue(P(u"copies"), 4);
    s.settings.SetStringValue(P(u"job-name"), CZString(u"kept"));
    // A deep comparison against this copy shows whether anything at all was changed by the failed
    // import.
    const std::unique_ptr<AttributeValue> before = s.settings.GetRootListOfAttributes().Clone();
    AttributeBytesRawList list;
    // This record is acceptable by itself. If it were applied before the next one throws, "kept"
    // would become "new" and the comparison would fail.
    list.AddAttributeBytes(Record(AttributeBytesFeatureId(N(u"job-name")), AttributeBytesStringValue(CZString(u"new"))));
    list.AddAttributeBytes(Record(AttributeBytesFeatureId(N(u"printer-resolution")), AttributeBytesResolutionValue(1, 2, 3)));
    std::unique_ptr<AttributeBytesListTranslator> translator = Make(s, 3, N(u"printer-resolution"));
    // The filter throws a std::runtime_error, yet the caller must see the system's own exception
    // type, so a single catch covers both kinds of failure.
    EXPECT_THROW(translator->ImportSettings(list, T::E_INTERNAL_DATA_CURRENT_VERSION, T::E_ACTION_REPLACE),
                 ZelorException);
    EXPECT_TRUE(s.settings.GetRootListOfAttributes().IsEqual(*before));
}

AttributeBytesRawList Nested(unsigned depth) {
    AttributeBytesRawList list;
    list.AddAttributeBytes(Record(AttributeBytesFeatureId(N(u"media-key")), AttributeBytesStringValue(CZString(u"k"))));
    // Each pass wraps the list so far in one more media collection. Depth 0 is the bare media-key
    // record, and depth 2 is a collection inside a collection that holds it.
    for (unsigned i = 0; i < depth; ++i) {
        AttributeBytesRawList outer;
        outer.AddAttributeBytes(Record(AttributeBytesFeatureId(N(u"media-col")), AttributeBytesListValue(1, list)));
        list = outer;
    }
    return list;
}

TEST(AttributeBytesListTranslatorTest, ListsNestedTooDeeplyAreRefused) {
    TestXmlSettings s;
    s.settings.SetIntegerValue(P(u"copies"), 4);
    const std::unique_ptr<AttributeValue> before = s.settings.GetRootListOfAttributes().Clone();
    // One level past the limit. The exception has to come from the depth check, and the copies
    // value of 4 set above must survive.
    EXPECT_THROW(Import(s, Nested(AttributeBytesListTranslator::kMaxListDepth + 1)),
                 ExceptionMissingOrBadAttributeBytesFormat);
    EXPECT_TRUE(s.settings.GetRootListOfAttributes().IsEqual(*before));
    // Runs on the same settings, which shows that the refusal does not hinder a later import.
    EXPECT_NO_THROW(Import(s, Nested(2)));
    EXPECT_TRUE(s.settings.IsSpecified(P(u"media-col")));
}

// The bound of the XML import holds for lists too: a stored blob naming
// 10,000 value names the dictionary does not know is refused whole, before
// one run-time value is made; a list within the bound still imports.
TEST(AttributeBytesListTranslatorTest, AListOfMoreUnknownValueNamesThanTheBoundIsRefusedWhole) {
    const FeatureId type = F(u"media-type");
    // Names are the stem followed by a running number. The stems differ between the parts of the
    // test because a name already made by an earlier import would be known and no longer count
    // towards the bound.
    auto names = [](const char* stem, unsigned count) {
        std::vector<CZString> out;
        for (unsigned i = 0; i < count; ++i) out.push_back(CZString((stem + std::to_string(i)).c_str()));
        return out;
    };
    // A list of values of "media-type", and the same names spread over the
    // items of "media-col-database" (one collection each).
    auto valuesList = [&](const std::vector<CZString>& values) {
        AttributeBytesRawList items;
        for (size_t i = 0; i < values.size(); ++i)
            items.AddAttributeBytes(Record(AttributeBytesListOfValuesItemId(static_cast<LONG>(i)),
                                           AttributeBytesOptionValue(AttributeBytesNewValueId(values[i]))));
        AttributeBytesRawList list;
        // The settings hold 4 for this feature, so a partial import would be visible as 9.
        list.AddAttributeBytes(Record(AttributeBytesFeatureId(N(u"copies")), AttributeBytesIntegerValue(9)));
        list.AddAttributeBytes(Record(AttributeBytesFeatureId(N(u"media-type")), AttributeBytesListValue(0, items)));
        return list;
    };
    auto databaseList = [&](const std::vector<CZString>& values) {
        AttributeBytesRawList items;
        for (size_t i = 0; i < values.size(); ++i) {
            // A fresh collection per item, so each inner list has a single unknown name. The bound
            // therefore has to be counted over the whole import and not per list.
            AttributeBytesRawList media;
            media.AddAttributeBytes(Record(AttributeBytesFeatureId(N(u"media-type")),
                                           AttributeBytesOptionValue(AttributeBytesNewValueId(values[i]))));
            items.AddAttributeBytes(
                Record(AttributeBytesListOfValuesItemId(static_cast<LONG>(i)), AttributeBytesListValue(1, media)));
        }
        AttributeBytesRawList list;
        list.AddAttributeBytes(
            Record(AttributeBytesFeatureId(N(u"media-col-database")), AttributeBytesListValue(0, items)));
        return list;
    };
    // The dictionary is shared by the process and may already hold values made by other tests, so
    // the checks compare with this count instead of a fixed number.
    const size_t rowsBefore = DataModelDictionaries::GetValueDictionary().GetValuesOfFeature(type.GetFeatureEnum()).size();
    for (const AttributeBytesRawList& hostile :
         {valuesList(names("hostile-list-", 10000)), databaseList(names("hostile-db-", 10000))}) {
        TestXmlSettings s;
        s.settings.SetIntegerValue(P(u"copies"), 4);
        const std::unique_ptr<AttributeValue> before = s.settings.GetRootListOfAttributes().Clone();
        EXPECT_THROW(Import(s, hostile), ExceptionMissingOrBadAttributeBytesFormat);
        EXPECT_TRUE(s.settings.GetRootListOfAttributes().IsEqual(*before)) << "the settings are as they were";
        // First and last name of both lists: none may exist, which rules out a refusal that comes
        // only after some values were made.
        for (const char* name : {"hostile-list-0", "hostile-list-9999", "hostile-db-0", "hostile-db-9999"})
            EXPECT_FALSE(ValueId::DoesValueIdExist(type, CZString(name))) << name;
        EXPECT_EQ(rowsBefore,
                  DataModelDictionaries::GetValueDictionary().GetValuesOfFeature(type.GetFeatureEnum()).size())
            << "no run-time value was made";
    }

    // One over the bound is refused; the bound itself, and names the
    // dictionary knows (however many), import.
    TestXmlSettings over;
    EXPECT_THROW(Import(over, valuesList(names("over-", T::kMaxRunTimeValuesPerImport + 1))),
                 ExceptionMissingOrBadAttributeBytesFormat);
    EXPECT_FALSE(ValueId::DoesValueIdExist(type, CZString(u"over-0")));
    std::vector<CZString> within = names("within-", T::kMaxRunTimeValuesPerImport);
    // Known names do not use up the bound, even a thousand repeats of one, so the list as a whole
    // is longer than the bound and still imports.
    for (unsigned i = 0; i < 1000; ++i) within.push_back(CZString(u"labels"));
    TestXmlSettings s;
    EXPECT_NO_THROW(Import(s, valuesList(within)));
    EXPECT_TRUE(ValueId::DoesValueIdExist(type, CZString(u"within-0")));
    // The refused list added nothing, so the growth is exactly the number of new names in the
    // accepted one.
    EXPECT_EQ(rowsBefore + T::kMaxRunTimeValuesPerImport,
              DataModelDictionaries::GetValueDictionary().GetValuesOfFeature(type.GetFeatureEnum()).size());
    // Repeated values are kept as separate items: the thousand "labels" entries are counted along
    // with the new names.
    EXPECT_EQ(T::kMaxRunTimeValuesPerImport + 1000, s.settings.GetNumberOfListOfValuesItems(P(u"media-type")));
}

}  // namespace

}  // namespace attribute_bytes_list_translator_test
