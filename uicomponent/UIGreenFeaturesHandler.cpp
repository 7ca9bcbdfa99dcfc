#include "uicomponent/UIGreenFeaturesHandler.h"

UIGreenFeaturesHandler::~UIGreenFeaturesHandler() = default;
