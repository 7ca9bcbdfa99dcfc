#pragma once
// What the window layer offers for drawing: formatted text (DrawTextW), the
// system colours and the system metrics the code asks for.
#include "platform/WinGdi.h"

#define DT_TOP 0x00000000u
#define DT_LEFT 0x00000000u
#define DT_CENTER 0x00000001u
#define DT_RIGHT 0x00000002u
#define DT_VCENTER 0x00000004u
#define DT_BOTTOM 0x00000008u
#define DT_WORDBREAK 0x00000010u
#define DT_SINGLELINE 0x00000020u
#define DT_EXPANDTABS 0x00000040u
#define DT_NOCLIP 0x00000100u
#define DT_CALCRECT 0x00000400u
#define DT_NOPREFIX 0x00000800u
#define DT_END_ELLIPSIS 0x00008000u
#define DT_MODIFYSTRING 0x00010000u

// One line of text (line breaks are drawn as nothing: DT_WORDBREAK and
// multi-line layout are not offered). Without DT_NOPREFIX "&&" shows as "&"
// and a single "&" is dropped. DT_END_ELLIPSIS: a text wider than the
// rectangle is cut and ends in "..."; with DT_MODIFYSTRING the cut text is
// written back into text (which needs room for 4 more characters; count
// must then be -1 or the text's length). DT_CALCRECT draws nothing and sets
// the rectangle's right and bottom to the text's extent. The background is
// filled behind the text in OPAQUE mode. Answers the text's height, 0 on
// failure. count -1: the text is terminated.
KQPLATFORM_API int DrawTextW(HDC hdc, LPWSTR text, int count, LPRECT rect, UINT format);

#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_3DFACE COLOR_BTNFACE
#define COLOR_MENUHILIGHT 29
#define COLOR_MENUBAR 30
// The colours of the standard light scheme; 0 for an unknown index.
KQPLATFORM_API DWORD GetSysColor(int index);

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CYMENU 15
#define SM_CXSMICON 49
#define SM_CYSMICON 50
#define SM_CXMENUCHECK 71
#define SM_CYMENUCHECK 72
// At 96 dpi; the screen is the window manager's (1024 x 768). 0 for an
// index not offered.
KQPLATFORM_API int GetSystemMetrics(int index);
