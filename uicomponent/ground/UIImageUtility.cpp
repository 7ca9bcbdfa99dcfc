/*
 * Turns resources and files into picture objects and draws pictures and bitmaps on a device
 * context. Both loaders end in a movable global block that the caller owns; ZLoadPicture wraps
 * such a block in a stream and lets OLE decode it. The picture drawing calls meet in
 * ZStretchDrawPicture, which works out natural sizes and chooses between direct and buffered
 * rendering. The two transparent blits meet in Blit, which combines a one-bit mask with raster
 * operations. Temporary device contexts, bitmaps and streams are released before each routine
 * returns.
 */
#include "uicomponent/ground/UIImageUtility.h"

#include <cstring>
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/windows/WinResource.h"

namespace {

const COLORREF kTransparent = RGB(0, 128, 0);
const LONG kHimetricPerInch = 2540;

// A kind without a case of its own is not refused but looked up as "GIFS", so an unknown kind
// shows only as a resource that is not found.
const WCHAR* ResourceTypeOf(UIImageUtility::ImageType kind) {
    switch (kind) {
        case 0:
        case 100:
        case 101:
        case 102:
            return u"BINARY";
        case 104:
            return u"JPEGS";
        default:
            return u"GIFS";
    }
}

// A movable block holding a copy of size bytes; null when it cannot be had.
HGLOBAL CopyToMovableBlock(const void* bytes, DWORD size) {
    // The block has to be movable because CreateStreamOnHGlobal, which ZLoadPicture calls on it,
    // requires that.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (block == nullptr) return nullptr;
    void* target = GlobalLock(block);
    if (target == nullptr) {
        GlobalFree(block);
        return nullptr;
    }
    std::memcpy(target, bytes, size);
    GlobalUnlock(block);
    return block;
}

}  // namespace

HGLOBAL UIImageUtility::ZLoadPictureFromRes(HINSTANCE module, const WCHAR* type, const WCHAR* name) {
    if (name == nullptr) return nullptr;
    // A numeric identifier is a small integer stored in the pointer and must not be read as text,
    // so this test comes before the scan. For a string only the first slash counts: "a/b/c" is
    // looked up as "b/c", and a name without a slash stays whole.
    if (!IS_INTRESOURCE(name)) {
        for (const WCHAR* p = name; *p != 0; ++p) {
            if (*p == u'/') {
                name = p + 1;
                break;
            }
        }
    }
    HRSRC resource = FindResourceW(module, name, type);
    if (resource == nullptr) return nullptr;
    HGLOBAL loaded = LoadResource(module, resource);
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr) return nullptr;
    // Resource memory belongs to the module and must not be freed by the caller, so a copy is
    // handed out, which the caller can free or pass on to a stream.
    return CopyToMovableBlock(bytes, SizeofResource(module, resource));
}

HGLOBAL UIImageUtility::ZLoadPictureFromResInt(HINSTANCE module, ImageType kind, const WCHAR* name) {
    return ZLoadPictureFromRes(module, ResourceTypeOf(kind), name);
}

HGLOBAL UIImageUtility::ZLoadPictureFromFile(const CZString& path) {
    // Sharing for reading only makes the open fail while another handle has the file open for
    // writing.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    HGLOBAL block = nullptr;
    const DWORD size = GetFileSize(file, nullptr);
    if (size != INVALID_FILE_SIZE) block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (block != nullptr) {
        void* target = GlobalLock(block);
        DWORD read = 0;
        // The conditions run left to right, so nothing is read without a locked target, and a read
        // that succeeds but delivers fewer bytes than the size still counts as a failure.
        const bool whole = target != nullptr && ReadFile(file, target, size, &read, nullptr) && read == size;
        if (target != nullptr) GlobalUnlock(block);
        // GlobalFree answers null when it succeeds, so this both frees the block and makes the
        // result null.
        if (!whole) block = GlobalFree(block);
    }
    CloseHandle(file);
    return block;
}

