// The handler a pure virtual slot calls, kept inside each library that links
// this object: its vtables' pure slots are then bound when the library is
// linked instead of being looked up in the C++ runtime at every load. It
// does what the runtime's own does: says so and terminates.
#include <cstdio>
#include <exception>

extern "C" __attribute__((visibility("hidden"), noreturn)) void __cxa_pure_virtual() {
    std::fputs("pure virtual method called\n", stderr);
    std::terminate();
}
