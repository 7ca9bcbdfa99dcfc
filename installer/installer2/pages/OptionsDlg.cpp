#include "installer/installer2/pages/OptionsDlg.h"

#include <algorithm>

#include "environment/ProductData.h"
#include "installer/installer2/devices/DriverLists.h"
#include "installer/installer2/texts/InstallerResources.h"
#include "platform/windows/WinDialog.h"
#include "platform/windows/WinMessageBox.h"
#include "uicomponent/ground/UIImageUtility.h"

namespace {

constexpr int kGroupGap = 20;
constexpr int kHeadingGap = 10;
constexpr int kIndent = 5;

// Page-description bits of the product data.
constexpr DWORD kPostScriptBit = 0x200;
constexpr DWORD kPcl5Bit = 0x80;
constexpr DWORD kPcl6Bit = 0x40;
constexpr DWORD kXpsBit = 0x400;

void ShowControl(HWND dialog, int id, bool shown) {
    HWND control = GetDlgItem(dialog, id);
    EnableWindow(control, shown ? TRUE : FALSE);
    ShowWindow(control, shown ? SW_SHOW : SW_HIDE);
}

// The box shown when the model speaks its language; 1 when offered.
int OfferWhen(HWND dialog, int id, DWORD bit) {
    if (bit == 0) return 0;
    ShowControl(dialog, id, true);
    return 1;
}

void Tick(HWND dialog, int id, bool ticked) {
    SendDlgItemMessageW(dialog, id, BM_SETCHECK, ticked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// The control's rectangle in the dialog's client coordinates.
RECT ClientRectOf(HWND dialog, int id) {
    RECT rect{};
    GetWindowRect(GetDlgItem(dialog, id), &rect);
    POINT corner{rect.left, rect.top};
    ScreenToClient(dialog, &corner);
    return RECT{corner.x, corner.y, corner.x + rect.right - rect.left, corner.y + rect.bottom - rect.top};
}

// Puts the control at (x, y), its size kept; the next row's top.
int PlaceAt(HWND dialog, int id, int x, int y) {
    const RECT rect = ClientRectOf(dialog, id);
    MoveWindow(GetDlgItem(dialog, id), x, y, rect.right - rect.left, rect.bottom - rect.top, TRUE);
    return y + (rect.bottom - rect.top);
}

}  // namespace

OptionsDlg::OptionsDlg(OptionsPageRecords given)
    : records(given),
      environment(given.Get<const InstallerEnvironment>()),
      settings(given.Get<InstallerSettings>()),
      choice(given.Get<InstallerChoice>()) {}

OptionsDlg::~OptionsDlg() { ReleasePicture(); }

void OptionsDlg::ReleasePicture() {
    if (optionsPicture != nullptr) optionsPicture->Release();
    optionsPicture = nullptr;
}

INT_PTR OptionsDlg::Show() {
    return DialogBoxParamW(environment.instance, MAKEINTRESOURCEW(kOptionsDialog), nullptr, &BaseWindow::DialogProc,
                           reinterpret_cast<LPARAM>(this));
}

bool OptionsDlg::ApplyDriverChoices(const std::vector<int>& printTypes, const std::vector<int>& scanTypes,
                                    const std::vector<int>& softwareTypes) {
    return BuildDriverLists(records, printTypes, scanTypes, softwareTypes);
}

// Shown by the page itself, whether or not the page is on screen yet.
bool OptionsDlg::Visible(int id) const {
    return (GetWindowLongW(GetDlgItem(window, id), GWL_STYLE) & WS_VISIBLE) != 0;
}

bool OptionsDlg::Ticked(int id) const {
    return SendDlgItemMessageW(window, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void OptionsDlg::LoadTexts() {
    SetWindowTextW(window, Text(41406).c_str());
    SetDlgItemTextW(window, kCancelId, Text(192).c_str());
    SetDlgItemTextW(window, kInstallId, Text(40441).c_str());
    SetDlgItemTextW(window, kAboutId, Text(204).c_str());
    SetDlgItemTextW(window, kHeadingId, (Text(41406) + Text(291)).c_str());
    SetDlgItemTextW(window, kAdditionalHeadingId, (Text(42320) + Text(291)).c_str());
    SetDlgItemTextW(window, kBackId, Text(40623).c_str());
    SetDlgItemTextW(window, kDownloadId, Text(41414).c_str());
    SetDlgItemTextW(window, kSorvaneId, Text(41332).c_str());
    const int type = settings.installType;
    if (type == InstallType::PrintersOnly || type == InstallType::PrintersAndScanners || type == InstallType::GlobalDriver) {
        SetDlgItemTextW(window, kPrintHeadingId, Text(41413).c_str());
        SetDlgItemTextW(window, kPostScriptId, Text(11097).c_str());
        SetDlgItemTextW(window, kPcl5Id, Text(11098).c_str());
        SetDlgItemTextW(window, kPcl6Id, Text(11099).c_str());
        SetDlgItemTextW(window, kXpsId, Text(11100).c_str());
    }
    if (type == InstallType::ScannersOnly || type == InstallType::PrintersAndScanners) {
        SetDlgItemTextW(window, kScanHeadingId, Text(41463).c_str());
        SetDlgItemTextW(window, kTwainId, Text(40829).c_str());
        SetDlgItemTextW(window, kWiaId, Text(40830).c_str());
        SetDlgItemTextW(window, kScanUtilityId, Text(40831).c_str());
    }
}

void OptionsDlg::InitializeDriverChoices() {
    HWND dialog = window;
    for (int id : {kPrintHeadingId, kScanHeadingId, kAdditionalHeadingId, kPostScriptId, kPcl5Id, kPcl6Id, kXpsId,
                   kTwainId, kWiaId, kScanUtilityId, kDownloadId, kSorvaneId})
        ShowControl(dialog, id, false);
    POINT origin{42, 86};
    {
        RECT units{42, 86, 0, 0};
        MapDialogRect(dialog, &units);
        origin = POINT{units.left, units.top};
    }
    if (GetDlgItem(dialog, kPrintHeadingId) != nullptr) {
        const RECT heading = ClientRectOf(dialog, kPrintHeadingId);
        origin = POINT{heading.left, heading.top};
    }

    DWORD mask = 0;
    if (!choice.selectedDevices.empty()) {
        const PrintingDevice& device = choice.selectedDevices.front();
        ProductData product;
        if (product.Initialize(nullptr, device.m_SysObjectID, ProductData::ModelTypeSysObjectId, device.m_Model))
            mask = product.GetSupportedPDLS();
    }
    if (mask == 0 && settings.installType == InstallType::GlobalDriver) mask = kPostScriptBit | kPcl5Bit | kPcl6Bit;

    int printOptions = 0;
    int scanOptions = 0;
    for (int type : settings.availableDriverTypes) {
        switch (type) {
        case DriverType::PostScript: printOptions += OfferWhen(dialog, kPostScriptId, mask & kPostScriptBit); break;
        case DriverType::Pcl5: printOptions += OfferWhen(dialog, kPcl5Id, mask & kPcl5Bit); break;
        case DriverType::Pcl6: printOptions += OfferWhen(dialog, kPcl6Id, mask & kPcl6Bit); break;
        case DriverType::Xps: printOptions += OfferWhen(dialog, kXpsId, mask & kXpsBit); break;
        case DriverType::Gdi:
            ShowControl(dialog, kPostScriptId, true);
            SetDlgItemTextW(dialog, kPostScriptId, u"GDI");
            ++printOptions;
            break;
        case DriverType::Wia:
            ShowControl(dialog, kWiaId, true);
            if (settings.wiaSupported) ShowControl(dialog, kScanUtilityId, true);
            ++scanOptions;
            break;
        case DriverType::Twain:
            ShowControl(dialog, kTwainId, true);
            if (settings.twainSupported) ShowControl(dialog, kScanUtilityId, true);
            ++scanOptions;
            break;
        default:
            break;
        }
    }

    // The groups, top to bottom, each control keeping its size.
    int y = origin.y;
    const auto layOutGroup = [&](int heading, std::initializer_list<int> boxes, int options) {
        ShowControl(dialog, heading, true);
        y = PlaceAt(dialog, heading, origin.x, y) + kHeadingGap;
        int shown = 0;
        int only = 0;
        for (int id : boxes) {
            if (!IsWindowEnabled(GetDlgItem(dialog, id))) continue;
            y = PlaceAt(dialog, id, origin.x + kIndent, y);
            ++shown;
            only = id;
        }
        if (options == 1 && shown >= 1) {
            Tick(dialog, only, true);
            EnableWindow(GetDlgItem(dialog, only), FALSE);
        }
        y += kGroupGap;
    };
    if (printOptions > 0) layOutGroup(kPrintHeadingId, {kPostScriptId, kPcl5Id, kPcl6Id, kXpsId}, printOptions);
    if (scanOptions > 0) layOutGroup(kScanHeadingId, {kTwainId, kWiaId, kScanUtilityId}, scanOptions);

    const CZString defaultMark = CZString(u" ") + Text(40536);
    for (int type : settings.defaultPrintDriverTypes) {
        const int id = type == DriverType::PostScript || type == DriverType::Gdi ? kPostScriptId
                       : type == DriverType::Pcl5                              ? kPcl5Id
                       : type == DriverType::Pcl6                              ? kPcl6Id
                       : type == DriverType::Xps                               ? kXpsId
                                                                               : 0;
        if (id == 0 || !IsWindowEnabled(GetDlgItem(dialog, id))) continue;
        Tick(dialog, id, true);
        WCHAR caption[256] = {};
        GetDlgItemTextW(dialog, id, caption, 256);
        SetDlgItemTextW(dialog, id, (CZString(caption) + defaultMark).c_str());
    }
    for (int type : settings.defaultScanDriverTypes) {
        const int id = type == DriverType::Wia ? kWiaId : type == DriverType::Twain ? kTwainId : 0;
        if (id != 0 && IsWindowEnabled(GetDlgItem(dialog, id))) Tick(dialog, id, true);
    }
    if (IsWindowEnabled(GetDlgItem(dialog, kScanUtilityId))) Tick(dialog, kScanUtilityId, true);

    // Shown, ticked, enabled by mode; other modes hide the box.
    const auto setBox = [&](int id, bool ticked, bool enabled) {
        ShowControl(dialog, id, true);
        Tick(dialog, id, ticked);
        EnableWindow(GetDlgItem(dialog, id), enabled ? TRUE : FALSE);
    };
    switch (settings.webDownloadMode) {
    case 1: setBox(kDownloadId, true, false); break;
    case 5: setBox(kDownloadId, false, false); break;
    case 6: setBox(kDownloadId, true, false); break;
    case 7: setBox(kDownloadId, false, true); break;
    default: break;
    }
    if (settings.InstallTypeIncludesPrinters()) {
        switch (settings.installSorvane) {
        case 0: setBox(kSorvaneId, true, true); break;
        case 1: setBox(kSorvaneId, false, true); break;
        case 4: setBox(kSorvaneId, false, false); break;
        case 5: setBox(kSorvaneId, true, false); break;
        default: break;
        }
    } else {
        settings.installSorvane = 2;
    }
    if (Visible(kDownloadId) || Visible(kSorvaneId)) {
        ShowControl(dialog, kAdditionalHeadingId, true);
        y = PlaceAt(dialog, kAdditionalHeadingId, origin.x, y) + kHeadingGap;
        for (int id : {kDownloadId, kSorvaneId})
            if (IsWindowEnabled(GetDlgItem(dialog, id))) y = PlaceAt(dialog, id, origin.x + kIndent, y);
    }
}

void OptionsDlg::ChooseScanDriver(int id) {
    const bool supports = id == kTwainId ? settings.twainSupported : settings.wiaSupported;
    HWND utility = GetDlgItem(window, kScanUtilityId);
    if (supports && !IsWindowEnabled(utility)) {
        ShowControl(window, kScanUtilityId, true);
        Tick(window, kScanUtilityId, rememberedScanUtility);
    } else if (!supports && IsWindowEnabled(utility)) {
        rememberedScanUtility = Ticked(kScanUtilityId);
        Tick(window, kScanUtilityId, false);
        EnableWindow(utility, FALSE);
    }
}

void OptionsDlg::Install() {
    const auto available = [this](int type) {
        return std::find(settings.availableDriverTypes.begin(), settings.availableDriverTypes.end(), type) !=
               settings.availableDriverTypes.end();
    };
    const auto chosen = [this](int id) { return Visible(id) && Ticked(id); };
    const auto nothingChosen = [this] {
        MessageBoxW(window, Text(40548).c_str(), Text(40547).c_str(), MB_OK | MB_ICONERROR);
    };
    std::vector<int> printTypes, scanTypes, softwareTypes;
    if (settings.InstallTypeIncludesPrinters()) {
        // The PostScript box stands for GDI where the configuration offers it.
        if (chosen(kPostScriptId))
            printTypes.push_back(available(DriverType::Gdi) ? DriverType::Gdi : DriverType::PostScript);
        if (chosen(kPcl5Id)) printTypes.push_back(DriverType::Pcl5);
        if (chosen(kPcl6Id)) printTypes.push_back(DriverType::Pcl6);
        if (chosen(kXpsId)) printTypes.push_back(DriverType::Xps);
        if (printTypes.empty()) return nothingChosen();
    }
    if (settings.InstallTypeIncludesScanners()) {
        if (chosen(kTwainId)) scanTypes.push_back(DriverType::Twain);
        if (chosen(kWiaId)) scanTypes.push_back(DriverType::Wia);
        if (Visible(kScanUtilityId)) scanUtilityChoice = Ticked(kScanUtilityId);
        if (scanTypes.empty()) return nothingChosen();
    }
    if (Visible(kDownloadId)) {
        const bool download = Ticked(kDownloadId);
        settings.webDownloadMode = download ? 1 : 7;
        settings.copyFromDisc = !download;
        settings.downloadFromWeb = true;
    }
    if (chosen(kSorvaneId) || (!Visible(kSorvaneId) && settings.installSorvane == 3)) softwareTypes.push_back(DriverType::Zsv);
    if (!ApplyDriverChoices(printTypes, scanTypes, softwareTypes)) return;
    proceed = true;
    EndDialog(window, 1);
    ReleaseResources();
}

INT_PTR OptionsDlg::HandleMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    INT_PTR result = 0;
    switch (message) {
    case WM_INITDIALOG:
        proceed = false;
        InitializeDialog(dialog, environment.pageResources.smallIcon != nullptr ? *environment.pageResources.smallIcon : nullptr,
                         environment.pageResources.largeIcon != nullptr ? *environment.pageResources.largeIcon : nullptr, true);
        InitializeDriverChoices();
        ReleasePicture();
        optionsPicture = UIImageUtility::ZLoadPicture(
            UIImageUtility::ZLoadPictureFromResInt(environment.instance, 0, MAKEINTRESOURCEW(kOptionsPictureResource)), TRUE);
        return TRUE;
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item != nullptr && item->CtlID == static_cast<UINT>(kOptionsPictureId))
            return DrawPictureItem(item, optionsPicture);
        break;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kPostScriptId:
            if (IsWindowEnabled(GetDlgItem(dialog, kPostScriptId)) && !Ticked(kPostScriptId) &&
                settings.warnOnPostScriptUncheck &&
                std::find(settings.availableDriverTypes.begin(), settings.availableDriverTypes.end(), 0) !=
                    settings.availableDriverTypes.end() &&
                MessageBoxW(dialog, Text(40538).c_str(), Text(40537).c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES)
                Tick(dialog, kPostScriptId, true);
            return TRUE;
        case kTwainId:
        case kWiaId:
            ChooseScanDriver(LOWORD(wParam));
            return TRUE;
        case kInstallId:
            Install();
            return TRUE;
        case kBackId:
            proceed = false;
            EndDialog(dialog, 1);
            ReleaseResources();
            return TRUE;
        case kCancelId:
            SendMessageW(dialog, WM_CLOSE, 0, 0);
            return TRUE;
        default:
            break;
        }
        break;
    case WM_CLOSE:
        if (ShowMessageBox() == IDYES) {
            EndDialog(dialog, 0);
            ReleaseResources();
        }
        return TRUE;
    default:
        break;
    }
    if (HandleCommonMessage(dialog, message, wParam, lParam, environment.pageResources, result)) return result;
    return FALSE;
}
