/*
 * Defines the integrator's virtual destructor, kept out of the header.
 */
#include "constraintengine/engines/IConstraintsIntegrator.h"

IConstraintsIntegrator::~IConstraintsIntegrator() = default;
