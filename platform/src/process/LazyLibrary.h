#pragma once
// Third-party libraries that few calls need are loaded on the first of those
// calls instead of with the platform layer, so that loading the layer does not
// load them and everything they need. A library stays loaded to the end of
// the process once its entry points are bound.
#include <dlfcn.h>

#include <mutex>

namespace kqplatform {

// The library by its run-time name, or null.
inline void* OpenLazyLibrary(const char* soname) { return dlopen(soname, RTLD_NOW | RTLD_LOCAL); }

// The entry point name of library (or of a library it needs) into entry.
template <class T>
bool BindLazyEntry(void* library, const char* name, T& entry) {
    entry = reinterpret_cast<T>(dlsym(library, name));
    return entry != nullptr;
}

// The entries of library soname, bound on the first call in the process:
// bind(library, entries) answers whether every entry point was there (and
// whatever start-up the library needs succeeded). Null when it was not, or
// the library is missing; the library is then closed again.
template <class Entries, class Bind>
const Entries* LoadLazyEntries(const char* soname, Bind bind) {
    static std::once_flag once;
    static Entries entries;
    static const Entries* loaded = nullptr;
    std::call_once(once, [&] {
        void* library = OpenLazyLibrary(soname);
        if (library == nullptr) return;
        if (!bind(library, entries)) {
            dlclose(library);
            return;
        }
        loaded = &entries;
    });
    return loaded;
}

}  // namespace kqplatform
