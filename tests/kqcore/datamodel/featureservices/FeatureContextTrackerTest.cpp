/*
 * Checks that the tracker knows in which contexts a feature is supported and at which places it
 * occurs in the lists of the current settings. Contexts follow changes of the supported features,
 * and places follow the items of a list as they are added and deleted. The first test registers
 * the tracker by hand and watches contexts only; the second uses a small model with one list
 * nested in another. Changes to the settings are passed on with NotifyObservers before the places
 * are read.
 */
#include <gtest/gtest.h>

#include <vector>
#include "datamodel/datamodeldll/featureservices/FeatureContextTracker.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "tests/kqcore/CapabilitiesTestServices.h"
#include "datamodel/ground/FeatureIds.h"

namespace feature_context_tracker_test {

using namespace DataModelIds;
using namespace kqcoretest;

namespace {


}  // namespace

TEST(FeatureContextTrackerTest, LearnsContextsFromSupportedFeatureChanges) {
    CapabilitiesTestServices services;
    FeatureContextTracker& tracker = services.GetFeatureContextTrackerRef();
    std::vector<FeatureIdWithContext> contexts;
    services.GetAllSupportedContextsForFeature(Feature(FeatureIds::kCopies), contexts);
    EXPECT_TRUE(contexts.empty()) << "nothing known yet; copies is tracked from now on";

    // Registered before any feature is added, so that the additions below reach the tracker, which
    // has so far found copies nowhere.
    services.RegisterObserver(tracker, SETTINGS_CAPABILITIES, FeatureIdWithContext(FeatureId()),
                              FeatureChangeId(FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED),
                              OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
    CapabilitiesManager& caps = services.GetCapabilitiesRef();
    caps.AddSupportedFeatures(FeatureIdWithContext(),
                              Features({FeatureIds::kCoverFront, FeatureIds::kCoverBack, FeatureIds::kCopies}), true);
    // Copies goes under the front cover and sides under the back cover, so the two features must
    // give different contexts.
    caps.AddSupportedFeatures(Path({FeatureIds::kCoverFront}), Features({FeatureIds::kCopies}), true);
    caps.AddSupportedFeatures(Path({FeatureIds::kCoverBack}), Features({FeatureIds::kSides}), true);

    services.GetAllSupportedContextsForFeature(Feature(FeatureIds::kCopies), contexts);
    // The vectors are compared element by element, so the order counts as well: the job comes
    // before the front cover.
    EXPECT_EQ(contexts, (std::vector<FeatureIdWithContext>{FeatureIdWithContext(), Path({FeatureIds::kCoverFront})}));
    services.GetAllSupportedContextsForFeature(Feature(FeatureIds::kSides), contexts);
    EXPECT_EQ(contexts, std::vector<FeatureIdWithContext>{Path({FeatureIds::kCoverBack})})
        << "tracked when first asked";
    // An empty feature asks for the contexts of all tracked features together: the job and front
    // cover from copies and the back cover from sides make 3.
    services.GetAllSupportedContextsForFeature(FeatureId(), contexts);
    EXPECT_EQ(contexts.size(), 3u);

    // Takes copies out of one context only; the job must stay in the answer.
    caps.MakeFeatureUnsupported(Path({FeatureIds::kCoverFront, FeatureIds::kCopies}));
    services.GetAllSupportedContextsForFeature(Feature(FeatureIds::kCopies), contexts);
    EXPECT_EQ(contexts, std::vector<FeatureIdWithContext>{FeatureIdWithContext()});
}

namespace {

// The tracker of a small model, registered and given the current settings
// as the data model does during population.
struct Tracked {
    Tracked() : tracker(services.GetFeatureContextTrackerRef()) {
        tracker.RegisterForIntegrateSourceDataChanges(services);
        tracker.UpdateCurrentSettings(services);
        CapabilitiesManager& caps = services.GetCapabilitiesRef();
        caps.AddSupportedFeatures(FeatureIdWithContext(), Features({FeatureIds::kInsertSheet, FeatureIds::kCopies}),
                                  true);
        caps.AddSupportedFeatures(Path({FeatureIds::kInsertSheet, -1}),
                                  Features({FeatureIds::kCopies, FeatureIds::kPageOverrides}), true);
        caps.AddSupportedFeatures(Path({FeatureIds::kInsertSheet, -1, FeatureIds::kPageOverrides, -1}),
                                  Features({FeatureIds::kCopies}), true);
        services.NotifyObservers();
    }
    // Brings the list to the given length and passes the changes on. Shrinking deletes from the
    // front, so the items left move down. Growing writes to the index after the last item, which
    // creates it: from 2 to 4 items, i = 2 writes 3 at index -3 and i = 3 writes 4 at index -4.
    void SetItems(unsigned count) {
        ListOfValuesRef list = services.GetListOfValues(Path({FeatureIds::kInsertSheet}));
        while (list.GetNumItems() > count) list.DeleteItem(0);
        Settings& current = services.GetCurrentSettingsRef();
        for (unsigned i = list.GetNumItems(); i < count; ++i)
            current.SetIntegerValue(Path({FeatureIds::kInsertSheet, -static_cast<int>(i) - 1, FeatureIds::kCopies}),
                                    static_cast<int>(i) + 1);
        services.NotifyObservers();
    }
    std::vector<FeatureIdWithContext> Places(int feature) {
        std::vector<FeatureIdWithContext> places;
        services.GetAllContextsForFeature(FeatureId(static_cast<tagFeatureEnum>(feature)), places);
        return places;
    }
    // Must stay declared before tracker, since members are built in this order and the reference
    // is obtained from the services.
    CapabilitiesTestServices services;
    FeatureContextTracker& tracker;
};

// The expected places: the job first, then one path for each item. A count of 2 gives the job,
// item -1 and item -2.
std::vector<FeatureIdWithContext> ItemPlaces(unsigned count) {
    std::vector<FeatureIdWithContext> places{FeatureIdWithContext()};
    for (unsigned i = 0; i < count; ++i) places.push_back(Path({FeatureIds::kInsertSheet, -static_cast<int>(i) - 1}));
    return places;
}

}  // namespace

// Whatever item a change removes, the places are those of items 0 to N-1.
TEST(FeatureContextTrackerTest, PlacesOfAListContextFollowItsItems) {
    Tracked t;
    EXPECT_EQ(ItemPlaces(0), t.Places(FeatureIds::kCopies));
    t.SetItems(3);
    EXPECT_EQ(ItemPlaces(3), t.Places(FeatureIds::kCopies));
    t.SetItems(2);  // item 0 deleted: items 0 and 1 are left
    EXPECT_EQ(ItemPlaces(2), t.Places(FeatureIds::kCopies));
    // Grows again after a deletion, so places that were dropped must come back without gaps or
    // duplicates.
    t.SetItems(4);
    EXPECT_EQ(ItemPlaces(4), t.Places(FeatureIds::kCopies));
    std::vector<FeatureIdWithContext> supported;
    t.services.GetAllSupportedContextsForFeature(Feature(FeatureIds::kCopies), supported);
    // Contexts are counted by kind and not by item, so four insert sheets still give 3.
    EXPECT_EQ(3u, supported.size()) << "job, the insert sheets and the page overrides inside them";
    // A list inside an item of another list keeps no places.
    for (const FeatureIdWithContext& place : t.Places(FEATURE_ANY))
        EXPECT_LT(place.GetNumberOfListOfValuesOfListOfAttributes(), 2u);
    // With four items this is 1 + 4 = 5. The page overrides inside the sheets add nothing.
    EXPECT_EQ(ItemPlaces(4).size(), t.Places(FEATURE_ANY).size()) << "every place of every context";
}

}  // namespace feature_context_tracker_test
