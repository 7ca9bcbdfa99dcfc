#include "uicomponent/UIClearCoatHandler.h"

UIClearCoatHandler::~UIClearCoatHandler() = default;
