#include "datamodel/datamodeldll/dictionaries/CapabilityDictionary.h"

#include <initializer_list>

#include "datamodel/datamodeldll/dictionaries/DictionaryRowText.h"
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "utilities/ground/ThrowSupport.h"
#include "platform/process/WinThread.h"
#include "datamodel/ground/FeatureIds.h"

using namespace DataModelIds;
using AV = AttributeValue;

namespace {

bool StartsWith(const CZString& text, const WCHAR* prefix) {
    const CZString head(prefix);
    return text.GetLength() >= head.GetLength() && text.Left(head.GetLength()) == head;
}

bool EndsWith(const CZString& text, const WCHAR* suffix) {
    const CZString tail(suffix);
    return text.GetLength() >= tail.GetLength() && text.Right(tail.GetLength()) == tail;
}

// The scope's enumerator name, as the suggestion lines print it.
CZString SpecScopeName(SpecScopeEnum scope) {
    if (scope == ESS_CPSS_DEFINED) return CZString(u"ESS_CPSS_DEFINED");
    if (scope == ESS_DRIVER_DEFINED) return CZString(u"ESS_DRIVER_DEFINED");
    return CZString(u"UNKNOWN!");
}

bool IsListOfValuesShape(CapabilityTypeEnum type) {
    return type == CAPTYPE_SUPPORTED_FEATURES || type == CAPTYPE_SUPPORTED_VALUES;
}

// A basic row's path is the capability itself, named name. A list-of-values
// row's path is list item 0 owned by the capability, named name, and the row
// itself is named rowName.
std::unique_ptr<CapabilityDictionaryEntry> MakeEntry(const CapabilityId& capability, bool listOfValues,
                                                     const CZString& name, const CZString& rowName,
                                                     AV::AttributeValueEnum syntax, const CpssSyntax& cpssSyntax,
                                                     SpecScopeEnum scope) {
    if (!listOfValues) return std::make_unique<CapabilityDictionaryEntry>(capability, name, syntax, cpssSyntax, scope);
    return std::make_unique<CapabilityDictionaryEntry>(ListOfValuesItemId(0), capability, name, rowName, syntax,
                                                       cpssSyntax, scope);
}

}  // namespace

// ---- Indexes ------------------------------------------------------------------

CZString CapabilityEnumAndTypeIndex::MakeKeyValue(const tagFeatureEnum& feature, const CapabilityTypeEnum& type) const {
    return DictionaryKeys::MakeCapabilityKeyText(feature, type);
}

std::uint64_t CapabilityEnumAndTypeIndex::GetKeyFromEntry(const CapabilityDictionaryEntry& entry, unsigned,
                                                          bool& moreKeys) const {
    moreKeys = false;
    return MakeKey(entry.GetFeatureEnum(), entry.GetCapabilityTypeEnum());
}

CZString CapabilityEnumAndTypeIndex::GetKeyNameForDebugDisplay(const std::uint64_t& key) const {
    return MakeKeyValue(static_cast<tagFeatureEnum>(static_cast<std::int32_t>(key >> 32)),
                        static_cast<CapabilityTypeEnum>(static_cast<std::int32_t>(key & 0xFFFFFFFFu)));
}

const CapabilityDictionaryEntry& CapabilityEnumAndTypeIndex::GetEntryRef(const CZString& text) const {
    const CapabilityDictionaryEntry* entry = FindByText(text);
    if (entry == nullptr) ZLR_THROW(ExceptionUnknownKeyRequest, u"no capability has the key \"%s\"", text.c_str());
    return *entry;
}

const CapabilityDictionaryEntry* CapabilityEnumAndTypeIndex::FindByText(const CZString& text) const {
    for (std::uint64_t key : DictionaryKeys::CapabilityKeysOfText(text))
        if (const CapabilityDictionaryEntry* entry = FindEntry(key)) return entry;
    return nullptr;
}

CZString CapabilityNameIndex::GetKeyFromEntry(const CapabilityDictionaryEntry& entry, unsigned, bool& moreKeys) const {
    moreKeys = false;
    return entry.GetUniqueName();
}

tagFeatureEnum CapabilityEnumIndex::GetKeyFromEntry(const CapabilityDictionaryEntry& entry, unsigned,
                                                    bool& moreKeys) const {
    moreKeys = false;
    return entry.GetFeatureEnum();
}

