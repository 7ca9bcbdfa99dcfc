#include "uicomponent/UIMessageHandler.h"

UIMessageHandler::~UIMessageHandler() = default;

void UIMessageHandler::dump() const {}
