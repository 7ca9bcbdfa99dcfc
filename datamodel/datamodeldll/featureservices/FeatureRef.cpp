/*
 * Typed access to one feature, held as a path plus the components that lead to the settings,
 * defaults and capabilities. The constructor settles the path and throws when the requested kind
 * does not fit the feature's syntax. Typed reads ask the current settings first and turn to the
 * default settings when the answer is status 3. Writes go through Transact, which puts the change
 * and the notification of the observers into one transaction. The boolean and bytes classes build
 * on this and follow the same pattern, differing in value type and in what they return when there
 * is no default.
 */
#include "datamodel/datamodeldll/featureservices/FeatureRef.h"

#include "datamodel/attributes/BooleanValue.h"
#include "datamodel/attributes/BytesValue.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/featureservices/DataModelFeatureServices.h"
#include "datamodel/datamodeldll/featureservices/DefaultSettings.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "datamodel/datamodeldll/capabilities/StringCapability.h"
#include "datamodel/datamodeldll/settings/TransactionRef.h"
#include "utilities/ground/ThrowSupport.h"

using AV = AttributeValue;

namespace {
// The syntax a kind of feature reference serves.
AV::AttributeValueEnum SyntaxOfKind(FeatureRef::FeatureRefEnum kind) {
    // Serves the text of the constructor's exceptions; the check itself uses KindForSyntax. The
    // two switches are inverses, so a new kind needs a case in both.
    switch (kind) {
        case FeatureRef::FEATURE_REF_LIST_OF_FEATURES: return AV::AVTE_LISTOFATTRIBUTES;
        case FeatureRef::FEATURE_REF_LIST_OF_VALUES: return AV::AVTE_LISTOFVALUES;
        case FeatureRef::FEATURE_REF_INTEGER_FEATURE: return AV::AVTE_INTEGER;
        case FeatureRef::FEATURE_REF_DIMENSION_FEATURE: return AV::AVTE_DIMENSION;
        case FeatureRef::FEATURE_REF_STRING_FEATURE: return AV::AVTE_STRING;
        case FeatureRef::FEATURE_REF_RESOLUTION_FEATURE: return AV::AVTE_RESOLUTION;
        case FeatureRef::FEATURE_REF_RANGE_FEATURE: return AV::AVTE_RANGEOFINTEGER;
        case FeatureRef::FEATURE_REF_RANGE_OF_DIMENSION_FEATURE: return AV::AVTE_RANGEOFDIMENSION;
        case FeatureRef::FEATURE_REF_BOOLEAN_FEATURE: return AV::AVTE_BOOLEAN;
        case FeatureRef::FEATURE_REF_BYTES_FEATURE: return AV::AVTE_BYTES;
        case FeatureRef::FEATURE_REF_DATETIME_FEATURE: return AV::AVTE_DATETIME;
        default: return AV::AVTE_OPTION;
    }
}
}  // namespace

FeatureRef::FeatureRefEnum FeatureRef::KindForSyntax(AV::AttributeValueEnum syntax) {
    switch (syntax) {
        case AV::AVTE_LISTOFATTRIBUTES: return FEATURE_REF_LIST_OF_FEATURES;
        case AV::AVTE_LISTOFVALUES: return FEATURE_REF_LIST_OF_VALUES;
        case AV::AVTE_INTEGER: return FEATURE_REF_INTEGER_FEATURE;
        case AV::AVTE_DIMENSION: return FEATURE_REF_DIMENSION_FEATURE;
        case AV::AVTE_STRING: return FEATURE_REF_STRING_FEATURE;
        case AV::AVTE_RESOLUTION: return FEATURE_REF_RESOLUTION_FEATURE;
        case AV::AVTE_RANGEOFINTEGER: return FEATURE_REF_RANGE_FEATURE;
        case AV::AVTE_RANGEOFDIMENSION: return FEATURE_REF_RANGE_OF_DIMENSION_FEATURE;
        case AV::AVTE_BOOLEAN: return FEATURE_REF_BOOLEAN_FEATURE;
        case AV::AVTE_BYTES: return FEATURE_REF_BYTES_FEATURE;
        case AV::AVTE_DATETIME: return FEATURE_REF_DATETIME_FEATURE;
        // A syntax without a case of its own is served as an option, so a missing case shows up as
        // an accepted option reference and not as an error.
        default: return FEATURE_REF_OPTION_FEATURE;
    }
}

