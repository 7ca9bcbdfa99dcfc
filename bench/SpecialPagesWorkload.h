/*
 * Writes a fixed, repeatable job into a Settings object and supplies the services that read it
 * back. Exceptions and inserts go in as list items with negative ids, each with its sides and
 * page. The benchmarks fill the settings first and then call ReinitializeFromSettings on the
 * services, which are made on first request and kept.
 */
#pragma once
// The special pages of the benchmarks' job: 250 page exceptions on the odd
// pages and 250 inserts after the even ones, and the feature services that
// give them their special-pages services.
#include <memory>
#include "datamodel/datamodeldll/settings/RangeOfInteger.h"
#include "datamodel/specialpages/SpecialPagesServices.h"
#include "tests/kqcore/FeatureRefTestSupport.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace kqbench {

constexpr int kSpecialPageItems = 250;
constexpr int kExceptions = FeatureIds::kPageOverrides, kInsertPagesCol = FeatureIds::kZdrvPageInsertsPagesCol;

// Extends a copy of the item's path, so the caller's path is unchanged.
inline void SetSides(Settings& settings, const FeatureIdWithContext& item, int sides) {
    FeatureIdWithContext path(item);
    path.PushFeature(FeatureId(FeatureIds::kSides));
    settings.SetOptionValue(path, ValueId(static_cast<DataModelIds::tagValueEnum>(sides)));
}

inline void FillExceptionsAndInserts(Settings& settings) {
    using kqcoretest::Path;
    // Exceptions and inserts use the same ids, -1 to -250, each under its own feature. For i = 125
    // the item is -126: an exception on page 251, two-sided because i is odd, and a one-sided
    // insert after page 252.
    for (int i = 0; i < kSpecialPageItems; ++i) {
        const int item = -i - 1;
        SetSides(settings, Path({kExceptions, item}),
                 i % 2 == 0 ? ValueIds::kSides_OneSided : ValueIds::kSides_TwoSidedLongEdge);
        settings.SetListOfRangesOfInteger(Path({kExceptions, item, FeatureIds::kPages}),
                                          {RangeOfInteger(2 * i + 1, 2 * i + 1)});
        SetSides(settings, Path({FeatureIds::kInsertSheet, item}), ValueIds::kSides_OneSided);
        settings.SetIntegerValue(
            Path({FeatureIds::kInsertSheet, item, kInsertPagesCol, -1, FeatureIds::kInsertAfterPageNumber}), 2 * i + 2);
        settings.SetIntegerValue(Path({FeatureIds::kInsertSheet, item, kInsertPagesCol, -1, FeatureIds::kInsertCount}),
                                 1);
        settings.SetIntegerValue(
            Path({FeatureIds::kInsertSheet, item, kInsertPagesCol, -1, FeatureIds::kZdrvPageInsertsAfterIndex}), 0);
    }
}

class SpecialPagesFeatureServices : public kqguitest::FrameFeatureServices {
public:
    SpecialPagesServices& GetSpecialPagesServices() override {
        if (!pages) pages.reset(new SpecialPagesServices(GetFeatureRefComponents(), GetCurrentSettingsRef()));
        return *pages;
    }
    // Being a member of the derived class, it is destroyed before the base whose settings it was
    // built from.
    std::unique_ptr<SpecialPagesServices> pages;
};

}  // namespace kqbench
