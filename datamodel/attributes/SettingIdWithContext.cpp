/*
 * Represents the way to a setting as a vector of shared components: settings, each possibly
 * followed by list item numbers. An empty vector means the job level. Two caches are derived from
 * the vector, the wildcard state and the checksums, and const readers fill them on demand. Code
 * that changes the vector must therefore invalidate them afterwards through SettingsChanged,
 * ItemsChanged or the flags themselves. Comparisons use the checksums to decide early and the
 * components to decide exactly. Derived paths are built as new objects that may share components
 * with this one, so a component is exchanged by replacing its pointer and is not edited in place.
 */
#include "datamodel/attributes/SettingIdWithContext.h"
#include "datamodel/attributes/CapabilityId.h"
#include <algorithm>
#include "datamodel/attributes/CapabilityIdWithContext.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/SettingIdWithContextIterator.h"
#include "datamodel/attributes/SettingIdWithContextSupport.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

using namespace SettingIdWithContextSupport;

// An empty path has nothing to compute, so it starts with both caches filled, in the same state
// that Clear leaves.
SettingIdWithContext::SettingIdWithContext(AttributeId::AttributeIdEnum kindOfPath)
    : m_kindOfPath(kindOfPath), m_wildcardState(kNoWildcards), m_checksumValid(true), m_checksum(0) {
}

SettingIdWithContext::SettingIdWithContext(AttributeId::AttributeIdEnum kindOfPath, const SettingId& setting)
    : m_kindOfPath(kindOfPath), m_wildcardState(kWildcardsUnknown), m_checksumValid(false), m_checksum(0) {
    ConstructWithSettingId(setting);
}

SettingIdWithContext::SettingIdWithContext(AttributeId::AttributeIdEnum kindOfPath, const SettingId& setting,
                                           const ListOfValuesItemId& item)
    : SettingIdWithContext(kindOfPath, setting) {
    PushListOfValuesItemId(item);
}

SettingIdWithContext::SettingIdWithContext(AttributeId::AttributeIdEnum kindOfPath, const SettingId& setting,
                                           const ItemIds& items)
    : SettingIdWithContext(kindOfPath, setting) {
    PushListOfValuesItemId(items);
}

SettingIdWithContext::SettingIdWithContext(const SettingIdWithContext& other) = default;

// The kind of path is not assigned: the target keeps the one it was constructed with. Components
// are shared with the source, not cloned.
SettingIdWithContext& SettingIdWithContext::operator=(const SettingIdWithContext& other) {
    if (this == &other) return *this;
    m_components = other.m_components;
    m_wildcardState = other.m_wildcardState;
    m_checksumValid = other.m_checksumValid;
    m_checksum = other.m_checksum;
    m_checksumVector = other.m_checksumVector;
    return *this;
}

SettingIdWithContext::~SettingIdWithContext() = default;

void SettingIdWithContext::ConstructWithSettingId(const SettingId& setting) {
    // The job feature adds no component, so a path built from it is empty and equals the job
    // level.
    if (FeatureNumberOf(setting) != FeatureIds::kZdrvJob) PushSetting(setting);
}

void SettingIdWithContext::SettingsChanged() {
    m_wildcardState = kWildcardsUnknown;
    m_checksumValid = false;
}

// Neither this method nor AppendSetting touches the caches. The caller invalidates them once after
// its last append.
void SettingIdWithContext::AppendItem(unsigned index) {
    m_components.push_back(ComponentPtr::MakeAs<ListOfValuesItemId>(index));
}

void SettingIdWithContext::AppendSetting(const SettingId& setting) {
    // The path stores a clone, so the caller's setting object may go away afterwards.
    m_components.push_back(setting.CloneShared());
}

void SettingIdWithContext::Clear() {
    m_components.clear();
    m_checksum = 0;
    m_checksumVector.clear();
    m_checksumValid = true;
    m_wildcardState = kNoWildcards;
}

bool SettingIdWithContext::SwapSidwcContents(SettingIdWithContext& other) {
    // Paths of different kinds are refused before anything has been exchanged.
    if (m_kindOfPath != other.m_kindOfPath) return false;
    std::swap(m_wildcardState, other.m_wildcardState);
    std::swap(m_checksumValid, other.m_checksumValid);
    std::swap(m_checksum, other.m_checksum);
    m_checksumVector.swap(other.m_checksumVector);
    m_components.swap(other.m_components);
    return true;
}

void SettingIdWithContext::UpdateToReflectChangeToSharedSettingIdPtrType() { SettingsChanged(); }

