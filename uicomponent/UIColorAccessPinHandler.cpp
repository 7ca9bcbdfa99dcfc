#include "uicomponent/UIColorAccessPinHandler.h"

UIColorAccessPinHandler::~UIColorAccessPinHandler() = default;
