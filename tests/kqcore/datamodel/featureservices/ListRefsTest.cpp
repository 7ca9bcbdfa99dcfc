/*
 * Checks references to value lists and to feature collections in the settings, and the capability
 * object of a collection. Each test gets its references from one RefTestServices object, so what
 * is written through one reference is seen by those fetched later. A list item is a negative step
 * in the path: index 0 is -1 and index 1 is -2. The steps of the first test build on each other,
 * each starting from the list contents the previous one left, so they cannot be reordered freely.
 */
#include <gtest/gtest.h>
#include "datamodel/datamodeldll/capabilities/ListOfFeaturesCapability.h"
#include "tests/kqcore/FeatureRefTestSupport.h"
#include "utilities/ground/Exceptions.h"

namespace list_refs_test {

using namespace kqcoretest;
using namespace DataModelIds;

namespace {

class ListRefsTest : public ::testing::Test {
protected:
    const FeatureRefComponents& C() { return services.GetFeatureRefComponents(); }
    std::vector<int> Items(const ListOfValuesRef& list) {
        std::vector<int> out;
        for (unsigned i = 0; i < list.GetNumItems(); ++i) {
            // Starts again at 0 for each item, so a read that leaves it untouched shows as 0 and
            // not as the previous item's number.
            int value = 0;
            list.GetIntegerFeature(i).GetValue(value);
            out.push_back(value);
        }
        return out;
    }

