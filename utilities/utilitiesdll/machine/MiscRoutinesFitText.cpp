// MiscRoutines: a text cut to fit its control, with the tool tip of the whole.
#include "utilities/utilitiesdll/machine/MiscRoutines.h"

#include <algorithm>
#include <vector>
#include "platform/windows/WinUser.h"
#include "platform/gdi/WinUserDraw.h"

namespace {

// "&&" shows as "&"; a single "&" marks a mnemonic and is dropped.
CZString WithoutMnemonics(const CZString& text) {
    CZString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] != u'&') {
            out += text[i];
        } else if (i + 1 < text.GetLength() && text[i + 1] == u'&') {
            out += u'&';
            ++i;
        }
    }
    return out;
}

}  // namespace

bool MiscRoutines::FormatStringToFitControlSize(HWND parent, HWND control, CZString& text, CZString& toolTipText,
                                                bool setControlText, bool makeToolTip, TOOLINFOW& toolInfo,
                                                bool stripMnemonics) {
    RECT window{};
    if (!GetWindowRect(control, &window)) return false;
    HDC dc = GetDC(control);
    if (dc == nullptr) return false;
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0));
    HGDIOBJ oldFont = font != nullptr ? SelectObject(dc, font) : nullptr;
    // Room for the ellipsis that may replace the end.
    std::vector<WCHAR> copy(static_cast<size_t>(text.GetLength()) + 6, u'\0');
    std::copy(text.c_str(), text.c_str() + text.GetLength(), copy.begin());
    RECT room{0, 0, window.right - window.left, window.bottom - window.top};
    DrawTextW(dc, copy.data(), -1, &room, DT_SINGLELINE | DT_MODIFYSTRING | DT_END_ELLIPSIS);
    if (oldFont != nullptr) SelectObject(dc, oldFont);
    ReleaseDC(control, dc);

    CZString cut(copy.data());
    if (cut.Compare(text.c_str()) == 0) {
        if (setControlText) SetWindowTextW(control, text.c_str());
        return false;
    }
    if (setControlText) SetWindowTextW(control, cut.c_str());
    if (makeToolTip) {
        toolTipText = stripMnemonics ? WithoutMnemonics(text) : text;
        toolInfo = TOOLINFOW{};
        toolInfo.cbSize = sizeof(TOOLINFOW);
        toolInfo.uFlags = TTF_IDISHWND | TTF_CENTERTIP | TTF_SUBCLASS;
        toolInfo.hwnd = parent;
        toolInfo.uId = reinterpret_cast<UINT_PTR>(control);
        toolInfo.lpszText = toolTipText.GetBuffer(0);
    }
    text = cut;
    return true;
}