// ---- reading

SettingIdWithContext::Position SettingIdWithContext::GetLeafSettingIdIterator(Position before) const {
    // Walks backwards from the given position, which is itself excluded, and skips list items. In
    // the path A, item 1, B, item 3 the search from the end finds B, and a search from B finds A.
    // With no setting left the answer is end().
    for (Position p = before; p != m_components.begin();) {
        --p;
        if (IsSetting(**p)) return p;
    }
    return m_components.end();
}

// The last component may be a list item; GetSetting is the one that skips items to reach the last
// setting.
const AttributeId& SettingIdWithContext::GetLeafAttributeId() const {
    if (m_components.empty()) return JobLevelFeature();
    return *m_components.back();
}

const SettingId& SettingIdWithContext::GetSetting() const {
    Position leaf = GetLeafSettingIdIterator();
    if (leaf == m_components.end()) return JobLevelFeature();
    return AsSetting(**leaf);
}

const SettingId& SettingIdWithContext::GetSetting(ItemIds& leafItemIds) const {
    leafItemIds.clear();
    Position leaf = GetLeafSettingIdIterator();
    if (leaf == m_components.end()) return JobLevelFeature();
    // Collects the items behind the leaf in path order: A, B, item 3, item 5 returns B with the
    // items 3 and 5. Items that belong to A would not be reported.
    for (Position p = leaf + 1; p != m_components.end(); ++p)
        if (IsItem(**p)) leafItemIds.push_back(AsItem(**p));
    return AsSetting(**leaf);
}

SettingIdWithContextIterator SettingIdWithContext::GetIterator() const {
    return SettingIdWithContextIterator(&m_components, 0);
}

bool SettingIdWithContext::Contains(AttributeId::AttributeIdEnum kind) const {
    // True even for an empty path, because the job level counts as a feature.
    if (static_cast<int>(kind) == kKindFeature) return true;
    for (const ComponentPtr& c : m_components)
        if (c->GetAttributeIdType() == kind) return true;
    return false;
}

bool SettingIdWithContext::Contains(const AttributeId& id) const {
    if (IsJobLevelFeature(id)) return true;
    for (const ComponentPtr& c : m_components)
        if (id.IsEqual(*c)) return true;
    return false;
}

bool SettingIdWithContext::ContainsListOfValuesItemId() const {
    for (const ComponentPtr& c : m_components)
        if (IsItem(*c)) return true;
    return false;
}

bool SettingIdWithContext::ContainsNonZeroListOfValuesItemId() const {
    for (const ComponentPtr& c : m_components)
        if (IsItem(*c) && AsItem(*c).GetItemIndex() != 0) return true;
    return false;
}

bool SettingIdWithContext::ContainsListOfValuesOfListOfAttributes() const {
    for (const ComponentPtr& c : m_components)
        if (KindOf(*c) == kKindFeature && AsSetting(*c).IsListOfValuesOfListOfAttributes()) return true;
    return false;
}

bool SettingIdWithContext::IsListOfValuesOfListOfAttributes() const {
    // Only the very last component counts, so the same path with an item pushed behind the list
    // gives false.
    if (m_components.empty() || !IsSetting(*m_components.back())) return false;
    return AsSetting(*m_components.back()).IsListOfValuesOfListOfAttributes();
}

unsigned SettingIdWithContext::GetNumberOfListOfValuesOfListOfAttributes() const {
    unsigned count = 0;
    for (const ComponentPtr& c : m_components) {
        if (KindOf(*c) == kKindFeature) {
            if (AsSetting(*c).IsListOfValuesOfListOfAttributes()) ++count;
        } else if (KindOf(*c) == kKindCapability) {
            // A capability counts through the feature it belongs to.
            // ContainsListOfValuesOfListOfAttributes looks at feature components only, so the two
            // can differ for capability paths.
            if (AsCapability(*c).GetFeatureId().IsListOfValuesOfListOfAttributes()) ++count;
        }
    }
    return count;
}

bool SettingIdWithContext::ContainsCpssContextSettings() const {
    for (const ComponentPtr& c : m_components) {
        if (KindOf(*c) == kKindFeature) {
            if (AsFeature(*c).IsCpssContextFeature()) return true;
        } else if (KindOf(*c) == kKindCapability) {
            if (AsCapability(*c).GetFeatureId().IsCpssContextFeature()) return true;
        }
    }
    return false;
}

// ---- caches

