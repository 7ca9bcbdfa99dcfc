#include "uicomponent/controls/UIAnimatedGifControl.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include "utilities/utilitiesdll/files/SimpleFile.h"
#include "platform/system/WinError.h"
#include "platform/gdi/WinPaint.h"
#include "platform/windows/WinResource.h"
#include "platform/gdi/WinUserDraw.h"

namespace {

const DWORD kHeaderLength = 13;  // signature, version, logical screen descriptor
const DWORD kShortestDelay = 5;  // hundredths; shorter delays play at 100 ms
const DWORD kStopWait = 5000;
const LONG kHimetricPerInch = 2540;
const LONG kPixelsPerInch = 96;
// The largest logical screen, as the picture loader takes GIF screens.
const uint64_t kMostScreenPixels = uint64_t(1) << 22;
// What the frames' images may claim together: up to kFreeFramePixels in any
// number of bytes, more only as far as the bytes could code them (an LZW
// code stands for at most 4096 pixels), and never more than kMostFramePixels.
const uint64_t kFreeFramePixels = uint64_t(1) << 22;
const uint64_t kFramePixelsPerByte = 4096;
const uint64_t kMostFramePixels = uint64_t(1) << 24;

DWORD Word16(const unsigned char* at) { return static_cast<DWORD>(at[0] | (at[1] << 8)); }

// Holds a critical section for its scope.
class GifSurfaceGuard {
public:
    explicit GifSurfaceGuard(CRITICAL_SECTION& section) : m_section(section) { EnterCriticalSection(&m_section); }
    ~GifSurfaceGuard() { LeaveCriticalSection(&m_section); }
    GifSurfaceGuard(const GifSurfaceGuard&) = delete;
    GifSurfaceGuard& operator=(const GifSurfaceGuard&) = delete;

private:
    CRITICAL_SECTION& m_section;
};

void FillWithColour(HDC dc, const RECT& area, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    if (brush == nullptr) return;
    FillRect(dc, &area, brush);
    DeleteObject(brush);
}

}  // namespace

UIAnimatedGifControl::UIAnimatedGifControl() : bkColor(GetSysColor(COLOR_BTNFACE)) {
    InitializeCriticalSection(&surfaceLock);
    stopEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

UIAnimatedGifControl::~UIAnimatedGifControl() {
    UnLoad(true);
    if (stopEvent != nullptr) CloseHandle(stopEvent);
    if (window != nullptr && oldWindowProc != nullptr && IsWindow(window)) {
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(oldWindowProc));
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    }
    DeleteCriticalSection(&surfaceLock);
}

