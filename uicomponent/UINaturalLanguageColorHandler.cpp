#include "uicomponent/UINaturalLanguageColorHandler.h"

UINaturalLanguageColorHandler::~UINaturalLanguageColorHandler() = default;
