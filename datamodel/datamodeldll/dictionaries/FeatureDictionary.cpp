#include "datamodel/datamodeldll/dictionaries/FeatureDictionary.h"

#include "datamodel/datamodeldll/dictionaries/FeatureDictionaryRows.h"
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "utilities/ground/ThrowSupport.h"
#include "datamodel/ground/FeatureIds.h"

using namespace DataModelIds;
using FeatureDictionaryRows::RowData;
using FeatureDictionaryRows::Shape;

static_assert(FeatureDictionaryRows::kPropertyCount == FeatureDictionaryRow::PROP_COUNT,
              "the table holds every property column");

namespace {

// The collection that holds the two nested features of the table.
const tagFeatureEnum kNaturalLanguageAdjustmentCol = FeatureIds::kNaturalLanguageAdjustmentCol;
const char16_t kNaturalLanguageAdjustmentColName[] = u"natural-language-adjustment-col";
// The name of a row that stands for the entries of a list.
const char16_t kListEntryName[] = u"value";

NestedAttributeId MakeNestedId(const RowData& row) {
    const tagFeatureEnum number = static_cast<tagFeatureEnum>(row.number);
    switch (row.shape) {
        case Shape::kPlain:
            return NestedAttributeId(number);
        case Shape::kList:
        case Shape::kListNamedByKeyword: {
            NestedAttributeId id{ListOfValuesItemId(0)};
            id.AddFeatureComponent(number, row.keyword, AttributeValue::AVTE_LISTOFVALUES,
                                   NestedAttributeIdComponent::ROLE_OWNING_FEATURE);
            return id;
        }
        case Shape::kInCollection: {
            NestedAttributeId id(number);
            id.AddFeatureComponent(kNaturalLanguageAdjustmentCol, kNaturalLanguageAdjustmentColName,
                                   AttributeValue::AVTE_LISTOFATTRIBUTES, NestedAttributeIdComponent::ROLE_COLLECTION);
            return id;
        }
        case Shape::kListInCollection: {
            NestedAttributeId id{ListOfValuesItemId(0)};
            id.AddFeatureComponent(kNaturalLanguageAdjustmentCol, kNaturalLanguageAdjustmentColName,
                                   AttributeValue::AVTE_LISTOFATTRIBUTES, NestedAttributeIdComponent::ROLE_COLLECTION);
            id.AddFeatureComponent(number, row.keyword, AttributeValue::AVTE_LISTOFVALUES,
                                   NestedAttributeIdComponent::ROLE_OWNING_FEATURE);
            return id;
        }
    }
    ZLR_THROW(ExceptionInvalidArgument, u"feature row %d has no known shape", row.number);
}

const char16_t* RowName(const RowData& row) {
    return row.shape == Shape::kList || row.shape == Shape::kListInCollection ? kListEntryName : row.keyword;
}

// The 21 columns in the order of the entry's constructor; p holds the twenty
// property columns.
template <class Property, class... Tail>
std::unique_ptr<FeatureDictionaryEntry> MakeEntry(const NestedAttributeId& id, AttributeValue::AttributeValueEnum syntax,
                                                  const Property* p, const FeatureIdList& same, const CpssSyntax& cpss,
                                                  const Tail&... names) {
    return std::unique_ptr<FeatureDictionaryEntry>(new FeatureDictionaryEntry(
        id, syntax, static_cast<DataModelModeEnum>(p[0]), static_cast<CapabilitySourceEnum>(p[1]),
        static_cast<RequiredEnum>(p[2]), static_cast<MutabilityEnum>(p[3]), static_cast<StatusEnum>(p[4]),
        static_cast<ZpifCapableEnum>(p[5]), static_cast<CodeDrivenEnum>(p[6]), static_cast<SaveInDevModeEnum>(p[7]),
        static_cast<LoadDevModeEnum>(p[8]), static_cast<SavedSettingsSupportEnum>(p[9]),
        static_cast<LoadSettingsSupportEnum>(p[10]), static_cast<SaveDefaultsSupportEnum>(p[11]),
        static_cast<LoadDefaultsSupportEnum>(p[12]), static_cast<DriverDefaultsSupportEnum>(p[13]),
        static_cast<StockListParticipateEnum>(p[14]), static_cast<ValidateCapabilitiesEnum>(p[15]),
        static_cast<KindOfFeatureEnum>(p[16]), static_cast<ParentFeatureEnum>(p[17]),
        static_cast<ManagedParentEnum>(p[18]), static_cast<DefaultNameEnum>(p[19]), same, cpss, names...));
}

}  // namespace

FeatureDictionary::FeatureDictionary() {
    m_lookups.Reserve(FeatureDictionaryRows::kConstructorRowsCount + FeatureDictionaryRows::kLanFaxRowsCount +
                      FeatureDictionaryRows::kMediaRowsCount + FeatureDictionaryRows::kFinishingRowsCount +
                      FeatureDictionaryRows::kCbrAndZsdfRowsCount + FeatureDictionaryRows::kMiscRowsCount +
                      FeatureDictionaryRows::kContextRowsCount);
    AddEntries(FeatureDictionaryRows::kConstructorRows, FeatureDictionaryRows::kConstructorRowsCount);
    AddLanFaxEntries();
    AddMediaEntries();
    AddFinishingEntries();
    AddCbrAndZsdfEntries();
    AddMiscEntries();
    AddContextEntries();
    PopulateSetOfDeprecatedFeatures();
}

FeatureDictionary::~FeatureDictionary() = default;

