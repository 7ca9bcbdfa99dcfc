#pragma once
// Icons: the images of a module's RT_GROUP_ICON resources (an icon file's
// images as RT_ICON resources with the group naming them, as
// scripts/embed_resource.py --icon registers them), the system's icons, and
// drawing them. An icon is 32-bit colour with an alpha channel: a 32-bit
// image's own, or, when all its alpha bytes are 0 or it has fewer bits,
// opaque where its AND mask is 0.
#include "platform/PlatformApi.h"
#include "platform/gdi/WinBitmapResource.h"
#include "platform/windows/WinUser.h"

#define RT_ICON MAKEINTRESOURCEW(3)
#define RT_GROUP_ICON MAKEINTRESOURCEW(14)

#ifndef ERROR_INVALID_ICON_HANDLE
#define ERROR_INVALID_ICON_HANDLE 1414L
#endif

#define IDI_APPLICATION MAKEINTRESOURCEW(32512)
#define IDI_HAND MAKEINTRESOURCEW(32513)
#define IDI_QUESTION MAKEINTRESOURCEW(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCEW(32515)
#define IDI_ASTERISK MAKEINTRESOURCEW(32516)
#define IDI_ERROR IDI_HAND
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_INFORMATION IDI_ASTERISK

#define DI_MASK 0x0001u
#define DI_IMAGE 0x0002u
#define DI_NORMAL 0x0003u
#define DI_DEFAULTSIZE 0x0008u

// instance null: a system icon by its IDI_* id (the platform's own drawings),
// any other name null with ERROR_RESOURCE_NAME_NOT_FOUND. Otherwise the
// module's group icon at SM_CXICON x SM_CYICON, shared (as LoadImageW with
// LR_DEFAULTSIZE | LR_SHARED).
KQPLATFORM_API HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
// Frees an icon LoadImageW made without LR_SHARED. A shared icon stays (it
// lives with the process) and TRUE is answered; a handle that is no icon
// fails with ERROR_INVALID_ICON_HANDLE.
KQPLATFORM_API BOOL DestroyIcon(HICON icon);
// Draws the icon at (x, y) in logical units, scaled (nearest pixel) to
// width x height device pixels; 0 for either: SM_CXICON / SM_CYICON with
// DI_DEFAULTSIZE, else the icon's own size. DI_NORMAL blends the colour by
// its alpha, DI_IMAGE draws the colour opaque, DI_MASK draws the mask (black
// where the icon is opaque, white elsewhere). A flicker-free brush fills the
// area first. step is ignored (one image per icon). No flag, or a handle that
// is no icon, fails.
KQPLATFORM_API BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step,
                               HBRUSH flickerFree, UINT flags);
// DrawIconEx at SM_CXICON x SM_CYICON with DI_NORMAL | DI_DEFAULTSIZE.
KQPLATFORM_API BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
