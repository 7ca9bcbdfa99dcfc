/*
 * Defines the interface's destructor out of line; implementations run it last.
 */
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"

ICapabilitiesIntegrator::~ICapabilitiesIntegrator() = default;
