/*
 * Defines the listener interface's destructor out of line; implementations run it last.
 */
#include "datamodel/datamodeldll/capabilities/ISupportedFeaturesListener.h"

ISupportedFeaturesListener::~ISupportedFeaturesListener() = default;
