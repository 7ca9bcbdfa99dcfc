#include "installer/installer2/pages/FinishDlg.h"

#include "installer/installer2/pages/ContactLocationDlg.h"
#include "installer/installer2/texts/InstallerResources.h"
#include "installer/installer2/pages/ProgressDlg.h"
#include "platform/windows/WinDialog.h"
#include "platform/com/WinOle.h"
#include "uicomponent/ground/UIImageUtility.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"

FinishDlg::BoxState FinishDlg::DefaultOrShareBox(int mode) {
    switch (mode) {
    case 1: return {true, true, true, true};
    case 3: return {false, false, false, true};
    case 4: return {true, false, false, false};
    case 5: return {true, true, false, true};
    case 6: return {true, false, true, false};
    default: return {false, false, false, false};
    }
}

FinishDlg::BoxState FinishDlg::TestPageBox(int mode) {
    switch (mode) {
    case 0: return {true, false, true, false};
    case 2: return {false, false, false, false};
    case 3: return {false, false, false, true};
    case 4: return {true, false, false, false};
    case 5: return {true, true, false, true};
    default: return {true, true, true, true};
    }
}

FinishDlg::FinishDlg(HINSTANCE module) : instance(module) {}

FinishDlg::~FinishDlg() { ReleasePictures(); }

void FinishDlg::ReleasePictures() {
    for (IPicture** picture : {&successPicture, &failurePicture}) {
        if (*picture != nullptr) (*picture)->Release();
        *picture = nullptr;
    }
}

INT_PTR FinishDlg::Show(const FinishParameters& finish) {
    parameters = &finish;
    DialogBoxParamW(instance, MAKEINTRESOURCEW(kFinishDialog), nullptr, &BaseWindow::DialogProc,
                    reinterpret_cast<LPARAM>(this));
    return 0;
}

void FinishDlg::LoadTexts() {
    SetWindowTextW(window, Text(41433).c_str());
    SetDlgItemTextW(window, kAboutId, Text(204).c_str());
    HWND heading = GetDlgItem(window, kHeadingId);
    if (firstFont != nullptr) DeleteObject(firstFont);
    firstFont = SetControlFont(heading, 0, 700);
    if (parameters != nullptr && parameters->anythingInstalled) {
        FitTextToControl(GetDlgItem(window, kFinishId), Text(41328));
        SetWindowTextW(heading, Text(40432).c_str());
        SetDlgItemTextW(window, kDefaultPrinterId, Text(41329).c_str());
        SetDlgItemTextW(window, kTestPageId, Text(41330).c_str());
        SetDlgItemTextW(window, kShareId, Text(41331).c_str());
        FitTextToControl(GetDlgItem(window, kContactLocationId), Text(41333));
    } else {
        SetDlgItemTextW(window, kFinishId, Text(207).c_str());
        SetWindowTextW(heading, Text(40435).c_str());
    }
}

void FinishDlg::ApplyBox(int id, const BoxState& state, bool& choice) {
    HWND box = GetDlgItem(window, id);
    ShowWindow(box, state.shown ? SW_SHOW : SW_HIDE);
    EnableWindow(box, state.enabled ? TRUE : FALSE);
    CheckDlgButton(window, id, state.ticked ? BST_CHECKED : BST_UNCHECKED);
    choice = state.choice;
}

void FinishDlg::LayOut() {
    HWND contact = GetDlgItem(window, kContactLocationId);
    if (parameters->anythingInstalled) {
        const bool offered = parameters->printersInstalled && parameters->contactLocationPage != nullptr &&
                             parameters->contactLocationPage->IsAvailable();
        ShowWindow(contact, offered ? SW_SHOW : SW_HIDE);
        EnableWindow(contact, offered ? TRUE : FALSE);
        ApplyBox(kDefaultPrinterId, DefaultOrShareBox(parameters->setAsDefault), setAsDefault);
        ApplyBox(kShareId, DefaultOrShareBox(parameters->sharePrinter), share);
        ApplyBox(kTestPageId, TestPageBox(parameters->printTestPage), testPage);
        return;
    }
    for (int id : {kDefaultPrinterId, kTestPageId, kShareId, kContactLocationId}) {
        ShowWindow(GetDlgItem(window, id), SW_HIDE);
        EnableWindow(GetDlgItem(window, id), FALSE);
    }
    testPage = setAsDefault = share = false;
    // The report reaches down to where the share box ends.
    RECT area{}, box{};
    GetWindowRect(GetDlgItem(window, kReportAreaId), &area);
    GetWindowRect(GetDlgItem(window, kShareId), &box);
    const SIZE size{area.right - area.left, box.bottom - area.top};
    SetControlHeight(GetDlgItem(window, kReportAreaId), window, &size);
}

