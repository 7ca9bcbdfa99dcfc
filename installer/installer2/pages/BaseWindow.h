#pragma once
// BaseWindow: what every wizard page shares: the one dialog procedure that
// hands messages to the page object, the page's start-up (centring, texts,
// icons, foreground), the cancel question, the about box, picture drawing,
// centring and moving helpers, fonts and captions too long for their
// controls (shortened, the whole caption as a tooltip).
#include <memory>
#include <vector>

#include "installer/installer2/records/PageResources.h"
#include "installer/installer2/pages/ToolTips.h"
#include "platform/gdi/WinGdi.h"
#include "uicomponent/framework/AboutBox.h"
#include "platform/windows/WinMenu.h"
#include "platform/system/WinTypes.h"
#include "platform/windows/WinUser.h"
#include "utilities/ground/CZString.h"

class BaseWindow {
public:
    // Control ids every template shares.
    static constexpr int kTopBannerId = 1012;
    static constexpr int kSmallBannerId = 1005;
    static constexpr int kAboutId = 1061;
    static constexpr int kNextId = 1085;
    static constexpr int kCancelId = 1056;
    // The foreground tries of InitializeDialog.
    static constexpr int kForegroundTries = 10;

    // Given with every page: WM_INITDIALOG's lParam is the page object,
    // kept in GWLP_USERDATA; without one every message answers 0.
    static INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    virtual INT_PTR HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual void LoadTexts() {}
    virtual void PostInitialize() {}

    // On WM_INITDIALOG: centred in the work area (or on the parent), fresh
    // tooltips, the texts, the icons (those given), then the foreground.
    void InitializeDialog(HWND dialog, HICON smallIcon, HICON largeIcon, bool centreInWorkArea);
    // The tooltips and the page's fonts go.
    void ReleaseResources();
    // The cancel question (No preselected): IDYES or IDNO.
    int ShowMessageBox();
    // The about box of the brand (0 the maker's, 1 the affiliated, other:
    // no picture).
    void ShowAboutBox(int brand);
    // What the about box shows: title 42504, text 253 and the version, the
    // copyright line (its "%s" the year) and text 11208 (into lines).
    static _AboutBoxParameters AboutBoxParameters(int brand, std::vector<CZString>& lines);
    // Centred on the right and bottom halves of the work area; the window
    // grows by the edge width. False, unmoved, without a work area.
    bool CenterInWorkArea(HWND target);
    // Centred on reference (the desktop when none), its corner on the
    // reference's when larger; 0, or 5 when it could not be moved.
    int CenterOnParent(HWND target, HWND reference);
    // Moves the control to the anchor's top-left corner (or point), only
    // vertically unless keepX; 0, 5 when moving failed, 13 without control
    // or target.
    int AlignControlWith(HWND control, HWND container, HWND anchor, const POINT* point, bool keepX);
    // The control's height set to size->cy; 0, 5 or 13 as above.
    int SetControlHeight(HWND control, HWND container, const SIZE* size);
    // A font of the control's, pointIncrease points larger with weight (0
    // the default), given to the control; the caller owns it.
    HFONT SetControlFont(HWND control, int pointIncrease, int weight);
    // Sets the text; when it does not fit the control's width it is shown
    // cut behind a word with "..." and whole as the control's tooltip
    // ("&&" once, mnemonic "&" dropped). True when shortened.
    bool FitTextToControl(HWND control, const CZString& text);
    void AddToolTip(const TOOLINFOW& tool);

    // The routing every page shares: WM_NOTIFY and WM_MOUSEMOVE to the
    // tooltips, WM_DRAWITEM of the banners, "About..." to the about box.
    // True when the message was one of them (result set).
    bool HandleCommonMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam,
                             const PageResources& resources, INT_PTR& result);
    // The picture at (0, 0) of the owner-drawn control, transparent; 0 when
    // none is drawn (null or failed picture).
    static INT_PTR DrawPictureItem(const DRAWITEMSTRUCT* item, IPicture* picture);

    HWND GetWindow() const { return window; }
    ToolTips* GetToolTips() const { return tooltips.get(); }

protected:
    BaseWindow() = default;
    ~BaseWindow();
    BaseWindow(const BaseWindow&) = delete;
    BaseWindow& operator=(const BaseWindow&) = delete;
    static CZString Text(UINT id);

    std::unique_ptr<ToolTips> tooltips;
    HWND window = nullptr;
    HWND parent = nullptr;
    HFONT firstFont = nullptr;
    HFONT secondFont = nullptr;
};
