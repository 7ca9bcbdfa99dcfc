#include "constraintengine/IStateInfoManager.h"

IStateInfoManager::~IStateInfoManager() = default;
