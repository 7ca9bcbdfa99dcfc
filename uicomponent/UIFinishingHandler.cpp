#include "uicomponent/UIFinishingHandler.h"

UIFinishingHandler::~UIFinishingHandler() = default;
