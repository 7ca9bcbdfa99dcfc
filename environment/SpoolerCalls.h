#pragma once
// Helpers for the environment's calls into the print spooler.
#include <vector>
#include "utilities/ground/CZString.h"
#include "platform/system/WinTypes.h"

namespace spoolercalls {

// A terminated copy of text for the calls that take writable names.
inline std::vector<WCHAR> Writable(const CZString& text) {
    std::vector<WCHAR> buffer(text.c_str(), text.c_str() + text.GetLength());
    buffer.push_back(0);
    return buffer;
}

// A query that reports the size it needs: query(data, size, &needed) is
// asked once without a buffer, then with a buffer of the size reported, and
// once more when the size grew in between. False, with buffer empty, when no
// size is reported or the reading call fails; the thread's last error is the
// failing call's.
template <class Buffer, class Query>
bool ReadSized(Buffer& buffer, Query query) {
    buffer.clear();
    DWORD needed = 0;
    query(nullptr, 0, &needed);
    if (needed == 0) return false;
    buffer.assign(needed, 0);
    if (query(buffer.data(), needed, &needed)) return true;
    if (needed > buffer.size()) {
        buffer.assign(needed, 0);
        if (query(buffer.data(), needed, &needed)) return true;
    }
    buffer.clear();
    return false;
}

}  // namespace spoolercalls