void SettingIdWithContext::ComputeChecksum() const {
    if (m_checksumValid) return;
    uint32_t h = 0;
    // The vector may still hold the values of an earlier state, because invalidating only clears
    // the flag.
    m_checksumVector.clear();
    m_checksumVector.reserve(m_components.size());
    for (const ComponentPtr& c : m_components) {
        uint32_t v = c->GetValueForChecksum();
        m_checksumVector.push_back(v);
        // Shifting by five bits multiplies by 32, which makes the order count: the values 4096 and
        // 2 give 131074, while 2 and 4096 give 4160. Overflow wraps, as defined for unsigned
        // numbers.
        h = (h << 5) + v;
    }
    m_checksum = MixChecksum(h);
    m_checksumValid = true;
}

uint32_t SettingIdWithContext::GetSettingIdWithContextChecksum() const {
    ComputeChecksum();
    return m_checksum;
}

const SettingIdWithContext::Checksums& SettingIdWithContext::GetSettingIdWithContextVectorChecksum() const {
    ComputeChecksum();
    return m_checksumVector;
}

bool SettingIdWithContext::ContainsWildcardsAndCalculateChecksumIfNone() const {
    m_checksum = 0;
    m_checksumVector.clear();
    for (const ComponentPtr& c : m_components) {
        if (c->ContainsWildcard()) {
            m_wildcardState = kHasWildcards;
            // Leaves the checksum uncomputed; it is worked out when someone asks for it.
            return true;
        }
    }
    ComputeChecksum();
    m_wildcardState = kNoWildcards;
    return false;
}

bool SettingIdWithContext::ContainsWildcards() const {
    if (m_wildcardState != kWildcardsUnknown) return m_wildcardState == kHasWildcards;
    // With the checksum still to be computed, the other method does both jobs. Once it is valid it
    // must be kept, so only the scan below runs.
    if (!m_checksumValid) return ContainsWildcardsAndCalculateChecksumIfNone();
    for (const ComponentPtr& c : m_components) {
        if (c->ContainsWildcard()) {
            m_wildcardState = kHasWildcards;
            return true;
        }
    }
    m_wildcardState = kNoWildcards;
    return false;
}

// ---- comparing

bool SettingIdWithContext::IsEqual(const SettingIdWithContext& other) const {
    if (this == &other) return true;
    if (m_kindOfPath != other.m_kindOfPath || m_components.size() != other.m_components.size()) return false;
    // The checksum values overlap across kinds (list item 1 and feature 4096
    // both give 4096), so they only rule paths out; the components decide.
    if (GetSettingIdWithContextVectorChecksum() != other.GetSettingIdWithContextVectorChecksum()) return false;
    for (size_t i = 0; i < m_components.size(); ++i)
        if (!m_components[i]->IsEqual(*other.m_components[i])) return false;
    return true;
}

bool SettingIdWithContext::LessThan(const SettingIdWithContext& other) const {
    if (this == &other) return false;
    // Both branches have to produce the same order. Otherwise the place of a path in a sorted
    // container would depend on whether its checksum had been requested yet.
    if (m_checksumValid && other.m_checksumValid) {
        const Checksums& mine = m_checksumVector;
        const Checksums& theirs = other.m_checksumVector;
        if (mine != theirs) return mine < theirs;
    } else {
        // The same order read from the components, without filling the caches
        // of a path that may be compared only once.
        const size_t n = std::min(m_components.size(), other.m_components.size());
        for (size_t i = 0; i < n; ++i) {
            const uint32_t mine = m_checksumValid ? m_checksumVector[i] : m_components[i]->GetValueForChecksum();
            const uint32_t theirs =
                other.m_checksumValid ? other.m_checksumVector[i] : other.m_components[i]->GetValueForChecksum();
            if (mine != theirs) return mine < theirs;
        }
        // A path that is the beginning of the other sorts first, as with operator< of std::vector:
        // the values 5 come before 5, 3, and both come before 6.
        if (m_components.size() != other.m_components.size()) return m_components.size() < other.m_components.size();
    }
    // Equal vectors (same length): order exactly, so that the ordering agrees
    // with IsEqual.
    if (m_kindOfPath != other.m_kindOfPath) return static_cast<int>(m_kindOfPath) < static_cast<int>(other.m_kindOfPath);
    for (size_t i = 0; i < m_components.size(); ++i) {
        if (m_components[i]->LessThan(*other.m_components[i])) return true;
        if (other.m_components[i]->LessThan(*m_components[i])) return false;
    }
    return false;
}