CZString CapabilityEnumIndex::GetKeyNameForDebugDisplay(const tagFeatureEnum& key) const {
    CZString text;
    text.Format(u"%ld", static_cast<LONG>(key));
    return text;
}

// ---- Construction ---------------------------------------------------------------

CapabilityDictionary::CapabilityDictionary()
    : m_pCapabilityEnumAndTypeIndex(&m_dictionary.AddIndex(std::make_unique<CapabilityEnumAndTypeIndex>())) {
    std::size_t rows = 0;
    for (auto block : {CapabilityDictionaryRows::Block1, CapabilityDictionaryRows::Block2, CapabilityDictionaryRows::Block3,
                       CapabilityDictionaryRows::Block4, CapabilityDictionaryRows::Block5, CapabilityDictionaryRows::Block6}) {
        std::size_t count = 0;
        block(count);
        rows += count;
    }
    m_pCapabilityEnumAndTypeIndex->Reserve(rows);
    AddEntries(CapabilityDictionaryRows::Block1);
    AdditionalEntries1();
    AdditionalEntries2();
    AdditionalEntries3();
    AdditionalEntries4();
    AdditionalEntries5();

    CapabilitiesWithReversedScope = {
        CapabilityId(FeatureIds::kPageRanges, CAPTYPE_INT_RANGE),                       // page-ranges
        CapabilityId(FeatureIds::kPagesPerSubset, CAPTYPE_INT_RANGE),                   // pages-per-subset
        CapabilityId(FeatureIds::kInputDocuments, CAPTYPE_INT_RANGE),                   // input-documents
        CapabilityId(FeatureIds::kZdrvMediaWeightDepiction, CAPTYPE_SUPPORTED_VALUES),  // zdrv-media-weight-depiction
        CapabilityId(FeatureIds::kZdrvMediaWeightGroups, CAPTYPE_LIST_OF_RANGES),       // zdrv-media-weight-groups
    };
    CapabilitiesWithoutSupportedSuffix = {
        CapabilityId(FeatureIds::kPageRanges, CAPTYPE_INT_RANGE),
        CapabilityId(FeatureIds::kPagesPerSubset, CAPTYPE_INT_RANGE),
        CapabilityId(FeatureIds::kInputDocuments, CAPTYPE_INT_RANGE),
    };
}

CapabilityDictionary::~CapabilityDictionary() = default;

void CapabilityDictionary::AdditionalEntries1() { AddEntries(CapabilityDictionaryRows::Block2); }
void CapabilityDictionary::AdditionalEntries2() { AddEntries(CapabilityDictionaryRows::Block3); }
void CapabilityDictionary::AdditionalEntries3() { AddEntries(CapabilityDictionaryRows::Block4); }
void CapabilityDictionary::AdditionalEntries4() { AddEntries(CapabilityDictionaryRows::Block5); }
void CapabilityDictionary::AdditionalEntries5() { AddEntries(CapabilityDictionaryRows::Block6); }

void CapabilityDictionary::AddEntries(const CapabilityRowData* (*block)(std::size_t& count)) {
    std::size_t count = 0;
    const CapabilityRowData* rows = block(count);
    // Shared by every list-of-values row of the block.
    const CZString valueName(u"value");
    for (std::size_t i = 0; i < count; ++i) {
        const CapabilityRowData& row = rows[i];
        m_dictionary.AddEntry(MakeEntry(CapabilityId(static_cast<tagFeatureEnum>(row.feature), row.type),
                                        row.shape == CapabilityRowData::kListOfValues, DictionaryRowText(row.name), valueName,
                                        row.syntax, CpssSyntax(row.cpssSyntax), row.scope));
    }
}

// ---- Look-ups ---------------------------------------------------------------------

bool CapabilityDictionary::Exists(const tagFeatureEnum& feature, const CapabilityTypeEnum& type) const {
    return m_pCapabilityEnumAndTypeIndex->Exists(CapabilityEnumAndTypeIndex::MakeKey(feature, type));
}

const CapabilityDictionaryEntry& CapabilityDictionary::GetCapabilityEntryRef(const tagFeatureEnum& feature,
                                                                             const CapabilityTypeEnum& type) const {
    return m_pCapabilityEnumAndTypeIndex->GetEntryRef(CapabilityEnumAndTypeIndex::MakeKey(feature, type));
}