void UIAnimatedGifControl::Initialize(HWND target) {
    window = target;
    if (target == nullptr || GetWindowLongPtrW(target, GWLP_WNDPROC) == 0) return;
    oldWindowProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(target, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&UIAnimatedGifControl::WindowProcedure)));
    SetWindowLongPtrW(target, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

LRESULT CALLBACK UIAnimatedGifControl::WindowProcedure(HWND target, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* control = reinterpret_cast<UIAnimatedGifControl*>(GetWindowLongPtrW(target, GWLP_USERDATA));
    if (control == nullptr) return 0;
    // The window's own paint goes first (a static fills its client), then
    // the composed picture over it.
    const LRESULT result = CallWindowProcW(control->oldWindowProc, target, message, wParam, lParam);
    if (message == WM_PAINT) control->PaintImage();
    return result;
}

bool UIAnimatedGifControl::Load(const ByteBuffer* bytes) {
    UnLoad(true);
    if (bytes == nullptr || bytes->empty()) return false;
    dataLength = static_cast<DWORD>(bytes->size());
    data = bytes->data();
    bool known = dataLength >= kHeaderLength && std::memcmp(data, "GIF", 3) == 0 &&
                 (std::memcmp(data + 3, "87a", 3) == 0 || std::memcmp(data + 3, "89a", 3) == 0);
    if (known) {
        width = static_cast<LONG>(Word16(data + 6));
        height = static_cast<LONG>(Word16(data + 8));
        if ((data[10] & 0x80) != 0) globalColorTableSize = 3u << ((data[10] & 7) + 1);
        known = kHeaderLength + globalColorTableSize <= dataLength;
    }
    const uint64_t screen = uint64_t(width) * uint64_t(height);
    known = known && screen > 0 && screen <= kMostScreenPixels;
    int graphicBlocks = 0;
    uint64_t claimed = 0;  // the pixels of the frames' images
    if (known) {
        position = kHeaderLength + globalColorTableSize;
        GraphicBlock block;
        DWORD start = 0;
        while (WalkGraphicBlock(block, start)) {
            ++graphicBlocks;
            claimed += uint64_t(block.size.cx) * uint64_t(block.size.cy);
        }
        // The walk ends at the trailer (or a byte that starts no block); a
        // block reaching past the end, or no trailer at all, refuses the file.
        const GIFBlockTypes end = GetNextBlock();
        known = end == BLOCK_TRAILER || (position < dataLength && end == BLOCK_UNKNOWN);
    }
    const uint64_t budget = std::min(kMostFramePixels, std::max(kFreeFramePixels, kFramePixelsPerByte * dataLength));
    if (!known || graphicBlocks < 2 || claimed > budget) {
        data = nullptr;
        UnLoad(true);
        return false;
    }
    position = kHeaderLength + globalColorTableSize;
    for (;;) {
        GraphicBlock block;
        HGLOBAL memory = GetNextGraphicBlock(block);
        if (memory == nullptr) break;
        if (block.offset.cx >= width || block.offset.cy >= height) {
            GlobalFree(memory);
            continue;
        }
        IStream* stream = nullptr;
        if (FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream)) || stream == nullptr) {
            GlobalFree(memory);
            continue;
        }
        IPicture* picture = nullptr;
        if (FAILED(OleLoadPicture(stream, static_cast<LONG>(block.length), FALSE, IID_IPicture,
                                  reinterpret_cast<void**>(&picture)))) {
            picture = nullptr;
        }
        stream->Release();
        if (picture == nullptr) continue;
        TFrame frame;
        frame.picture = picture;
        frame.size = block.size;
        frame.offset = block.offset;
        frame.delay = block.delay;
        frame.hasTransparentColor = block.hasTransparentColor;
        frame.autoTransparent = block.autoTransparent;
        frame.transparentColor = block.transparentColor;
        frame.disposal = block.disposal;
        frames.push_back(frame);
    }
    data = nullptr;
    if (frames.empty() || !PrepareDC(width, height)) {
        UnLoad(true);
        return false;
    }
    return true;
}

bool UIAnimatedGifControl::Load(const CZString& fileName) {
    if (!SimpleFile::DoesFileExist(fileName)) return false;
    ByteBuffer bytes;
    try {
        SimpleFile(fileName, SimpleFile::RawBytes).ReadTheFile(bytes);
    } catch (...) {
        return false;
    }
    return !bytes.empty() && Load(&bytes);
}

bool UIAnimatedGifControl::Load(HINSTANCE module, const CZString& resourceName, const CZString& resourceType) {
    return Load(module, resourceName.c_str(), resourceType.c_str());
}

bool UIAnimatedGifControl::Load(HINSTANCE module, LPCWSTR resourceName, LPCWSTR resourceType) {
    HRSRC resource = FindResourceW(module, resourceName, resourceType);
    if (resource == nullptr) return false;
    HGLOBAL loaded = LoadResource(module, resource);
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    const DWORD size = SizeofResource(module, resource);
    if (bytes == nullptr || size == 0) return false;
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
    if (copy == nullptr) return false;
    void* target = GlobalLock(copy);
    bool result = false;
    if (target != nullptr) {
        std::memcpy(target, bytes, size);
        ByteBuffer buffer(static_cast<const unsigned char*>(target), size);
        GlobalUnlock(copy);
        result = Load(&buffer);
    }
    GlobalFree(copy);
    return result;
}