// Orders by the components' own LessThan, with a parent path ahead of its children. Checksums and
// the kind of path play no part, so paths of different kinds with equal components are equivalent
// here, unlike in LessThan.
bool SettingIdWithContext::ConceptuallyLessThan(const SettingIdWithContext& other) const {
    size_t n = std::min(m_components.size(), other.m_components.size());
    for (size_t i = 0; i < n; ++i) {
        if (m_components[i]->LessThan(*other.m_components[i])) return true;
        if (other.m_components[i]->LessThan(*m_components[i])) return false;
    }
    return m_components.size() < other.m_components.size();
}

bool SettingIdWithContext::IsEqualIgnoringListOfValuesItemIds(const SettingIdWithContext& other) const {
    if (m_kindOfPath != other.m_kindOfPath) return false;
    const Components& a = m_components;
    const Components& b = other.m_components;
    size_t i = 0, j = 0;
    for (;;) {
        while (i < a.size() && IsItem(*a[i])) ++i;
        while (j < b.size() && IsItem(*b[j])) ++j;
        // Items are skipped before this test, so trailing items on either side do not count as a
        // difference. A, item 2, B equals A, B, item 0.
        if (i == a.size() || j == b.size()) break;
        if (!a[i]->IsEqual(*b[j])) return false;
        ++i;
        ++j;
    }
    return i == a.size() && j == b.size();
}

bool SettingIdWithContext::StartsWith(const SettingIdWithContext& prefix) const {
    // An empty prefix fits each path, and a path starts with itself. The kind of path is not
    // compared.
    if (prefix.m_components.size() > m_components.size()) return false;
    for (size_t i = 0; i < prefix.m_components.size(); ++i)
        if (!prefix.m_components[i]->IsEqual(*m_components[i])) return false;
    return true;
}

const SettingIdWithContext::ComponentPtr* SettingIdWithContext::StartsWith(const SettingIdWithContext& prefix,
                                                                          bool& matched) const {
    matched = StartsWith(prefix);
    // Null has two meanings that the flag tells apart: no match, or a match with nothing behind
    // the prefix. The pointer leads into this path's vector and is good only until the path
    // changes.
    if (!matched || prefix.m_components.size() >= m_components.size()) return nullptr;
    return &m_components[prefix.m_components.size()];
}

bool SettingIdWithContext::StartsWithIgnoringListOfValuesItemIds(const SettingIdWithContext& prefix) const {
    const Components& a = m_components;
    const Components& p = prefix.m_components;
    if (a.empty()) return p.empty();
    size_t i = 0, j = 0;
    bool mismatch = false;
    while (i < a.size() && j < p.size()) {
        // Items on either side are stepped over alone, so that settings meet settings. The path A,
        // item 2, B, C starts with the prefix A, B: item 2 is passed while B waits on the prefix's
        // side.
        if (IsItem(*p[j])) {
            ++j;
        } else if (IsItem(*a[i])) {
            ++i;
        } else {
            if (!p[j]->IsEqual(*a[i])) mismatch = true;
            ++i;
            ++j;
        }
    }
    return !mismatch && j == p.size();
}

// Either side may contain wildcards, each standing for a run of components that may be empty. An
// open flag records that a wildcard was just passed on that side, so its next component may be
// found further along on the other side.
bool SettingIdWithContext::IsEqualWithWildcards(const SettingIdWithContext& other) const {
    if (!ContainsWildcards() && !other.ContainsWildcards()) return IsEqual(other);
    const Components& left = m_components;
    const Components& right = other.m_components;
    size_t l = 0, r = 0;
    bool leftOpen = false, rightOpen = false;
    while (l < left.size() && r < right.size()) {
        if (left[l]->IsWildcard()) {
            leftOpen = true;
            ++l;
        } else if (right[r]->IsWildcard()) {
            rightOpen = true;
            ++r;
        } else if (leftOpen) {
            // Looks for the component that follows the left wildcard. For wildcard, B against A, B
            // the search passes A, finds B, and both sides end together.
            size_t k = r;
            while (k < right.size() && !left[l]->IsEqualWithWildcards(*right[k])) ++k;
            if (k == right.size()) return false;
            leftOpen = false;
            // If the component found is itself a wildcard, the right side becomes the open one.
            // The left component then stays current, because it still has to be matched against
            // what follows.
            rightOpen = right[k]->IsWildcard();
            r = k + 1;
            if (!rightOpen) ++l;
        } else if (rightOpen) {
            size_t k = l;
            while (k < left.size() && !left[k]->IsEqualWithWildcards(*right[r])) ++k;
            if (k == left.size()) return false;
            leftOpen = left[k]->IsWildcard();
            rightOpen = false;
            l = k + 1;
            if (!leftOpen) ++r;
        } else {
            if (!left[l]->IsEqualWithWildcards(*right[r])) return false;
            ++l;
            ++r;
        }
    }
    // The right side is used up without an open wildcard, so what remains on the left must be able
    // to stand for nothing.
    if (r == right.size() && !rightOpen) {
        for (; l < left.size(); ++l)
            if (!left[l]->IsWildcard()) return false;
    }
    // The same for the other side. When the left side ended on an open wildcard, that wildcard
    // covers the rest of the right.
    if (l == left.size() && !leftOpen) {
        for (; r < right.size(); ++r)
            if (!right[r]->IsWildcard()) return false;
    }
    return true;
}

