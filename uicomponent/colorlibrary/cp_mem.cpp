/*
 * Wraps malloc and free, printing a failed request before returning null.
 */
#include "uicomponent/colorlibrary/cp_mem.h"

#include <cstdio>
#include <cstdlib>

namespace {
constexpr int kFailureLine = 78;
}  // namespace

void* cp_malloc(long size) {
    // Size 0 requests 1 byte, because malloc(0) may return null, which would count as failure.
    void* v = size >= 0 ? std::malloc(size > 0 ? static_cast<size_t>(size) : 1) : nullptr;
    if (v == nullptr) {
        std::printf("cp_error ERROR %s line %d  %s==NULL\n\n", __FILE__, kFailureLine, "v");
        std::printf("cp_error cp_malloc failure (%ld byte request)\n", size);
        std::fflush(stdout);
    }
    return v;
}

void cp_free(void* block) { std::free(block); }