void UIAnimatedGifControl::UnLoad(bool clear) {
    Stop(clear);
    for (TFrame& frame : frames) {
        if (frame.picture != nullptr) frame.picture->Release();
    }
    frames.clear();
    ReleaseSurfaces();
    paintRect = RECT{0, 0, 0, 0};
    loaded = false;
    centered = false;
    fit = false;
    distortion = false;
    stopRequested = false;
    currentFrame = 0;
    position = 0;
    dataLength = 0;
    globalColorTableSize = 0;
    bkColor = GetSysColor(COLOR_BTNFACE);
}

bool UIAnimatedGifControl::Draw() {
    if (!loaded) return false;
    if (animationThread != nullptr) {
        if (WaitForSingleObject(animationThread, 0) == WAIT_TIMEOUT) return true;
        CloseHandle(animationThread);
        animationThread = nullptr;
    }
    animationThread = CreateThread(nullptr, 0, &UIAnimatedGifControl::ThreadProcedure, this, CREATE_SUSPENDED,
                                   nullptr);
    if (animationThread == nullptr) return false;
    ResumeThread(animationThread);
    return true;
}

void UIAnimatedGifControl::Stop(bool clear) {
    playing = false;
    stopRequested = true;
    if (stopEvent != nullptr) SetEvent(stopEvent);
    if (animationThread != nullptr) {
        if (WaitForSingleObject(animationThread, kStopWait) == WAIT_TIMEOUT) {
            OutputDebugStringW(u"UIAnimatedGifControl: the animation thread has not ended after 5000 ms; waiting on");
            WaitForSingleObject(animationThread, INFINITE);
        }
        CloseHandle(animationThread);
        animationThread = nullptr;
    }
    if (stopEvent != nullptr) ResetEvent(stopEvent);
    stopRequested = false;
    if (clear && window != nullptr && IsWindow(window)) {
        HDC dc = GetDC(window);
        if (dc != nullptr) {
            RECT client{0, 0, 0, 0};
            GetClientRect(window, &client);
            FillWithColour(dc, client, bkColor);
            ReleaseDC(window, dc);
        }
    }
}

DWORD UIAnimatedGifControl::ThreadProcedure(LPVOID parameter) {
    static_cast<UIAnimatedGifControl*>(parameter)->Animate();
    return 0;
}

void UIAnimatedGifControl::Animate() {
    playing = true;
    const int count = static_cast<int>(frames.size());
    if (currentFrame >= 0 && currentFrame < count) {
        GifSurfaceGuard guard(surfaceLock);
        DisposeFrame(frames[currentFrame]);
    }
    while (!stopRequested && count > 0) {
        const TFrame& frame = frames[currentFrame];
        if (frame.picture != nullptr) {
            RenderFrame(frame);
            if (stopRequested) break;
            const DWORD wait = frame.delay >= kShortestDelay ? frame.delay * 10u : 100u;
            WaitForSingleObject(stopEvent, wait);
            if (stopRequested) break;
            GifSurfaceGuard guard(surfaceLock);
            DisposeFrame(frame);
        }
        GifSurfaceGuard guard(surfaceLock);
        if (++currentFrame >= count) {
            currentFrame = 0;
            FillCompose(RECT{0, 0, width, height});
        }
    }
    playing = false;
}

