#pragma once
// Third-party libraries that few calls need are loaded on the first of those
// calls instead of with the platform layer, so that loading the layer does not
// load them and everything they need. A library stays loaded to the end of
// the process once its entry points are bound.
#include <dlfcn.h>

namespace kqplatform {

// The library by its run-time name, or null.
inline void* OpenLazyLibrary(const char* soname) { return dlopen(soname, RTLD_NOW | RTLD_LOCAL); }

// The entry point name of library (or of a library it needs) into entry.
template <class T>
bool BindLazyEntry(void* library, const char* name, T& entry) {
    entry = reinterpret_cast<T>(dlsym(library, name));
    return entry != nullptr;
}

}  // namespace kqplatform
