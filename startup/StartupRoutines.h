#pragma once
// The program's two routine objects, made by WinMain at start and deleted
// by the exit handler; null before and after.
#include "startup/MISCRoutines.h"
#include "startup/UIRoutines.h"

_MISCRoutines* StartupMiscRoutines();
_UIRoutines* StartupUIRoutines();
// Makes both objects (replacing any).
void CreateStartupRoutines(HINSTANCE instance);
// Deletes both.
void DeleteStartupRoutines();