namespace {
// Matches a path against a pattern whose wildcard elements stand for any run
// of path elements (wildcards only on the pattern's side).
template <class Sequence, class IsWildcard, class Matches>
bool MatchWithWildcardsOnRight(const Sequence& a, const Sequence& p, IsWildcard isWildcard,
                               Matches matches) {
    size_t i = 0, j = 0;
    bool open = false;
    while (i < a.size() && j < p.size()) {
        if (isWildcard(p[j])) {
            open = true;
            ++j;
        } else if (!open) {
            // With no wildcard pending, the elements must match pairwise.
            if (!matches(a[i], p[j])) return false;
            ++i;
            ++j;
        } else {
            // The search starts at the current element, so a wildcard may cover nothing. For the
            // path A, B, C and the pattern A, wildcard, C it passes B and stops at C.
            size_t k = i;
            while (k < a.size() && !matches(a[k], p[j])) ++k;
            if (k == a.size()) return false;
            open = false;
            i = k + 1;
            ++j;
        }
    }
    // The pattern has ended before the path, which is accepted only if its last element was a
    // wildcard.
    if (j == p.size() && i < a.size() && !open) return false;
    // The path has ended first, so the remaining pattern may consist of wildcards only: A matches
    // A, wildcard but not A, wildcard, B.
    if (i == a.size()) {
        for (; j < p.size(); ++j)
            if (!isWildcard(p[j])) return false;
    }
    return true;
}
}  // namespace

bool SettingIdWithContext::IsEqualWithWildcardsOnlyOnRight(const SettingIdWithContext& pattern) const {
    // Without wildcards the cheaper exact comparison gives the answer.
    if (!pattern.ContainsWildcards()) return IsEqual(pattern);
    return MatchWithWildcardsOnRight(
        m_components, pattern.m_components, [](const auto& element) { return element->IsWildcard(); },
        [](const auto& element, const auto& wanted) { return element->IsEqualWithWildcardsOnlyOnRight(*wanted); });
}

void SettingIdWithContext::GetEndChecksumsForWildcardMatch(uint32_t& first, uint32_t& last) const {
    const Checksums& p = GetSettingIdWithContextVectorChecksum();
    const uint32_t wildcard = kWildcardFeature;
    // An end is reported as 0 when it fixes nothing, either because the path is empty or because a
    // wildcard stands there. A path with one ordinary component reports the same value twice.
    first = p.empty() || p[0] == wildcard ? 0 : p[0];
    last = p.empty() || p[p.size() - 1] == wildcard ? 0 : p[p.size() - 1];
}

// Compares the cached numbers only and does not look at the components. Since values overlap
// across kinds, a match here means equal numbers, which is less than
// IsEqualWithWildcardsOnlyOnRight asks for.
bool SettingIdWithContext::IsEqualFeatureWithWildcardsOnlyOnRight(const SettingIdWithContext& pattern) const {
    const Checksums& a = GetSettingIdWithContextVectorChecksum();
    const Checksums& p = pattern.GetSettingIdWithContextVectorChecksum();
    const uint32_t wildcard = kWildcardFeature;
    if (std::find(p.begin(), p.end(), wildcard) == p.end()) return a == p;
    return MatchWithWildcardsOnRight(
        a, p, [](uint32_t element) { return element == static_cast<uint32_t>(kWildcardFeature); },
        [](uint32_t element, uint32_t wanted) { return element == wanted; });
}

// ---- building

SettingIdWithContext& SettingIdWithContext::PushSetting(const SettingId& setting) {
    // The job feature is implied by the empty path and gets no component of its own.
    if (!IsJobLevelFeature(setting)) AppendSetting(setting);
    SettingsChanged();
    return *this;
}