bool CapabilityDictionary::Exists(const CZString& name) const { return GetCapabilityNameIndex().Exists(name); }

const CapabilityDictionaryEntry& CapabilityDictionary::GetCapabilityEntryRef(const CZString& name) const {
    return GetCapabilityNameIndex().GetEntryRef(name);
}

bool CapabilityDictionary::AnyExist(const tagFeatureEnum& feature) const {
    return GetCapabilityEnumIndex().AnyExist(feature);
}

unsigned int CapabilityDictionary::NumberOfEntries(const tagFeatureEnum& feature) const {
    return GetCapabilityEnumIndex().NumberOfEntries(feature);
}

std::vector<const CapabilityDictionaryEntry*> CapabilityDictionary::GetCapabilityEntryRefs(
    const tagFeatureEnum& feature) const {
    return GetCapabilityEnumIndex().GetEntryRefs(feature, true);
}

const CapabilityDictionaryRow* CapabilityDictionary::FindCapability(tagFeatureEnum feature,
                                                                    CapabilityTypeEnum type) const {
    return m_pCapabilityEnumAndTypeIndex->FindEntry(CapabilityEnumAndTypeIndex::MakeKey(feature, type));
}

const CapabilityDictionaryRow* CapabilityDictionary::FindCapability(const CZString& uniqueName) const {
    return GetCapabilityNameIndex().FindEntry(uniqueName);
}

std::vector<const CapabilityDictionaryRow*> CapabilityDictionary::GetCapabilities(tagFeatureEnum feature) const {
    const std::vector<const CapabilityDictionaryEntry*> rows = GetCapabilityEnumIndex().GetEntryRefs(feature, false);
    return std::vector<const CapabilityDictionaryRow*>(rows.begin(), rows.end());
}

// ---- Rows made at run time ----------------------------------------------------------

void CapabilityDictionary::AddNewEntry(std::unique_ptr<CapabilityDictionaryEntry> entry) {
    // With the name index present every index checks the row before any
    // takes it (Dictionary::AddEntry), so a clash leaves all as they were.
    GetCapabilityNameIndex();
    m_dictionary.AddEntry(std::move(entry));
}

