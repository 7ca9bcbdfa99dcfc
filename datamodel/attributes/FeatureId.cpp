#include "datamodel/attributes/FeatureId.h"

#include <map>

#include "datamodel/attributes/IdDictionaryAccess.h"
#include "datamodel/attributes/DebugNames.h"
#include "utilities/ground/ThrowSupport.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

using DataModelDebugNames::NameOf;
using namespace DataModelIds;

namespace {
// Features above this number were created at run time (or are private).
const int kLastGeneratedFeature = 925;
const int kContextSuffixLength = 8;  // "-context"

const FeatureDictionaryRow* FindRowByName(const CZString& name) {
    return IdDictionaryAccess::Get().GetFeatureDictionary().FindFeature(name);
}

bool EndsWithContextSuffix(const CZString& name) {
    const CZString& suffix = FeatureId::GetCpssContextFeatureSuffix();
    return name.GetLength() > suffix.GetLength() && name.Right(suffix.GetLength()) == suffix;
}
}  // namespace

FeatureId::FeatureId() : FeatureId(FEATURE_ANY) {}

FeatureId::FeatureId(tagFeatureEnum feature) : SettingId(AIDE_FEATURE), m_eFeature(feature) {}

FeatureId::FeatureId(const CZString& name) : SettingId(AIDE_FEATURE), m_eFeature(FEATURE_ANY) {
    const std::uint64_t serial = IdDictionaryAccess::FeatureDictionarySerial();
    const FeatureDictionaryRow* row = FindRowByName(name);
    if (!row) ZLR_THROW(ExceptionUnknownKeyRequest, u"no feature has the keyword \"%s\"", name.c_str());
    m_eFeature = row->GetFeatureEnum();
    SetCachedRow(row, serial);
}

FeatureId::FeatureId(const FeatureId& other) = default;

FeatureId& FeatureId::operator=(const FeatureId& other) {
    if (this != &other) {
        SettingId::operator=(other);
        m_eFeature = other.m_eFeature;
    }
    return *this;
}

FeatureId::~FeatureId() = default;

const FeatureDictionaryRow& FeatureId::GetRow() const {
    const std::uint64_t serial = IdDictionaryAccess::FeatureDictionarySerial();
    if (const void* cached = GetCachedRow(serial)) return *static_cast<const FeatureDictionaryRow*>(cached);
    const FeatureDictionaryRow* row = IdDictionaryAccess::Get().GetFeatureDictionary().FindFeature(m_eFeature);
    if (!row) {
        ZLR_THROW(ExceptionUnknownKeyRequest, u"no feature has the number %ld", static_cast<LONG>(m_eFeature));
    }
    SetCachedRow(row, serial);
    return *row;
}

int FeatureId::GetProperty(int property) const {
    return GetRow().GetProperty(static_cast<FeatureDictionaryRow::PropertyEnum>(property));
}

bool FeatureId::IsDynamicallyGeneratedAttributeId() const { return m_eFeature > kLastGeneratedFeature; }
bool FeatureId::IsWildcard() const { return m_eFeature == FEATURE_ANY; }
bool FeatureId::ContainsWildcard() const { return m_eFeature == FEATURE_ANY; }
unsigned int FeatureId::GetValueForChecksum() const { return static_cast<unsigned int>(m_eFeature); }
CZString FeatureId::GetAsCpssString() const { return GetUniqueName(); }

std::unique_ptr<AttributeId> FeatureId::Clone() const { return std::unique_ptr<AttributeId>(new FeatureId(*this)); }
std::unique_ptr<SettingId> FeatureId::CloneSettingId() const {
    return std::unique_ptr<SettingId>(new FeatureId(*this));
}
SharedPtr<AttributeId, AttributeIdCompare> FeatureId::CloneShared() const {
    return SharedPtr<AttributeId, AttributeIdCompare>::MakeAs<FeatureId>(*this);
}

