#include "datamodel/datamodeldll/ICapabilitiesIntegrator.h"

ICapabilitiesIntegrator::~ICapabilitiesIntegrator() = default;
