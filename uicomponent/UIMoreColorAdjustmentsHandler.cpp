#include "uicomponent/UIMoreColorAdjustmentsHandler.h"

#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/ListOfValuesRef.h"
#include "datamodel/datamodeldll/OptionFeatureRef.h"

using namespace DataModelIds;

namespace {
namespace morecolor {

constexpr int kMoreColorAdjustCustomColorCol = 723;  // "adjust-custom-color-col"
constexpr int kMoreColorObjectType = 725;            // "custom-object-type"
constexpr int kMoreColorSpotEmulation = 726;         // "custom-spot-emulation"
constexpr int kMoreColorSourceSpace = 727;           // "custom-source-space"
constexpr int kMoreColorChoice = 2319;  // "zdrv-priv-more-color-adjustments"
constexpr int kMoreColorUseGlobalAdjustments = 20312, kMoreColorUseMoreAdjustments = 20313;
constexpr int kMoreColorTextAndGraphics = 9636, kMoreColorImages = 9635;
constexpr int kMoreColorNoSpot = 9640, kMoreColorSpot = 9641;
constexpr int kMoreColorRgb = 9645, kMoreColorCmyk = 9646, kMoreColorCie = 9647, kMoreColorMonochrome = 9648;
constexpr int kMoreColorNone = 5001;

struct MoreColorCombination {
    DialogId first, second;  // the popups (second 0: one only)
    int objectType, spotEmulation, sourceSpace;  // source space 0: any (spot emulation)
};
const MoreColorCombination kMoreColorCombinations[] = {
    {188, 195, kMoreColorTextAndGraphics, kMoreColorNoSpot, kMoreColorRgb},
    {189, 196, kMoreColorImages, kMoreColorNoSpot, kMoreColorRgb},
    {190, 199, kMoreColorTextAndGraphics, kMoreColorSpot, 0},
    {191, 200, kMoreColorImages, kMoreColorSpot, 0},
    {192, 197, kMoreColorTextAndGraphics, kMoreColorNoSpot, kMoreColorCmyk},
    {193, 198, kMoreColorImages, kMoreColorNoSpot, kMoreColorCmyk},
    {201, 0, kMoreColorTextAndGraphics, kMoreColorNoSpot, kMoreColorCie},
    {202, 0, kMoreColorImages, kMoreColorNoSpot, kMoreColorCie},
    {203, 0, kMoreColorTextAndGraphics, kMoreColorNoSpot, kMoreColorMonochrome},
    {204, 0, kMoreColorImages, kMoreColorNoSpot, kMoreColorMonochrome},
};
// A new spot-emulation item offers every source space, in this order.
const int kMoreColorSpotSourceSpaces[] = {kMoreColorMonochrome, kMoreColorRgb, kMoreColorCmyk, kMoreColorCie};

const MoreColorCombination* MoreColorCombinationOf(DialogId id) {
    for (const MoreColorCombination& c : kMoreColorCombinations)
        if (id == c.first || (c.second != 0 && id == c.second)) return &c;
    return nullptr;
}

FeatureId MoreColorFeature(int number) { return FeatureId(static_cast<tagFeatureEnum>(number)); }
ValueId MoreColorValue(int number) { return ValueId(static_cast<tagValueEnum>(number)); }

int MoreColorOptionOf(const ListOfFeaturesRef& item, int member) {
    ValueId value;
    item.GetOptionFeature(MoreColorFeature(member)).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
    return static_cast<int>(value.GetValueEnum());
}

}  // namespace morecolor
}  // namespace

using namespace morecolor;

UIMoreColorAdjustmentsHandler::UIMoreColorAdjustmentsHandler(DialogId id, FeatureServices& featureServices,
                                                             ListOfFeaturesRef scope)
    : m_dialogId(id), m_featureServices(featureServices), m_scope(scope), m_item(scope) {}

UIMoreColorAdjustmentsHandler::~UIMoreColorAdjustmentsHandler() = default;

bool UIMoreColorAdjustmentsHandler::HasCombination(DialogId id) { return MoreColorCombinationOf(id) != nullptr; }

int UIMoreColorAdjustmentsHandler::findAdjustmentItem(int& objectType, int& spotEmulation, int& sourceSpace) {
    const MoreColorCombination* combination = MoreColorCombinationOf(m_dialogId);
    if (combination == nullptr) return -1;
    objectType = combination->objectType;
    spotEmulation = combination->spotEmulation;
    if (combination->sourceSpace != 0) sourceSpace = combination->sourceSpace;
    ListOfValuesRef items = m_scope.GetListOfValues(MoreColorFeature(kMoreColorAdjustCustomColorCol));
    const unsigned count = items.GetNumItems();
    if (count > 0 && !items.IsSpecified()) items.SetIsSpecified(true);
    for (unsigned i = 0; i < count; ++i) {
        const ListOfFeaturesRef item = items.GetListOfFeatures(i);
        if (MoreColorOptionOf(item, kMoreColorObjectType) != objectType) continue;
        if (MoreColorOptionOf(item, kMoreColorSpotEmulation) != spotEmulation) continue;
        if (spotEmulation == kMoreColorSpot || MoreColorOptionOf(item, kMoreColorSourceSpace) == sourceSpace) return static_cast<int>(i);
    }
    return -1;
}

ListOfFeaturesRef UIMoreColorAdjustmentsHandler::getAdjustmentItem() {
    ListOfValuesRef items = m_scope.GetListOfValues(MoreColorFeature(kMoreColorAdjustCustomColorCol));
    int objectType = kMoreColorNone, spotEmulation = kMoreColorNone, sourceSpace = kMoreColorNone;
    const int found = findAdjustmentItem(objectType, spotEmulation, sourceSpace);
    if (found >= 0) {
        m_item = items.GetListOfFeatures(static_cast<unsigned>(found));
        m_item.GetOptionFeature(MoreColorFeature(kMoreColorChoice)).SetValue(MoreColorValue(kMoreColorUseMoreAdjustments), true, false);
        return m_item;
    }
    ListOfFeaturesRef item = items.CreateListOfFeatures();
    item.GetListOfValues(MoreColorFeature(kMoreColorObjectType)).CreateOptionFeature().SetValue(MoreColorValue(objectType), true, false);
    item.GetOptionFeature(MoreColorFeature(kMoreColorSpotEmulation)).SetValue(MoreColorValue(spotEmulation), true, false);
    ListOfValuesRef spaces = item.GetListOfValues(MoreColorFeature(kMoreColorSourceSpace));
    if (spotEmulation == kMoreColorSpot) {
        for (int space : kMoreColorSpotSourceSpaces) spaces.CreateOptionFeature().SetValue(MoreColorValue(space), true, false);
    } else {
        spaces.CreateOptionFeature().SetValue(MoreColorValue(sourceSpace), true, false);
    }
    item.GetOptionFeature(MoreColorFeature(kMoreColorChoice)).SetValue(MoreColorValue(kMoreColorUseGlobalAdjustments), true, false);
    m_item = item;
    return m_item;
}

void UIMoreColorAdjustmentsHandler::removeItemIfGlobalAdjustments() {
    if (MoreColorOptionOf(m_item, kMoreColorChoice) != kMoreColorUseGlobalAdjustments) return;
    int objectType = kMoreColorNone, spotEmulation = kMoreColorNone, sourceSpace = kMoreColorNone;
    const int found = findAdjustmentItem(objectType, spotEmulation, sourceSpace);
    if (found >= 0) m_scope.GetListOfValues(MoreColorFeature(kMoreColorAdjustCustomColorCol)).DeleteItem(static_cast<unsigned>(found));
}