FeatureRef::FeatureRef(const FeatureRefComponents& components, const FeatureIdWithContext& feature,
                       FeatureRefEnum kind)
    : m_components(components), m_feature(feature) {
    m_feature.EnsureParentListOfValuesHaveItemIds();
    SettingIdWithContext::ItemIds items;
    const FeatureId& id = m_feature.GetFeatureId(items);
    // The wildcard feature has no syntax; it is served as an option.
    if (id.IsWildcard()) {
        // The wildcard has to be handled before GetSyntax is asked; any kind but option is
        // refused.
        if (kind != FEATURE_REF_OPTION_FEATURE) {
            ZLR_THROW(ExceptionFeatureIsOfADifferentType, u"%s", id.DescribeOtherSyntax(SyntaxOfKind(kind)).c_str());
        }
        return;
    }
    AV::AttributeValueEnum syntax = id.GetSyntax();
    // A list named without an item can mean the list or its first item, and the kind decides. If
    // GetSyntax gives integer, the list kind keeps the whole list, the integer kind moves the path
    // to item 0, and the string kind throws below.
    if (id.GetUniqueSyntax() == AV::AVTE_LISTOFVALUES && items.empty()) {
        if (kind == FEATURE_REF_LIST_OF_VALUES)
            syntax = AV::AVTE_LISTOFVALUES;
        else
            m_feature.PushListOfValuesItemId(ListOfValuesItemId(0));
    }
    if (KindForSyntax(syntax) != kind) {
        ZLR_THROW(ExceptionFeatureIsOfADifferentType, u"%s", id.DescribeOtherSyntax(SyntaxOfKind(kind)).c_str());
    }
}

FeatureRef::~FeatureRef() = default;

FeatureRef& FeatureRef::operator=(const FeatureRef& other) {
    // Only the path is taken over; the components stay, so the reference points to another feature
    // but keeps its own settings. No setting changes here; CopyFrom is the call that copies a
    // value.
    if (this != &other) m_feature = other.m_feature;
    return *this;
}

SettingsInstanceId FeatureRef::GetSettingsInstanceId() const { return GetCurrentSettingsRef().GetSettingsInstanceId(); }

bool FeatureRef::IsSpecified() const { return GetCurrentSettingsRef().IsSpecified(m_feature); }

// Starts at the active level and drops the level and context of the hit. The result is null when
// no default is found, which callers have to check.
std::unique_ptr<AttributeValue> FeatureRef::FindDefault() const {
    DefaultSettingsEnum level = DEFAULT_SETTINGS_ACTIVE;
    std::unique_ptr<FeatureIdWithContext> found;
    return GetDefaultSettingsRef().GetDefaultValueForContext(m_feature, level, found);
}

bool FeatureRef::IsDefaultSpecified() const {
    std::unique_ptr<AttributeValue> value = FindDefault();
    // A default can exist and still be marked unspecified, so both conditions count.
    return value && value->IsSpecified();
}

bool FeatureRef::IsSupported() const { return GetCapabilitiesRef().IsFeatureSupported(m_feature, true, true); }

const IStateInfoManager* FeatureRef::GetStateInfoManager() const {
    return GetDataModelFeatureServicesRef().GetStateInfoManagerPtr();
}

// The change runs before this method returns, which is why the callers' lambdas may capture locals
// by reference.
void FeatureRef::Transact(const std::function<void(Settings&, const FeatureIdWithContext&)>& change) {
    DataModelFeatureServices& services = GetDataModelFeatureServicesRef();
    // Left by an exception, the reference closes its level with undo.
    std::unique_ptr<TransactionRef> transaction = services.GetOpenTransactionRef();
    change(GetCurrentSettingsRef(), m_feature);
    // Observers are told while the transaction is still open, so an exception from one of them
    // also skips Close(true) and the change is undone.
    services.NotifyObservers();
    transaction->Close(true);
}

