#include "uicomponent/framework/UIMessageHandler.h"

UIMessageHandler::~UIMessageHandler() = default;

void UIMessageHandler::dump() const {}
