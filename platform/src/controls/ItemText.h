#pragma once
// The texts the list, tree and tab controls hand out of their items.
#include <algorithm>
#include <string>
#include "platform/system/WinTypes.h"

namespace kqplatform::wm {

// Copies text into the caller's buffer of size characters, cut to fit and
// always terminated; nothing for a null buffer or a size below 1.
inline void CopyItemText(const std::u16string& text, LPWSTR buffer, int size) {
    if (buffer == nullptr || size <= 0) return;
    const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    text.copy(buffer, n);
    buffer[n] = 0;
}

}  // namespace kqplatform::wm
