/*
 * Serves a feature whose value is a collection: it lists the stored members, hands out references
 * to single members, and reads or restores the collection's default as a whole. A member is
 * addressed by copying this reference's path and appending the member, so this reference is never
 * changed by a getter. The typed getters check the syntax first and return a reference by value,
 * while GetFeature lets FeatureRefKinds::Make choose the class. The one write here goes through
 * the base's Transact.
 */
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"

#include <algorithm>
#include "datamodel/attributes/Attribute.h"
#include "datamodel/attributes/ListOfAttributes.h"
#include "datamodel/attributes/SettingId.h"
#include "datamodel/datamodeldll/featureservices/DataModelFeatureServices.h"
#include "datamodel/datamodeldll/featureservices/FeatureRefKinds.h"
#include "datamodel/datamodeldll/capabilities/ListOfFeaturesCapability.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "utilities/ground/ThrowSupport.h"
#include "datamodel/ground/FeatureIds.h"

using AV = AttributeValue;

namespace {
// The members GetFeature addresses inside "media-col".
const int kMediaMembers[] = {163, 164, 168, 174, 175, 176, 177, 178, 179, 180, 181, 182,
                             183, 184, 185, 193, 238, 443, 444, 483, 578, 711, 732};

// Matches the feature number by a linear scan, so the table does not have to stay sorted.
bool IsMediaMember(const FeatureId& feature) {
    const int number = feature.GetFeatureEnum();
    return std::find(std::begin(kMediaMembers), std::end(kMediaMembers), number) != std::end(kMediaMembers);
}

// Throws unless the path's feature allows the syntax. The description is passed as an argument to
// "%s", not as the format, so a percent sign in it is printed as it stands.
void Require(const FeatureIdWithContext& path, AV::AttributeValueEnum syntax) {
    if (!path.GetFeatureId().IsValidSyntax(syntax)) {
        ZLR_THROW(ExceptionFeatureIsOfADifferentType, u"%s", path.GetFeatureId().DescribeOtherSyntax(syntax).c_str());
    }
}
}  // namespace

ListOfFeaturesRef::ListOfFeaturesRef(const FeatureRefComponents& components, const FeatureIdWithContext& feature)
    : FeatureRef(components, feature, FEATURE_REF_LIST_OF_FEATURES) {}

ListOfFeaturesRef::~ListOfFeaturesRef() = default;

std::unique_ptr<CapabilitiesNode> ListOfFeaturesRef::GetCapabilities() const {
    return MakeNode<ListOfFeaturesCapability>();
}

std::unique_ptr<ListOfFeaturesCapability> ListOfFeaturesRef::GetListOfFeaturesCapabilities() const {
    return MakeNode<ListOfFeaturesCapability>();
}

// Replaces the content of members with the feature numbers found in the stored collection. A
// missing value or one that is not a list leaves it empty, because the clearing comes before the
// early return.
void ListOfFeaturesRef::GetStoredMembers(std::vector<int>& members) const {
    members.clear();
    bool unspecified = false;
    const AttributeValue* value = GetCurrentSettingsRef().FindValue(GetFeatureIdWithContextRef(), unspecified);
    if (value == nullptr || !value->IsList()) return;
    const ListValue& list = value->GetListValue();
    members.reserve(list.GetNumItems());
    for (std::unique_ptr<ListValueIterator> at = list.GetIterator(); list.IsValid(*at); list.Increment(*at)) {
        const Attribute* member = list.GetAttribute(*at);
        const AttributeId* id = member != nullptr ? member->GetAttributeIdPtr() : nullptr;
        // The id type must be tested before the cast, since static_cast does no check of its own.
        // Entries without an attribute or id, and ids of another type, are skipped, so the result
        // can be shorter than the list.
        if (id != nullptr && id->GetAttributeIdType() == AttributeId::AIDE_FEATURE)
            members.push_back(static_cast<const SettingId&>(*id).GetFeatureEnum());
    }
    // The result is in numeric order, not list order: stored 578, 163, 444 comes out as 163, 444,
    // 578. Duplicates are kept.
    std::sort(members.begin(), members.end());
}

std::unique_ptr<FeatureRef> ListOfFeaturesRef::Clone() const {
    return std::unique_ptr<FeatureRef>(new ListOfFeaturesRef(*this));
}

// Works on a copy of this reference's path, so successive calls each start from the collection and
// do not build on one another.
FeatureIdWithContext ListOfFeaturesRef::MemberPath(const FeatureId& member) const {
    FeatureIdWithContext path(GetFeatureIdWithContextRef());
    path.PushFeature(member);
    return path;
}

FeatureIdWithContext ListOfFeaturesRef::MemberPath(const FeatureIdWithContext& member) const {
    FeatureIdWithContext path(GetFeatureIdWithContextRef());
    path.PushSettingIdWithContext(member);
    return path;
}

// Generates both overloads of a typed getter, one for a single member and one for a path below
// this collection. The check runs on the joined path before the reference is constructed. Lists of
// values are left out because they are recognised by their unique syntax or by RequireListPath
// instead.
#define KQ_MEMBER_GETTER(Name, Ref, Syntax)                                          \
    Ref ListOfFeaturesRef::Name(const FeatureId& member) const {                     \
        const FeatureIdWithContext path = MemberPath(member);                        \
        Require(path, AV::Syntax);                                                   \
        return Ref(GetFeatureRefComponents(), path);                                 \
    }                                                                                \
    Ref ListOfFeaturesRef::Name(const FeatureIdWithContext& member) const {          \
        const FeatureIdWithContext path = MemberPath(member);                        \
        Require(path, AV::Syntax);                                                   \
        return Ref(GetFeatureRefComponents(), path);                                 \
    }