bool FeatureId::IsEqual(const AttributeId& other) const {
    return other.GetAttributeIdType() == AIDE_FEATURE && static_cast<const FeatureId&>(other).m_eFeature == m_eFeature;
}

bool FeatureId::IsEqualWithWildcards(const AttributeId& other) const {
    if (other.GetAttributeIdType() != AIDE_FEATURE) return false;
    const tagFeatureEnum theirs = static_cast<const FeatureId&>(other).m_eFeature;
    return theirs == FEATURE_ANY || m_eFeature == FEATURE_ANY || theirs == m_eFeature;
}

bool FeatureId::IsEqualWithWildcardsOnlyOnRight(const AttributeId& other) const {
    if (other.GetAttributeIdType() != AIDE_FEATURE) return false;
    const tagFeatureEnum theirs = static_cast<const FeatureId&>(other).m_eFeature;
    return theirs == FEATURE_ANY || theirs == m_eFeature;
}

bool FeatureId::LessThan(const AttributeId& other) const {
    if (other.GetAttributeIdType() != AIDE_FEATURE) return GetAttributeIdType() < other.GetAttributeIdType();
    return m_eFeature < static_cast<const FeatureId&>(other).m_eFeature;
}

CZString FeatureId::GetDumpDisplayString(bool verbose) const {
    const LONG number = m_eFeature;
    if (!verbose) return ZelorUtilities::formatString("Feat=%ld (0x%lx)", number, number);
    CZString name;
    if (m_eFeature == FEATURE_ANY) {
        name = u"any";
    } else if (m_eFeature == FEATURE_JOB_LEVEL) {
        name = u"job-level";
    } else {
        name = GetUniqueName();
    }
    return ZelorUtilities::formatString("Feat='%s' %ld (0x%lx)", name.c_str(), number, number);
}

void FeatureId::Dump(bool) const {}

const AttributeId& FeatureId::GetAttributeId() const { return GetRow().GetNestedResolvedAttributeId(); }
AttributeValue::AttributeValueEnum FeatureId::GetSyntax() const { return GetRow().GetSyntax(); }
const NestedAttributeId& FeatureId::GetNestedAttributeId() const { return GetRow().GetNestedAttributeId(); }
const CZString& FeatureId::GetUniqueName() const { return GetRow().GetUniqueName(); }

AttributeValue::AttributeValueEnum FeatureId::GetUniqueSyntax() const {
    const FeatureDictionaryRow& row = GetRow();
    const AttributeValue::AttributeValueEnum unique = row.GetNestedUniqueSyntax();
    return unique != AttributeValue::AVTE_UNSPECIFIED ? unique : row.GetSyntax();
}

CpssSyntax FeatureId::GetCpssSyntax() const { return GetRow().GetCpssSyntax(); }

CZString FeatureId::GetNameForMessage() const {
    if (m_eFeature == FEATURE_ANY) return CZString(u"any");
    try {
        if (DoesFeatureIdExist(m_eFeature)) return GetUniqueName();
    } catch (...) {
    }
    return ZelorUtilities::formatString(u"number %ld", static_cast<LONG>(m_eFeature));
}

CZString FeatureId::DescribeOtherSyntax(AttributeValue::AttributeValueEnum asked) const {
    try {
        const CZString wanted = AttributeValue::GetDebugDisplayString(asked);
        if (m_eFeature == FEATURE_ANY) {
            return ZelorUtilities::formatString(u"the wildcard feature \"any\" is only an option, not %s",
                                                wanted.c_str());
        }
        if (!DoesFeatureIdExist(m_eFeature)) {
            return ZelorUtilities::formatString(u"the feature %s has no dictionary row, so no syntax %s",
                                                GetNameForMessage().c_str(), wanted.c_str());
        }
        // A list of values names its items' syntax too: "AVTE_LISTOFVALUES of AVTE_INTEGER".
        CZString own = AttributeValue::GetDebugDisplayString(GetSyntax());
        const AttributeValue::AttributeValueEnum unique = GetUniqueSyntax();
        if (unique != GetSyntax()) own = AttributeValue::GetDebugDisplayString(unique) + u" of " + own;
        return ZelorUtilities::formatString(u"the feature \"%s\" is of the syntax %s, not %s",
                                            GetUniqueName().c_str(), own.c_str(), wanted.c_str());
    } catch (...) {
        return CZString(u"a feature of another syntax");
    }
}
const CZString& FeatureId::GetUniqueNameForDefaults() const { return GetRow().GetUniqueNameForDefaults(); }
const CZString& FeatureId::GetFeatureLeafName() const { return GetRow().GetNestedLeafName(); }
const CZString& FeatureId::GetDisplayString() const { return GetRow().GetDisplayString(); }
const FeatureIdList& FeatureId::GetFeaturesWithSameValues() const { return GetRow().GetFeaturesWithSameValues(); }

