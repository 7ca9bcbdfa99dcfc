#pragma once
// AboutBox: the modal about dialog (template 113): a background picture with
// a title, a subtitle and a column of notice lines written over it in white,
// and a close button. The caller decides every text; the box lays them out:
// the title's bottom at y 98, the last line's bottom at y 187 with each line
// directly above the next, the subtitle centred between the title and the
// lines (dialog units, x 10, width 310). Control ids run from 101 in creation
// order: title, the lines from the last to the first, subtitle.
#include <vector>
#include "uicomponent/ground/KqGuiApi.h"
#include "uicomponent/ground/UIServices.h"
#include "utilities/ground/CZString.h"
#include "platform/gdi/WinGdi.h"
#include "platform/windows/WinUser.h"

class UIDrawTextControl;
class UIImageControl;
struct AboutBoxTestAccess;

struct _AboutBoxParameters {
    CZString title;
    CZString subtitle;
    // Top line first; null or empty: no lines.
    const std::vector<CZString>* lines = nullptr;
    // 0 or 1: the background picture 11364 or 11528; other values: none.
    DWORD picture = 0;
};

class KQGUI_API AboutBox {
public:
    static const int kPictureId = 100;
    static const int kFirstTextId = 101;

    explicit AboutBox(HWND parent);
    ~AboutBox();
    // A copy shares the owner; the controls exist only while Display runs,
    // and each box owns its own.
    AboutBox(const AboutBox& other);
    AboutBox& operator=(const AboutBox& other);

    // Runs the dialog modally until the close button or WM_CLOSE; a dialog
    // that cannot be made is ignored.
    void Display(const _AboutBoxParameters& parameters);

    static INT_PTR AboutBoxDlgProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

private:
    friend struct AboutBoxTestAccess;

    INT_PTR AboutBoxDlgHandler(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void OnInitDialog(HWND dialog);
    // One white, transparent text control at x 10, 310 wide, as high as its
    // text needs; returns its height in dialog units.
    int AddText(HWND dialog, const CZString& text, int points, bool bold, bool singleLine, int bottom);
    void DeleteControls();

    HWND parentWindow;
    UIImageControl* pictureControl = nullptr;
    std::vector<UIDrawTextControl*> textControls;
    UIServices services;
    HFONT font = nullptr;
    const _AboutBoxParameters* parameters = nullptr;
};
