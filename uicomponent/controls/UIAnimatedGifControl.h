#pragma once
// UIAnimatedGifControl: plays an animated GIF in a window made elsewhere (a
// static control, as a rule). The window is subclassed; the GIF is split by
// the control's own parser into single-image GIFs, one per frame, each on a
// logical screen of the frame's own size with the image at its origin, and
// decoded by OleLoadPicture; an animation thread of the control's own
// composes the frames at their offsets in a memory DC of the file's logical
// screen by their delays and disposal methods, and every WM_PAINT of the
// window copies the composed picture into it.
//
// What a GIF may cost is bounded before anything is decoded: its logical
// screen no larger than the picture loader takes (2048 x 2048 pixels), and
// its frames' images together no more than 2^24 pixels and, above 2^22, no
// more than 4096 pixels a byte of the file (more than LZW codes). A frame
// wholly off the logical screen is left out.
//
// Threads: at most one animation thread; Draw on a playing control starts
// none and answers true. Composing and the paint's copy hold one lock, so a
// paint never shows half a frame. Stop returns only once the thread has
// ended (after 5000 ms one line goes to the debug output and the wait goes
// on); UnLoad, Load and the destructor release the surfaces only after it.
//
// Every read of the GIF bytes stays within them: a block reaching past the
// end refuses the file. A GIF of fewer than two images, or without "GIF87a"
// or "GIF89a", is refused; a frame the picture loader cannot decode is left
// out. Nothing throws.
#include <atomic>
#include <vector>
#include "uicomponent/ground/KqGuiApi.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/CZString.h"
#include "platform/gdi/WinGdi.h"
#include "platform/gdi/WinPicture.h"
#include "platform/process/WinThread.h"
#include "platform/windows/WinUser.h"

struct UIAnimatedGifControlTestAccess;

class KQGUI_API UIAnimatedGifControl {
public:
    struct TFrame {
        IPicture* picture = nullptr;
        SIZE size{0, 0};
        SIZE offset{0, 0};
        // Hundredths of a second; all bits set without a graphic control
        // extension (such a frame stays until the control is stopped).
        DWORD delay = 0xFFFFFFFFu;
        bool hasTransparentColor = false;
        // The GIF's own transparency, which the picture loader honours;
        // false once a caller set a colour, which the paint keys out.
        bool autoTransparent = false;
        // The GIF's transparent index in bits 0-7 (with the two bytes after
        // it in bits 8-23), or the caller's COLORREF.
        DWORD transparentColor = 0;
        DWORD disposal = 0;
    };

    enum GIFBlockTypes {
        BLOCK_UNKNOWN = 0,
        BLOCK_APPEXT = 1,
        BLOCK_COMMEXT = 2,
        BLOCK_CONTROLEXT = 3,
        BLOCK_PLAINTEXT = 4,
        BLOCK_IMAGE = 5,
        BLOCK_TRAILER = 6
    };

    UIAnimatedGifControl();
    virtual ~UIAnimatedGifControl();
    UIAnimatedGifControl(const UIAnimatedGifControl&) = delete;
    UIAnimatedGifControl& operator=(const UIAnimatedGifControl&) = delete;

    // Subclasses the window (when it has a procedure) and keeps the control
    // in its GWL_USERDATA.
    void Initialize(HWND window);

    bool Load(const ByteBuffer* bytes);
    // False when the file is missing, empty or unreadable.
    bool Load(const CZString& fileName);
    // A resource of the module, by name (or MAKEINTRESOURCE number) and type.
    bool Load(HINSTANCE module, const CZString& resourceName, const CZString& resourceType);
    bool Load(HINSTANCE module, LPCWSTR resourceName, LPCWSTR resourceType);
    // Stops, releases the frames and the surfaces, and resets the painting
    // modes, the paint rectangle and the background (COLOR_BTNFACE).
    void UnLoad(bool clear);

    // Starts the animation thread; false unless loaded or when it cannot be
    // started; true, and no second thread, while playing.
    bool Draw();
    // Ends the animation thread and waits for it; with clear the window is
    // filled with the background, without it the last frame stays.
    void Stop(bool clear);

    bool IsPlaying() const { return playing; }
    // Copies the composed picture into the window (only while loaded and playing).
    void PaintImage();

