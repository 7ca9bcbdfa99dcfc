#pragma once
// The special pages of the benchmarks' job: 250 page exceptions on the odd
// pages and 250 inserts after the even ones, and the feature services that
// give them their special-pages services.
#include <memory>
#include "datamodel/datamodeldll/RangeOfInteger.h"
#include "datamodel/specialpages/SpecialPagesServices.h"
#include "tests/kqcore/FeatureRefTestSupport.h"
#include "tests/kqgui/FrameTestSupport.h"

namespace kqbench {

constexpr int kSpecialPageItems = 250;
constexpr int kSides = 46, kOneSided = 5420, kLongEdge = 5421;
constexpr int kExceptions = 199, kInserts = 200, kPages = 188, kInsertPagesCol = 808;
constexpr int kAfterPage = 189, kInsertCount = 190, kAfterIndex = 810;

inline void SetSides(Settings& settings, const FeatureIdWithContext& item, int sides) {
    FeatureIdWithContext path(item);
    path.PushFeature(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(kSides)));
    settings.SetOptionValue(path, ValueId(static_cast<DataModelIds::tagValueEnum>(sides)));
}

inline void FillExceptionsAndInserts(Settings& settings) {
    using kqcoretest::Path;
    for (int i = 0; i < kSpecialPageItems; ++i) {
        const int item = -i - 1;
        SetSides(settings, Path({kExceptions, item}), i % 2 == 0 ? kOneSided : kLongEdge);
        settings.SetListOfRangesOfInteger(Path({kExceptions, item, kPages}), {RangeOfInteger(2 * i + 1, 2 * i + 1)});
        SetSides(settings, Path({kInserts, item}), kOneSided);
        settings.SetIntegerValue(Path({kInserts, item, kInsertPagesCol, -1, kAfterPage}), 2 * i + 2);
        settings.SetIntegerValue(Path({kInserts, item, kInsertPagesCol, -1, kInsertCount}), 1);
        settings.SetIntegerValue(Path({kInserts, item, kInsertPagesCol, -1, kAfterIndex}), 0);
    }
}

class SpecialPagesFeatureServices : public kqguitest::FrameFeatureServices {
public:
    SpecialPagesServices& GetSpecialPagesServices() override {
        if (!pages) pages.reset(new SpecialPagesServices(GetFeatureRefComponents(), GetCurrentSettingsRef()));
        return *pages;
    }
    std::unique_ptr<SpecialPagesServices> pages;
};

}  // namespace kqbench
