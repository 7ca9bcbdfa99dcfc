#include "constraintengine/IConstraintEngineHost.h"

IConstraintEngineHost::~IConstraintEngineHost() = default;
