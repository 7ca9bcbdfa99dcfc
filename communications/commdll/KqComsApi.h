#pragma once
// Export marker of kqcoms (see KqUtilApi.h for why classes carry it).
#define KQCOMS_API __attribute__((visibility("default")))