void UIAnimatedGifControl::RenderFrame(const TFrame& frame) {
    bool rendered = false;
    {
        GifSurfaceGuard guard(surfaceLock);
        if (frame.disposal == 3 && saveDC == nullptr) {
            saveDC = CreateCompatibleDC(composeDC);
            saveBitmap = saveDC != nullptr ? CreateCompatibleBitmap(composeDC, frame.size.cx, frame.size.cy) : nullptr;
            if (saveBitmap != nullptr) {
                saveOldBitmap = SelectObject(saveDC, saveBitmap);
                BitBlt(saveDC, 0, 0, frame.size.cx, frame.size.cy, composeDC, frame.offset.cx, frame.offset.cy,
                       SRCCOPY);
            } else if (saveDC != nullptr) {
                DeleteDC(saveDC);
                saveDC = nullptr;
            }
        }
        OLE_XSIZE_HIMETRIC pictureWidth = 0;
        OLE_YSIZE_HIMETRIC pictureHeight = 0;
        frame.picture->get_Width(&pictureWidth);
        frame.picture->get_Height(&pictureHeight);
        // A decoder may give the frame's image alone or the whole logical
        // screen with the image at its offset; the frame's rectangle is
        // drawn either way, upright (HIMETRIC runs up from the bottom).
        OLE_XPOS_HIMETRIC left = 0;
        OLE_YPOS_HIMETRIC bottomUp = pictureHeight;
        OLE_XSIZE_HIMETRIC across = pictureWidth;
        OLE_YSIZE_HIMETRIC down = pictureHeight;
        if (pictureWidth != MulDiv(frame.size.cx, kHimetricPerInch, kPixelsPerInch) ||
            pictureHeight != MulDiv(frame.size.cy, kHimetricPerInch, kPixelsPerInch)) {
            left = MulDiv(frame.offset.cx, pictureWidth, width);
            across = MulDiv(frame.size.cx, pictureWidth, width);
            bottomUp = pictureHeight - MulDiv(frame.offset.cy, pictureHeight, height);
            down = MulDiv(frame.size.cy, pictureHeight, height);
        }
        rendered = SUCCEEDED(frame.picture->Render(composeDC, frame.offset.cx, frame.offset.cy, frame.size.cx,
                                                   frame.size.cy, left, bottomUp, across, -down, nullptr));
    }
    if (rendered && window != nullptr) InvalidateRect(window, nullptr, FALSE);
}

void UIAnimatedGifControl::DisposeFrame(const TFrame& frame) {
    if (frame.disposal == 2) {
        FillCompose(RECT{frame.offset.cx, frame.offset.cy, frame.offset.cx + frame.size.cx,
                         frame.offset.cy + frame.size.cy});
    } else if (frame.disposal == 3 && saveDC != nullptr) {
        BitBlt(composeDC, frame.offset.cx, frame.offset.cy, frame.size.cx, frame.size.cy, saveDC, 0, 0, SRCCOPY);
        SelectObject(saveDC, saveOldBitmap);
        DeleteObject(saveBitmap);
        DeleteDC(saveDC);
        saveDC = nullptr;
        saveBitmap = nullptr;
        saveOldBitmap = nullptr;
    }
}

void UIAnimatedGifControl::FillCompose(const RECT& area) {
    if (composeDC != nullptr) FillWithColour(composeDC, area, bkColor);
}

bool UIAnimatedGifControl::PrepareDC(int pictureWidth, int pictureHeight) {
    HDC windowDC = GetDC(window);
    if (windowDC == nullptr) return false;
    composeDC = CreateCompatibleDC(windowDC);
    workDC = composeDC != nullptr ? CreateCompatibleDC(windowDC) : nullptr;
    composeBitmap = workDC != nullptr ? CreateCompatibleBitmap(windowDC, pictureWidth, pictureHeight) : nullptr;
    workBitmap = composeBitmap != nullptr ? CreateCompatibleBitmap(windowDC, pictureWidth, pictureHeight) : nullptr;
    ReleaseDC(window, windowDC);
    if (workBitmap == nullptr) {
        ReleaseSurfaces();
        return false;
    }
    composeOldBitmap = SelectObject(composeDC, composeBitmap);
    workOldBitmap = SelectObject(workDC, workBitmap);
    // The first frame shows over the background, as the later rounds do.
    FillCompose(RECT{0, 0, pictureWidth, pictureHeight});
    loaded = true;
    return true;
}