#define KQ_FEATURE_PROPERTY(Type, Getter, Column) \
    Type FeatureId::Getter() const { return static_cast<Type>(GetProperty(FeatureDictionaryRow::Column)); }
KQ_FEATURE_PROPERTY(DataModelModeEnum, GetMode, PROP_MODE)
KQ_FEATURE_PROPERTY(CapabilitySourceEnum, GetCapabilitySourceEnum, PROP_CAPABILITY_SOURCE)
KQ_FEATURE_PROPERTY(RequiredEnum, GetRequiredEnum, PROP_REQUIRED)
KQ_FEATURE_PROPERTY(MutabilityEnum, GetMutabilityEnum, PROP_MUTABILITY)
KQ_FEATURE_PROPERTY(StatusEnum, GetStatusEnum, PROP_STATUS)
KQ_FEATURE_PROPERTY(ZpifCapableEnum, GetZpifCapableEnum, PROP_ZPIF_CAPABLE)
KQ_FEATURE_PROPERTY(CodeDrivenEnum, GetCodeDrivenEnum, PROP_CODE_DRIVEN)
KQ_FEATURE_PROPERTY(SaveInDevModeEnum, GetSaveInDevModeEnum, PROP_SAVE_IN_DEVMODE)
KQ_FEATURE_PROPERTY(LoadDevModeEnum, GetLoadFromDevModeEnum, PROP_LOAD_DEVMODE)
KQ_FEATURE_PROPERTY(SavedSettingsSupportEnum, GetSavedSettingsSupportEnum, PROP_SAVED_SETTINGS)
KQ_FEATURE_PROPERTY(LoadSettingsSupportEnum, GetLoadSettingsSupportEnum, PROP_LOAD_SETTINGS)
KQ_FEATURE_PROPERTY(SaveDefaultsSupportEnum, GetSaveDefaultsSupportEnum, PROP_SAVE_DEFAULTS)
KQ_FEATURE_PROPERTY(LoadDefaultsSupportEnum, GetLoadDefaultsSupportEnum, PROP_LOAD_DEFAULTS)
KQ_FEATURE_PROPERTY(DriverDefaultsSupportEnum, GetDriverDefaultsSupportEnum, PROP_DRIVER_DEFAULTS)
KQ_FEATURE_PROPERTY(StockListParticipateEnum, GetStockListParticipateEnum, PROP_STOCK_LIST)
KQ_FEATURE_PROPERTY(ValidateCapabilitiesEnum, GetValidateCapabilitiesEnum, PROP_VALIDATE_CAPABILITIES)
KQ_FEATURE_PROPERTY(KindOfFeatureEnum, GetKindOfFeatureEnum, PROP_KIND_OF_FEATURE)
KQ_FEATURE_PROPERTY(ParentFeatureEnum, GetParentFeatureTypeEnum, PROP_PARENT_FEATURE)
KQ_FEATURE_PROPERTY(ManagedParentEnum, GetManagedParentTypeEnum, PROP_MANAGED_PARENT)
KQ_FEATURE_PROPERTY(DefaultNameEnum, GetDefaultNameEnum, PROP_DEFAULT_NAME)
#undef KQ_FEATURE_PROPERTY

