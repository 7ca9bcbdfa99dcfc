#pragma once
// The colour library's allocator: every block of the library comes from
// cp_malloc and goes back through cp_free.
#include "uicomponent/ground/KqGuiApi.h"

// A block of size bytes, or null (a negative size, or no memory), which is
// reported on standard output as two "cp_error" lines.
void* cp_malloc(long size);
// Frees a block of cp_malloc; null is ignored.
void cp_free(void* block);
