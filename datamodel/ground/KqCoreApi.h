#pragma once
// Export marker of kqcore (see KqUtilApi.h for why classes carry it).
#define KQCORE_API __attribute__((visibility("default")))
