#pragma once
// Pictures loaded from bytes through OleLoadPicture, as a control loads
// them from a stream on global memory.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>
#include "platform/system/WinError.h"
#include "platform/gdi/WinPicture.h"

namespace kqtest {

// The load's answer; *picture is the picture or null.
inline HRESULT LoadPictureBytes(const std::vector<BYTE>& bytes, IPicture** picture) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(memory), bytes.data(), bytes.size());
    GlobalUnlock(memory);
    IStream* stream = nullptr;
    EXPECT_EQ(CreateStreamOnHGlobal(memory, TRUE, &stream), S_OK);
    *picture = nullptr;
    const HRESULT hr =
        OleLoadPicture(stream, static_cast<LONG>(bytes.size()), FALSE, IID_IPicture, reinterpret_cast<void**>(picture));
    stream->Release();
    return hr;
}

}  // namespace kqtest