void FeatureRef::SetIsSpecified(bool specified) {
    Transact([specified](Settings& settings, const FeatureIdWithContext& path) {
        settings.SetIsSpecified(path, specified);
    });
}

void FeatureRef::SetToDefaultValue() {
    // The default is looked up before the transaction opens. Without one, a null goes to
    // SetOrUnspecifyValue; otherwise the settings receive a clone and this copy is freed on
    // return.
    std::shared_ptr<AttributeValue> value(FindDefault().release());
    Transact([&value](Settings& settings, const FeatureIdWithContext& path) {
        settings.SetOrUnspecifyValue(value ? value->Clone() : nullptr, path, false);
    });
}

void FeatureRef::CopyFrom(const FeatureRef& other) {
    // The path is copied first, so the source stays fixed while settings and observers run.
    const FeatureIdWithContext source = other.m_feature;
    Transact([&source](Settings& settings, const FeatureIdWithContext& path) {
        settings.CopyValueToSettingId(source, path);
    });
}

void FeatureRef::CopyFromIfValuesLogicallyDiffer(const FeatureRef& other) {
    // Status 1 marks a specified value, and only then is the pointer used. Statuses 1 and 3 lead
    // to a copy, 3 and 3 do not, and 1 and 1 do so only if the values differ. When nothing is
    // copied, no transaction opens and no observer is called.
    int mine = 3, theirs = 3;
    std::unique_ptr<AttributeValue> a = GetCurrentSettingsRef().GetAttributeValueCopy(m_feature, mine);
    std::unique_ptr<AttributeValue> b = GetCurrentSettingsRef().GetAttributeValueCopy(other.m_feature, theirs);
    const bool copy = (mine == 1) != (theirs == 1) || (mine == 1 && theirs == 1 && !a->IsEqual(*b));
    if (copy) CopyFrom(other);
}

void FeatureRef::RegisterObserver(IObserver& observer, const SettingsInstanceId& instance, unsigned priority) {
    GetDataModelFeatureServicesRef().RegisterObserver(observer, instance, m_feature, priority);
}

void FeatureRef::UnregisterObserver(IObserver& observer, const SettingsInstanceId& instance, unsigned priority) {
    // Uses the path held now; after an assignment from another reference this would address a
    // different feature than the one registered.
    GetDataModelFeatureServicesRef().UnregisterObserver(observer, instance, m_feature, priority);
}

CZString FeatureRef::GetDebugDisplayString(FeatureRefEnum kind) {
    static const char16_t* const names[] = {
        u"FEATURE_REF_LIST_OF_FEATURES",  u"FEATURE_REF_LIST_OF_VALUES",    u"FEATURE_REF_OPTION_FEATURE",
        u"FEATURE_REF_INTEGER_FEATURE",   u"FEATURE_REF_DIMENSION_FEATURE", u"FEATURE_REF_STRING_FEATURE",
        u"FEATURE_REF_RESOLUTION_FEATURE", u"FEATURE_REF_RANGE_FEATURE",
        u"FEATURE_REF_RANGE_OF_DIMENSION_FEATURE", u"FEATURE_REF_BOOLEAN_FEATURE",
        u"FEATURE_REF_BYTES_FEATURE",     u"FEATURE_REF_DATETIME_FEATURE"};
    // Kinds count from 1 and the table from 0: kind 1 reads names[0] and kind 12 reads names[11].
    // A new kind needs its name at the matching place and a higher bound here.
    if (kind < 1 || kind > 12) return CZString(u"UNKNOWN!");
    return CZString(names[kind - 1]);
}

// Boolean.

BooleanFeatureRef::BooleanFeatureRef(const FeatureRefComponents& components, const FeatureIdWithContext& feature)
    : FeatureRef(components, feature, FEATURE_REF_BOOLEAN_FEATURE) {}

BooleanFeatureRef::~BooleanFeatureRef() = default;

std::unique_ptr<CapabilitiesNode> BooleanFeatureRef::GetCapabilities() const { return MakeNode<BooleanCapability>(); }

std::unique_ptr<const BooleanCapability> BooleanFeatureRef::GetBooleanCapabilities() const {
    return MakeNode<BooleanCapability>();
}