SettingIdWithContext& SettingIdWithContext::PushSharedSetting(const ComponentPtr& setting) {
    // Shares the caller's component instead of cloning it, so the object must not be altered
    // through the other pointer: the caches here would not notice.
    if (!IsJobLevelFeature(*setting)) m_components.push_back(setting);
    SettingsChanged();
    return *this;
}

SettingIdWithContext& SettingIdWithContext::PushSetting(const SettingId& setting, const ListOfValuesItemId& item) {
    AppendSetting(setting);
    AppendItem(item.GetItemIndex());
    SettingsChanged();
    return *this;
}

SettingIdWithContext& SettingIdWithContext::PushSetting(const SettingId& setting, const ItemIds& items) {
    AppendSetting(setting);
    for (const ListOfValuesItemId& item : items) AppendItem(item.GetItemIndex());
    SettingsChanged();
    return *this;
}

SettingIdWithContext& SettingIdWithContext::PushListOfValuesItemId(const ListOfValuesItemId& item) {
    AppendItem(item.GetItemIndex());
    ItemsChanged();
    return *this;
}

SettingIdWithContext& SettingIdWithContext::PushListOfValuesItemId(const ItemIds& items) {
    // Nothing is appended, so the caches can stay.
    if (items.empty()) return *this;
    for (const ListOfValuesItemId& item : items) AppendItem(item.GetItemIndex());
    ItemsChanged();
    return *this;
}

SettingIdWithContext& SettingIdWithContext::PushSettingIdWithContext(const SettingIdWithContext& other) {
    // Inserting a range of a vector into that same vector is not allowed, hence the copy. It
    // copies pointers, not components.
    Components copy = other.m_components;  // appending a path to itself
    m_components.insert(m_components.end(), copy.begin(), copy.end());
    SettingsChanged();
    return *this;
}

// Exchanges the last setting and drops its items, while everything in front stays. Setting C on A,
// item 1, B, item 4 gives A, item 1, C. A path without settings gets the setting appended.
SettingIdWithContext& SettingIdWithContext::SetSettingId(const SettingId& setting) {
    Position leaf = GetLeafSettingIdIterator();
    if (leaf == m_components.end()) return PushSetting(setting);
    size_t at = static_cast<size_t>(leaf - m_components.begin());
    // The clone is complete before the old component is released, so the argument may be the leaf
    // itself.
    m_components[at] = setting.CloneShared();
    m_components.erase(m_components.begin() + static_cast<std::ptrdiff_t>(at) + 1, m_components.end());
    SettingsChanged();
    return *this;
}

bool SettingIdWithContext::ChangeLastListOfValuesItemId(const ListOfValuesItemId& item) {
    // Finds the last item wherever it stands, even in front of a later setting: A, item 1, B
    // becomes A, item 7, B for item 7. A path without items is left alone and gives false.
    for (size_t i = m_components.size(); i-- > 0;) {
        if (IsItem(*m_components[i])) {
            m_components[i] = ComponentPtr::MakeAs<ListOfValuesItemId>(item.GetItemIndex());
            ItemsChanged();
            return true;
        }
    }
    return false;
}

// The position must be in range and hold an item; neither is tested here.
void SettingIdWithContext::ReplaceListOfValuesItemIdAt(size_t position, unsigned index) {
    m_components[position] = ComponentPtr::MakeAs<ListOfValuesItemId>(index);
    ItemsChanged();
}

// Inserts item 0 wherever a list-valued setting is followed directly by another setting. With A
// list-valued, A, B becomes A, item 0, B. True means that the path was complete already.
bool SettingIdWithContext::EnsureParentListOfValuesHaveItemIds() {
    bool needsItem = false;
    bool inserted = false;
    for (size_t i = 0; i < m_components.size(); ++i) {
        const AttributeId& c = *m_components[i];
        if (IsItem(c)) {
            needsItem = false;
            continue;
        }
        if (needsItem) {
            m_components.insert(m_components.begin() + static_cast<std::ptrdiff_t>(i),
                                ComponentPtr::MakeAs<ListOfValuesItemId>(0u));
            // The insertion moved the current setting up by one, so the index follows it.
            // Otherwise the same setting would be visited again.
            ++i;
            inserted = true;
            needsItem = false;
        }
        // Only a setting with something behind it is a parent, so the last one gets no item even
        // if it is list-valued.
        if (i + 1 < m_components.size()) needsItem = IsListValuedParent(AsSetting(*m_components[i]));
    }
    if (inserted) ItemsChanged();
    return !inserted;
}

