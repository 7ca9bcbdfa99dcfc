#include "constraintengine/IConstraintsIntegrator.h"

IConstraintsIntegrator::~IConstraintsIntegrator() = default;
