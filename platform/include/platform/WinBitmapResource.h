#pragma once
// Bitmaps from a module's RT_BITMAP resources: a BITMAPINFOHEADER (or a
// later header of 40 bytes and more), the bit-field masks or colour table,
// then the rows, as a BMP file holds them after its file header.
#include "platform/PlatformApi.h"
#include "platform/WinGdi.h"
#include "platform/WinResource.h"
#include "platform/WinTypes.h"

#define RT_BITMAP MAKEINTRESOURCEW(2)
#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define LR_DEFAULTCOLOR 0x00000000u
#define LR_CREATEDIBSECTION 0x00002000u
#define LR_LOADFROMFILE 0x00000010u

// The resource as a bitmap of the screen's format (32 bits); a 1-bit
// resource gives a monochrome bitmap, white where its colour is nearer white.
// Freed with DeleteObject. Null with the error of FindResourceW when there is
// no such resource, ERROR_INVALID_DATA when its bytes are no bitmap (sizes
// that do not fit the resource, compression other than bit fields).
KQPLATFORM_API HBITMAP LoadBitmapW(HINSTANCE module, LPCWSTR name);
// IMAGE_BITMAP only: LR_DEFAULTCOLOR as LoadBitmapW; LR_CREATEDIBSECTION
// keeps the resource's format (bits per pixel and colour table, as GetDIBits
// gives them back; 16-bit rows become 32-bit ones). cx and cy 0 (or the bitmap's own size): another size,
// image type or flag fails with ERROR_NOT_SUPPORTED. LR_LOADFROMFILE: name is
// the path of a BMP file (module ignored; a resource number fails with
// ERROR_INVALID_PARAMETER); a file that does not open keeps
// CreateFileW's error, one that is no bitmap gives ERROR_INVALID_DATA.
KQPLATFORM_API HANDLE LoadImageW(HINSTANCE module, LPCWSTR name, UINT type, int cx, int cy, UINT flags);
