/*
 * Describes a media size by four bounds and leaves it to the media handler to turn them into a set
 * of values. The condition starts with an empty set and registers with the handler once Specialize
 * has bound its record. Two kinds of equality exist: IsEqual compares whole conditions, while the
 * operators compare just the key and the bounds.
 */
#include "constraintengine/rules/conditions/MediaSizeRangeCondition.h"

#include "constraintengine/rules/conditions/MediaSizeConditionKey.h"
#include "constraintengine/host/IMediaSizeConditionHost.h"

using namespace DataModelIds;

// The base class gets an empty value set. The bounds are copied, but the handler is kept by
// reference.
MediaSizeRangeCondition::MediaSizeRangeCondition(const ConstrainableFeature& feature, tagComparisonEnum comparison,
                                                 const Dimension& minProcess, const Dimension& maxProcess,
                                                 const Dimension& minCrossProcess, const Dimension& maxCrossProcess,
                                                 IMediaSizeConditionHost& handler, const ConditionOptions& options,
                                                 DerivedClassEnum derivedClass)
    : MultiValueCondition(feature, comparison, ValSet(), options, derivedClass),
      m_minProcess(minProcess),
      m_maxProcess(maxProcess),
      m_minCrossProcess(minCrossProcess),
      m_maxCrossProcess(maxCrossProcess),
      m_handler(handler) {}

MediaSizeRangeCondition::MediaSizeRangeCondition(const MediaSizeRangeCondition& other) = default;

MediaSizeRangeCondition::~MediaSizeRangeCondition() = default;

std::shared_ptr<FeatureIdWithContext> MediaSizeRangeCondition::GetMediaSizeOptionFeature() const {
    return MediaSizeConditionKey::SizeOptionFeature(*this);
}

// Binding comes first, so that the handler is given a condition whose GetMediaSizeOptionFeature
// can already answer from the record.
void MediaSizeRangeCondition::Specialize(IConstraintMkII* constraint, const FeatureInfoVector& records,
                                         unsigned& index, bool isTrigger) {
    MultiValueCondition::Specialize(constraint, records, index, isTrigger);
    m_handler.RegisterMediaSizeRangeCondition(*this);
}

// The copy uses the same handler but is not registered by being cloned; its own Specialize does
// that.
IConditionMkIISharedPtr MediaSizeRangeCondition::Clone() const {
    return IConditionMkIISharedPtr(new MediaSizeRangeCondition(*this));
}

// Starts again with an empty value set, as the set is not passed on.
IConditionMkIISharedPtr MediaSizeRangeCondition::CloneToPreSpecializeState() const {
    return IConditionMkIISharedPtr::MakeAs<MediaSizeRangeCondition>(
        *GetConstrainableFeature(), GetComparisonEnum(), m_minProcess, m_maxProcess, m_minCrossProcess,
        m_maxCrossProcess, m_handler, *GetConditionOptions(), DCE_MEDIA_SIZE_RANGE_CONDITION);
}

// Adds the bounds to the base comparison. The handler is not compared.
bool MediaSizeRangeCondition::IsEqual(const IConditionMkII& other) const {
    if (this == &other) return true;
    if (GetDerivedClassEnum() != other.GetDerivedClassEnum()) return false;
    const MediaSizeRangeCondition* o = dynamic_cast<const MediaSizeRangeCondition*>(&other);
    return o != nullptr && MultiValueCondition::IsEqual(other) && m_minProcess == o->m_minProcess &&
           m_maxProcess == o->m_maxProcess && m_minCrossProcess == o->m_minCrossProcess &&
           m_maxCrossProcess == o->m_maxCrossProcess;
}

// Ignores the comparison operator and the value set. Called through an IConditionMkII reference,
// == means IsEqual instead.
bool MediaSizeRangeCondition::operator==(const MediaSizeRangeCondition& other) const {
    if (this == &other) return true;
    return MediaSizeConditionKey::Compare(*this, other) == 0 && m_minProcess == other.m_minProcess &&
           m_maxProcess == other.m_maxProcess && m_minCrossProcess == other.m_minCrossProcess &&
           m_maxCrossProcess == other.m_maxCrossProcess;
}

bool MediaSizeRangeCondition::operator<(const MediaSizeRangeCondition& other) const {
    if (this == &other) return false;
    const int key = MediaSizeConditionKey::Compare(*this, other);
    if (key != 0) return key < 0;
    const Dimension* mine[] = {&m_minProcess, &m_maxProcess, &m_minCrossProcess, &m_maxCrossProcess};
    const Dimension* theirs[] = {&other.m_minProcess, &other.m_maxProcess, &other.m_minCrossProcess,
                                 &other.m_maxCrossProcess};
    // The first bound that differs decides. With equal minimums and maximums of 200 and 300 in the
    // process direction, the cross-process bounds are never reached.
    for (int i = 0; i < 4; ++i)
        if (!(*mine[i] == *theirs[i])) return *mine[i] < *theirs[i];
    return false;
}