bool FeatureId::IsParentFeature() const { return GetParentFeatureTypeEnum() != PFE_NOT_A_PARENT; }
bool FeatureId::IsImpliedParentFeature() const { return GetParentFeatureTypeEnum() == PFE_IMPLIED_PARENT; }
bool FeatureId::IsContextParentFeature() const {
    const ParentFeatureEnum type = GetParentFeatureTypeEnum();
    return type == PFE_CONTEXT_PARENT || type == PFE_CPSS_CONTEXT_PARENT;
}
bool FeatureId::IsCpssContextFeature() const { return GetParentFeatureTypeEnum() == PFE_CPSS_CONTEXT_PARENT; }
bool FeatureId::AreDynamicallyGeneratedValuesAllowed() const { return GetSyntax() == AttributeValue::AVTE_OPTION; }

bool FeatureId::IsNestedBelow(const FeatureId& parent) const {
    for (const AttributeId* component : GetRow().GetNestedComponents()) {
        if (component->IsEqual(parent)) return true;
    }
    return false;
}

std::unique_ptr<FeatureId> FeatureId::GetParentFeature() const {
    for (const AttributeId* component : GetRow().GetNestedComponents()) {
        if (component->GetAttributeIdType() == AIDE_FEATURE && !component->IsEqual(*this)) {
            return std::unique_ptr<FeatureId>(new FeatureId(*static_cast<const FeatureId*>(component)));
        }
    }
    return nullptr;
}

const CZString& FeatureId::GetCpssContextFeatureSuffix() {
    static const CZString suffix(u"-context");
    return suffix;
}

std::unique_ptr<FeatureId> FeatureId::TryToGetCorrespondingContextFeature() const {
    if (!IsParentFeature() || IsCpssContextFeature()) return nullptr;
    const CZString name = GetUniqueName() + GetCpssContextFeatureSuffix();
    if (!DoesFeatureIdExist(name)) return nullptr;
    return std::unique_ptr<FeatureId>(new FeatureId(name));
}

std::unique_ptr<FeatureId> FeatureId::TryToGetParentFeatureCorrespondingToThisContextFeature() const {
    if (!IsCpssContextFeature()) return nullptr;
    const CZString& unique = GetUniqueName();
    // Only a name that really ends in the suffix names a parent; cutting a
    // shorter or other name would look up an unrelated feature.
    if (!EndsWithContextSuffix(unique)) return nullptr;
    const CZString name = unique.Left(unique.GetLength() - kContextSuffixLength);
    if (!DoesFeatureIdExist(name)) return nullptr;
    return std::unique_ptr<FeatureId>(new FeatureId(name));
}

CZString FeatureId::GetUniqueNameForFeatureCorrespondingToThisCpssContextFeature() const {
    const CZString& unique = GetUniqueName();
    if (!IsCpssContextFeature() || !EndsWithContextSuffix(unique)) return unique;
    return unique.Left(unique.GetLength() - kContextSuffixLength);
}

CZString FeatureId::GetUniqueNameForCpssContextFeatureCorrespondingToThisFeature() const {
    if (IsParentFeature() && !IsCpssContextFeature()) return GetUniqueName() + GetCpssContextFeatureSuffix();
    return GetUniqueName();
}

bool FeatureId::DoesFeatureIdExist(const CZString& name) { return FindRowByName(name) != nullptr; }

bool FeatureId::TryGetFeatureId(const CZString& name, FeatureId& found) {
    const std::uint64_t serial = IdDictionaryAccess::FeatureDictionarySerial();
    const FeatureDictionaryRow* row = FindRowByName(name);
    if (!row) return false;
    found = FeatureId(row->GetFeatureEnum());
    found.SetCachedRow(row, serial);
    return true;
}

bool FeatureId::DoesFeatureIdExist(tagFeatureEnum feature) {
    return IdDictionaryAccess::Get().GetFeatureDictionary().FindFeature(feature) != nullptr;
}

