#include "constraintengine/IConstraintsIntegratorMkII.h"

IConstraintsIntegratorMkII::~IConstraintsIntegratorMkII() = default;
