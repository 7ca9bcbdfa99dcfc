#include "deviceinterface/GateFacts.h"

#include <stdexcept>
#include "constraintengine/rules/features/ConditionOptions.h"

#include "utilities/utilitiesdll/texts/TextResourceLoader.h"

GateFacts::~GateFacts() = default;

// A device interface has no UI dispatcher: no family, no page overrides.
CZString GateFacts::GetProductModel() { return GetProduct().model; }

DataModelIds::tagValueEnum GateFacts::GetDefaultFamily() { return DataModelIds::VALUE_ANY; }

bool GateFacts::IsPageOverridesSupported() { return false; }
CZString GateFacts::GetLanguage() { return TextResourceLoader::GetCurrentLanguage(); }

bool GateFacts::IsFeatureOffered(DataModelIds::tagFeatureEnum) {
    throw std::logic_error("offered is asked of the finishing helpers' facts alone");
}

std::unique_ptr<ConditionOptions> GateFacts::MakePreferenceOptions(DataModelIds::tagFeatureEnum) {
    throw std::logic_error("a multi preference is made by the multi finishing helper alone");
}