// The read-only counterpart of EnsureParentListOfValuesHaveItemIds. Both have to apply the same
// rule about which settings need an item.
bool SettingIdWithContext::ParentListsOfValuesHaveItemIds() const {
    bool needsItem = false;
    for (size_t i = 0; i < m_components.size(); ++i) {
        const AttributeId& c = *m_components[i];
        if (IsItem(c)) {
            needsItem = false;
            continue;
        }
        if (needsItem) return false;
        if (i + 1 < m_components.size()) needsItem = IsListValuedParent(AsSetting(c));
    }
    return true;
}

// Rebuilds the source here with each item number set to 0 and missing parent items added as 0. The
// answer is true only if the source had that form already: A, item 3, B becomes A, item 0, B and
// gives false.
bool SettingIdWithContext::CopyFromAndEnsureParentListOfValuesHaveItemIdsOfZero(const SettingIdWithContext& source) {
    Components from = source.m_components;  // the source may be this path
    m_components.clear();
    bool answer = true;
    bool needsItem = false;
    for (size_t i = 0; i < from.size(); ++i) {
        const AttributeId& c = *from[i];
        if (IsItem(c)) {
            needsItem = false;
            AppendItem(0);
            if (AsItem(c).GetItemIndex() != 0) answer = false;
            continue;
        }
        if (needsItem) {
            AppendItem(0);
            needsItem = false;
            answer = false;
        }
        AppendSetting(AsSetting(c));
        if (i + 1 < from.size()) needsItem = IsListValuedParent(AsSetting(c));
    }
    m_wildcardState = source.m_wildcardState;
    // The numbers behind the checksum may have changed, so it is computed again on demand.
    m_checksumValid = false;
    return answer;
}

// ---- derived paths

bool SettingIdWithContext::HasSettingParent() const {
    const Position leaf = GetLeafSettingIdIterator();
    // A leaf in first place has only the job level above it, which does not count as a parent
    // here.
    return leaf != m_components.end() && leaf != m_components.begin();
}

// Cuts the path in front of its last setting and keeps the items before it: A, item 2, B gives A,
// item 2. A path with a single setting gives an empty path, while null is returned only when there
// is no setting at all.
std::unique_ptr<SettingIdWithContext> SettingIdWithContext::GetSettingParent() const {
    Position leaf = GetLeafSettingIdIterator();
    if (leaf == m_components.end()) return nullptr;
    bool capabilityInParent = false;
    for (Position p = m_components.begin(); p != leaf; ++p)
        if (KindOf(**p) == kKindCapability) capabilityInParent = true;
    std::unique_ptr<SettingIdWithContext> parent;
    // The parent stays a capability path only if a capability remains in it. Once the leaf took
    // the only one away, the rest is a feature path.
    if (static_cast<int>(m_kindOfPath) == kKindCapability && capabilityInParent)
        parent = CreateDefaultObject();
    else
        parent.reset(new FeatureIdWithContext());
    parent->m_components.assign(m_components.begin(), leaf);
    parent->SettingsChanged();
    return parent;
}

std::unique_ptr<SettingIdWithContext> SettingIdWithContext::GetCopyWithoutFirstParentSettingId() const {
    if (m_components.empty()) return nullptr;
    // The first setting's items go with it, since they would have no list in front of them: A,
    // item 2, B gives B. When nothing would remain the answer is null, not an empty path.
    size_t start = 1;
    while (start < m_components.size() && IsItem(*m_components[start])) ++start;
    if (start >= m_components.size()) return nullptr;
    std::unique_ptr<SettingIdWithContext> copy = Clone();
    copy->m_components.assign(m_components.begin() + static_cast<std::ptrdiff_t>(start), m_components.end());
    copy->SettingsChanged();
    return copy;
}

std::unique_ptr<SettingIdWithContext> SettingIdWithContext::GetWithoutLeafListOfValuesItemIds(
    ItemIds& leafItemIds) const {
    leafItemIds.clear();
    std::unique_ptr<SettingIdWithContext> copy = Clone();
    Position leaf = GetLeafSettingIdIterator();
    if (leaf != m_components.end()) {
        size_t at = static_cast<size_t>(leaf - m_components.begin()) + 1;
        // Behind the last setting there can only be items, which is what makes the cast valid. A,
        // B, item 3 is returned as A, B with item 3 in the list.
        for (size_t i = at; i < m_components.size(); ++i) leafItemIds.push_back(AsItem(*m_components[i]));
        copy->m_components.erase(copy->m_components.begin() + static_cast<std::ptrdiff_t>(at), copy->m_components.end());
    }
    copy->ItemsChanged();
    return copy;
}

