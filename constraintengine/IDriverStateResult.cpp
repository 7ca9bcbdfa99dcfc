#include "constraintengine/IDriverStateResult.h"

IDriverStateResult::~IDriverStateResult() = default;

bool IDriverStateResult::Validate(const FeatureIdWithContext&) { return true; }
