#include "uicomponent/UIDelayHandler.h"

UIDelayHandler::~UIDelayHandler() = default;
