/*
 * Describes a media size by a list of page size types, for which the media handler provides the
 * matching values. A single type is expanded to a list at construction, and the rest of the code
 * works on that list alone. Specialize binds the record and then registers the condition with the
 * handler. The operators compare the key and the list, whereas IsEqual also takes in the base
 * condition.
 */
#include "constraintengine/rules/conditions/MediaSizeTypeCondition.h"

#include <algorithm>
#include "constraintengine/rules/conditions/MediaSizeConditionKey.h"
#include "constraintengine/host/IMediaSizeConditionHost.h"

using namespace DataModelIds;

namespace {

// PST_ANY_CUSTOM_FORM stands for two types and becomes both of them; any other type gives a list
// of one.
std::vector<PageSizeTypeEnum> Expand(PageSizeTypeEnum type) {
    if (type == PST_ANY_CUSTOM_FORM) return {PST_CUSTOM, PST_STANDARD_MADE_CUSTOM};
    return {type};
}

}  // namespace

// Delegates to the list constructor, so m_types holds the expanded types and not
// PST_ANY_CUSTOM_FORM.
MediaSizeTypeCondition::MediaSizeTypeCondition(const ConstrainableFeature& feature, tagComparisonEnum comparison,
                                               PageSizeTypeEnum type, IMediaSizeConditionHost& handler,
                                               const ConditionOptions& options, DerivedClassEnum derivedClass)
    : MediaSizeTypeCondition(feature, comparison, Expand(type), handler, options, derivedClass) {}

// The list is stored as given, without expansion, sorting or removal of duplicates.
MediaSizeTypeCondition::MediaSizeTypeCondition(const ConstrainableFeature& feature, tagComparisonEnum comparison,
                                               const std::vector<PageSizeTypeEnum>& types, IMediaSizeConditionHost& handler,
                                               const ConditionOptions& options, DerivedClassEnum derivedClass)
    : MultiValueCondition(feature, comparison, ValSet(), options, derivedClass), m_types(types), m_handler(handler) {}

MediaSizeTypeCondition::MediaSizeTypeCondition(const MediaSizeTypeCondition& other) = default;

MediaSizeTypeCondition::~MediaSizeTypeCondition() = default;

std::shared_ptr<FeatureIdWithContext> MediaSizeTypeCondition::GetMediaSizeOptionFeature() const {
    return MediaSizeConditionKey::SizeOptionFeature(*this);
}

// The handler must see the condition after its record is bound, because the option feature is
// taken from that record.
void MediaSizeTypeCondition::Specialize(IConstraintMkII* constraint, const FeatureInfoVector& records,
                                        unsigned& index, bool isTrigger) {
    MultiValueCondition::Specialize(constraint, records, index, isTrigger);
    m_handler.RegisterMediaSizeTypeCondition(*this);
}

IConditionMkIISharedPtr MediaSizeTypeCondition::Clone() const {
    return IConditionMkIISharedPtr(new MediaSizeTypeCondition(*this));
}

// Passes the stored list, which needs no second expansion, and leaves the value set behind.
IConditionMkIISharedPtr MediaSizeTypeCondition::CloneToPreSpecializeState() const {
    return IConditionMkIISharedPtr::MakeAs<MediaSizeTypeCondition>(*GetConstrainableFeature(), GetComparisonEnum(),
                                                                   m_types, m_handler, *GetConditionOptions(),
                                                                   DCE_MEDIA_SIZE_TYPE_CONDITION);
}

// The lists must match in order as well as content: the same two types the other way round are
// unequal.
bool MediaSizeTypeCondition::IsEqual(const IConditionMkII& other) const {
    if (this == &other) return true;
    if (GetDerivedClassEnum() != other.GetDerivedClassEnum()) return false;
    const MediaSizeTypeCondition* o = dynamic_cast<const MediaSizeTypeCondition*>(&other);
    return o != nullptr && MultiValueCondition::IsEqual(other) && m_types == o->m_types;
}

// Leaves out the comparison operator and the value set, so it can hold where IsEqual does not.
bool MediaSizeTypeCondition::operator==(const MediaSizeTypeCondition& other) const {
    if (this == &other) return true;
    return MediaSizeConditionKey::Compare(*this, other) == 0 && m_types == other.m_types;
}

// Equal keys leave the decision to the lists, type by type. A list that is the beginning of a
// longer one comes first, so {PST_CUSTOM} precedes {PST_CUSTOM, PST_STANDARD_MADE_CUSTOM}. Equal
// lists give false both ways, in agreement with ==.
bool MediaSizeTypeCondition::operator<(const MediaSizeTypeCondition& other) const {
    if (this == &other) return false;
    const int key = MediaSizeConditionKey::Compare(*this, other);
    if (key != 0) return key < 0;
    return std::lexicographical_compare(m_types.begin(), m_types.end(), other.m_types.begin(), other.m_types.end());
}
