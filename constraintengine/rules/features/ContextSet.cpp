#include "constraintengine/rules/features/ContextSet.h"

#include <algorithm>
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "constraintengine/rules/features/ContextSetCache.h"
#include "datamodel/ground/FeatureIds.h"
#include "utilities/utilitiesdll/memory/SmallShared.h"

ContextSet::ContextSet() : m_hasWildcards(false) {}
ContextSet::ContextSet(const ContextSet& other) = default;
ContextSet::~ContextSet() = default;

ContextSet& ContextSet::operator=(const ContextSet& other) {
    if (this != &other) {
        m_members = other.m_members;
        m_hasWildcards = other.m_hasWildcards;
    }
    return *this;
}

void ContextSet::Add(const FeatureIdWithContext& context) {
    Add(std::shared_ptr<const FeatureIdWithContext>(MakeSmallShared<FeatureIdWithContext>(context)));
}

void ContextSet::Add(const std::shared_ptr<const FeatureIdWithContext>& context) {
    m_members.push_back(context);
    if (!m_hasWildcards && context->ContainsWildcards()) m_hasWildcards = true;
}

void ContextSet::Add(const ContextSet& other) {
    // A copy first: the other set may be this one.
    ContextSetIterator::Members added = other.m_members;
    m_members.insert(m_members.end(), added.begin(), added.end());
    if (other.m_hasWildcards) m_hasWildcards = true;
}

void ContextSet::Erase(const FeatureIdWithContext& context) {
    auto it = std::find_if(m_members.begin(), m_members.end(),
                           [&](const std::shared_ptr<const FeatureIdWithContext>& m) { return *m == context; });
    if (it != m_members.end()) m_members.erase(it, it + 1);
}

void ContextSet::Clear() { m_members.clear(); }

bool ContextSet::ContainsContextOf(const FeatureIdWithContext& feature) const {
    // A plain path's context is the path without its leaf: a member of that
    // many components that the path starts with.
    const size_t components = feature.GetNumberOfComponents();
    if (m_hasWildcards || components == 0 || feature.ContainsListOfValuesItemId() || feature.ContainsWildcards())
        return Contains(*feature.GetContext());
    for (const auto& member : m_members)
        if (member->GetNumberOfComponents() + 1 == components && feature.StartsWith(*member)) return true;
    return false;
}

bool ContextSet::Contains(const FeatureIdWithContext& context) const {
    // A context without list item ids is compared as it is, not copied.
    FeatureIdWithContext copy;
    const bool items = context.ContainsListOfValuesItemId();
    if (items) context.GetCopyWithoutListOfValueItemIds(copy);
    const FeatureIdWithContext& plain = items ? copy : context;
    if (m_hasWildcards || context.ContainsWildcards()) {
        for (const auto& member : m_members)
            if (member->IsEqualWithWildcards(plain)) return true;
        return false;
    }
    for (const auto& member : m_members)
        if (*member == plain) return true;
    return false;
}

bool ContextSet::operator==(const ContextSet& other) const {
    if (this == &other) return true;
    if (m_members.size() != other.m_members.size()) return false;
    for (size_t i = 0; i < m_members.size(); ++i)
        if (!(*m_members[i] == *other.m_members[i])) return false;
    return true;
}

bool ContextSet::operator<(const ContextSet& other) const {
    size_t common = std::min(m_members.size(), other.m_members.size());
    for (size_t i = 0; i < common; ++i) {
        if (*m_members[i] < *other.m_members[i]) return true;
        if (*other.m_members[i] < *m_members[i]) return false;
    }
    return m_members.size() < other.m_members.size();
}

ContextSet ContextSet::operator|(const ContextSet& other) const {
    ContextSet joined(*this);
    joined.Add(other);
    return joined;
}

// ---- Named sets -----------------------------------------------------------------

