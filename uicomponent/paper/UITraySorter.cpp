/*
 * Reduces the printer's tray collection to item indexes in a fixed display order. A sort reads the
 * controller family and the tray names into plain records, orders them by rank and keeps only
 * their indexes. The two lookups then translate between display position and item index on that
 * stored list without sorting, so getSortedTrayList(true) has to come before them, and again once
 * the trays have changed.
 */
#include "uicomponent/paper/UITraySorter.h"

#include <algorithm>
#include <cstdint>
#include <vector>
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/handlers/MediaHandlerPaths.h"
#include "datamodel/ground/ValueIds.h"

namespace {

// The 18 entries of kTrayUnits take ranks 18 to 35 and the bypass tray can take 36, so adding an
// entry to that table means moving both later ranks.
constexpr int kLastRank = 37;

// The feed units, insert positions and inserters after the feeders, from
// rank 18 on.
constexpr int kTrayUnits[] = {9450, 9454, 9451, 9455, 9452, 9456, 9453, 9457, 9458,
                              9462, 9459, 9463, 9460, 9464, 9461, 9465, 9488, 9489};

// One tray while sorting.
struct TrayRecord {
    int32_t item;
    int32_t tray;
    // The same in every record; it travels along because the sort's comparison captures nothing.
    int32_t family;
};

}  // namespace

UITraySorter::UITraySorter(FeatureServices& services) : m_services(services) {}

UITraySorter::~UITraySorter() = default;

// Value 7155 gives 1 + 2 = 3 and 9487 gives 10 + 7 = 17; 9451, at index 2 of kTrayUnits, gives 18
// + 2 = 20.
int UITraySorter::getSortPosition(DataModelIds::tagValueEnum tray, DataModelIds::tagValueEnum family) {
    const int value = static_cast<int>(tray);
    if (value == ValueIds::kMedia_BypassTray)
        return family == ValueIds::kZdrvPrinterControllerFamily_ZdrvCaldris ? 0 : 36;
    if (value >= 7153 && value <= 7161) return 1 + (value - 7153);
    if (value >= 9480 && value <= 9487) return 10 + (value - 9480);
    const auto* found = std::find(std::begin(kTrayUnits), std::end(kTrayUnits), value);
    if (found != std::end(kTrayUnits)) return 18 + static_cast<int>(found - std::begin(kTrayUnits));
    return kLastRank;
}

void UITraySorter::sortTrayList() {
    using namespace MediaPaths;
    m_sorted.clear();
    const ValueId family = OptionOf(m_services, P({u"zdrv-printer-controller-family"}));
    const ListOfValuesRef trays = m_services.GetListOfValues(P({u"input-trays-col"}));
    const unsigned count = trays.GetNumItems();
    std::vector<TrayRecord> records;
    for (unsigned item = 0; item < count; ++item) {
        const FeatureIdWithContext name =
            Under(trays.GetListOfFeatures(item).GetFeatureIdWithContextRef(), {u"tray-name"});
        records.push_back(TrayRecord{static_cast<int32_t>(item),
                                     static_cast<int32_t>(OptionOf(m_services, name).GetValueEnum()),
                                     static_cast<int32_t>(family.GetValueEnum())});
    }
    // Unknown names all share rank 37, so the sort must be stable to keep them in item order.
    std::stable_sort(records.begin(), records.end(), [](const TrayRecord& a, const TrayRecord& b) {
        return getSortPosition(static_cast<DataModelIds::tagValueEnum>(a.tray),
                               static_cast<DataModelIds::tagValueEnum>(a.family)) <
               getSortPosition(static_cast<DataModelIds::tagValueEnum>(b.tray),
                               static_cast<DataModelIds::tagValueEnum>(b.family));
    });
    for (const TrayRecord& record : records) m_sorted.push_back(record.item);
}

// The reference is to the member itself: a later sort changes the list a caller still holds.
const std::list<int>& UITraySorter::getSortedTrayList(bool sortFirst) {
    if (sortFirst) sortTrayList();
    return m_sorted;
}

int UITraySorter::getNthItemFromList(int position) const {
    if (position < 0 || position >= static_cast<int>(m_sorted.size())) return -1;
    auto at = m_sorted.begin();
    std::advance(at, position);
    return *at;
}

// The inverse of getNthItemFromList: in a list of 2, 0, 1, item 0 is at position 1.
int UITraySorter::getListPositionOfItemN(int item) const {
    int position = 0;
    for (int entry : m_sorted) {
        if (entry == item) return position;
        ++position;
    }
    return -1;
}
