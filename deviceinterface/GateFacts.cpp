#include "deviceinterface/GateFacts.h"

#include "utilities/utilitiesdll/TextResourceLoader.h"

GateFacts::~GateFacts() = default;

CZString GateFacts::GetLanguage() { return TextResourceLoader::GetCurrentLanguage(); }
