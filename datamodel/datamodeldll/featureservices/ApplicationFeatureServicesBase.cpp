/*
 * Defines the host interface's defaulted virtual destructor out of line.
 */
#include "datamodel/datamodeldll/featureservices/ApplicationFeatureServicesBase.h"

ApplicationFeatureServicesBase::~ApplicationFeatureServicesBase() = default;