void UIAnimatedGifControl::ReleaseSurfaces() {
    GifSurfaceGuard guard(surfaceLock);
    const struct {
        HDC* dc;
        HBITMAP* bitmap;
        HGDIOBJ* old;
    } surfaces[] = {{&composeDC, &composeBitmap, &composeOldBitmap},
                    {&workDC, &workBitmap, &workOldBitmap},
                    {&saveDC, &saveBitmap, &saveOldBitmap}};
    for (const auto& surface : surfaces) {
        if (*surface.dc != nullptr && *surface.old != nullptr) SelectObject(*surface.dc, *surface.old);
        if (*surface.bitmap != nullptr) DeleteObject(*surface.bitmap);
        if (*surface.dc != nullptr) DeleteDC(*surface.dc);
        *surface.dc = nullptr;
        *surface.bitmap = nullptr;
        *surface.old = nullptr;
    }
}

void UIAnimatedGifControl::PaintImage() {
    if (loaded && playing) OnPaint();
}

void UIAnimatedGifControl::OnPaint() {
    HDC dc = GetDC(window);
    if (dc == nullptr) return;
    GifSurfaceGuard guard(surfaceLock);
    if (composeDC == nullptr) {
        ReleaseDC(window, dc);
        return;
    }
    if (currentFrame >= 0 && currentFrame < static_cast<int>(frames.size())) {
        const TFrame& frame = frames[currentFrame];
        if (frame.hasTransparentColor && !frame.autoTransparent) {
            BitBlt(workDC, 0, 0, width, height, composeDC, 0, 0, SRCCOPY);
            FillCompose(RECT{0, 0, width, height});
            TransparentBlt(composeDC, 0, 0, width, height, workDC, 0, 0, width, height, frame.transparentColor);
        }
    }
    RECT bounds{0, 0, 0, 0};
    GetWindowRect(window, &bounds);
    const LONG windowWidth = bounds.right - bounds.left;
    const LONG windowHeight = bounds.bottom - bounds.top;
    const LONG rectWidth = paintRect.right - paintRect.left;
    const LONG rectHeight = paintRect.bottom - paintRect.top;
    if (fit && width > 0 && height > 0) {
        const float across = static_cast<float>(windowWidth) / static_cast<float>(width);
        const float down = static_cast<float>(windowHeight) / static_cast<float>(height);
        const float scale = across < down ? across : down;
        const LONG targetWidth = across < down ? windowWidth : static_cast<LONG>(static_cast<float>(width) * scale);
        const LONG targetHeight = across < down ? static_cast<LONG>(static_cast<float>(height) * scale) : windowHeight;
        const LONG x = centered ? (windowWidth - targetWidth) / 2 : 0;
        const LONG y = centered ? (windowHeight - targetHeight) / 2 : 0;
        StretchBlt(dc, x, y, targetWidth, targetHeight, composeDC, 0, 0, width, height, SRCCOPY);
    } else if (distortion && rectWidth > 0 && rectHeight > 0) {
        LONG x = 0, y = 0;
        if (centered && (windowWidth - rectWidth) / 2 >= 0 && (windowHeight - rectHeight) / 2 >= 0) {
            x = (windowWidth - rectWidth) / 2;
            y = (windowHeight - rectHeight) / 2;
        }
        StretchBlt(dc, x, y, rectWidth, rectHeight, composeDC, 0, 0, width, height, SRCCOPY);
    } else if (centered && (windowWidth - width) / 2 >= 0 && (windowHeight - height) / 2 >= 0) {
        BitBlt(dc, (windowWidth - width) / 2, (windowHeight - height) / 2, width, height, composeDC, 0, 0, SRCCOPY);
    } else if (rectWidth > 0) {
        BitBlt(dc, paintRect.left, paintRect.top, rectWidth, rectHeight, composeDC, 0, 0, SRCCOPY);
    } else {
        BitBlt(dc, 0, 0, width, height, composeDC, 0, 0, SRCCOPY);
    }
    ReleaseDC(window, dc);
}

void UIAnimatedGifControl::SetBkColor(COLORREF colour) {
    if (!loaded) return;
    GifSurfaceGuard guard(surfaceLock);
    bkColor = colour;
    FillCompose(RECT{0, 0, width, height});
}