void CapabilityDictionary::AnalyzeFeatureAndValidateSuggestOrCreateCapability(const FeatureId& feature, bool create,
                                                                              std::vector<CZString>& suggestions) {
    const AV::AttributeValueEnum syntax = feature.GetSyntax();
    const CZString& keyword = feature.GetUniqueName();
    SpecScopeEnum scope = ESS_CPSS_DEFINED;
    if (StartsWith(keyword, u"zdrv-")) {
        scope = ESS_DRIVER_DEFINED;
    } else if (EndsWith(keyword, u"-supported")) {
        return;
    }
    const CpssSyntax leaf = feature.GetCpssSyntax().GetLeafSyntax();

    auto validate = [&](CapabilityTypeEnum type, AV::AttributeValueEnum capabilitySyntax,
                        CpssSyntax::CpssSyntaxEnum cpssSyntax, bool supportedSuffix) {
        ValidateSuggestOrCreateCapability(feature, type, capabilitySyntax, CpssSyntax(cpssSyntax), supportedSuffix,
                                          scope, create, suggestions);
    };
    auto stringCapabilities = [&] {
        if (scope == ESS_CPSS_DEFINED)
            validate(CAPTYPE_IS_SUPPORTED, AV::AVTE_BOOLEAN, CpssSyntax::ECPSS_BOOLEAN, true);
        validate(CAPTYPE_SUPPORTED_CHARS, AV::AVTE_STRING, CpssSyntax::ECPSS_TEXT, false);
        validate(CAPTYPE_INT_RANGE, AV::AVTE_RANGEOFINTEGER, CpssSyntax::ECPSS_RANGE, scope == ESS_DRIVER_DEFINED);
    };
    auto supportedValues = [&] {
        validate(CAPTYPE_SUPPORTED_VALUES, AV::AVTE_OPTION, leaf.Get1setOfSyntax().GetCpssSyntaxEnum(), true);
    };

    switch (leaf.GetCpssSyntaxEnum()) {
        case CpssSyntax::ECPSS_INTEGER:
            if (syntax == AV::AVTE_OPTION) {
                validate(CAPTYPE_SUPPORTED_VALUES, AV::AVTE_OPTION, CpssSyntax::ECPSS_1SETOF_RANGE, true);
            } else if (syntax == AV::AVTE_INTEGER) {
                // media-order-count, media-weight-metric and zdrv-media-weight-groups
                // take lists of ranges.
                const tagFeatureEnum number = feature.GetFeatureEnum();
                if (number == 176 || number == 179 || number == 540)
                    validate(CAPTYPE_LIST_OF_RANGES, AV::AVTE_RANGEOFINTEGER, CpssSyntax::ECPSS_1SETOF_RANGE, true);
                else
                    validate(CAPTYPE_INT_RANGE, AV::AVTE_RANGEOFINTEGER, CpssSyntax::ECPSS_RANGE, true);
            } else if (syntax == AV::AVTE_DIMENSION) {
                validate(CAPTYPE_DIMENSION_RANGE, AV::AVTE_RANGEOFDIMENSION, CpssSyntax::ECPSS_RANGEOFDIMENSION, true);
            }
            break;
        case CpssSyntax::ECPSS_KEYWORD:
        case CpssSyntax::ECPSS_ENUM:
        case CpssSyntax::ECPSS_MIMEMEDIA:
            if (syntax == AV::AVTE_OPTION) supportedValues();
            else if (syntax == AV::AVTE_STRING) stringCapabilities();
            break;
        case CpssSyntax::ECPSS_TEXT:
            if (syntax == AV::AVTE_STRING) stringCapabilities();
            break;
        case CpssSyntax::ECPSS_NAME:
        case CpssSyntax::ECPSS_URI:
            if (syntax == AV::AVTE_OPTION) {
                supportedValues();
                if (leaf.GetCpssSyntaxEnum() == CpssSyntax::ECPSS_NAME)
                    validate(CAPTYPE_SUPPORTED_CHARS, AV::AVTE_STRING, CpssSyntax::ECPSS_TEXT, false);
                validate(CAPTYPE_INT_RANGE, AV::AVTE_RANGEOFINTEGER, CpssSyntax::ECPSS_RANGE, false);
            } else if (syntax == AV::AVTE_STRING) {
                stringCapabilities();
            }
            break;
        case CpssSyntax::ECPSS_RANGE:
            if (syntax == AV::AVTE_RANGEOFINTEGER)
                validate(CAPTYPE_INT_RANGE, AV::AVTE_RANGEOFINTEGER, CpssSyntax::ECPSS_RANGE, true);
            else if (syntax == AV::AVTE_RANGEOFDIMENSION)
                validate(CAPTYPE_DIMENSION_RANGE, AV::AVTE_RANGEOFDIMENSION, CpssSyntax::ECPSS_RANGEOFDIMENSION, true);
            break;
        case CpssSyntax::ECPSS_RESOLUTION:
            if (syntax == AV::AVTE_RESOLUTION)
                validate(CAPTYPE_SUPPORTED_VALUES, AV::AVTE_RESOLUTION, CpssSyntax::ECPSS_1SETOF_RESOLUTION, true);
            break;
        case CpssSyntax::ECPSS_OCTETSTRING:
            if (syntax == AV::AVTE_BYTES) {
                validate(CAPTYPE_SUPPORTED_CHARS, AV::AVTE_STRING, CpssSyntax::ECPSS_TEXT, false);
                validate(CAPTYPE_INT_RANGE, AV::AVTE_RANGEOFINTEGER, CpssSyntax::ECPSS_RANGE, false);
            }
            break;
        case CpssSyntax::ECPSS_DATETIME:
            if (syntax == AV::AVTE_DATETIME)
                validate(CAPTYPE_INT_RANGE, AV::AVTE_RANGEOFINTEGER, CpssSyntax::ECPSS_RANGE, true);
            break;
        case CpssSyntax::ECPSS_DIMENSION:
            if (syntax == AV::AVTE_DIMENSION)
                validate(CAPTYPE_DIMENSION_RANGE, AV::AVTE_RANGEOFDIMENSION, CpssSyntax::ECPSS_RANGEOFDIMENSION, true);
            break;
        case CpssSyntax::ECPSS_RANGEOFDIMENSION:
            if (syntax == AV::AVTE_RANGEOFDIMENSION)
                validate(CAPTYPE_DIMENSION_RANGE, AV::AVTE_RANGEOFDIMENSION, CpssSyntax::ECPSS_RANGEOFDIMENSION, true);
            break;
        case CpssSyntax::ECPSS_KEYWORD_OR_NAME:
            validate(CAPTYPE_SUPPORTED_VALUES, AV::AVTE_OPTION, CpssSyntax::ECPSS_1SETOF_KEYWORD_OR_NAME, true);
            validate(CAPTYPE_SUPPORTED_CHARS, AV::AVTE_STRING, CpssSyntax::ECPSS_TEXT, false);
            validate(CAPTYPE_INT_RANGE, AV::AVTE_RANGEOFINTEGER, CpssSyntax::ECPSS_RANGE, false);
            break;
        case CpssSyntax::ECPSS_COLLECTION:
            // Implied and context parents only.
            if (syntax == AV::AVTE_LISTOFATTRIBUTES && feature.IsParentFeature() && !feature.IsCpssContextFeature())
                validate(CAPTYPE_SUPPORTED_FEATURES, AV::AVTE_OPTION, CpssSyntax::ECPSS_1SETOF_KEYWORD, true);
            break;
        default:  // boolean and the rest: no capability
            break;
    }
}

