#include "constraintengine/constraints/IConstraint.h"

IConstraint::~IConstraint() = default;