bool FeatureId::IsDeprecatedFeature(tagFeatureEnum feature) {
    return IdDictionaryAccess::Get().GetFeatureDictionary().IsDeprecatedFeature(feature);
}

const FeatureId& FeatureId::GetConstantFeatureId(tagFeatureEnum feature) {
    return IdDictionaryAccess::Get().GetConstantFeatureId(feature);
}

CZString FeatureId::GetCpssDisplayStringForFeatureList(const std::vector<FeatureId>& features) {
    CZString joined;
    for (size_t i = 0; i < features.size(); ++i) {
        if (i > 0) joined += u", ";
        joined += features[i].GetAsCpssString();
    }
    return joined;
}

CZString FeatureId::GetVectorOfFeaturesDumpDisplayString(const std::vector<FeatureId>& features) {
    CZString joined;
    for (size_t i = 0; i < features.size(); ++i) {
        if (i > 0) joined += u", ";
        joined += features[i].GetDumpDisplayString(false);
    }
    return joined;
}

const CZString& FeatureId::GetFeatureEnumDumpString(tagFeatureEnum, bool) {
    static const CZString empty;
    return empty;
}

CZString FeatureId::GetDebugDisplayStringForMode(DataModelModeEnum v) {
    return NameOf(v, {{1, "DM_MODE_DOCUMENT"}, {2, "DM_MODE_DEVICE"}, {3, "DM_MODE_DOC_AND_DEVICE"}});
}
CZString FeatureId::GetDebugDisplayStringForCapabilitySource(CapabilitySourceEnum v) {
    return NameOf(v, {{110, "E_CAPSOURCE_DEVICE"}, {111, " E_CAPSOURCE_OTHER"}});
}
CZString FeatureId::GetDebugDisplayStringForRequired(RequiredEnum v) {
    return NameOf(v, {{21, "RE_ALWAYS_REQUIRED"}, {22, " RE_NEVER_REQUIRED"}, {23, "RE_MAY_BE_REQUIRED"}});
}
CZString FeatureId::GetDebugDisplayStringForMutability(MutabilityEnum v) {
    return NameOf(v, {{11, "  ME_ALWAYS_MUTABLE"}, {12, "ME_ALWAYS_IMMUTABLE"}, {13, "ME_MAY_BE_IMMUTABLE"}});
}
CZString FeatureId::GetDebugDisplayStringForStatus(StatusEnum v) {
    return NameOf(v, {{31, " SE_IS_STATUS"}, {32, "SE_NOT_STATUS"}});
}
CZString FeatureId::GetDebugDisplayStringForZpifCapable(ZpifCapableEnum v) {
    return NameOf(v, {{41, "             ZCE_ZPIF_NONE"},
                      {42, "       ZCE_ZPIF_PRINT_ONLY"},
                      {43, "      ZCE_ZPIF_EXPORT_ONLY"},
                      {44, "      ZCE_ZPIF_IMPORT_ONLY"},
                      {45, " ZCE_ZPIF_PRINT_AND_EXPORT"},
                      {46, " ZCE_ZPIF_PRINT_AND_IMPORT"},
                      {47, "ZCE_ZPIF_EXPORT_AND_IMPORT"},
                      {48, "              ZCE_ZPIF_ALL"}});
}
CZString FeatureId::GetDebugDisplayStringForCodeDriven(CodeDrivenEnum v) {
    return NameOf(v, {{51, " CDE_IS_CODE_DRIVEN"}, {52, "CDE_NOT_CODE_DRIVEN"}});
}
CZString FeatureId::GetDebugDisplayStringForSaveInDevMode(SaveInDevModeEnum v) {
    return NameOf(v, {{61, "  SIDE_SAVE_IN_DEVMODE"}, {62, "SIDE_OMIT_FROM_DEVMODE"}});
}
CZString FeatureId::GetDebugDisplayStringForLoadFromDevMode(LoadDevModeEnum v) {
    return NameOf(v, {{71, "LDE_LOAD_DEVMODE_AFFECTS"}, {72, "LDE_LOAD_DEVMODE_IGNORES"}});
}
CZString FeatureId::GetDebugDisplayStringForSavedSettings(SavedSettingsSupportEnum v) {
    return NameOf(v, {{81, "   SSSE_ADD_TO_SAVED_SETTINGS"}, {82, "SSSE_OMIT_FROM_SAVED_SETTINGS"}});
}
CZString FeatureId::GetDebugDisplayStringForLoadSettings(LoadSettingsSupportEnum v) {
    return NameOf(v, {{91, "LSSE_LOAD_SETTINGS_AFFECTS"}, {92, "LSSE_LOAD_SETTINGS_IGNORES"}});
}
CZString FeatureId::GetDebugDisplayStringForSaveDefaultSettings(SaveDefaultsSupportEnum v) {
    return NameOf(v, {{141, "   SDSE_ADD_TO_DEFAULT_SETTINGS"}, {142, "SDSE_OMIT_FROM_DEFAULT_SETTINGS"}});
}
CZString FeatureId::GetDebugDisplayStringForLoadDefaultSettings(LoadDefaultsSupportEnum v) {
    return NameOf(v, {{151, "LDSE_LOAD_DEFAULT_SETTINGS_AFFECTS"}, {152, "LDSE_LOAD_DEFAULT_SETTINGS_IGNORES"}});
}
CZString FeatureId::GetDebugDisplayStringForDriverDefaults(DriverDefaultsSupportEnum v) {
    return NameOf(v, {{171, "DDSE_DRIVER_DEFAULTS_AFFECTS"}, {172, "DDSE_DRIVER_DEFAULTS_IGNORES"}});
}
CZString FeatureId::GetDebugDisplayStringForStockListParticipate(StockListParticipateEnum v) {
    // 186 has no debug name.
    return NameOf(v, {{181, "SLPE_NOT_IN_STOCK_LIST"},
                      {182, "SLPE_IN_STOCK_LIST_USER"},
                      {183, "SLPE_IN_STOCK_LIST_PRINTER"},
                      {184, "SLPE_IN_STOCK_LIST_ANY"},
                      {185, "SLPE_IN_STOCK_LIST_ANY_IF_PARENT"}});
}
CZString FeatureId::GetDebugDisplayStringForValidateCapabilities(ValidateCapabilitiesEnum v) {
    return NameOf(v, {{191, "VCE_NOT_VALIDATED"},
                      {192, "VCE_FULLY_VALIDATED"},
                      {193, "VCE_FULLY_VALIDATE_IF_IN_EFFECTIVE_COL"},
                      {194, "VCE_VALIDATE_ONLY_CHILDREN"},
                      {195, "VCE_DO_NOT_VALIDATE_VALUE"}});
}
CZString FeatureId::GetDebugDisplayStringForKindOfFeature(KindOfFeatureEnum v) {
    return NameOf(v, {{101, "    KFE_NORMAL"}, {102, "KFE_IS_UNKNOWN"}, {103, "KFE_STATE_ONLY"}});
}
CZString FeatureId::GetDebugDisplayStringForParentType(ParentFeatureEnum v) {
    return NameOf(v, {{131, "PFE_NOT_A_PARENT"},
                      {132, "PFE_IMPLIED_PARENT"},
                      {133, "PFE_CONTEXT_PARENT"},
                      {134, "PFE_CPSS_CONTEXT_PARENT"}});
}
CZString FeatureId::GetDebugDisplayStringForManagedParentType(ManagedParentEnum v) {
    return NameOf(v, {{211, "MPE_NOT_A_PARENT"}, {212, "MPE_UNMANAGED_PARENT"}, {213, "MPE_MANAGED_PARENT"}});
}
CZString FeatureId::GetDebugDisplayStringForDefaultName(DefaultNameEnum v) {
    return NameOf(v, {{221, "DNE_NO_DEFAULT_NAME"}, {222, "DNE_XXX_DEFAULT_NAME"}});
}
