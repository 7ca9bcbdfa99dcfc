#pragma once
// TextResourceLoader: the language texts, by number. For now the only text
// library is the English table built into kqutil, and every thread reads it;
// per-queue language libraries come later behind the same calls.
#include "CZString.h"
#include "KqUtilApi.h"
#include "platform/WinTypes.h"

class KQUTIL_API TextResourceLoader {
public:
    TextResourceLoader() = delete;

    // Makes sure the calling thread has the English texts; true when it has.
    static bool InitializeEnglishFromCurrentModulePath();
    // The text of id; empty when there is none. Never throws.
    static CZString LoadStringW(UINT id);
};
