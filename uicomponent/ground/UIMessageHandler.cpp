/*
 * Gives the handler base its destructor and an empty default dump.
 */
#include "uicomponent/ground/UIMessageHandler.h"

UIMessageHandler::~UIMessageHandler() = default;

void UIMessageHandler::dump() const {}