void CapabilityDictionary::ValidateSuggestOrCreateCapability(const FeatureId& feature, CapabilityTypeEnum type,
                                                             AV::AttributeValueEnum syntax,
                                                             const CpssSyntax& cpssSyntax, bool supportedSuffix,
                                                             const SpecScopeEnum& featureScope, bool create,
                                                             std::vector<CZString>& suggestions) {
    if (feature == FeatureId::GetConstantFeatureId(FEATURE_JOB_LEVEL)) return;

    if (Exists(feature.GetFeatureEnum(), type)) return;

    const CapabilityId capability(feature.GetFeatureEnum(), type);
    SpecScopeEnum scope = featureScope;
    if (CapabilitiesWithReversedScope.count(capability))
        scope = scope == ESS_CPSS_DEFINED ? ESS_DRIVER_DEFINED : ESS_CPSS_DEFINED;

    CZString name = feature.GetUniqueName();
    const AV::AttributeValueEnum featureSyntax = feature.GetSyntax();
    if (supportedSuffix && !CapabilitiesWithoutSupportedSuffix.count(capability)) {
        name += u"-supported";
    } else if (type == CAPTYPE_SUPPORTED_CHARS) {
        name += u"-characters-supported";
    } else if (featureSyntax == AV::AVTE_INTEGER || featureSyntax == AV::AVTE_DIMENSION ||
               featureSyntax == AV::AVTE_RANGEOFINTEGER || featureSyntax == AV::AVTE_RANGEOFDIMENSION) {
        name += u"-range";
    } else {
        name += u"-length";
    }

    const bool listOfValues = IsListOfValuesShape(type);

    // A feature's name comes from device data or imported settings, so the
    // derived name may belong to another feature's row already. Such a row
    // could not be indexed by name; it is left out and the clash reported.
    const bool nameTaken = Exists(name);
    if (nameTaken) {
        CZString text;
        text.Format(u"CapabilityDictionary: capability name \"%s\" (feature %ld, %s) belongs to feature %ld; "
                    u"%s\n",
                    name.c_str(), static_cast<LONG>(feature.GetFeatureEnum()),
                    CapabilityId::GetCapTypeDebugDisplayString(type).c_str(),
                    static_cast<LONG>(GetCapabilityEntryRef(name).GetFeatureEnum()),
                    create ? u"not created" : u"the suggested row would clash");
        OutputDebugStringW(text.c_str());
    }

    if (!create) {
        CZString line;
        line.Format(u"%s( %-33s %-27s \"%-46s %-23s %-30s %s );",
                    listOfValues ? u"    ADD_LIST_OF_VALUES_CAP_ENTRY" : u"             ADD_BASIC_CAP_ENTRY",
                    (FeatureId::GetFeatureEnumDumpString(feature.GetFeatureEnum(), true) + u",").c_str(),
                    (CapabilityId::GetCapTypeDebugDisplayString(type) + u",").c_str(), (name + u"\",").c_str(),
                    (AV::GetDebugDisplayString(syntax) + u",").c_str(),
                    (cpssSyntax.GetDumpDisplayString() + u",").c_str(), SpecScopeName(scope).c_str());
        suggestions.push_back(line);
        return;
    }
    if (nameTaken) return;
    AddNewEntry(MakeEntry(capability, listOfValues, name, name, syntax, cpssSyntax, scope));
}
