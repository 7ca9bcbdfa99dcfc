/*
 * Gives the state interface's virtual destructor its single out-of-line definition.
 */
#include "constraintengine/state/IStateInfoManager.h"

IStateInfoManager::~IStateInfoManager() = default;