void FinishDlg::StartReport() {
    if (!parameters->reportError.IsEmpty()) {
        // No report to show: the reason stands in the report's place.
        HWND area = GetDlgItem(window, kReportAreaId);
        RECT rect{};
        GetWindowRect(area, &rect);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
        HWND text = CreateWindowExW(0, u"Static", parameters->reportError.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT,
                                    rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, window,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kReportErrorId)), nullptr, nullptr);
        SendMessageW(text, WM_SETFONT, static_cast<WPARAM>(SendMessageW(window, WM_GETFONT, 0, 0)), TRUE);
        return;
    }
    if (parameters->reportPath.IsEmpty() || !OperatingSystem::FileExists(parameters->reportPath)) return;
    if (!oleStarted) oleStarted = SUCCEEDED(OleInitialize(nullptr));
    RECT rect{};
    HWND area = GetDlgItem(window, kReportAreaId);
    GetWindowRect(area, &rect);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
    if (browser.StartBrowser(window, &rect) != 0) return;
    CZString url;
    url.Format(u"file://%s", parameters->reportPath.c_str());
    browser.Navigate2Site(url, true);
}

void FinishDlg::Close() {
    EndDialog(window, 0);
    browser.Release();
    if (oleStarted) OleUninitialize();
    oleStarted = false;
    ReleaseResources();
}

INT_PTR FinishDlg::HandleMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    INT_PTR handled = 0;
    const PageResources* resources = parameters != nullptr ? parameters->resources : nullptr;
    switch (message) {
    case WM_INITDIALOG:
        InitializeDialog(dialog,
                         resources != nullptr && resources->smallIcon != nullptr ? *resources->smallIcon : nullptr,
                         resources != nullptr && resources->largeIcon != nullptr ? *resources->largeIcon : nullptr,
                         true);
        ReleasePictures();
        successPicture = UIImageUtility::ZLoadPicture(
            UIImageUtility::ZLoadPictureFromResInt(instance, 0, MAKEINTRESOURCEW(kFinishSucceededPictureResource)),
            TRUE);
        failurePicture = UIImageUtility::ZLoadPicture(
            UIImageUtility::ZLoadPictureFromResInt(instance, 0, MAKEINTRESOURCEW(kFinishFailedPictureResource)), TRUE);
        LayOut();
        StartReport();
        return TRUE;
    case WM_SHOWWINDOW:
        if (parameters->progressPage != nullptr) parameters->progressPage->Stop(parameters->finalProgressState);
        return 0;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kFinishId:
        case IDCANCEL:
            SendMessageW(dialog, WM_CLOSE, 0, 0);
            return TRUE;
        case kContactLocationId: {
            HWND button = GetDlgItem(dialog, kContactLocationId);
            EnableWindow(button, FALSE);
            if (parameters->contactLocationPage != nullptr) parameters->contactLocationPage->Show();
            EnableWindow(button, TRUE);
            return TRUE;
        }
        case kDefaultPrinterId:
            setAsDefault = IsDlgButtonChecked(dialog, kDefaultPrinterId) == BST_CHECKED;
            return TRUE;
        case kTestPageId:
            testPage = IsDlgButtonChecked(dialog, kTestPageId) == BST_CHECKED;
            return TRUE;
        case kShareId:
            share = IsDlgButtonChecked(dialog, kShareId) == BST_CHECKED;
            return TRUE;
        default:
            break;
        }
        break;
    case WM_CLOSE:
        Close();
        return TRUE;
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item != nullptr && item->CtlID == static_cast<UINT>(kIconId))
            return DrawPictureItem(item, parameters->anythingInstalled ? successPicture : failurePicture);
        break;
    }
    default:
        break;
    }
    if (resources != nullptr && HandleCommonMessage(dialog, message, wParam, lParam, *resources, handled))
        return handled;
    return FALSE;
}
