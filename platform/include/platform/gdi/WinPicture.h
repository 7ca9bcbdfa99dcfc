#pragma once
// Movable global memory, a stream over it and the OLE picture loader: BMP,
// JPEG and GIF bytes become a bitmap (HBITMAP) the picture owns. Pictures of
// 8 bits and less keep their indices and colour table, and every picture its
// density, so GetDIBits gives back the format of the file.
#include "platform/PlatformApi.h"
#include "platform/com/WinCom.h"
#include "platform/gdi/WinGdi.h"
#include "platform/system/WinTypes.h"

#define GMEM_FIXED 0x0000u
#define GMEM_MOVEABLE 0x0002u
#define GMEM_ZEROINIT 0x0040u
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
// Blocks are always zero-filled here; a fixed block's handle is its address. Null with ERROR_NOT_ENOUGH_MEMORY.
KQPLATFORM_API HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
KQPLATFORM_API LPVOID GlobalLock(HGLOBAL memory);
// False once the lock count is back at 0 (last error NO_ERROR).
KQPLATFORM_API BOOL GlobalUnlock(HGLOBAL memory);
KQPLATFORM_API SIZE_T GlobalSize(HGLOBAL memory);
// Null on success; the handle back on failure.
KQPLATFORM_API HGLOBAL GlobalFree(HGLOBAL memory);

// {7BF80980-BF32-101A-8BBB-00AA00300CAB}
KQPLATFORM_API extern const IID IID_IPicture;

#define STREAM_SEEK_SET 0
#define STREAM_SEEK_CUR 1
#define STREAM_SEEK_END 2
// A stream over a global block, growing it on writes.
struct IStream {
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    virtual HRESULT Read(void* data, ULONG size, ULONG* read) = 0;
    virtual HRESULT Write(const void* data, ULONG size, ULONG* written) = 0;
    virtual HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) = 0;

protected:
    virtual ~IStream() = default;
};
// memory null makes a new block. With deleteOnRelease the block is freed
// with the stream.
KQPLATFORM_API HRESULT CreateStreamOnHGlobal(HGLOBAL memory, BOOL deleteOnRelease, IStream** stream);

#define PICTYPE_BITMAP 1
#define PICTURE_SCALABLE 0x1
#define PICTURE_TRANSPARENT 0x2
typedef UINT OLE_HANDLE;
// Sizes in HIMETRIC units (0.01 mm): pixels at 96 dpi, MulDiv(pixels, 2540, 96).
typedef LONG OLE_XPOS_HIMETRIC;
typedef LONG OLE_YPOS_HIMETRIC;
typedef LONG OLE_XSIZE_HIMETRIC;
typedef LONG OLE_YSIZE_HIMETRIC;
struct IPicture {
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    // The bitmap, freed with the picture.
    virtual HRESULT get_Handle(OLE_HANDLE* handle) = 0;
    virtual HRESULT get_Type(SHORT* type) = 0;
    virtual HRESULT get_Width(OLE_XSIZE_HIMETRIC* width) = 0;
    virtual HRESULT get_Height(OLE_YSIZE_HIMETRIC* height) = 0;
    // Draws the source rectangle (HIMETRIC, origin at the picture's
    // lower-left corner, y upwards: (0, height, width, -height) is the whole
    // picture upright) stretched onto (x, y, cx, cy) of hdc by its stretch
    // mode; the pixels of a GIF's transparent colour are left out. bounds
    // (for metafiles) is not used. E_INVALIDARG for a zero size, E_FAIL for a
    // context that is not valid.
    virtual HRESULT Render(HDC hdc, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xSrc,
                           OLE_YPOS_HIMETRIC ySrc, OLE_XSIZE_HIMETRIC cxSrc, OLE_YSIZE_HIMETRIC cySrc,
                           const RECT* bounds) = 0;
    // PICTURE_TRANSPARENT for a GIF with a transparent colour; bitmaps are
    // not PICTURE_SCALABLE.
    virtual HRESULT get_Attributes(DWORD* attributes) = 0;

protected:
    virtual ~IPicture() = default;
};
// Reads size bytes (0: to the stream's end) from the stream's position.
// E_NOINTERFACE for another interface; E_FAIL (CTL_E_INVALIDPICTURE) for
// bytes that are no BMP, JPEG or GIF picture.
KQPLATFORM_API HRESULT OleLoadPicture(IStream* stream, LONG size, BOOL runMode, const IID& riid, void** picture);
// The most pixels one picture's bitmap, or the JPEG decoder's buffer, was
// made with by OleLoadPicture or the BMP reader of the bitmap resources
// since the last reset (0 after it): what decoding a picture cost, for tests.
KQPLATFORM_API LONGLONG PlatformPictureCanvasPeak();
KQPLATFORM_API void PlatformResetPictureCanvasPeak();
// The HBITMAP of an OLE_HANDLE.
inline HBITMAP BitmapFromOleHandle(OLE_HANDLE handle) { return reinterpret_cast<HBITMAP>(static_cast<ULONG_PTR>(handle)); }
