/*
 * Turns short braced lists of tagged number triples into feature paths, and a path back into text,
 * so that tests can write and compare paths compactly. Feat, Item and Cap set the kind of a
 * component, Append chooses the push call by that kind, and Describe walks the finished path by
 * the type of its ids.
 */
#pragma once
// Builds paths from short component lists in the path and set tests.
#include <initializer_list>
#include <string>
#include "datamodel/attributes/CapabilityIdWithContext.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/SettingIdWithContextIterator.h"

namespace kqcoretest {

struct Component {
    int kind;  // 1 feature, 2 capability, 3 list item
    int first;
    int second;
};
// Gives a real FeatureId, while Feat below gives a component for Append and Path.
inline FeatureId Feature(int number) { return FeatureId(static_cast<DataModelIds::tagFeatureEnum>(number)); }
inline Component Feat(int number) { return {1, number, 0}; }
inline Component Item(unsigned index) { return {3, static_cast<int>(index), 0}; }
inline Component Cap(int feature, int type) { return {2, feature, type}; }
constexpr int kAny = 1;

// Adds at the end without clearing, so it can also extend a path that already has components. A
// kind other than 1 or 2 is pushed as a list item. Feat(164), Item(0), Cap(300, 24005) is what
// Describe writes as "F164 I0 C300/24005".
inline void Append(SettingIdWithContext& path, std::initializer_list<Component> components) {
    for (const Component& c : components) {
        if (c.kind == 1)
            path.PushSetting(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(c.first)));
        else if (c.kind == 2)
            path.PushSetting(CapabilityId(static_cast<DataModelIds::tagFeatureEnum>(c.first),
                                          static_cast<DataModelIds::CapabilityTypeEnum>(c.second)));
        else
            path.PushListOfValuesItemId(ListOfValuesItemId(static_cast<unsigned>(c.first)));
    }
}

inline FeatureIdWithContext Path(std::initializer_list<Component> components) {
    FeatureIdWithContext path;
    Append(path, components);
    return path;
}

// Kind and number of every component: "F164 I0 C300/24005".
inline std::string Describe(const SettingIdWithContext& path) {
    std::string text;
    for (SettingIdWithContextIterator it = path.GetIterator(); it.MoreAttributeIds();) {
        const AttributeId& id = it.GetNext();
        // The separator goes before every component but the first, so an empty path gives an empty
        // string.
        if (!text.empty()) text += ' ';
        switch (id.GetAttributeIdType()) {
        case AttributeId::AIDE_FEATURE:
            text += "F" + std::to_string(static_cast<const FeatureId&>(id).GetFeatureEnum());
            break;
        case AttributeId::AIDE_CAPABILITY: {
            const CapabilityId& cap = static_cast<const CapabilityId&>(id);
            text += "C" + std::to_string(cap.GetFeatureEnum()) + "/" + std::to_string(cap.GetCapabilityTypeEnum());
            break;
        }
        case AttributeId::AIDE_LISTITEM:
            text += "I" + std::to_string(static_cast<const ListOfValuesItemId&>(id).GetItemIndex());
            break;
        default:
            text += "?";
        }
    }
    return text;
}

}  // namespace kqcoretest
