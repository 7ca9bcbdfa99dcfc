#include "uicomponent/UIMRUHandler.h"

UIMRUHandler::~UIMRUHandler() = default;
