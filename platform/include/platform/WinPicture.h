#pragma once
// Movable global memory, a stream over it and the OLE picture loader: BMP,
// JPEG and GIF bytes become a bitmap (HBITMAP) the picture owns. Pictures of
// 8 bits and less keep their indices and colour table, and every picture its
// density, so GetDIBits gives back the format of the file.
#include "platform/PlatformApi.h"
#include "platform/WinCom.h"
#include "platform/WinGdi.h"
#include "platform/WinTypes.h"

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
typedef UINT OLE_HANDLE;
struct IPicture {
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    // The bitmap, freed with the picture.
    virtual HRESULT get_Handle(OLE_HANDLE* handle) = 0;
    virtual HRESULT get_Type(SHORT* type) = 0;

protected:
    virtual ~IPicture() = default;
};
// Reads size bytes (0: to the stream's end) from the stream's position.
// E_NOINTERFACE for another interface; E_FAIL (CTL_E_INVALIDPICTURE) for
// bytes that are no BMP, JPEG or GIF picture.
KQPLATFORM_API HRESULT OleLoadPicture(IStream* stream, LONG size, BOOL runMode, const IID& riid, void** picture);
// The HBITMAP of an OLE_HANDLE.
inline HBITMAP BitmapFromOleHandle(OLE_HANDLE handle) { return reinterpret_cast<HBITMAP>(static_cast<ULONG_PTR>(handle)); }
