#include "uicomponent/UIOffsetHandler.h"

UIOffsetHandler::~UIOffsetHandler() = default;
