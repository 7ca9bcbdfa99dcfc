#include "datamodel/datamodeldll/ApplicationFeatureServicesBase.h"

ApplicationFeatureServicesBase::~ApplicationFeatureServicesBase() = default;