IPicture* UIImageUtility::ZLoadPicture(HGLOBAL block, BOOL deleteOnRelease) {
    if (block == nullptr) return nullptr;
    IStream* stream = nullptr;
    // Once the stream exists with deleteOnRelease set, the stream owns the block and frees it with
    // its last release. Without the flag the block stays the caller's, on success and on failure
    // alike.
    if (!SUCCEEDED(CreateStreamOnHGlobal(block, deleteOnRelease, &stream)) || stream == nullptr) {
        // The block was handed over: it is not left behind.
        if (deleteOnRelease) GlobalFree(block);
        return nullptr;
    }
    IPicture* picture = nullptr;
    // The size is taken while the stream is still held, because releasing the stream may free the
    // block.
    const LONG size = static_cast<LONG>(GlobalSize(block));
    if (!SUCCEEDED(OleLoadPicture(stream, size, FALSE, IID_IPicture, reinterpret_cast<void**>(&picture)))) {
        picture = nullptr;
    }
    // Released whether or not the picture could be decoded; this drops the reference held here.
    stream->Release();
    return picture;
}

// The two -1 values ask for the natural size in both directions.
int UIImageUtility::ZDrawPicture(HDC dc, int x, int y, IPicture* picture, int keepBackground) {
    return ZStretchDrawPicture(dc, x, y, -1, -1, picture, keepBackground);
}

int UIImageUtility::ZDrawPicture(HDC dc, int x, int y, int width, int height, IPicture* picture,
                                 int keepBackground) {
    return ZStretchDrawPicture(dc, x, y, width, height, picture, keepBackground);
}

int UIImageUtility::ZStretchDrawPicture(HDC dc, int x, int y, int width, int height, IPicture* picture,
                                        int keepBackground) {
    // A pointer value of -1 is turned away like null, since the calls below would otherwise go
    // through it.
    if (dc == nullptr || picture == nullptr || picture == reinterpret_cast<IPicture*>(-1)) return 0;
    OLE_XSIZE_HIMETRIC himetricWidth = 0;
    OLE_YSIZE_HIMETRIC himetricHeight = 0;
    picture->get_Width(&himetricWidth);
    picture->get_Height(&himetricHeight);
    // Pictures give their size in hundredths of a millimetre, 2540 to the inch. At 96 dots per
    // inch a width of 1270 becomes 1270 * 96 / 2540 = 48 pixels. Each direction uses its own
    // resolution, and a given width can be combined with a natural height.
    if (width == -1) width = MulDiv(himetricWidth, GetDeviceCaps(dc, LOGPIXELSX), kHimetricPerInch);
    if (height == -1) height = MulDiv(himetricHeight, GetDeviceCaps(dc, LOGPIXELSY), kHimetricPerInch);
    DWORD attributes = 0;
    picture->get_Attributes(&attributes);
    // Starts as a failure, so a memory device context or canvas that cannot be made gives 0 with
    // nothing drawn.
    HRESULT rendered = E_FAIL;
    if (keepBackground != 0 && (attributes & PICTURE_TRANSPARENT) != 0) {
        // Rendered over a copy of the target area, then copied back.
        HDC memory = CreateCompatibleDC(dc);
        HBITMAP canvas = memory != nullptr ? CreateCompatibleBitmap(dc, width, height) : nullptr;
        if (canvas != nullptr) {
            HGDIOBJ previous = SelectObject(memory, canvas);
            // The target's present pixels go in first, so the transparent parts of the picture
            // show them, and the finished area reaches the target in one copy.
            BitBlt(memory, 0, 0, width, height, dc, x, y, SRCCOPY);
            SetStretchBltMode(memory, COLORONCOLOR);
            // The picture's vertical axis points up, so the source starts at its full height and
            // runs by a negative height; otherwise the image would come out upside down.
            rendered = picture->Render(memory, 0, 0, width, height, 0, himetricHeight, himetricWidth,
                                       -himetricHeight, nullptr);
            BitBlt(dc, x, y, width, height, memory, 0, 0, SRCCOPY);
            // A bitmap cannot be deleted properly while it is selected, so the earlier one goes
            // back first.
            SelectObject(memory, previous);
            DeleteObject(canvas);
        }
        if (memory != nullptr) DeleteDC(memory);
    } else {
        // The device context is the caller's, so its stretch mode is kept and put back after
        // rendering.
        const int previousMode = SetStretchBltMode(dc, COLORONCOLOR);
        rendered = picture->Render(dc, x, y, width, height, 0, himetricHeight, himetricWidth, -himetricHeight,
                                   nullptr);
        SetStretchBltMode(dc, previousMode);
    }
    return SUCCEEDED(rendered) ? 1 : 0;
}

