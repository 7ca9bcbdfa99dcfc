#include "constraintengine/host/IConstraintEngineHost.h"

IConstraintEngineHost::~IConstraintEngineHost() = default;