std::unique_ptr<SettingIdWithContext> SettingIdWithContext::GetWithoutCpssContextSettings() const {
    std::unique_ptr<SettingIdWithContext> copy = Clone();
    // Slots are exchanged in the clone only, so this path keeps its context features. A context
    // feature without a corresponding parent feature stays where it is.
    for (ComponentPtr& slot : copy->m_components) {
        if (KindOf(*slot) == kKindFeature) {
            const FeatureId& feature = AsFeature(*slot);
            if (!feature.IsCpssContextFeature()) continue;
            std::unique_ptr<FeatureId> plain = feature.TryToGetParentFeatureCorrespondingToThisContextFeature();
            // Replacing the slot may release the component that feature refers to, so this has to
            // be the last use in the branch.
            if (plain) slot = ComponentPtr(plain.release());
        } else if (KindOf(*slot) == kKindCapability) {
            const CapabilityId& capability = AsCapability(*slot);
            // For a capability only the feature is exchanged; the capability type is carried over.
            FeatureId feature = capability.GetFeatureId();
            if (!feature.IsCpssContextFeature()) continue;
            std::unique_ptr<FeatureId> plain = feature.TryToGetParentFeatureCorrespondingToThisContextFeature();
            if (plain)
                slot = ComponentPtr(new CapabilityId(plain->GetFeatureEnum(), capability.GetCapabilityTypeEnum()));
        }
    }
    copy->ItemsChanged();
    return copy;
}

void SettingIdWithContext::SplitAtListOfValuesOfListOfAttributes(unsigned n, SettingIdWithContext& first,
                                                                 SettingIdWithContext& rest, ItemIds& items) const {
    // The outputs are emptied before this path is read, so neither of them may be this path.
    first.Clear();
    rest.Clear();
    items.clear();
    first.SettingsChanged();
    rest.SettingsChanged();
    unsigned count = 0;
    size_t split = m_components.size();
    for (size_t i = 0; i < m_components.size(); ++i) {
        const AttributeId& c = *m_components[i];
        if (KindOf(c) != kKindFeature || !AsSetting(c).IsListOfValuesOfListOfAttributes()) continue;
        // n counts from 0 over feature components only. With A the first list of attribute lists,
        // n = 0 splits A, item 2, B into first A, items 2 and rest B.
        if (count == n) {
            split = i;
            break;
        }
        ++count;
    }
    // Fewer than n + 1 such lists leave all three outputs empty.
    if (split == m_components.size()) return;
    size_t i = split + 1;
    first.m_components.assign(m_components.begin(), m_components.begin() + static_cast<std::ptrdiff_t>(i));
    for (; i < m_components.size() && IsItem(*m_components[i]); ++i) items.push_back(AsItem(*m_components[i]));
    rest.m_components.assign(m_components.begin() + static_cast<std::ptrdiff_t>(i), m_components.end());
}

CZString SettingIdWithContext::GetDumpDisplayString(bool) const { return CZString(); }

CZString SettingIdWithContext::GetPathForMessage() const {
    if (m_components.empty()) return CZString(u"job level");
    CZString text;
    try {
        for (const ComponentPtr& component : m_components) {
            const AttributeId& id = *component;
            switch (id.GetAttributeIdType()) {
                case AttributeId::AIDE_LISTITEM:
                    // Items attach to the setting before them without a slash, which gives texts
                    // of the form name[2]/name.
                    text += ZelorUtilities::formatString(
                        u"[%lu]", static_cast<DWORD>(static_cast<const ListOfValuesItemId&>(id).GetItemIndex()));
                    break;
                case AttributeId::AIDE_FEATURE:
                    if (!text.IsEmpty()) text += u"/";
                    text += static_cast<const FeatureId&>(id).GetNameForMessage();
                    break;
                default:
                    if (!text.IsEmpty()) text += u"/";
                    text += id.GetAsCpssString();
                    break;
            }
        }
    } catch (...) {
        // An exception while reading a name is swallowed here, so that the message being built
        // still shows the part of the path gathered so far.
        text += u"/?";
    }
    return text;
}

CZString SettingIdWithContext::GetDumpDisplayStringMultiLine(bool) const { return CZString(u"Feature= FEAT_JOB"); }
