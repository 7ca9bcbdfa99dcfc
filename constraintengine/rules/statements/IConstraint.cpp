/*
 * Gives the constraint root's virtual destructor its single out-of-line definition.
 */
#include "constraintengine/rules/statements/IConstraint.h"

IConstraint::~IConstraint() = default;
