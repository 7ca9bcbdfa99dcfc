#include "constraintengine/IConstraint.h"

IConstraint::~IConstraint() = default;