    // Only when loaded: the background, and composeDC filled with it.
    void SetBkColor(COLORREF colour);
    COLORREF GetBkColor() const { return bkColor; }
    bool SetPaintRect(const RECT* rect);
    bool GetPaintRect(RECT* rect) const;
    void SetCentered(bool value) { centered = value; }
    bool GetCentered() const { return centered; }
    void SetFit(bool value) { fit = value; }
    bool GetFit() const { return fit; }
    void SetDistortion(bool value) { distortion = value; }
    bool GetDistortion() const { return distortion; }
    int GetFrameCount() const { return static_cast<int>(frames.size()); }
    SIZE GetSize() const { return SIZE{width, height}; }

    // Per frame, nothing (0, false, -1 for the delay) unless loaded and the
    // index is a frame's. Delays below 5 hundredths are ignored.
    void SetFrameDelay(int index, DWORD delay);
    DWORD GetFrameDelay(int index) const;
    bool GetHasTransparentColor(int index) const;
    bool GetHasAutoTransparentColor(int index) const;
    DWORD GetTransparentColor(int index) const;
    void SetTransparentColor(int index, COLORREF colour);
    void SetAllFramesDelay(DWORD delay);
    void SetAllTransparentColor(COLORREF colour);
    bool GetHasTransparentFrame() const;
    bool GetHasAutoTransparentFrame() const;

private:
    friend struct UIAnimatedGifControlTestAccess;

    struct GraphicBlock {
        DWORD length = 0;
        DWORD delay = 0xFFFFFFFFu;
        SIZE size{0, 0};
        SIZE offset{0, 0};
        DWORD disposal = 0;
        bool hasTransparentColor = false;
        bool autoTransparent = false;
        DWORD transparentColor = 0;
        // Where the frame's image descriptor starts; 0 for a plain text frame.
        DWORD imageAt = 0;
    };

    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static DWORD ThreadProcedure(LPVOID parameter);
    void Animate();

    GIFBlockTypes GetNextBlock() const;
    // The length of the block at position; 0 when invalid or past the end.
    DWORD GetNextBlockLen() const;
    bool SkipNextBlock();
    bool SkipNextGraphicBlock();
    // Walks the next frame's blocks, reading their settings into block;
    // start: where the frame's bytes begin. False at the trailer or a fault.
    bool WalkGraphicBlock(GraphicBlock& block, DWORD& start);
    // A single-image GIF of the next frame in new fixed global memory, its
    // logical screen the frame's size and its image at the origin; null
    // when there is none.
    HGLOBAL GetNextGraphicBlock(GraphicBlock& block);
    // The length of the data sub-blocks starting at offset, with their
    // length bytes and the terminator; 0 when they reach past the end.
    DWORD GetSubBlocksLen(DWORD offset) const;
    bool PrepareDC(int pictureWidth, int pictureHeight);
    void ReleaseSurfaces();
    void OnPaint();
    void FillCompose(const RECT& area);
    void RenderFrame(const TFrame& frame);
    void DisposeFrame(const TFrame& frame);

    HWND window = nullptr;
    RECT paintRect{0, 0, 0, 0};
    LONG width = 0;
    LONG height = 0;
    COLORREF bkColor;
    int currentFrame = 0;
    DWORD dataLength = 0;
    DWORD position = 0;
    DWORD globalColorTableSize = 0;
    std::atomic<bool> playing{false};
    bool fit = false;
    bool distortion = false;
    bool centered = false;
    std::atomic<bool> stopRequested{false};
    bool loaded = false;
    HDC composeDC = nullptr;
    HDC saveDC = nullptr;
    HDC workDC = nullptr;
    HBITMAP saveBitmap = nullptr;
    HGDIOBJ saveOldBitmap = nullptr;
    HBITMAP composeBitmap = nullptr;
    HBITMAP workBitmap = nullptr;
    HGDIOBJ composeOldBitmap = nullptr;
    HGDIOBJ workOldBitmap = nullptr;
    HANDLE animationThread = nullptr;
    HANDLE stopEvent = nullptr;
    const unsigned char* data = nullptr;
    std::vector<TFrame> frames;
    WNDPROC oldWindowProc = nullptr;
    // Held while composing and while the paint copies the composed picture.
    CRITICAL_SECTION surfaceLock;
};
