/*
 * Holds the program's two routine objects in plain pointers, which callers test for null.
 */
#include "startup/StartupRoutines.h"

namespace {

_MISCRoutines* g_miscRoutines = nullptr;
_UIRoutines* g_uiRoutines = nullptr;

}  // namespace

_MISCRoutines* StartupMiscRoutines() { return g_miscRoutines; }
_UIRoutines* StartupUIRoutines() { return g_uiRoutines; }

void CreateStartupRoutines(HINSTANCE instance) {
    DeleteStartupRoutines();
    g_miscRoutines = new _MISCRoutines(instance);
    g_uiRoutines = new _UIRoutines(instance);
}

// Nulling each pointer allows repeated calls, as from CreateStartupRoutines and again at exit.
void DeleteStartupRoutines() {
    delete g_miscRoutines;
    g_miscRoutines = nullptr;
    delete g_uiRoutines;
    g_uiRoutines = nullptr;
}
