#pragma once
// The font and colour dialogs (ChooseFontW, ChooseColorW): modal dialogs
// made from built-in templates with Windows' control ids, run by the dialog
// manager. Errors come from CommDlgExtendedError (WinCommDlg.h).
//
// The font dialog: "&Font:" (1088) over the face combo box (1136: the
// families of the platform's FreeType faces, and the request's face when it
// maps onto one of them), "Font st&yle:" (1089) over the style combo box
// (1137: the styles of the face's family, by FreeType style name), "&Size:"
// (1090) over the size combo box (1138: 8 to 72 points, the first size kept
// among them; CF_LIMITSIZE keeps nSizeMin to nSizeMax), with CF_EFFECTS the
// "Effects" group (1072) with "Stri&keout" (1040), "&Underline" (1041),
// "&Color:" (1091) and the colour combo box (1139, the 16 standard colours),
// the "Sample" group (1073) with its sample text (1092) drawn in the chosen
// font, OK (1) and Cancel (2). CF_INITTOLOGFONTSTRUCT starts from
// *lpLogFont (its height read at the screen's 96 dpi, or hDC's), else from
// the first face at 10 points. OK fills *lpLogFont (lfHeight negative,
// lfWeight 400 or 700, italic, underline, strike-out, the face name, the
// other fields 0), iPointSize (tenths of a point), rgbColors (CF_EFFECTS)
// and nFontType; TRUE. Cancel: FALSE, no error.
//
// The colour dialog: "&Basic colors:" over the grid of 48 basic colours
// (720: six rows of eight, light to dark hues, then greys from white to
// black), "&Custom colors:" over the grid of the 16 custom colours (721,
// from lpCustColors), "&Define Custom Colors >>" (719), OK and Cancel; the
// mixer, shown with CC_FULLOPEN or after that button (which it disables),
// widens the dialog: the current colour (709), Hue, Sat, Lum (703 to 705,
// 0 to 240) and Red, Green, Blue (706 to 708), each following what is typed
// in the others, and "&Add to Custom Colors" (712: the current colour into
// the chosen custom cell, else the next one). A click on a cell makes its
// colour the current one. CC_RGBINIT starts at rgbResult (else black);
// CC_PREVENTFULLOPEN disables the button. OK writes rgbResult and the 16
// custom colours back; TRUE.
//
// Not offered, failing with CDERR_INITIALIZATION: hooks and templates
// (CF_ENABLEHOOK, CF_ENABLETEMPLATE*, CC_ENABLEHOOK, CC_ENABLETEMPLATE*);
// CF_PRINTERFONTS without CF_SCREENFONTS. A wrong lStructSize fails with
// CDERR_STRUCTSIZE, a missing lpLogFont or lpCustColors with
// CDERR_INITIALIZATION.
//
// Answers: as the file dialogs', the dialog takes the next answer a test
// queued (PlatformQueueFontDialogAnswer, PlatformQueueColorDialogAnswer,
// PlatformTesting.h) through its own controls once it has settled; with
// none left it is cancelled. Each run is recorded.
#include "platform/gdi/WinGdi.h"
#include "platform/windows/WinUser.h"

typedef UINT_PTR (*LPCFHOOKPROC)(HWND, UINT, WPARAM, LPARAM);
typedef UINT_PTR (*LPCCHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

struct CHOOSEFONTW {
    DWORD lStructSize;
    HWND hwndOwner;
    HDC hDC;
    LPLOGFONTW lpLogFont;
    INT iPointSize;
    DWORD Flags;
    COLORREF rgbColors;
    LPARAM lCustData;
    LPCFHOOKPROC lpfnHook;
    LPCWSTR lpTemplateName;
    HINSTANCE hInstance;
    LPWSTR lpszStyle;
    WORD nFontType;
    WORD ___MISSING_ALIGNMENT__;
    INT nSizeMin;
    INT nSizeMax;
};
typedef CHOOSEFONTW* LPCHOOSEFONTW;

struct CHOOSECOLORW {
    DWORD lStructSize;
    HWND hwndOwner;
    HWND hInstance;
    COLORREF rgbResult;
    COLORREF* lpCustColors;
    DWORD Flags;
    LPARAM lCustData;
    LPCCHOOKPROC lpfnHook;
    LPCWSTR lpTemplateName;
};
typedef CHOOSECOLORW* LPCHOOSECOLORW;

#define CF_SCREENFONTS 0x00000001
#define CF_PRINTERFONTS 0x00000002
#define CF_BOTH (CF_SCREENFONTS | CF_PRINTERFONTS)
#define CF_SHOWHELP 0x00000004
#define CF_ENABLEHOOK 0x00000008
#define CF_ENABLETEMPLATE 0x00000010
#define CF_ENABLETEMPLATEHANDLE 0x00000020
#define CF_INITTOLOGFONTSTRUCT 0x00000040
#define CF_USESTYLE 0x00000080
#define CF_EFFECTS 0x00000100
#define CF_APPLY 0x00000200
#define CF_ANSIONLY 0x00000400
#define CF_SCRIPTSONLY CF_ANSIONLY
#define CF_NOVECTORFONTS 0x00000800
#define CF_NOSIMULATIONS 0x00001000
#define CF_LIMITSIZE 0x00002000
#define CF_FIXEDPITCHONLY 0x00004000
#define CF_WYSIWYG 0x00008000
#define CF_FORCEFONTEXIST 0x00010000
#define CF_SCALABLEONLY 0x00020000
#define CF_TTONLY 0x00040000
#define CF_NOFACESEL 0x00080000
#define CF_NOSTYLESEL 0x00100000
#define CF_NOSIZESEL 0x00200000

#define CFERR_NOFONTS 0x2001
#define CFERR_MAXLESSTHANMIN 0x2002

#define BOLD_FONTTYPE 0x0100
#define ITALIC_FONTTYPE 0x0200
#define REGULAR_FONTTYPE 0x0400
#define SCREEN_FONTTYPE 0x2000

#define CC_RGBINIT 0x00000001
#define CC_FULLOPEN 0x00000002
#define CC_PREVENTFULLOPEN 0x00000004
#define CC_SHOWHELP 0x00000008
#define CC_ENABLEHOOK 0x00000010
#define CC_ENABLETEMPLATE 0x00000020
#define CC_ENABLETEMPLATEHANDLE 0x00000040
#define CC_SOLIDCOLOR 0x00000080
#define CC_ANYCOLOR 0x00000100

// The font dialog's controls.
#define chx1 0x0410
#define chx2 0x0411
#define grp1 0x0430
#define grp2 0x0431
#define stc1 0x0440
#define stc5 0x0444
#define cmb3 0x0472
#define cmb4 0x0473
// The colour dialog's controls.
#define COLOR_HUE 703
#define COLOR_SAT 704
#define COLOR_LUM 705
#define COLOR_RED 706
#define COLOR_GREEN 707
#define COLOR_BLUE 708
#define COLOR_CURRENT 709
#define COLOR_ADD 712
#define COLOR_MIX 719
#define COLOR_BOX1 720
#define COLOR_CUSTOM1 721

KQPLATFORM_API BOOL ChooseFontW(LPCHOOSEFONTW request);
KQPLATFORM_API BOOL ChooseColorW(LPCHOOSECOLORW request);