namespace {

typedef std::vector<int> Path;  // feature numbers, outermost first; empty is the job
typedef std::vector<Path> Paths;

enum Keyword : int {};

Paths Join(std::initializer_list<Paths> groups) {
    Paths joined;
    for (const Paths& group : groups) joined.insert(joined.end(), group.begin(), group.end());
    return joined;
}

Paths WithTail(const Paths& parents, const Path& tail) {
    Paths out;
    for (Path p : parents) {
        p.insert(p.end(), tail.begin(), tail.end());
        out.push_back(p);
    }
    return out;
}

Paths Members(int index) {
    const Paths job = {{}};
    const Paths covers = {{FeatureIds::kCoverFront}, {FeatureIds::kCoverBack}};
    const Paths inserts = {{FeatureIds::kInsertSheet}, {FeatureIds::kZdrvUiInsertSheetTempCol}};
    const Paths exceptions = {{FeatureIds::kPageOverrides}, {FeatureIds::kZdrvUiPageOverridesTempCol}};
    const Paths special = Join({covers, inserts, exceptions});
    const Paths padPrinting = {{FeatureIds::kPadPrinting, FeatureIds::kCoverBackPad}};
    const Paths extras =
        Join({{{FeatureIds::kPclPaperSourceCol}, {FeatureIds::kZdrvNewEditNamedPaperCol}}, padPrinting});
    const Paths uiException = {{FeatureIds::kZdrvUiPageOverridesTempCol}};
    const Path m = {FeatureIds::kMediaCol};
    const Path em = {FeatureIds::kZdrvEffectiveCol, FeatureIds::kMediaCol};
    const Path e = {FeatureIds::kZdrvEffectiveCol};
    const Path highlight = {FeatureIds::kHighlightMapColorCustomCol};

    switch (index) {
        case 0: return job;
        case 1: return {{FeatureIds::kCoverFront}};
        case 2: return {{FeatureIds::kCoverBack}};
        case 3: return covers;
        case 4: return inserts;
        case 5: return exceptions;
        case 6: return uiException;
        case 7: return WithTail(job, em);
        case 8: return WithTail({{FeatureIds::kCoverFront}}, em);
        case 9: return WithTail({{FeatureIds::kCoverBack}}, em);
        case 10: return WithTail(covers, m);
        case 11: return WithTail(covers, em);
        case 12: return WithTail(inserts, m);
        case 13: return WithTail(inserts, em);
        case 14: return WithTail(exceptions, em);
        case 15: return Join({job, special});
        case 16: return special;
        case 17: return Join({job, covers, {{FeatureIds::kZdrvUiInsertSheetTempCol}}, uiException});
        case 18: return WithTail(Join({job, special}), m);
        case 19: return WithTail(Join({job, special}), em);
        case 20: return WithTail(special, em);
        case 21: return Join({job, covers, exceptions});
        case 22: return WithTail(Join({job, covers, exceptions}), em);
        case 23: return Join({job, exceptions});
        case 24: return Join({job, uiException});
        case 25: return Join({job, covers});
        case 26: return WithTail(Join({job, covers}), m);
        case 27: return WithTail(Join({job, covers}), em);
        case 28: return Join({job, special, extras});
        case 30: return WithTail(Join({job, special, extras}), m);
        case 31: return WithTail(Join({job, special, extras}), e);
        case 32: return WithTail(Join({job, special, extras}), em);
        case 33: return WithTail(Join({special, extras}), m);
        case 34: return Join({special, extras});
        case 35: return WithTail(Join({special, extras}), em);
        case 36: return Join({job, {{FeatureIds::kZdrvCustomConfigColorAdjustmentsCol}}});
        case 37:
            return {{FeatureIds::kAdjustCustomColorCol},
                    {FeatureIds::kZdrvCustomConfigColorAdjustmentsCol, FeatureIds::kAdjustCustomColorCol}};
        case 38: return Join({job, special, padPrinting});
        case 39: return WithTail(Join({job, special, padPrinting}), em);
        case 40: return WithTail(Join({job, exceptions}), m);
        case 41: return WithTail(Join({job, exceptions}), em);
        case 42: return WithTail(Join({job, exceptions}), highlight);
        case 43: return WithTail(Join({job, uiException}), highlight);
        case 44:
            return WithTail(Join({job, uiException}),
                            {FeatureIds::kHighlightMapColorCustomCol, FeatureIds::kColorSrgbCol});
        case 45:
            return WithTail(Join({job, uiException}),
                            {FeatureIds::kHighlightMapColorCustomCol, FeatureIds::kColorHsvCol});
        default: return {};
    }
}

}  // namespace

const ContextSet& ContextSet::Named(int index) {
    ContextSetCache& storage = ContextSetCache::Get();
    std::shared_ptr<const ContextSet> cached = storage.GetConstantContextSet(index);
    if (!cached) {
        auto built = MakeSmallShared<ContextSet>();
        for (const Path& path : Members(index)) {
            FeatureIdWithContext context;
            for (int feature : path) context.PushFeature(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)));
            built->Add(context);
        }
        storage.SetConstantContextSet(index, built);
        cached = storage.GetConstantContextSet(index);
    }
    return *cached;
}

