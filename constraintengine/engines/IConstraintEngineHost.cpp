/*
 * Holds just the out-of-line destructor of the host interface.
 */
#include "constraintengine/engines/IConstraintEngineHost.h"

IConstraintEngineHost::~IConstraintEngineHost() = default;