void UIImageUtility::TransBlt(HBITMAP bitmap, HDC dc, DWORD x, DWORD y, DWORD width, DWORD height) {
    Blit(bitmap, dc, static_cast<int>(x), static_cast<int>(y), static_cast<int>(width), static_cast<int>(height),
         static_cast<int>(width), static_cast<int>(height), false);
}

void UIImageUtility::TransStretchBlt(HBITMAP bitmap, HDC dc, DWORD x, DWORD y, DWORD sourceWidth,
                                     DWORD sourceHeight, DWORD width, DWORD height) {
    Blit(bitmap, dc, static_cast<int>(x), static_cast<int>(y), static_cast<int>(sourceWidth),
         static_cast<int>(sourceHeight), static_cast<int>(width), static_cast<int>(height), true);
}

void UIImageUtility::Blit(HBITMAP bitmap, HDC dc, int x, int y, int sourceWidth, int sourceHeight, int width,
                          int height, bool stretch) {
    // One bit per pixel and as large as the source area, because the mask is made before any
    // stretching.
    HBITMAP mask = CreateBitmap(sourceWidth, sourceHeight, 1, 1, nullptr);
    HDC image = CreateCompatibleDC(dc);
    HDC maskDc = CreateCompatibleDC(dc);
    if (mask != nullptr && image != nullptr && maskDc != nullptr) {
        // When a one-bit mask is copied to a colour target, its 1 bits take the background colour
        // and its 0 bits the text colour. White and black make them all ones and all zeros for the
        // SRCAND step.
        SetBkColor(dc, RGB(255, 255, 255));
        SetTextColor(dc, RGB(0, 0, 0));
        HGDIOBJ previousImage = SelectObject(image, bitmap);
        HGDIOBJ previousMask = SelectObject(maskDc, mask);
        // The mask: white where the transparent colour is, black elsewhere.
        SetBkColor(image, kTransparent);
        // Copying colour to one bit sets a 1 where a pixel equals the source's background colour
        // and a 0 elsewhere, which is why that colour was just set to the transparent one.
        BitBlt(maskDc, 0, 0, sourceWidth, sourceHeight, image, 0, 0, SRCCOPY);
        // Where the mask is white the target stays; elsewhere the bitmap shows.
        if (stretch) {
            const int imageMode = SetStretchBltMode(image, COLORONCOLOR);
            const int maskMode = SetStretchBltMode(maskDc, COLORONCOLOR);
            // With target D and bitmap S, the first step gives D xor S. Where the mask is white,
            // the AND keeps that and the last xor S gives back D. Where it is black, the AND gives
            // 0 and the last xor leaves S. The three steps must stay in this order and cover the
            // same rectangle.
            StretchBlt(dc, x, y, width, height, image, 0, 0, sourceWidth, sourceHeight, SRCINVERT);
            StretchBlt(dc, x, y, width, height, maskDc, 0, 0, sourceWidth, sourceHeight, SRCAND);
            StretchBlt(dc, x, y, width, height, image, 0, 0, sourceWidth, sourceHeight, SRCINVERT);
            SetStretchBltMode(image, imageMode);
            SetStretchBltMode(maskDc, maskMode);
        } else {
            // The same three steps pixel for pixel; TransBlt passes equal source and target sizes.
            BitBlt(dc, x, y, width, height, image, 0, 0, SRCINVERT);
            BitBlt(dc, x, y, width, height, maskDc, 0, 0, SRCAND);
            BitBlt(dc, x, y, width, height, image, 0, 0, SRCINVERT);
        }
        // Both device contexts get their first bitmaps back before they are deleted, which leaves
        // the caller's bitmap free for use elsewhere and lets the mask be deleted.
        SelectObject(image, previousImage);
        SelectObject(maskDc, previousMask);
    }
    // Each handle is tested by itself, because this also runs when only some of the three could be
    // made.
    if (maskDc != nullptr) DeleteDC(maskDc);
    if (image != nullptr) DeleteDC(image);
    if (mask != nullptr) DeleteObject(mask);
}
