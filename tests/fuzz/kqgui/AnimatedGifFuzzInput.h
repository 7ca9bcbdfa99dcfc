#pragma once
// One fuzz input through the animated GIF control: the bytes, exactly as
// given, are loaded from a ByteBuffer into a control on a window, drawn,
// painted once while playing and unloaded. Frames are decoded at their own
// size within the control's budget, so inputs of any logical screen are
// taken.
#include <cstddef>
#include <cstdint>
#include "uicomponent/controls/UIAnimatedGifControl.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "platform/process/WinThread.h"
#include "platform/windows/WinUser.h"

namespace animatedgiffuzz {

inline HWND FuzzWindow() {
    static HWND window =
        CreateWindowExW(0, u"STATIC", u"", WS_POPUP | WS_VISIBLE, 0, 0, 64, 48, nullptr, nullptr, nullptr, nullptr);
    return window;
}

// Whether the control took the bytes.
inline bool Run(const uint8_t* data, size_t size) {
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