const ContextSet& ContextSet::Job() { return Named(0); }
const ContextSet& ContextSet::FrontCover() { return Named(1); }
const ContextSet& ContextSet::BackCover() { return Named(2); }
const ContextSet& ContextSet::AnyCover() { return Named(3); }
const ContextSet& ContextSet::AnyInsert() { return Named(4); }
const ContextSet& ContextSet::AnyException() { return Named(5); }
const ContextSet& ContextSet::AnyUIException() { return Named(6); }
const ContextSet& ContextSet::JobEffectiveMediaCol() { return Named(7); }
const ContextSet& ContextSet::FrontCoverEffectiveMediaCol() { return Named(8); }
const ContextSet& ContextSet::BackCoverEffectiveMediaCol() { return Named(9); }
const ContextSet& ContextSet::AnyCoverMediaCol() { return Named(10); }
const ContextSet& ContextSet::AnyCoverEffectiveMediaCol() { return Named(11); }
const ContextSet& ContextSet::AnyInsertMediaCol() { return Named(12); }
const ContextSet& ContextSet::AnyInsertEffectiveMediaCol() { return Named(13); }
const ContextSet& ContextSet::AnyExceptionEffectiveMediaCol() { return Named(14); }
const ContextSet& ContextSet::AnyJobOrSpecialPage() { return Named(15); }
const ContextSet& ContextSet::AnySpecialPage() { return Named(16); }
const ContextSet& ContextSet::AnyJobOrUISpecialPage() { return Named(17); }
const ContextSet& ContextSet::AnyJobOrSpecialPageMediaCol() { return Named(18); }
const ContextSet& ContextSet::AnyJobOrSpecialPageEffectiveMediaCol() { return Named(19); }
const ContextSet& ContextSet::AnySpecialPageEffectiveMediaCol() { return Named(20); }
const ContextSet& ContextSet::AnyJobOrCoverOrException() { return Named(21); }
const ContextSet& ContextSet::AnyJobOrCoverOrExceptionEffectiveMediaCol() { return Named(22); }
const ContextSet& ContextSet::AnyJobOrException() { return Named(23); }
const ContextSet& ContextSet::AnyJobOrUIException() { return Named(24); }
const ContextSet& ContextSet::AnyJobOrCover() { return Named(25); }
const ContextSet& ContextSet::AnyJobOrCoverMediaCol() { return Named(26); }
const ContextSet& ContextSet::AnyJobOrCoverEffectiveMediaCol() { return Named(27); }
const ContextSet& ContextSet::AnyEditableMediaColParent() { return Named(28); }
const ContextSet& ContextSet::AnyEditableMediaCol() { return Named(30); }
const ContextSet& ContextSet::AnyEditableEffectiveCol() { return Named(31); }
const ContextSet& ContextSet::AnyEditableEffectiveMediaCol() { return Named(32); }
const ContextSet& ContextSet::AnyEditableMediaColExceptJob() { return Named(33); }
const ContextSet& ContextSet::AnyEditableMediaColParentExceptJob() { return Named(34); }
const ContextSet& ContextSet::AnyEditableEffectiveMediaColExceptJob() { return Named(35); }
const ContextSet& ContextSet::AnyColorAdjustmentsCol() { return Named(36); }
const ContextSet& ContextSet::AnyAdjustCustomColorCol() { return Named(37); }
const ContextSet& ContextSet::AnyJobSpecialPagePadPrinting() { return Named(38); }
const ContextSet& ContextSet::AnyJobSpecialPagePadPrintingEffectiveMediaCol() { return Named(39); }
const ContextSet& ContextSet::AnyJobOrExceptionMediaCol() { return Named(40); }
const ContextSet& ContextSet::AnyJobOrExceptionEffectiveMediaCol() { return Named(41); }
const ContextSet& ContextSet::AnyHighlightMapCustomCol() { return Named(42); }
const ContextSet& ContextSet::AnyHighlightMapCustomUICol() { return Named(43); }
const ContextSet& ContextSet::AnyHighlightMapSrgbCol() { return Named(44); }
const ContextSet& ContextSet::AnyHighlightMapHsvCol() { return Named(45); }
