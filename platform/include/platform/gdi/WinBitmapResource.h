#pragma once
// Bitmaps from a module's RT_BITMAP resources: a BITMAPINFOHEADER (or a
// later header of 40 bytes and more), the bit-field masks or colour table,
// then the rows, as a BMP file holds them after its file header.
#include "platform/PlatformApi.h"
#include "platform/gdi/WinGdi.h"
#include "platform/windows/WinResource.h"
#include "platform/system/WinTypes.h"

#define RT_BITMAP MAKEINTRESOURCEW(2)
#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define LR_DEFAULTCOLOR 0x00000000u
#define LR_DEFAULTSIZE 0x00000040u
#define LR_CREATEDIBSECTION 0x00002000u
#define LR_LOADFROMFILE 0x00000010u
#define LR_SHARED 0x00008000u

// The resource as a bitmap of the screen's format (32 bits); a 1-bit
// resource gives a monochrome bitmap, white where its colour is nearer white.
// Freed with DeleteObject. Null with the error of FindResourceW when there is
// no such resource, ERROR_INVALID_DATA when its bytes are no bitmap (sizes
// that do not fit the resource, compression other than bit fields).
KQPLATFORM_API HBITMAP LoadBitmapW(HINSTANCE module, LPCWSTR name);
// IMAGE_BITMAP: LR_DEFAULTCOLOR as LoadBitmapW; LR_CREATEDIBSECTION
// keeps the resource's format (bits per pixel and colour table, as GetDIBits
// gives them back; 16-bit rows become 32-bit ones). cx and cy 0 (or the bitmap's own size): another size,
// image type or flag fails with ERROR_NOT_SUPPORTED. LR_LOADFROMFILE: name is
// the path of a BMP file (module ignored; a resource number fails with
// ERROR_INVALID_PARAMETER); a file that does not open keeps
// CreateFileW's error, one that is no bitmap gives ERROR_INVALID_DATA.
// IMAGE_ICON (platform/windows/WinIcon.h): the RT_GROUP_ICON's image nearest to cx x
// cy (the same size first, then the smallest larger one, then the largest;
// of one size the most bits), scaled to cx x cy; cx or cy 0: SM_CXICON /
// SM_CYICON with LR_DEFAULTSIZE, else the group's first image's size.
// LR_SHARED answers the same handle for the same module, name and size
// while the process lives. Flags other than LR_DEFAULTCOLOR, LR_DEFAULTSIZE
// and LR_SHARED fail with ERROR_NOT_SUPPORTED; a group or image whose sizes
// do not fit its bytes, or a PNG-compressed image, with ERROR_INVALID_DATA.
KQPLATFORM_API HANDLE LoadImageW(HINSTANCE module, LPCWSTR name, UINT type, int cx, int cy, UINT flags);