    RefTestServices services;
};

TEST_F(ListRefsTest, ItemsAreCreatedDeletedSwappedAndClearedEachInOneStep) {
    ListOfValuesRef list = services.GetListOfValues(Path({FeatureIds::kPagesPerSubset}));
    EXPECT_EQ(list.GetNumItems(), 0u);
    // A created item is only a reference to the next free position. This one gets no value and
    // leaves no item behind: the three values set next are the whole list, with 10 at index 0.
    EXPECT_EQ(list.CreateIntegerFeature().GetFeatureIdWithContextRef(), Path({FeatureIds::kPagesPerSubset, -1}));
    for (int value : {10, 20, 30}) list.CreateIntegerFeature().SetValue(value);
    EXPECT_EQ(Items(list), (std::vector<int>{10, 20, 30}));

    DeliveryRecorder recorder;
    // Registered after the list is filled, so the count below covers the deletion alone.
    services.RegisterObserver(recorder, SETTINGS_CURRENT, Path({1}), 26002);
    list.DeleteItem(1u);
    EXPECT_EQ(Items(list), (std::vector<int>{10, 30})) << "what was item 2 is item 1";
    // Removing item 1 also moves 30 down from index 2, yet observers get a single delivery.
    EXPECT_EQ(recorder.deliveries, 1);
    // One undo must bring back both the removed value and the old positions.
    services.UndoLastTransaction();
    EXPECT_EQ(Items(list), (std::vector<int>{10, 20, 30}));

    list.SwapItems(ListOfValuesItemId(0), ListOfValuesItemId(2));
    EXPECT_EQ(Items(list), (std::vector<int>{30, 20, 10}));
    // Both indices refer to the list as it was before the call. From {30, 20, 10} they take 30 and
    // 10; had index 0 been removed first and the rest renumbered, index 2 would no longer exist.
    list.DeleteSpecificItems({0, 2});
    EXPECT_EQ(Items(list), (std::vector<int>{20}));
    // The overload taking a reference finds the item by the feature it is given, not by an index.
    list.DeleteItem(*list.GetFeature(0));
    EXPECT_EQ(list.GetNumItems(), 0u);
    // The list is empty here, so it needs an item again for DeleteAllItems to have something to
    // remove.
    list.CreateIntegerFeature().SetValue(1);
    list.DeleteAllItems();
    EXPECT_EQ(list.GetNumItems(), 0u);

    int value = 0;
    EXPECT_FALSE(list.GetIntegerFeature(5).GetValue(value)) << "no bound check; reads the default";
    // The kind is checked when the reference is made, even though the list holds no items at this
    // point; the index is not.
    EXPECT_THROW(list.GetStringFeature(0), ExceptionFeatureIsOfADifferentType);
    EXPECT_EQ(list.GetContainedFeatureRefType(), FeatureRef::FEATURE_REF_INTEGER_FEATURE);
    // The untyped create takes its kind from what the list contains, here integers.
    EXPECT_EQ(list.CreateFeature()->GetFeatureRefType(), FeatureRef::FEATURE_REF_INTEGER_FEATURE);
    EXPECT_EQ(services.GetListOfValues(Path({FeatureIds::kPageOverrides})).GetContainedFeatureRefType(),
              FeatureRef::FEATURE_REF_LIST_OF_FEATURES);
    EXPECT_EQ(services.GetListOfValues(Path({FeatureIds::kPageOverrides})).GetFeature(1)->GetFeatureIdWithContextRef(),
              Path({FeatureIds::kPageOverrides, -2}));
    EXPECT_EQ(list.GetDefaultAttributeValue()->GetAttributeValueType(), AttributeValue::AVTE_LISTOFVALUES);
}

TEST_F(ListRefsTest, CollectionMembersAreAddressedByKindAndMediaFeaturesInsideMediaCol) {
    ListOfFeaturesRef job = services.GetFeatures();
    EXPECT_EQ(
        job.GetFeature(FeatureId(static_cast<tagFeatureEnum>(FeatureIds::kMediaType)))->GetFeatureIdWithContextRef(),
        Path({FeatureIds::kMediaCol, FeatureIds::kMediaType}));
    EXPECT_EQ(job.GetOptionFeature(FeatureId(static_cast<tagFeatureEnum>(FeatureIds::kMediaType)))
                  .GetFeatureIdWithContextRef(),
              Path({FeatureIds::kMediaType}))
        << "the typed getters do not insert media-col";
    // For a feature that holds a list, the option getter addresses its first item, hence the -1.
    // GetListOfFeatures below does the same, while GetListOfValues addresses the list itself and
    // adds no step.
    EXPECT_EQ(job.GetOptionFeature(Feature(FeatureIds::kFinishings)).GetFeatureIdWithContextRef(),
              Path({FeatureIds::kFinishings, -1}));
    EXPECT_EQ(job.GetListOfFeatures(Feature(FeatureIds::kPageOverrides)).GetFeatureIdWithContextRef(),
              Path({FeatureIds::kPageOverrides, -1}));
    EXPECT_EQ(job.GetListOfValues(Feature(FeatureIds::kPageOverrides)).GetFeatureIdWithContextRef(),
              Path({FeatureIds::kPageOverrides}));
    EXPECT_THROW(job.GetBooleanFeature(Feature(FeatureIds::kCopies)), ExceptionFeatureIsOfADifferentType);
    EXPECT_THROW(job.GetListOfValues(Feature(FeatureIds::kCopies)), ExceptionFeatureIsOfADifferentType);
    // A full path is used as given, and the kind of reference comes from its last step.
    EXPECT_EQ(job.GetFeature(Path({FeatureIds::kMediaCol, FeatureIds::kMediaType}))->GetFeatureRefType(),
              FeatureRef::FEATURE_REF_OPTION_FEATURE);

    ListOfFeaturesRef media = job.GetListOfFeatures(Feature(FeatureIds::kMediaCol));
    media.GetIntegerFeature(Feature(176)).SetValue(3);
    // Proves that the write through the nested reference landed at the full path; without it the
    // read after the restore would say nothing.
    ASSERT_TRUE(services.GetCurrentSettingsRef().IsSpecified(Path({FeatureIds::kMediaCol, 176})));
    media.RestoreToDefaultValue();
    int status = 0;
    services.GetCurrentSettingsRef().GetValue(Path({FeatureIds::kMediaCol, 176}), status);
    EXPECT_EQ(status, 3) << "no stored default: an empty collection";
    EXPECT_EQ(media.GetDefaultAttributeValue()->GetAttributeValueType(), AttributeValue::AVTE_LISTOFATTRIBUTES);
}

TEST_F(ListRefsTest, TheCollectionCapabilityListsSupportedMembersAndZpifOnlyWhenSupported) {
    services.Support({FeatureIds::kCopies, FeatureIds::kSides});
    const auto capability = services.GetFeatures().GetListOfFeaturesCapabilities();
    EXPECT_EQ(capability->GetNumberOfFeatures(), 2u);
    EXPECT_TRUE(capability->IsSupported(Feature(FeatureIds::kSides)));
    EXPECT_FALSE(capability->IsSupported(Feature(FeatureIds::kSaveName)));
    // Index 0 is the first feature passed to Support.
    EXPECT_EQ(capability->GetFeatureId(0), Feature(FeatureIds::kCopies));
    // With two features, 2 is the first index past the end. Unlike the list references, the
    // capability checks its bounds.
    EXPECT_THROW(capability->GetFeatureId(2), ExceptionIndexOutOfBounds);
    EXPECT_FALSE(capability->IsSavedInZpif(Feature(FeatureIds::kCopies))) << "zdrv-print-zpif is not supported";
    EXPECT_FALSE(capability->IsLoadedFromZpif(Feature(FeatureIds::kCopies)));
}

}  // namespace

}  // namespace list_refs_test
