#include "datamodel/datamodeldll/DriverVersionAttributes.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include "datamodel/attributes/SettingId.h"
#include "datamodel/datamodeldll/Settings.h"

namespace {

// Bits of the kinds 1 to 6 a feature's stamp belongs to.
constexpr unsigned Kinds(std::initializer_list<int> kinds) {
    unsigned bits = 0;
    for (int kind : kinds) bits |= 1u << kind;
    return bits;
}
constexpr unsigned kEveryKind = ~0u;

struct StampFeature {
    int feature;
    unsigned kinds;
};

// Sorted by feature number.
const StampFeature kStampFeatures[] = {
    {82, Kinds({1, 4, 5})},     {231, Kinds({1, 2, 6})},    {236, Kinds({1, 5})},       {250, Kinds({1, 2, 6})},
    {253, Kinds({1, 2, 6})},    {278, Kinds({1, 2, 4, 5})}, {285, Kinds({1, 2, 6})},    {542, Kinds({1, 2, 6})},
    {543, Kinds({1, 2, 6})},    {544, Kinds({1, 2, 6})},    {594, Kinds({1, 2, 6})},    {595, Kinds({1, 2, 6})},
    {596, Kinds({1, 2, 6})},    {607, Kinds({1, 2, 6})},    {610, Kinds({1, 4})},       {611, Kinds({1, 4})},
    {612, Kinds({1, 4})},       {613, Kinds({1, 4})},       {620, Kinds({1, 2, 4, 5})}, {621, Kinds({1, 2, 4, 5})},
    {622, Kinds({1, 2, 4, 5})}, {623, kEveryKind},          {624, kEveryKind},          {628, Kinds({1, 2, 3, 6})},
    {629, Kinds({1, 2, 3, 6})}, {635, Kinds({1, 5})},       {638, Kinds({1, 5})},       {639, Kinds({1, 5})},
    {650, Kinds({1, 2, 6})},    {654, Kinds({1, 4, 5})},    {655, Kinds({1, 4, 5})},    {656, Kinds({1, 4, 5})},
    {657, Kinds({1, 4, 5})},    {765, Kinds({1, 2, 4, 5})}, {836, Kinds({1, 4, 5})},    {839, Kinds({1, 5})},
    {861, Kinds({1, 5})},       {862, Kinds({1, 5})},       {863, Kinds({1, 5})},       {864, Kinds({1, 5})},
    {911, Kinds({1, 2, 3, 6})}, {912, Kinds({1, 2, 3, 6})}, {913, Kinds({1, 2, 3, 6})}, {914, Kinds({1, 2, 3, 6})},
    {916, Kinds({1, 4})},
};

}  // namespace

bool DriverVersionAttributes::IsDriverVersionAttributeFeature(const SettingId& id, int kind) {
    if (id.GetAttributeIdType() != AttributeId::AIDE_FEATURE) return false;
    const int feature = id.GetFeatureEnum();
    const StampFeature* end = std::end(kStampFeatures);
    const StampFeature* found =
        std::lower_bound(std::begin(kStampFeatures), end, feature,
                         [](const StampFeature& row, int number) { return row.feature < number; });
    if (found == end || found->feature != feature) return false;
    if (found->kinds == kEveryKind) return true;
    return kind >= 1 && kind <= 6 && (found->kinds & (1u << kind)) != 0;
}

DriverVersionAttributes::DriverVersionAttributes(const Settings& settings, KindOfDriverDataEnum kind) : m_eKind(kind) {
    const ListOfAttributes& root = settings.GetRootListOfAttributes();
    for (std::unique_ptr<ListValueIterator> it = root.GetIterator(); root.IsValid(*it); root.Increment(*it)) {
        const Attribute* member = root.GetAttribute(*it);
        const AttributeValue* value = member ? member->GetAttributeValue() : nullptr;
        const AttributeId& id = *member->GetAttributeIdPtr();
        if (!value || !value->IsSpecified() || id.GetAttributeIdType() != AttributeId::AIDE_FEATURE) continue;
        const SettingId& feature = static_cast<const SettingId&>(id);
        if (!IsDriverVersionAttributeFeature(feature, kind)) continue;
        m_values.emplace_back(feature.GetUniqueName(), value->GetAsCpssString());
    }
}

CZString DriverVersionAttributes::GetDumpDisplayStringMultiLine() const {
    CZString text;
    for (const std::pair<CZString, CZString>& value : m_values)
        text = text + value.first + CZString(u" = ") + value.second + CZString(u"\n");
    return text;
}