bool UIAnimatedGifControl::SetPaintRect(const RECT* rect) {
    if (rect == nullptr) return false;
    paintRect = *rect;
    return true;
}

bool UIAnimatedGifControl::GetPaintRect(RECT* rect) const {
    if (rect == nullptr) return false;
    *rect = paintRect;
    return true;
}

void UIAnimatedGifControl::SetFrameDelay(int index, DWORD delay) {
    if (loaded && index >= 0 && index < GetFrameCount() && delay >= kShortestDelay) frames[index].delay = delay;
}

DWORD UIAnimatedGifControl::GetFrameDelay(int index) const {
    if (!loaded || index < 0 || index >= GetFrameCount()) return static_cast<DWORD>(-1);
    return frames[index].delay;
}

bool UIAnimatedGifControl::GetHasTransparentColor(int index) const {
    return loaded && index >= 0 && index < GetFrameCount() && frames[index].hasTransparentColor;
}

bool UIAnimatedGifControl::GetHasAutoTransparentColor(int index) const {
    return loaded && index >= 0 && index < GetFrameCount() && frames[index].autoTransparent;
}

DWORD UIAnimatedGifControl::GetTransparentColor(int index) const {
    if (!loaded || index < 0 || index >= GetFrameCount()) return 0;
    return frames[index].transparentColor;
}

void UIAnimatedGifControl::SetTransparentColor(int index, COLORREF colour) {
    if (!loaded || index < 0 || index >= GetFrameCount()) return;
    GifSurfaceGuard guard(surfaceLock);
    frames[index].transparentColor = colour;
    frames[index].hasTransparentColor = true;
    frames[index].autoTransparent = false;
}

void UIAnimatedGifControl::SetAllFramesDelay(DWORD delay) {
    for (int index = 0; index < GetFrameCount(); ++index) SetFrameDelay(index, delay);
}

void UIAnimatedGifControl::SetAllTransparentColor(COLORREF colour) {
    for (int index = 0; index < GetFrameCount(); ++index) SetTransparentColor(index, colour);
}

bool UIAnimatedGifControl::GetHasTransparentFrame() const {
    if (!loaded) return false;
    for (const TFrame& frame : frames) {
        if (frame.hasTransparentColor) return true;
    }
    return false;
}

bool UIAnimatedGifControl::GetHasAutoTransparentFrame() const {
    if (!loaded) return false;
    for (const TFrame& frame : frames) {
        if (frame.autoTransparent) return true;
    }
    return false;
}

UIAnimatedGifControl::GIFBlockTypes UIAnimatedGifControl::GetNextBlock() const {
    if (data == nullptr || position >= dataLength) return BLOCK_UNKNOWN;
    switch (data[position]) {
        case ',':
            return BLOCK_IMAGE;
        case ';':
            return BLOCK_TRAILER;
        case '!':
            if (position + 1 >= dataLength) return BLOCK_UNKNOWN;
            switch (data[position + 1]) {
                case 0xFF:
                    return BLOCK_APPEXT;
                case 0xFE:
                    return BLOCK_COMMEXT;
                case 0xF9:
                    return BLOCK_CONTROLEXT;
                case 0x01:
                    return BLOCK_PLAINTEXT;
                default:
                    return BLOCK_UNKNOWN;
            }
        default:
            return BLOCK_UNKNOWN;
    }
}

DWORD UIAnimatedGifControl::GetSubBlocksLen(DWORD offset) const {
    uint64_t at = offset;
    while (at < dataLength) {
        const DWORD count = data[at];
        at += count + 1u;
        if (count == 0) return static_cast<DWORD>(at - offset);
    }
    return 0;
}

