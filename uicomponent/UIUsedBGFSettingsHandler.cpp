#include "uicomponent/UIUsedBGFSettingsHandler.h"

UIUsedBGFSettingsHandler::~UIUsedBGFSettingsHandler() = default;
