#pragma once
// One fuzz input through the animated GIF control: the bytes, exactly as
// given, are loaded from a ByteBuffer into a control on a window, drawn,
// painted once while playing and unloaded. Inputs whose logical screen
// exceeds 2^20 pixels are left out: every frame is decoded at the screen's
// size, and the parse is the same for small screens.
#include <cstddef>
#include <cstdint>
#include "uicomponent/UIAnimatedGifControl.h"
#include "utilities/utilitiesdll/ByteBuffer.h"
#include "platform/WinThread.h"
#include "platform/WinUser.h"

namespace animatedgiffuzz {

inline HWND FuzzWindow() {
    static HWND window =
        CreateWindowExW(0, u"STATIC", u"", WS_POPUP | WS_VISIBLE, 0, 0, 64, 48, nullptr, nullptr, nullptr, nullptr);
    return window;
}

// Whether the control took the bytes.
inline bool Run(const uint8_t* data, size_t size) {
    if (size >= 10 && static_cast<uint64_t>(data[6] | data[7] << 8) * (data[8] | data[9] << 8) > (1u << 20)) {
        return false;
    }
    ByteBuffer bytes(data, static_cast<unsigned long>(size));
    bytes.shrink_to_fit();
    UIAnimatedGifControl control;
    control.Initialize(FuzzWindow());
    const bool loaded = control.Load(&bytes);
    if (loaded) {
        control.SetAllFramesDelay(5);
        control.SetCentered(true);
        if (control.Draw()) {
            for (int wait = 0; wait < 1000 && !control.IsPlaying(); ++wait) Sleep(1);
            control.PaintImage();
        }
    }
    control.UnLoad(true);
    return loaded;
}

}  // namespace animatedgiffuzz
