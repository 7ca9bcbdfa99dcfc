#include "constraintengine/engines/IConstraintsIntegratorMkII.h"

IConstraintsIntegratorMkII::~IConstraintsIntegratorMkII() = default;
