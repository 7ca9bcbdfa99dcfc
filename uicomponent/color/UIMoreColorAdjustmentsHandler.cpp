#include "uicomponent/color/UIMoreColorAdjustmentsHandler.h"

#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

using namespace DataModelIds;

namespace {
namespace morecolor {

constexpr int kMoreColorChoice = 2319;  // "zdrv-priv-more-color-adjustments"
constexpr int kMoreColorUseGlobalAdjustments = 20312, kMoreColorUseMoreAdjustments = 20313;
constexpr int kMoreColorNone = 5001;

struct MoreColorCombination {
    DialogId first, second;  // the popups (second 0: one only)
    int objectType, spotEmulation, sourceSpace;  // source space 0: any (spot emulation)
};
const MoreColorCombination kMoreColorCombinations[] = {
    {188, 195, ValueIds::kCustomObjectType_TextAndGraphics, ValueIds::kCustomSpotEmulation_No,
     ValueIds::kCustomSourceSpace_Rgb},
    {189, 196, ValueIds::kCustomObjectType_Images, ValueIds::kCustomSpotEmulation_No, ValueIds::kCustomSourceSpace_Rgb},
    {190, 199, ValueIds::kCustomObjectType_TextAndGraphics, ValueIds::kCustomSpotEmulation_Yes, 0},
    {191, 200, ValueIds::kCustomObjectType_Images, ValueIds::kCustomSpotEmulation_Yes, 0},
    {192, 197, ValueIds::kCustomObjectType_TextAndGraphics, ValueIds::kCustomSpotEmulation_No,
     ValueIds::kCustomSourceSpace_Cmyk},
    {193, 198, ValueIds::kCustomObjectType_Images, ValueIds::kCustomSpotEmulation_No,
     ValueIds::kCustomSourceSpace_Cmyk},
    {201, 0, ValueIds::kCustomObjectType_TextAndGraphics, ValueIds::kCustomSpotEmulation_No,
     ValueIds::kCustomSourceSpace_Cie},
    {202, 0, ValueIds::kCustomObjectType_Images, ValueIds::kCustomSpotEmulation_No, ValueIds::kCustomSourceSpace_Cie},
    {203, 0, ValueIds::kCustomObjectType_TextAndGraphics, ValueIds::kCustomSpotEmulation_No,
     ValueIds::kCustomSourceSpace_Monochrome},
    {204, 0, ValueIds::kCustomObjectType_Images, ValueIds::kCustomSpotEmulation_No,
     ValueIds::kCustomSourceSpace_Monochrome},
};
const int kMoreColorSpotSourceSpaces[] = {ValueIds::kCustomSourceSpace_Monochrome, ValueIds::kCustomSourceSpace_Rgb,
                                          ValueIds::kCustomSourceSpace_Cmyk, ValueIds::kCustomSourceSpace_Cie};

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

bool UIMoreColorAdjustmentsHandler::IsOffered(FeatureServices& featureServices, ListOfFeaturesRef scope) {
    FeatureIdWithContext list(scope.GetFeatureIdWithContextRef());
    list.PushFeature(MoreColorFeature(FeatureIds::kAdjustCustomColorCol));
    return featureServices.IsFeatureSupported(list, true);
}

int UIMoreColorAdjustmentsHandler::findAdjustmentItem(int& objectType, int& spotEmulation, int& sourceSpace) {
    const MoreColorCombination* combination = MoreColorCombinationOf(m_dialogId);
    if (combination == nullptr) return -1;
    objectType = combination->objectType;
    spotEmulation = combination->spotEmulation;
    if (combination->sourceSpace != 0) sourceSpace = combination->sourceSpace;
    ListOfValuesRef items = m_scope.GetListOfValues(MoreColorFeature(FeatureIds::kAdjustCustomColorCol));
    const unsigned count = items.GetNumItems();
    if (count > 0 && !items.IsSpecified()) items.SetIsSpecified(true);
    for (unsigned i = 0; i < count; ++i) {
        const ListOfFeaturesRef item = items.GetListOfFeatures(i);
        if (MoreColorOptionOf(item, FeatureIds::kCustomObjectType) != objectType) continue;
        if (MoreColorOptionOf(item, FeatureIds::kCustomSpotEmulation) != spotEmulation) continue;
        if (spotEmulation == ValueIds::kCustomSpotEmulation_Yes ||
            MoreColorOptionOf(item, FeatureIds::kCustomSourceSpace) == sourceSpace)
            return static_cast<int>(i);
    }
    return -1;
}

ListOfFeaturesRef UIMoreColorAdjustmentsHandler::getAdjustmentItem() {
    ListOfValuesRef items = m_scope.GetListOfValues(MoreColorFeature(FeatureIds::kAdjustCustomColorCol));
    int objectType = kMoreColorNone, spotEmulation = kMoreColorNone, sourceSpace = kMoreColorNone;
    const int found = findAdjustmentItem(objectType, spotEmulation, sourceSpace);
    if (found >= 0) {
        m_item = items.GetListOfFeatures(static_cast<unsigned>(found));
        m_item.GetOptionFeature(MoreColorFeature(kMoreColorChoice)).SetValue(MoreColorValue(kMoreColorUseMoreAdjustments), true, false);
        return m_item;
    }
    ListOfFeaturesRef item = items.CreateListOfFeatures();
    item.GetListOfValues(MoreColorFeature(FeatureIds::kCustomObjectType))
        .CreateOptionFeature()
        .SetValue(MoreColorValue(objectType), true, false);
    item.GetOptionFeature(MoreColorFeature(FeatureIds::kCustomSpotEmulation))
        .SetValue(MoreColorValue(spotEmulation), true, false);
    ListOfValuesRef spaces = item.GetListOfValues(MoreColorFeature(FeatureIds::kCustomSourceSpace));
    if (spotEmulation == ValueIds::kCustomSpotEmulation_Yes) {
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
    if (found >= 0)
        m_scope.GetListOfValues(MoreColorFeature(FeatureIds::kAdjustCustomColorCol))
            .DeleteItem(static_cast<unsigned>(found));
}
