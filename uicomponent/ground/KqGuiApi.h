#pragma once
// Export marker of kqgui (see KqUtilApi.h for why classes carry it).
#define KQGUI_API __attribute__((visibility("default")))
