/*
 * Holds the out-of-line destructor of the special feature handler.
 */
#include "uicomponent/UISpecialFeatureHandler.h"

UISpecialFeatureHandler::~UISpecialFeatureHandler() = default;
