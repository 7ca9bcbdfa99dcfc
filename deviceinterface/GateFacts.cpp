#include "deviceinterface/GateFacts.h"

#include "utilities/utilitiesdll/TextResourceLoader.h"

GateFacts::~GateFacts() = default;

// A device interface has no UI dispatcher: no family, no page overrides.
CZString GateFacts::GetProductModel() { return GetProduct().model; }

DataModelIds::tagValueEnum GateFacts::GetDefaultFamily() { return DataModelIds::tagValueEnum(5001); }

bool GateFacts::IsPageOverridesSupported() { return false; }
CZString GateFacts::GetLanguage() { return TextResourceLoader::GetCurrentLanguage(); }