void FeatureDictionary::AddEntries(const RowData* rows, std::size_t count) {
    Dictionary<FeatureDictionaryEntry>& dictionary = m_lookups.GetDictionary();
    for (std::size_t i = 0; i < count; ++i) {
        const RowData& row = rows[i];
        FeatureIdList same;
        for (unsigned k = 0; k < row.featuresWithSameValuesCount; ++k)
            same.AddFeature(static_cast<tagFeatureEnum>(row.featuresWithSameValues[k]));
        const AttributeValue::AttributeValueEnum syntax = static_cast<AttributeValue::AttributeValueEnum>(row.syntax);
        const CpssSyntax cpss(static_cast<CpssSyntax::CpssSyntaxEnum>(row.cpssSyntax));
        if (row.shape == Shape::kPlain)
            dictionary.AddEntry(std::make_unique<FeatureDictionaryEntry>(static_cast<tagFeatureEnum>(row.number), syntax,
                                                                         row.properties, same, cpss,
                                                                         CZString(RowName(row))));
        else
            dictionary.AddEntry(MakeEntry(MakeNestedId(row), syntax, row.properties, same, cpss, CZString(RowName(row))));
    }
}

void FeatureDictionary::AddLanFaxEntries() {
    AddEntries(FeatureDictionaryRows::kLanFaxRows, FeatureDictionaryRows::kLanFaxRowsCount);
}
void FeatureDictionary::AddMediaEntries() {
    AddEntries(FeatureDictionaryRows::kMediaRows, FeatureDictionaryRows::kMediaRowsCount);
}
void FeatureDictionary::AddFinishingEntries() {
    AddEntries(FeatureDictionaryRows::kFinishingRows, FeatureDictionaryRows::kFinishingRowsCount);
}
void FeatureDictionary::AddCbrAndZsdfEntries() {
    AddEntries(FeatureDictionaryRows::kCbrAndZsdfRows, FeatureDictionaryRows::kCbrAndZsdfRowsCount);
}
void FeatureDictionary::AddMiscEntries() {
    AddEntries(FeatureDictionaryRows::kMiscRows, FeatureDictionaryRows::kMiscRowsCount);
}
void FeatureDictionary::AddContextEntries() {
    AddEntries(FeatureDictionaryRows::kContextRows, FeatureDictionaryRows::kContextRowsCount);
}

void FeatureDictionary::PopulateSetOfDeprecatedFeatures() {
    for (std::size_t i = 0; i < FeatureDictionaryRows::kDeprecatedFeaturesCount; ++i) {
        const FeatureDictionaryRows::NumberRange& range = FeatureDictionaryRows::kDeprecatedFeatures[i];
        for (int number = range.first; number <= range.last; ++number)
            m_deprecatedFeatures.insert(static_cast<tagFeatureEnum>(number));
    }
}

bool FeatureDictionary::IsDeprecatedFeature(tagFeatureEnum feature) const {
    return m_deprecatedFeatures.count(feature) != 0;
}

const FeatureDictionaryEntry& FeatureDictionary::ChangeNonKeyValuesInEntry(const FeatureDictionaryEntry& entry,
                                                                           FeatureDictionaryEntry& newValues) {
    if (!m_lookups.Exists(entry.GetFeatureEnum())) return entry;
    return m_lookups.GetDictionary().ChangeNonKeyValuesInEntry(entry, newValues);
}

bool FeatureDictionary::Exists(const tagFeatureEnum& feature) const { return m_lookups.Exists(feature); }
bool FeatureDictionary::Exists(const CZString& name) const { return m_lookups.Exists(name); }

const FeatureDictionaryEntry& FeatureDictionary::GetFeatureEntryRef(const tagFeatureEnum& feature) const {
    return m_lookups.GetFeatureEntryRef(feature);
}
const FeatureDictionaryEntry& FeatureDictionary::GetFeatureEntryRef(const CZString& name) const {
    return m_lookups.GetFeatureEntryRef(name);
}

void FeatureDictionary::AddNewEntry(std::unique_ptr<FeatureDictionaryEntry> entry) {
    m_lookups.AddNewEntry(std::move(entry));
}

unsigned long FeatureDictionary::GetThreadIdAtCreation() const {
    return m_lookups.GetDictionary().GetThreadIdAtCreation();
}
const UtcTime& FeatureDictionary::GetUtcTimeAtCreation() const {
    return m_lookups.GetDictionary().GetUtcTimeAtCreation();
}

const FeatureDictionaryRow* FeatureDictionary::FindFeature(tagFeatureEnum feature) const {
    return m_lookups.FindEntry(feature);
}

const FeatureDictionaryRow* FeatureDictionary::FindFeature(const CZString& name) const {
    return m_lookups.FindEntry(name);
}

const FeatureDictionaryRow& FeatureDictionary::AddNewEntry(const NewFeatureRow& row) {
    FeatureIdList same;
    for (tagFeatureEnum feature : row.featuresWithSameValues) same.AddFeature(feature);
    AddNewEntry(MakeEntry(NestedAttributeId(row.feature), row.syntax, row.properties, same, row.cpssSyntax, row.name,
                          row.displayString));
    return m_lookups.GetFeatureEntryRef(row.feature);
}

void FeatureDictionary::AddFeatureWithSameValues(tagFeatureEnum feature, tagFeatureEnum other) {
    const FeatureDictionaryEntry& stored = m_lookups.GetFeatureEntryRef(feature);
    FeatureDictionaryEntry newValues(stored);
    FeatureIdList same = stored.GetFeaturesWithSameValues();
    same.AddFeature(other);
    newValues.SetFeaturesWithSameValues(same);
    ChangeNonKeyValuesInEntry(stored, newValues);
}
