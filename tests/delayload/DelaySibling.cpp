// A sibling library for the loader and delay-load tests: two plain C
// exports that show which copy was loaded.
#include "tests/delayload/DelaySibling.h"

extern "C" __attribute__((visibility("default"))) int DelaySiblingAdd(int a, int b) { return a + b; }

extern "C" __attribute__((visibility("default"))) int DelaySiblingIdentity() { return KQ_SIBLING_IDENTITY; }
