/*
 * Gives a path of settings and list item ids a feature-typed interface, while the base class keeps
 * and walks the path. The look-ups search it for a feature and fall back to JobLevelFeature() when
 * there is none. The GetCopy variants rebuild it element by element into a target that they clear
 * first, and the context methods derive the enclosing path as a new object owned by the caller.
 */
#include "datamodel/attributes/FeatureIdWithContext.h"
#include <algorithm>
#include <iterator>
#include <map>
#include "datamodel/attributes/IdDictionaryAccess.h"
#include "datamodel/attributes/SettingIdWithContextSupport.h"

using namespace SettingIdWithContextSupport;

namespace {

// Moves ownership to the derived type without a runtime check, so the path must really be a
// FeatureIdWithContext. Null stays null.
std::unique_ptr<FeatureIdWithContext> AsFeaturePath(std::unique_ptr<SettingIdWithContext> path) {
    return std::unique_ptr<FeatureIdWithContext>(static_cast<FeatureIdWithContext*>(path.release()));
}

}  // namespace

FeatureIdWithContext::FeatureIdWithContext() : SettingIdWithContext(AttributeId::AIDE_FEATURE) {}

FeatureIdWithContext::FeatureIdWithContext(const FeatureId& feature)
    : SettingIdWithContext(AttributeId::AIDE_FEATURE, feature) {}

FeatureIdWithContext::FeatureIdWithContext(const FeatureId& feature, const ListOfValuesItemId& item)
    : SettingIdWithContext(AttributeId::AIDE_FEATURE, feature, item) {}

FeatureIdWithContext::FeatureIdWithContext(const FeatureId& feature, const ItemIds& items)
    : SettingIdWithContext(AttributeId::AIDE_FEATURE, feature, items) {}

FeatureIdWithContext::FeatureIdWithContext(const FeatureIdWithContext& context, const FeatureId& feature)
    : SettingIdWithContext(context) {
    // The push works on the copy made by the base constructor, so the caller's context stays
    // unchanged.
    PushFeature(feature);
}

FeatureIdWithContext::FeatureIdWithContext(const FeatureIdWithContext& other) = default;

FeatureIdWithContext::FeatureIdWithContext(const SettingIdWithContext& source) : SettingIdWithContext(source) {}

FeatureIdWithContext& FeatureIdWithContext::operator=(const FeatureIdWithContext& other) {
    SettingIdWithContext::operator=(other);
    return *this;
}

FeatureIdWithContext::~FeatureIdWithContext() = default;

std::unique_ptr<SettingIdWithContext> FeatureIdWithContext::Clone() const {
    return std::unique_ptr<SettingIdWithContext>(new FeatureIdWithContext(*this));
}

std::unique_ptr<SettingIdWithContext> FeatureIdWithContext::CreateDefaultObject() const {
    return std::unique_ptr<SettingIdWithContext>(new FeatureIdWithContext());
}

// Makes the same copy as Clone, but typed, so the caller needs no cast.
std::unique_ptr<FeatureIdWithContext> FeatureIdWithContext::CloneFeature() const {
    return std::unique_ptr<FeatureIdWithContext>(new FeatureIdWithContext(*this));
}

const FeatureIdWithContext& FeatureIdWithContext::GetConstantFeatureIdWithContext(DataModelIds::tagFeatureEnum feature) {
    return IdDictionaryAccess::Get().GetConstantFeatureIdWithContext(feature);
}

FeatureIdWithContext& FeatureIdWithContext::SetFeatureId(const FeatureId& feature) {
    SetSettingId(feature);
    return *this;
}

// Returns this path so that calls can be chained.
FeatureIdWithContext& FeatureIdWithContext::PushFeature(const FeatureId& feature) {
    PushSetting(feature);
    return *this;
}

FeatureIdWithContext& FeatureIdWithContext::PushFeature(const FeatureId& feature, const ListOfValuesItemId& item) {
    PushSetting(feature, item);
    return *this;
}

const FeatureId& FeatureIdWithContext::GetFeatureId() const {
    // Most paths end in their feature (the empty path in the job level's).
    const AttributeId& leaf = GetLeafAttributeId();
    if (KindOf(leaf) == kKindFeature) return AsFeature(leaf);
    // Reached when the leaf is no feature, such as a list item; the first feature met among the
    // setting ids wins.
    for (Position p = GetLeafSettingIdIterator(); p != GetEndIterator(); p = GetLeafSettingIdIterator(p))
        if (KindOf(**p) == kKindFeature) return AsFeature(**p);
    return JobLevelFeature();
}

