#include "constraintengine/host/IConstraintEngineContext.h"

#include "datamodel/attributes/OptionValue.h"
#include "datamodel/attributes/ValueId.h"

FeatureIdWithContext IConstraintEngineContext::AsFeature(const SettingIdWithContext& setting) {
    if (const FeatureIdWithContext* feature = dynamic_cast<const FeatureIdWithContext*>(&setting)) return *feature;
    FeatureIdWithContext feature;
    feature.PushSettingIdWithContext(setting);
    return feature;
}

AttributeValue::AttributeValueEnum IConstraintEngineContext::SyntaxOf(const FeatureIdWithContext& feature,
                                                                      bool unique) {
    const FeatureId& id = feature.GetFeatureId();
    if (!FeatureId::DoesFeatureIdExist(id.GetFeatureEnum())) return AttributeValue::AVTE_UNSPECIFIED;
    return unique ? id.GetUniqueSyntax() : id.GetSyntax();
}

std::unique_ptr<AttributeValue> IConstraintEngineContext::UnspecifiedOption() {
    return std::unique_ptr<AttributeValue>(new OptionValue(ValueId(DataModelIds::VALUE_ANY)));
}
