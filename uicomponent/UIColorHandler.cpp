#include "uicomponent/UIColorHandler.h"

UIColorHandler::~UIColorHandler() = default;