// Looks at the leaf setting only: if that is no feature, the result is the job level with no
// items, where the other overload would search on.
const FeatureId& FeatureIdWithContext::GetFeatureId(ItemIds& leafItemIds) const {
    leafItemIds.clear();
    Position leaf = GetLeafSettingIdIterator();
    // The end test has to come first, as the end position must not be dereferenced.
    if (leaf == GetEndIterator() || KindOf(**leaf) != kKindFeature) return JobLevelFeature();
    const SettingId& setting = GetSetting(leafItemIds);
    return static_cast<const FeatureId&>(setting);
}

// Splits the path into one single-feature path per feature, each with the items that directly
// follow it. Feature A, items 1 and 2, feature B gives two components: A with 1 and 2, and B with
// none.
void FeatureIdWithContext::GetComponents(std::vector<FeatureIdWithContext>& out) const {
    out.clear();
    for (Position p = GetSettingIdIterator(); IsValidSettingIdIterator(p); ++p) {
        if (KindOf(**p) != kKindFeature) continue;
        ItemIds items;
        // Runs on its own iterator; the outer loop meets these items again and skips them by their
        // kind.
        for (Position q = p + 1; IsValidSettingIdIterator(q) && IsItem(**q); ++q) items.push_back(AsItem(**q));
        FeatureIdWithContext component;
        component.PushSetting(AsFeature(**p), items);
        out.push_back(component);
    }
}

void FeatureIdWithContext::GetCopy(SettingIdWithContext& target) const {
    // Clearing comes before reading, so the target must not be this path itself; the same holds
    // for the three variants below.
    target.Clear();
    target.PushSettingIdWithContext(*this);
}

// Each item keeps its place but gets the id 0, so A, item 5, B becomes A, item 0, B, and paths
// that differ only in item ids give the same copy.
void FeatureIdWithContext::GetCopyWithZeroedListOfValueItemIds(SettingIdWithContext& target) const {
    target.Clear();
    for (Position p = GetSettingIdIterator(); IsValidSettingIdIterator(p); ++p) {
        if (IsItem(**p))
            target.PushListOfValuesItemId(ListOfValuesItemId(0));
        else
            target.PushSetting(AsSetting(**p));
    }
}

void FeatureIdWithContext::GetCopyWithWildcardedListOfValueItemIds(SettingIdWithContext& target) const {
    target.Clear();
    const FeatureId any(DataModelIds::FEATURE_ANY);
    // An item is replaced by a feature, not by another item: A, item 5, B becomes A, FEATURE_ANY,
    // B. The cast gives both branches the common type SettingId.
    for (Position p = GetSettingIdIterator(); IsValidSettingIdIterator(p); ++p)
        target.PushSetting(IsItem(**p) ? static_cast<const SettingId&>(any) : AsSetting(**p));
}

// Here the copy gets shorter: A, item 5, B becomes A, B.
void FeatureIdWithContext::GetCopyWithoutListOfValueItemIds(SettingIdWithContext& target) const {
    target.Clear();
    for (Position p = GetSettingIdIterator(); IsValidSettingIdIterator(p); ++p)
        if (!IsItem(**p)) target.PushSetting(AsSetting(**p));
}

std::unique_ptr<FeatureIdWithContext> FeatureIdWithContext::GetContext() const {
    std::unique_ptr<FeatureIdWithContext> parent = AsFeaturePath(GetSettingParent());
    // A path without a parent yields an empty path, so the caller never gets null.
    if (!parent) parent.reset(new FeatureIdWithContext());
    return parent;
}

// Also counts the feature that encloses this one through its nested id. If B is nested below P,
// the path A, B gives A, P, and B alone gives P; without such a P the result is the same as from
// GetContext.
std::unique_ptr<FeatureIdWithContext> FeatureIdWithContext::GetImmediateParentContext() const {
    std::unique_ptr<FeatureIdWithContext> parent = AsFeaturePath(GetSettingParent());
    const FeatureId& feature = GetFeatureId();
    std::unique_ptr<FeatureId> parentFeature;
    // The job level has no row of its own to ask.
    if (static_cast<int>(feature.GetFeatureEnum()) != FeatureIds::kZdrvJob) parentFeature = feature.GetParentFeature();
    if (parentFeature) {
        if (parent) {
            parent->PushSetting(*parentFeature);
            return parent;
        }
        return std::unique_ptr<FeatureIdWithContext>(new FeatureIdWithContext(*parentFeature));
    }
    if (!parent) parent.reset(new FeatureIdWithContext());
    return parent;
}

// Unlike the two methods above, puts no empty path in place of a null from the base.
std::unique_ptr<FeatureIdWithContext> FeatureIdWithContext::GetFeatureWithoutCpssContextSettings() const {
    return AsFeaturePath(GetWithoutCpssContextSettings());
}
