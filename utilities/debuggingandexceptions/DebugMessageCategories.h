#pragma once
// The 64-bit category set of a debug message.
#include "KqUtilApi.h"
#include "platform/WinTypes.h"

class KQUTIL_API DebugMessageCategories {
public:
    explicit DebugMessageCategories(UINT64 mask = 0) : m_mask(mask) {}
    UINT64 GetMask() const { return m_mask; }

private:
    UINT64 m_mask;
};