DWORD UIAnimatedGifControl::GetNextBlockLen() const {
    uint64_t fixed = 0;
    switch (GetNextBlock()) {
        case BLOCK_APPEXT:
            fixed = 14;
            break;
        case BLOCK_COMMEXT:
            fixed = 2;
            break;
        case BLOCK_CONTROLEXT:
            return 8;
        case BLOCK_PLAINTEXT:
            fixed = 15;
            break;
        case BLOCK_IMAGE: {
            if (uint64_t(position) + 10 > dataLength) return 0;
            const unsigned char packed = data[position + 9];
            fixed = 11 + ((packed & 0x80) != 0 ? 3u << ((packed & 7) + 1) : 0u);
            break;
        }
        case BLOCK_TRAILER:
            return 1;
        default:
            return 0;
    }
    if (uint64_t(position) + fixed >= dataLength) return 0;
    const DWORD subBlocks = GetSubBlocksLen(static_cast<DWORD>(position + fixed));
    return subBlocks == 0 ? 0 : static_cast<DWORD>(fixed + subBlocks);
}

bool UIAnimatedGifControl::SkipNextBlock() {
    const DWORD length = GetNextBlockLen();
    if (length == 0 || uint64_t(position) + length > dataLength) return false;
    position += length;
    return true;
}

bool UIAnimatedGifControl::SkipNextGraphicBlock() {
    GraphicBlock ignored;
    DWORD start = 0;
    return WalkGraphicBlock(ignored, start);
}

bool UIAnimatedGifControl::WalkGraphicBlock(GraphicBlock& block, DWORD& start) {
    block = GraphicBlock();
    GIFBlockTypes type = GetNextBlock();
    while (type != BLOCK_CONTROLEXT && type != BLOCK_PLAINTEXT && type != BLOCK_IMAGE && type != BLOCK_TRAILER) {
        if (type == BLOCK_UNKNOWN || !SkipNextBlock()) return false;
        type = GetNextBlock();
    }
    if (type == BLOCK_TRAILER) return false;
    start = position;
    if (type == BLOCK_CONTROLEXT) {
        if (!SkipNextBlock()) return false;
        // Bytes from the "!": packed fields at 3, the delay at 4, the
        // transparent index at 6 with the two bytes after it.
        const unsigned char* control = data + start;
        const unsigned char packed = control[3];
        block.delay = Word16(control + 4);
        block.hasTransparentColor = (packed & 1) != 0;
        if (block.hasTransparentColor) {
            const DWORD following = uint64_t(start) + 8 < dataLength ? control[8] : 0;
            block.transparentColor = control[6] | (DWORD(control[7]) << 8) | (following << 16);
            block.autoTransparent = true;
        }
        block.disposal = (packed >> 2) & 7;
        type = GetNextBlock();
        while (type != BLOCK_IMAGE && type != BLOCK_PLAINTEXT) {
            if (type == BLOCK_UNKNOWN || type == BLOCK_TRAILER || !SkipNextBlock()) return false;
            type = GetNextBlock();
        }
    }
    const DWORD image = position;
    if (!SkipNextBlock()) return false;
    if (type == BLOCK_IMAGE) {
        block.imageAt = image;
        block.offset = SIZE{static_cast<LONG>(Word16(data + image + 1)), static_cast<LONG>(Word16(data + image + 3))};
        block.size = SIZE{static_cast<LONG>(Word16(data + image + 5)), static_cast<LONG>(Word16(data + image + 7))};
    }
    return true;
}

HGLOBAL UIAnimatedGifControl::GetNextGraphicBlock(GraphicBlock& block) {
    DWORD start = 0;
    if (!WalkGraphicBlock(block, start)) return nullptr;
    const DWORD range = position - start;
    const DWORD head = kHeaderLength + globalColorTableSize;
    block.length = head + range + 1;
    HGLOBAL memory = GlobalAlloc(GMEM_FIXED, block.length);
    if (memory == nullptr) return nullptr;
    unsigned char* target = static_cast<unsigned char*>(memory);
    std::memcpy(target, data, head);
    std::memcpy(target + head, data + start, range);
    target[head + range] = ';';
    if (block.imageAt != 0) {
        // The logical screen of the frame's size, the image at its origin.
        std::memcpy(target + 6, data + block.imageAt + 5, 4);
        std::memset(target + head + (block.imageAt - start) + 1, 0, 4);
    }
    return memory;
}
