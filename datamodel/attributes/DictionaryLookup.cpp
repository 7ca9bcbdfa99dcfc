#include "datamodel/attributes/DictionaryLookup.h"

#include "utilities/ground/ThrowSupport.h"

FeatureDictionaryRow::~FeatureDictionaryRow() = default;
FeatureDictionaryInterface::~FeatureDictionaryInterface() = default;

const FeatureDictionaryRow& FeatureDictionaryInterface::AddNewEntry(const NewFeatureRow&) {
    ZLR_THROW(ExceptionInvalidArgument, u"This feature dictionary takes no features created at run time");
}
void FeatureDictionaryInterface::AddFeatureWithSameValues(DataModelIds::tagFeatureEnum, DataModelIds::tagFeatureEnum) {
    ZLR_THROW(ExceptionInvalidArgument, u"This feature dictionary takes no changed feature groups");
}
ValueDictionaryRow::~ValueDictionaryRow() = default;
ValueDictionaryInterface::~ValueDictionaryInterface() = default;

const ValueDictionaryRow& ValueDictionaryInterface::AddNewEntry(DataModelIds::tagValueEnum, const FeatureIdList&,
                                                                AttributeValue::AttributeValueEnum, const CZString&,
                                                                const CZString&) {
    ZLR_THROW(ExceptionInvalidArgument, u"This value dictionary takes no values created at run time");
}
void ValueDictionaryInterface::ChangeDisplayString(DataModelIds::tagValueEnum, const CZString&) {
    ZLR_THROW(ExceptionInvalidArgument, u"This value dictionary takes no changed display strings");
}
void ValueDictionaryInterface::AssociateFeature(DataModelIds::tagValueEnum, DataModelIds::tagFeatureEnum) {
    ZLR_THROW(ExceptionInvalidArgument, u"This value dictionary takes no new associated features");
}
std::vector<const ValueDictionaryRow*> ValueDictionaryInterface::GetValuesOfFeature(DataModelIds::tagFeatureEnum) const {
    return {};
}
CapabilityDictionaryRow::~CapabilityDictionaryRow() = default;
CapabilityDictionaryInterface::~CapabilityDictionaryInterface() = default;

void CapabilityDictionaryInterface::AnalyzeFeatureAndValidateSuggestOrCreateCapability(const FeatureId&, bool,
                                                                                       std::vector<CZString>&) {
    ZLR_THROW(ExceptionInvalidArgument, u"This capability dictionary takes no capabilities created at run time");
}
