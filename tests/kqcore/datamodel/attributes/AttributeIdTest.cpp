/*
 * Exercises the four kinds of attribute id (feature, value, capability and list item): how they
 * compare and match wildcards, what they print, and how names turn into numbers and back. Names
 * come from dictionaries that are built by a factory and kept per thread, so a test that changes a
 * factory also releases the calling thread's dictionaries before it looks anything up. The ids
 * themselves can be built from bare numbers, and several tests rely on that to separate what needs
 * a dictionary from what does not.
 */
#include <gtest/gtest.h>

#include <thread>

#include "datamodel/attributes/CapabilityId.h"
#include "utilities/ground/Exceptions.h"
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "tests/kqcore/SmallDictionaries.h"
#include "tests/support/TestSupport.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace attribute_id_test {

using namespace DataModelIds;
using kqtest::N;

namespace {

std::string Text(const CZString& s) { return N(s.c_str()); }

// Installs the small dictionaries again before each test, because several tests replace a factory
// or set it to null.
class AttributeIdTest : public ::testing::Test {
protected:
    void SetUp() override { kqtest::InstallSmallDictionaries(); }
};

TEST_F(AttributeIdTest, MatchingAndOrderFollowKindsNumbersAndWildcards) {
    // Default construction gives the wildcard of each kind. The capabilities vary their two parts
    // separately: cap1v leaves the feature open, cap300any leaves the type open, and capAny leaves
    // both open.
    const FeatureId any, f300(static_cast<tagFeatureEnum>(300)), f301(static_cast<tagFeatureEnum>(301));
    const ValueId anyValue, v300(static_cast<tagValueEnum>(300));
    const CapabilityId capAny, cap300v(static_cast<tagFeatureEnum>(300), CAPTYPE_SUPPORTED_VALUES),
        cap1v(FEATURE_ANY, CAPTYPE_SUPPORTED_VALUES), cap300any(static_cast<tagFeatureEnum>(300), CAPTYPE_ANY);
    // 0x80000000 would be negative as a signed 32-bit number, so item 1 sorts before it only when
    // indexes are compared unsigned.
    const ListOfValuesItemId item1(1), itemHigh(0x80000000u);
    // The columns are exact equality, a match with a wildcard on either side, a match with a
    // wildcard allowed in b alone, and a sorting before b. The any and f300 rows show the
    // difference: with the wildcard on the left the third column is false, and with the sides
    // swapped it is true. Wildcards have no common place in the order: the feature wildcard sorts
    // before 300, the value wildcard after it.
    struct Case {
        const AttributeId* a;
        const AttributeId* b;
        bool equal, wild, rightOnly, less;
    } cases[] = {
        {&f300, &f300, true, true, true, false},
        {&any, &f300, false, true, false, true},
        {&f300, &any, false, true, true, false},
        {&f300, &f301, false, false, false, true},
        {&f300, &v300, false, false, false, true},  // same number, other kind: feature sorts first
        {&v300, &f300, false, false, false, false},
        {&anyValue, &v300, false, true, false, false},
        {&v300, &anyValue, false, true, true, true},
        {&cap300v, &capAny, false, true, true, false},
        {&cap1v, &cap300v, false, true, false, true},
        {&cap300any, &cap300v, false, true, false, true},
        {&cap300v, &cap300any, false, true, true, false},
        {&item1, &itemHigh, false, false, false, true},  // unsigned order
        {&itemHigh, &item1, false, false, false, false},
        {&cap300v, &item1, false, false, false, true},  // capabilities before list items before values
        {&item1, &v300, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Text(c.a->GetDumpDisplayString(false)) + " vs " + Text(c.b->GetDumpDisplayString(false)));
        EXPECT_EQ(c.equal, c.a->IsEqual(*c.b));
        EXPECT_EQ(c.wild, c.a->IsEqualWithWildcards(*c.b));
        EXPECT_EQ(c.rightOnly, c.a->IsEqualWithWildcardsOnlyOnRight(*c.b));
        EXPECT_EQ(c.less, c.a->LessThan(*c.b));
    }
}

TEST_F(AttributeIdTest, WildcardsChecksumsAndNonVerboseDumpsNeedNoDictionary) {
    // The factories are cleared first and the thread's dictionaries dropped afterwards, so that
    // the checks below cannot lean on a dictionary made earlier.
    DataModelDictionaries::SetFeatureDictionaryFactory(nullptr);
    DataModelDictionaries::SetCapabilityDictionaryFactory(nullptr);
    DataModelDictionaries::ReleaseCallingThreadDictionaries();
    const FeatureId f300(static_cast<tagFeatureEnum>(300)), dynamic(static_cast<tagFeatureEnum>(926));
    const CapabilityId cap(static_cast<tagFeatureEnum>(300), CAPTYPE_SUPPORTED_VALUES), cap1v(FEATURE_ANY, CAPTYPE_SUPPORTED_VALUES);
    const ValueId v(ValueIds::kTrapping_All), dynamicValue(static_cast<tagValueEnum>(10146));
    const ListOfValuesItemId item3(3), item7(7);
    // A capability's checksum packs the type above the feature, 24005 * 65536 + 300 for cap, and a
    // list item's is its index shifted left by 12, so item 3 gives 12288. The cap1v row separates
    // the two wildcard questions: its feature is the wildcard, number 1, but its type is set, so
    // it contains a wildcard without being one.
    struct Case {
        const AttributeId* id;
        bool wildcard, containsWildcard, dynamic;
        unsigned int checksum;
        const char* dump;
    } cases[] = {
        {&f300, false, false, false, 300u, "Feat=300 (0x12c)"},
        {&dynamic, false, false, true, 926u, "Feat=926 (0x39e)"},
        {&cap, false, false, false, 24005u * 65536u + 300u, "Cap=300 (0x12c) & CAPTYPE_SUPPORTED_VALUES (24005 / 0x5dc5)"},
        {&cap1v, false, true, false, 24005u * 65536u + 1u, "Cap=1 (0x1) & CAPTYPE_SUPPORTED_VALUES (24005 / 0x5dc5)"},
        {&v, false, false, false, 6000u, "6000 (0x1770)"},
        {&item3, false, false, false, 12288u, "ListOfValuesItemId 3"},
        {&item7, false, false, false, 7u << 12, "ListOfValuesItemId 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dump);
        EXPECT_EQ(c.wildcard, c.id->IsWildcard());
        EXPECT_EQ(c.containsWildcard, c.id->ContainsWildcard());
        EXPECT_EQ(c.dynamic, c.id->IsDynamicallyGeneratedAttributeId());
        EXPECT_EQ(c.checksum, c.id->GetValueForChecksum());
        EXPECT_EQ(c.dump, Text(c.id->GetDumpDisplayString(false)));
    }
    EXPECT_TRUE(FeatureId().IsWildcard());
    EXPECT_TRUE(ValueId().IsWildcard());
    EXPECT_TRUE(CapabilityId().IsWildcard());
    EXPECT_EQ("", Text(ValueId().GetAsCpssString()));
    EXPECT_EQ("value", Text(item7.GetAsCpssString()));
    EXPECT_TRUE(dynamicValue.IsDynamicallyGeneratedAttributeId());
    // Addresses are compared, not texts: the wildcard and the non-verbose request both return a
    // reference to one shared empty string.
    EXPECT_EQ(&FeatureId::GetFeatureEnumDumpString(FEATURE_ANY, true),
              &FeatureId::GetFeatureEnumDumpString(static_cast<tagFeatureEnum>(300), false));
    EXPECT_TRUE(FeatureId::GetFeatureEnumDumpString(FEATURE_ANY, true).IsEmpty());
}

TEST_F(AttributeIdTest, NamesResolveThroughTheDictionariesAndUnknownNamesThrow) {
    const FeatureId media(CZString(u"media-type"));
    EXPECT_EQ(300, media.GetFeatureEnum());
    // The name used for defaults leads to the same feature number as the plain name.
    EXPECT_EQ(300, FeatureId(CZString(u"media-type-default")).GetFeatureEnum());
    EXPECT_EQ("media-type-default", Text(media.GetUniqueNameForDefaults()));
    EXPECT_EQ("media-type", Text(media.GetAsCpssString()));
    EXPECT_EQ("Feat='media-type' 300 (0x12c)", Text(media.GetDumpDisplayString(true)));
    EXPECT_EQ("Feat='job-level' 2 (0x2)", Text(FeatureId(FEATURE_JOB_LEVEL).GetDumpDisplayString(true)));
    EXPECT_EQ(RE_MAY_BE_REQUIRED, media.GetRequiredEnum());
    EXPECT_TRUE(media.AreDynamicallyGeneratedValuesAllowed());

    const ValueId plain(media, CZString(u"plain"));
    // Value names here come from the small dictionary, so the ValueIds constants serve just as
    // numbers: 6000 reads as plain and 6001 as glossy, whatever the constants are called.
    EXPECT_EQ(6000, plain.GetValueEnum());
    EXPECT_EQ("plain", Text(plain.GetAsCpssString()));
    EXPECT_EQ("'plain' 6000 (0x1770)", Text(plain.GetDumpDisplayString(true)));
    EXPECT_TRUE(plain.IsAssociatedWithThisFeature(media));
    // False even though the value belongs to media-type, so this call must not be used to ask
    // whether a value has some feature.
    EXPECT_FALSE(plain.IsAssociatedWithAnyFeature());
    EXPECT_EQ("plain, glossy",
              Text(ValueId::GetCpssDisplayStringForValueList({plain, ValueId(ValueIds::kTrapping_Off)})));

    const CapabilityId supported(CZString(u"media-type-supported"));
    EXPECT_EQ(300, supported.GetFeatureEnum());
    EXPECT_EQ(CAPTYPE_SUPPORTED_VALUES, supported.GetCapabilityTypeEnum());
    EXPECT_EQ(AttributeValue::AVTE_LISTOFVALUES, supported.GetUniqueSyntax());
    EXPECT_EQ("Cap='media-type-supported' 300 (0x12c) & CAPTYPE_SUPPORTED_VALUES (24005 / 0x5dc5)",
              Text(supported.GetDumpDisplayString(true)));
    // The dictionary has no capability for this pair, as the existence check further down
    // confirms. The dump then falls back to the feature's own text after "Cap=" in place of a
    // capability name, and does not throw.
    EXPECT_EQ("Cap=Feat='media-type' 300 (0x12c) & CAPTYPE_INT_RANGE (24002 / 0x5dc2)",
              Text(CapabilityId(media.GetFeatureEnum(), CAPTYPE_INT_RANGE).GetDumpDisplayString(true)));
    // Comparing whole vectors fixes the order of the types as well as their presence.
    EXPECT_EQ((std::vector<CapabilityTypeEnum>{CAPTYPE_SUPPORTED_VALUES, CAPTYPE_IS_SUPPORTED}),
              CapabilityId::GetCapabilityTypes(static_cast<tagFeatureEnum>(300)));

    // Names are matched by exact case, so "Media-Type" is as unknown as a made-up name, and the
    // constructors that take names throw at once.
    EXPECT_THROW(FeatureId(CZString(u"Media-Type")), ExceptionUnknownKeyRequest);
    EXPECT_THROW(ValueId(media, CZString(u"matte")), ExceptionUnknownKeyRequest);
    EXPECT_THROW(CapabilityId(CZString(u"nothing")), ExceptionUnknownKeyRequest);
    // An id built from an unknown number is accepted; the exception comes when its name is asked
    // for.
    EXPECT_THROW(FeatureId(static_cast<tagFeatureEnum>(999)).GetUniqueName(), ExceptionUnknownKeyRequest);
    EXPECT_THROW(ValueId(static_cast<tagValueEnum>(7000)).GetDumpDisplayString(true), ExceptionUnknownKeyRequest);
    // The existence checks answer false for the same kind of input that makes the constructors and
    // name lookups throw, so they are the way to probe without handling an exception.
    EXPECT_FALSE(FeatureId::DoesFeatureIdExist(CZString(u"Media-Type")));
    EXPECT_FALSE(FeatureId::DoesFeatureIdExist(static_cast<tagFeatureEnum>(999)));
    EXPECT_FALSE(ValueId::DoesValueIdExist(media, CZString(u"matte")));
    EXPECT_FALSE(CapabilityId::DoesCapabilityIdExist(media, CAPTYPE_INT_RANGE));
    EXPECT_TRUE(FeatureId::IsDeprecatedFeature(FeatureIds::kZdrvDeviceSuspendAccountingCustomPrompt));
}

TEST_F(AttributeIdTest, FirstDynamicValueDumpsAPlaceholderUntilItExists) {
    // 10146 has no row yet but still dumps, with placeholder text, whereas an ordinary unknown
    // number such as 7000 throws in the verbose form.
    EXPECT_EQ("'<first dynamic enum>' <first dynamic enum> 10146 (0x27a2)",
              Text(ValueId(static_cast<tagValueEnum>(10146)).GetDumpDisplayString(true)));
    DataModelDictionaries::SetValueDictionaryFactory([] {
        std::unique_ptr<kqtest::SmallValueDictionary> d(new kqtest::SmallValueDictionary());
        d->Add(10146, 300, "custom-media");
        return std::unique_ptr<ValueDictionaryInterface>(std::move(d));
    });
    // Drops the dictionary that served the dump above; the next lookup then builds one from the
    // new factory, with 10146 in it.
    DataModelDictionaries::ReleaseCallingThreadDictionaries();
    const ValueId created(static_cast<tagValueEnum>(10146));
    // The verbose dump shows the name twice, in the two places the placeholder held. The short
    // dump still carries it once, unlike that of a fixed value, which is the number alone.
    EXPECT_EQ("'custom-media' custom-media 10146 (0x27a2)", Text(created.GetDumpDisplayString(true)));
    EXPECT_EQ("custom-media 10146 (0x27a2)", Text(created.GetDumpDisplayString(false)));
}

TEST_F(AttributeIdTest, CapabilityTypeWordsAreExactAndDefaultToFeatures) {
    // Words must match exactly. "Range" with a capital letter and the empty word are not
    // recognised and give the supported-features type without any error.
    struct Case {
        const char16_t* word;
        CapabilityTypeEnum type;
    } cases[] = {
        {u"any", CAPTYPE_ANY},
        {u"range", CAPTYPE_INT_RANGE},
        {u"is-supported", CAPTYPE_IS_SUPPORTED},
        {u"list-of-ranges", CAPTYPE_LIST_OF_RANGES},
        {u"dimension-range", CAPTYPE_DIMENSION_RANGE},
        {u"values", CAPTYPE_SUPPORTED_VALUES},
        {u"characters", CAPTYPE_SUPPORTED_CHARS},
        {u"required", CAPTYPE_REQUIRED_FEATURES},
        {u"user-definable", CAPTYPE_USER_DEFINABLE},
        {u"Range", CAPTYPE_SUPPORTED_FEATURES},
        {u"", CAPTYPE_SUPPORTED_FEATURES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(N(c.word));
        const CapabilityId id(CZString(u"media-type"), CZString(c.word));
        EXPECT_EQ(300, id.GetFeatureEnum());
        EXPECT_EQ(c.type, id.GetCapabilityTypeEnum());
        // Leaves out the two words that fell back to the default, since the type's own word
        // differs from the text they were built from. Testing the first character is enough: one
        // is empty and the other is the only word starting with a capital R.
        if (c.word[0] != 0 && c.word[0] != u'R') {
            EXPECT_EQ(N(c.word), Text(id.GetCapabilityTypeString()));  // the word round-trips
        }
    }
    // Type numbers without a word yield a fixed text and do not throw.
    for (int type : {24011, 24012, 24013, 24014}) {
        EXPECT_EQ("UNKNOWN!", Text(CapabilityId::GetCapabilityTypeString(static_cast<CapabilityTypeEnum>(type))));
    }
    EXPECT_EQ("CAPTYPE_OPTION_STATE", Text(CapabilityId::GetCapTypeDebugDisplayString(CAPTYPE_OPTION_STATE)));
    EXPECT_EQ("UNKNOWN!", Text(CapabilityId::GetCapTypeDebugDisplayString(static_cast<CapabilityTypeEnum>(24000))));
}

TEST_F(AttributeIdTest, ContextTwinsAreFoundOnlyThroughARealSuffix) {
    const FeatureId parent(FeatureIds::kLdapBusinessOffice), twin(FeatureIds::kLdapCity);
    // Asserted, not just expected, because the result is dereferenced on the next line.
    ASSERT_TRUE(parent.TryToGetCorrespondingContextFeature());
    EXPECT_EQ(401, parent.TryToGetCorrespondingContextFeature()->GetFeatureEnum());
    ASSERT_TRUE(twin.TryToGetParentFeatureCorrespondingToThisContextFeature());
    EXPECT_EQ(400, twin.TryToGetParentFeatureCorrespondingToThisContextFeature()->GetFeatureEnum());
    // Cutting the eight characters of "-context" from the 22 of "finishings-col-context" leaves
    // the 14 of "finishings-col".
    EXPECT_EQ("finishings-col", Text(twin.GetUniqueNameForFeatureCorrespondingToThisCpssContextFeature()));
    EXPECT_EQ("finishings-col-context", Text(parent.GetUniqueNameForCpssContextFeatureCorrespondingToThisFeature()));

    // Names shorter than the suffix, or not ending in it, name no parent
    // (cutting eight characters would read before the name or find "ab").
    for (int feature : {402, 403}) {
        SCOPED_TRACE(feature);
        const FeatureId odd(static_cast<tagFeatureEnum>(feature));
        EXPECT_FALSE(odd.TryToGetParentFeatureCorrespondingToThisContextFeature());
        // Without a parent the name comes back unchanged, so a caller cannot tell from this text
        // alone whether a parent was found.
        EXPECT_EQ(odd.GetUniqueName(), odd.GetUniqueNameForFeatureCorrespondingToThisCpssContextFeature());
    }
    // The twin is looked up, not assumed: a feature without a context partner gives an empty
    // result.
    EXPECT_FALSE(FeatureId(static_cast<tagFeatureEnum>(300)).TryToGetCorrespondingContextFeature());
}

TEST_F(AttributeIdTest, CachedRowsAndConstantIdsNeverCrossThreads) {
    // Each thread's dictionary marks its rows with its own display string.
    int built = 0;
    // Each dictionary built raises the counter, so the display string tells which one a row came
    // from: the first says "first" and any later one says "second". The counter is captured by
    // reference, and it is not locked; the main thread sits in join while the worker builds its
    // own.
    DataModelDictionaries::SetFeatureDictionaryFactory([&built] {
        std::unique_ptr<kqtest::SmallFeatureDictionary> d(new kqtest::SmallFeatureDictionary());
        d->Add(188, "pages", AttributeValue::AVTE_OPTION, PFE_NOT_A_PARENT).m_display =
            built++ == 0 ? u"first" : u"second";
        return std::unique_ptr<FeatureDictionaryInterface>(std::move(d));
    });
    DataModelDictionaries::ReleaseCallingThreadDictionaries();

    const FeatureId shared(CZString(u"pages"));  // caches this thread's row
    const FeatureId& constant = FeatureId::GetConstantFeatureId(FeatureIds::kPages);
    ASSERT_EQ("first", Text(shared.GetDisplayString()));
    ASSERT_EQ("first", Text(constant.GetDisplayString()));

    std::string seenByCopy, seenByConstant;
    const FeatureId* otherConstant = nullptr;
    std::thread worker([&] {
        // The copy is made on the worker from an id that already holds a row of the main thread's
        // dictionary. It has to look the row up again here, or it would show "first".
        const FeatureId copy(shared);
        seenByCopy = Text(copy.GetDisplayString());
        otherConstant = &FeatureId::GetConstantFeatureId(FeatureIds::kPages);
        seenByConstant = Text(otherConstant->GetDisplayString());
        // Gives up the worker's dictionary before its thread ends.
        DataModelDictionaries::ReleaseCallingThreadDictionaries();
    });
    worker.join();
    EXPECT_EQ("second", seenByCopy);
    EXPECT_EQ("second", seenByConstant);
    // Different addresses show that each thread has its own constant id, so a reference to one
    // should not be handed across threads.
    EXPECT_NE(&constant, otherConstant);
    // The worker's lookups must not have disturbed the row cached by the original id.
    EXPECT_EQ("first", Text(shared.GetDisplayString()));

    // A new dictionary on this thread is read afresh too.
    DataModelDictionaries::ReleaseCallingThreadDictionaries();
    // This is the third dictionary built, which also says "second". The id was created long
    // before, so it must notice that its cached row belongs to a dictionary that has been
    // released.
    EXPECT_EQ("second", Text(shared.GetDisplayString()));
    // The factory refers to a local counter, so it must not stay installed after this test
    // returns.
    DataModelDictionaries::SetFeatureDictionaryFactory(nullptr);
}

TEST_F(AttributeIdTest, ResolveReplacesListItemsInTurn) {
    std::vector<ListOfValuesItemId> items{ListOfValuesItemId(4), ListOfValuesItemId(9)};
    // Resolving a list item takes the front entry out of the caller's vector: from 4 and 9 it
    // yields 4 and leaves 9 for the next one. The order of calls therefore decides which entry
    // each item gets.
    std::unique_ptr<AttributeId> first = ListOfValuesItemId(0).ResolveToSpecificAttributeId(items);
    EXPECT_TRUE(first->IsEqual(ListOfValuesItemId(4)));
    ASSERT_EQ(1u, items.size());
    EXPECT_EQ(9u, items[0].GetItemIndex());
    // A feature is already specific, so it resolves to an equal id and takes nothing from the
    // vector.
    std::unique_ptr<AttributeId> feature = FeatureId(static_cast<tagFeatureEnum>(300)).ResolveToSpecificAttributeId(items);
    EXPECT_TRUE(feature->IsEqual(FeatureId(static_cast<tagFeatureEnum>(300))));
    EXPECT_EQ(1u, items.size());
}

TEST_F(AttributeIdTest, PropertyDebugNamesKeepTheirPaddingAndNameUnknowns) {
    // The leading blanks are part of the expected text; trimming them would break these
    // comparisons.
    EXPECT_EQ("  ME_ALWAYS_MUTABLE", Text(FeatureId::GetDebugDisplayStringForMutability(ME_ALWAYS_MUTABLE)));
    EXPECT_EQ("              ZCE_ZPIF_ALL", Text(FeatureId::GetDebugDisplayStringForZpifCapable(ZCE_ZPIF_ALL)));
    // Some named enumerators also print as unknown, not only numbers outside the enum; the
    // derive-from-value syntax below is another.
    EXPECT_EQ("UNKNOWN!", Text(FeatureId::GetDebugDisplayStringForStockListParticipate(
                              SLPE_IN_STOCK_LIST_PRINTER_OR_ANY_IF_PARENT)));
    EXPECT_EQ("UNKNOWN!", Text(FeatureId::GetDebugDisplayStringForMode(static_cast<DataModelModeEnum>(4))));
    EXPECT_EQ("ECPSS_1SETOF_COLLECTION", Text(CpssSyntax(CpssSyntax::ECPSS_1SETOF_COLLECTION).GetDumpDisplayString()));
    EXPECT_EQ("UNKNOWN!", Text(CpssSyntax(CpssSyntax::ECPSS_DERIVE_FROM_VALUE_SYNTAX).GetDumpDisplayString()));
    EXPECT_EQ("ItemId", Text(AttributeId::GetDebugDisplayString(AttributeId::AIDE_LISTITEM)));
    EXPECT_EQ("UNKNOWN!", Text(AttributeId::GetDebugDisplayString(static_cast<AttributeId::AttributeIdEnum>(5))));
}

}  // namespace

}  // namespace attribute_id_test
