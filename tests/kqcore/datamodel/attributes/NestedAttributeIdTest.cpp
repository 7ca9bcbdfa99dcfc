#include <gtest/gtest.h>
#include "datamodel/attributes/Attribute.h"
#include "datamodel/attributes/ListOfAttributes.h"
#include "datamodel/attributes/ListOfValues.h"
#include "datamodel/attributes/NestedAttributeId.h"
#include "datamodel/attributes/StringValue.h"

namespace nested_attribute_id_test {

namespace {

using AV = AttributeValue;
constexpr int kMediaColDatabase = 300;
constexpr int kLanguageCol = 310;
constexpr int kLanguageString = 312;

DataModelIds::tagFeatureEnum F(int number) { return static_cast<DataModelIds::tagFeatureEnum>(number); }

NestedAttributeId Database() {
    NestedAttributeId id{ListOfValuesItemId(0)};
    id.AddFeatureComponent(F(kMediaColDatabase), u"media-col-database", AV::AVTE_LISTOFVALUES, 1);
    return id;
}

NestedAttributeId LanguageString() {
    NestedAttributeId id{ListOfValuesItemId(0)};
    id.AddFeatureComponent(F(kLanguageCol), u"natural-language-adjustment-col", AV::AVTE_LISTOFATTRIBUTES, 3);
    id.AddFeatureComponent(F(kLanguageString), u"natural-language-adjustment-string", AV::AVTE_LISTOFVALUES, 1);
    return id;
}

CZString Text(const Attribute& attribute) { return attribute.GetAttributeValue()->GetAsCpssString(); }

struct Walk {
    bool lookupsStopped = true;
    bool listEntryCreated = true;
    bool unspecifiedSeen = false;
    NestedAttributeId::Trail trail;
};

}  // namespace

TEST(NestedAttributeIdTest, OwnerNameAndCopies) {
    NestedAttributeId flat{FeatureId(F(164))};
    EXPECT_TRUE(flat.IsFlat());
    EXPECT_EQ(flat.GetFeatureEnum(), 164);
    EXPECT_EQ(flat.GetNameOrDefault(CZString(u"media-size")), CZString(u"media-size"));
    NestedAttributeId item{ListOfValuesItemId(0)};
    EXPECT_EQ(item.GetFeatureEnum(), DataModelIds::FEATURE_ANY);

    NestedAttributeId database = Database();
    EXPECT_FALSE(database.IsFlat());
    EXPECT_EQ(database.GetFeatureEnum(), kMediaColDatabase);
    EXPECT_EQ(database.GetNameOrDefault(CZString(u"other")), CZString(u"media-col-database"));

    NestedAttributeId collectionOnly{FeatureId(F(311))};
    collectionOnly.AddFeatureComponent(F(kLanguageCol), u"natural-language-adjustment-col", AV::AVTE_LISTOFATTRIBUTES, 3);
    EXPECT_FALSE(collectionOnly.IsFlat());
    EXPECT_EQ(collectionOnly.GetFeatureEnum(), 311);
    EXPECT_EQ(collectionOnly.GetNameOrDefault(CZString(u"own")), CZString(u"own"));

    // The copy and the assigned id outlive their source (a local of the
    // lambda: deleting one through a pointer draws clang's warning on the
    // non-virtual destructor).
    NestedAttributeId assigned = flat;
    const NestedAttributeId copy = [&assigned] {
        const NestedAttributeId source(LanguageString());
        NestedAttributeId made = source;
        assigned = source;
        EXPECT_TRUE(made == source);
        return made;
    }();
    EXPECT_TRUE(copy == assigned);
    EXPECT_EQ(copy.GetFeatureEnum(), kLanguageString);
    EXPECT_FALSE(copy == database);
    EXPECT_FALSE(copy == collectionOnly);
}

TEST(NestedAttributeIdTest, WalksExistingLevels) {
    // media-col-database with three entries, natural-language-adjustment-col
    // holding two strings.
    ListOfAttributes root;
    ListOfValues& entries = static_cast<ListOfValues&>(
        root.AddListAttribute(*std::unique_ptr<AttributeId>(new FeatureId(F(kMediaColDatabase))), AV::AVTE_LISTOFVALUES));
    for (int i = 0; i < 3; ++i) entries.AddAttributeValue(ListOfAttributes());
    FeatureId languageColId(F(kLanguageCol));
    ListValue& languageCol = root.AddListAttribute(languageColId, AV::AVTE_LISTOFATTRIBUTES);
    FeatureId stringsId(F(kLanguageString));
    ListOfValues& strings = static_cast<ListOfValues&>(languageCol.AddListAttribute(stringsId, AV::AVTE_LISTOFVALUES));
    strings.AddAttributeValue(StringValue(CZString(u"first")));
    strings.AddAttributeValue(StringValue(CZString(u"second")));

    NestedAttributeId::ItemIds none;
    Walk w;
    EXPECT_EQ(Database().FindListValue(root, none, false, w.unspecifiedSeen), &root);
    NestedAttributeId::ItemIds two{ListOfValuesItemId(2)};
    EXPECT_EQ(Database().FindListValue(root, two, false, w.unspecifiedSeen), &entries);
    EXPECT_EQ(two.size(), 1u);
    Attribute& entry = Database().FindOrCreateAttribute(root, two, AV::AVTE_LISTOFATTRIBUTES, w.lookupsStopped, w.trail,
                                                        w.listEntryCreated, w.unspecifiedSeen);
    EXPECT_EQ(&entry, &entries.GetAttributeByIndex(2));
    EXPECT_FALSE(w.lookupsStopped);
    EXPECT_FALSE(w.listEntryCreated);
    EXPECT_EQ(w.trail.size(), 1u);

    NestedAttributeId::ItemIds one{ListOfValuesItemId(1)};
    Walk s;
    Attribute& second = LanguageString().FindOrCreateAttribute(root, one, AV::AVTE_STRING, s.lookupsStopped, s.trail,
                                                               s.listEntryCreated, s.unspecifiedSeen);
    EXPECT_EQ(Text(second), CZString(u"second"));
    EXPECT_TRUE(one.empty());
    EXPECT_EQ(s.trail.size(), 2u);
    EXPECT_FALSE(s.unspecifiedSeen);

    // A flat id answers the starting list and finds the id itself there.
    NestedAttributeId flat{FeatureId(F(kLanguageString))};
    EXPECT_EQ(flat.FindListValue(languageCol, none, true, w.unspecifiedSeen), &languageCol);
    Walk f;
    EXPECT_EQ(&flat.FindOrCreateAttribute(languageCol, none, AV::AVTE_LISTOFVALUES, f.lookupsStopped, f.trail,
                                          f.listEntryCreated, f.unspecifiedSeen),
              languageCol.FindAttribute(stringsId));
    EXPECT_TRUE(f.trail.empty());

    ListOfAttributes empty;
    NestedAttributeId::ItemIds zero{ListOfValuesItemId(0)};
    EXPECT_EQ(LanguageString().FindListValue(empty, zero, true, w.unspecifiedSeen), nullptr);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(NestedAttributeIdTest, CreatesMissingLevels) {
    ListOfAttributes root;
    NestedAttributeId::ItemIds ids{ListOfValuesItemId(5)};
    Walk w;
    Attribute& created = LanguageString().FindOrCreateAttribute(root, ids, AV::AVTE_STRING, w.lookupsStopped, w.trail,
                                                                w.listEntryCreated, w.unspecifiedSeen);
    EXPECT_TRUE(w.lookupsStopped);
    EXPECT_TRUE(w.listEntryCreated);
    EXPECT_FALSE(w.unspecifiedSeen);
    ASSERT_EQ(w.trail.size(), 3u);
    for (const auto& level : w.trail) EXPECT_TRUE(level.second);
    // A list of values numbers a new entry by its position.
    EXPECT_EQ(static_cast<const ListOfValuesItemId*>(created.GetAttributeIdPtr())->GetItemIndex(), 0u);
    EXPECT_FALSE(created.GetAttributeValue()->IsSpecified());

    const Attribute* col = root.FindAttribute(FeatureId(F(kLanguageCol)));
    ASSERT_NE(col, nullptr);
    const Attribute* strings = col->GetAttributeValue()->GetListValue().FindAttribute(FeatureId(F(kLanguageString)));
    ASSERT_NE(strings, nullptr);
    EXPECT_EQ(&strings->GetAttributeValue()->GetListValue().GetAttributeByIndex(0), &created);

    // Inside an unspecified list nothing counts as newly created.
    ListOfAttributes unspecified;
    unspecified.SetIsSpecified(false);
    NestedAttributeId::ItemIds again{ListOfValuesItemId(0)};
    Walk u;
    LanguageString().FindOrCreateAttribute(unspecified, again, AV::AVTE_STRING, u.lookupsStopped, u.trail,
                                           u.listEntryCreated, u.unspecifiedSeen);
    EXPECT_TRUE(u.unspecifiedSeen);
    EXPECT_FALSE(u.lookupsStopped);
    for (const auto& level : u.trail) EXPECT_FALSE(level.second);
}

}  // namespace nested_attribute_id_test