KQ_MEMBER_GETTER(GetListOfFeatures, ListOfFeaturesRef, AVTE_LISTOFATTRIBUTES)
KQ_MEMBER_GETTER(GetOptionFeature, OptionFeatureRef, AVTE_OPTION)
KQ_MEMBER_GETTER(GetIntegerFeature, IntegerFeatureRef, AVTE_INTEGER)
KQ_MEMBER_GETTER(GetDimensionFeature, DimensionFeatureRef, AVTE_DIMENSION)
KQ_MEMBER_GETTER(GetBooleanFeature, BooleanFeatureRef, AVTE_BOOLEAN)
KQ_MEMBER_GETTER(GetStringFeature, StringFeatureRef, AVTE_STRING)
KQ_MEMBER_GETTER(GetResolutionFeature, ResolutionFeatureRef, AVTE_RESOLUTION)
KQ_MEMBER_GETTER(GetBytesFeature, BytesFeatureRef, AVTE_BYTES)
KQ_MEMBER_GETTER(GetDateTimeFeature, DateTimeFeatureRef, AVTE_DATETIME)
KQ_MEMBER_GETTER(GetRangeFeature, RangeFeatureRef, AVTE_RANGEOFINTEGER)
KQ_MEMBER_GETTER(GetRangeOfDimensionFeature, RangeOfDimensionFeatureRef, AVTE_RANGEOFDIMENSION)
#undef KQ_MEMBER_GETTER

ListOfValuesRef ListOfFeaturesRef::GetListOfValues(const FeatureId& member) const {
    // Tests the member itself, before a path is built, and demands that a list of values is its
    // unique syntax.
    if (member.GetUniqueSyntax() != AV::AVTE_LISTOFVALUES) {
        ZLR_THROW(ExceptionFeatureIsOfADifferentType, u"%s", member.DescribeOtherSyntax(AV::AVTE_LISTOFVALUES).c_str());
    }
    return ListOfValuesRef(GetFeatureRefComponents(), MemberPath(member));
}

ListOfValuesRef ListOfFeaturesRef::GetListOfValues(const FeatureIdWithContext& member) const {
    const FeatureIdWithContext path = MemberPath(member);
    // Here the list class judges the whole joined path, since the caller's part may hold more than
    // one step.
    ListOfValuesRef::RequireListPath(path);
    return ListOfValuesRef(GetFeatureRefComponents(), path);
}

// Reaches a media member through "media-col": for member 163 the path becomes this collection,
// media-col, 163, while a member outside the table, such as 200, is appended directly. The typed
// getters insert nothing, so for 163 they address a different path than this method does.
std::unique_ptr<FeatureRef> ListOfFeaturesRef::GetFeature(const FeatureId& member) const {
    FeatureIdWithContext path(GetFeatureIdWithContextRef());
    if (IsMediaMember(member)) path.PushFeature(FeatureId(FeatureIds::kMediaCol));
    path.PushFeature(member);
    // Passing false makes a feature whose syntax has no reference kind throw rather than come back
    // as an option reference.
    return FeatureRefKinds::Make(GetFeatureRefComponents(), path, false);
}

// The path is taken as given: a caller who wants a media member must include media-col in it.
std::unique_ptr<FeatureRef> ListOfFeaturesRef::GetFeature(const FeatureIdWithContext& member) const {
    return FeatureRefKinds::Make(GetFeatureRefComponents(), MemberPath(member), false);
}

std::unique_ptr<FeatureIdWithContext> ListOfFeaturesRef::GetAppropriateFeatureForDefaults(
    const FeatureIdWithContext& feature) const {
    return GetDataModelFeatureServicesRef().GetAppropriateFeatureForDefaults(feature);
}

// Never returns null: without a default the caller gets an empty collection, which
// RestoreToDefaultValue relies on when it clones the result. A default of another syntax throws.
std::unique_ptr<AttributeValue> ListOfFeaturesRef::GetDefaultAttributeValue() const {
    std::unique_ptr<AttributeValue> value = FindDefault();
    if (!value) return std::unique_ptr<AttributeValue>(new ListOfAttributes());
    if (value->GetAttributeValueType() != AV::AVTE_LISTOFATTRIBUTES) {
        ZLR_THROW(ExceptionFeatureIsOfADifferentType,
                  u"the default of the feature \"%s\" is of the syntax %s, not AVTE_LISTOFATTRIBUTES",
                  GetFeatureIdRef().GetNameForMessage().c_str(), value->GetTypeDebugDisplayString().c_str());
    }
    return value;
}

// The default is fetched before the transaction starts, so a default of the wrong syntax throws
// with the settings untouched. Without a default the stored collection is overwritten with an
// empty one, not removed.
void ListOfFeaturesRef::RestoreToDefaultValue() {
    std::shared_ptr<AttributeValue> value(GetDefaultAttributeValue().release());
    // The lambda holds the local value by reference, so it must run before this method returns.
    // Settings receives a clone, which leaves value intact.
    Transact([&value](Settings& settings, const FeatureIdWithContext& path) {
        settings.SetValue(path, value->Clone());
    });
}