std::unique_ptr<FeatureRef> BooleanFeatureRef::Clone() const {
    return std::unique_ptr<FeatureRef>(new BooleanFeatureRef(*this));
}

bool BooleanFeatureRef::GetValue(bool& out, UnsupportedFeatureAssertEnum mode) const {
    const int status = GetCurrentSettingsRef().GetBooleanValue(GetFeatureIdWithContextRef(), out);
    // Status 3 fills out with the default, yet the result stays false: true means that the current
    // settings themselves specify the value.
    if (status == 3) GetDefaultValue(out, mode);
    return status == 1;
}

bool BooleanFeatureRef::GetDefaultValue(bool& out, UnsupportedFeatureAssertEnum) const {
    std::unique_ptr<AttributeValue> value = FindDefault();
    // The type is tested first because the static_cast checks nothing. An unspecified default
    // still reaches out, with false as the result.
    if (value && value->GetAttributeValueType() == AV::AVTE_BOOLEAN) {
        out = static_cast<const BooleanValue&>(*value).GetValue();
        return value->IsSpecified();
    }
    // With no boolean default out becomes false, so the caller never reads an unset variable.
    out = false;
    return false;
}

// Never returns null: a missing default comes back as an unspecified false, so the specified flag
// has to be read along with the value.
std::unique_ptr<AttributeValue> BooleanFeatureRef::GetDefaultAttributeValue() const {
    bool value = false;
    const bool specified = GetDefaultValue(value, UFAE_NO_ASSERT);
    std::unique_ptr<AttributeValue> out(new BooleanValue(value));
    out->SetIsSpecified(specified);
    return out;
}

void BooleanFeatureRef::SetValue(bool value) {
    Transact([value](Settings& settings, const FeatureIdWithContext& path) { settings.SetBooleanValue(path, value); });
}

// Bytes.

BytesFeatureRef::BytesFeatureRef(const FeatureRefComponents& components, const FeatureIdWithContext& feature)
    : FeatureRef(components, feature, FEATURE_REF_BYTES_FEATURE) {}

BytesFeatureRef::~BytesFeatureRef() = default;

// Bytes features are described by a StringCapability; both getters build a node that the caller
// owns.
std::unique_ptr<CapabilitiesNode> BytesFeatureRef::GetCapabilities() const { return MakeNode<StringCapability>(); }

std::unique_ptr<const StringCapability> BytesFeatureRef::GetStringCapabilities() const {
    return MakeNode<StringCapability>();
}

std::unique_ptr<FeatureRef> BytesFeatureRef::Clone() const {
    return std::unique_ptr<FeatureRef>(new BytesFeatureRef(*this));
}

bool BytesFeatureRef::GetValue(ByteBuffer& out, UnsupportedFeatureAssertEnum mode) const {
    const int status = GetCurrentSettingsRef().GetBytesValue(GetFeatureIdWithContextRef(), out);
    // As for booleans, a default may land in out although the result is false.
    if (status == 3) GetDefaultValue(out, mode);
    return status == 1;
}

bool BytesFeatureRef::GetDefaultValue(ByteBuffer& out, UnsupportedFeatureAssertEnum) const {
    std::unique_ptr<AttributeValue> value = FindDefault();
    if (value && value->GetAttributeValueType() == AV::AVTE_BYTES) {
        out = static_cast<const BytesValue&>(*value).GetValue();
        return value->IsSpecified();
    }
    // Clears whatever the caller's buffer held, so old bytes cannot pass for a default.
    out = ByteBuffer();
    return false;
}

std::unique_ptr<AttributeValue> BytesFeatureRef::GetDefaultAttributeValue() const {
    ByteBuffer value;
    const bool specified = GetDefaultValue(value, UFAE_NO_ASSERT);
    std::unique_ptr<AttributeValue> out(new BytesValue(value));
    // The new value's flag is set explicitly, so an empty buffer that stands for no default
    // differs from a specified empty one.
    out->SetIsSpecified(specified);
    return out;
}

void BytesFeatureRef::SetValue(const ByteBuffer& value) {
    Transact([&value](Settings& settings, const FeatureIdWithContext& path) { settings.SetBytesValue(path, value); });
}
