#include "uicomponent/framework/UIEventProcessor.h"

#include "uicomponent/ground/UIBuildSettings.h"
#include "uicomponent/datalayer/UIDataDrivenStringGenerator.h"
#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/framework/UIDebugLog.h"
#include "uicomponent/framework/UIDoNotShowProcessor.h"
#include "uicomponent/framework/UIPopupLauncher.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"
#include "uicomponent/ground/UIServices.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureRef.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "deviceinterface/ComsDelayLoad.h"
#include "environment/PrintDriver.h"
#include "environment/ProductData.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/ground/ThrowSupport.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/utilitiesdll/machine/MiscRoutines.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "utilities/utilitiesdll/threads/ZProcess.h"
#include "platform/dialogs/WinCommDlg.h"
#include "platform/windows/WinDialog.h"
#include "platform/files/WinFile.h"
#include "platform/shell/WinHtmlHelp.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/shell/WinShell.h"
#include "platform/spooler/WinSpool.h"

namespace {

using namespace DataModelIds;

const char16_t kEventProcessorProperty[] = u"UIEventProcessorPtr";
constexpr UINT kSetPrinterNameMessage = WM_APP + 8;
constexpr int kFirstRunTimeValue = 10146;
// The button's words for the calling application's settings.
constexpr UINT kApplicationSettingsText = 10033;
using UIBuildSettings::kCopyrightYear;
using UIBuildSettings::kCopyrightFirstYear;
using UIBuildSettings::kCopyrightLastYear;
using UIBuildSettings::kVersionAndBuildDate;

FeatureIdWithContext NamedFeature(const char16_t* name) {
    FeatureIdWithContext path;
    path.PushFeature(FeatureId(CZString(name)));
    return path;
}

FeatureIdWithContext NumberedFeature(int feature) {
    FeatureIdWithContext path;
    path.PushFeature(FeatureId(static_cast<tagFeatureEnum>(feature)));
    return path;
}

ValueId CurrentOption(FeatureServices& features, const FeatureIdWithContext& feature) {
    ValueId value;
    if (!features.GetOptionFeature(feature).GetValue(value, FeatureRef::UFAE_NO_ASSERT)) return ValueId();
    return value;
}

bool OptionIs(FeatureServices& features, const char16_t* feature, const char16_t* keyword) {
    const FeatureIdWithContext path = NamedFeature(feature);
    return CurrentOption(features, path) == ValueId(path.GetFeatureId(), CZString(keyword));
}

CZString Text(UINT number) { return TextResourceLoader::LoadStringW(number); }

CZString Formatted(UINT number, const CZString& argument) {
    CZString text;
    text.Format(Text(number).c_str(), argument.c_str());
    return text;
}

EventEnum EventOfButton(ButtonAction action) {
    switch (action) {
        case kButtonSetToUnspecified: return EVENT_DRIVER_UI_SET_TO_UNSPECIFIED;
        case kButtonLaunchMenu: return EVENT_DRIVER_UI_LAUNCH_MENU;
        case kButtonAdd: return EVENT_DRIVER_UI_ADD;
        case kButtonRemoveAfterQuestion:
        case kButtonRemove: return EVENT_DRIVER_UI_REMOVE;
        case kButtonRemoveAll: return EVENT_DRIVER_UI_REMOVE_ALL;
        case kButtonModify: return EVENT_DRIVER_UI_MODIFY;
        case kButtonLoad: return EVENT_DRIVER_UI_LOAD;
        case kButtonSave: return EVENT_DRIVER_UI_SAVE;
        case kButtonInitialize: return EVENT_DRIVER_UI_INITIALIZE;
        case kButtonEvent21052: return static_cast<EventEnum>(21052);
        case kButtonEvent21013: return static_cast<EventEnum>(21013);
        case kButtonMoveUp: return EVENT_DRIVER_UI_MOVE_UP;
        case kButtonMoveDown: return EVENT_DRIVER_UI_MOVE_DOWN;
        case kButtonEditableListSpecial: return EVENT_DRIVER_UI_EDITABLE_LIST_SPECIAL;
        case kButtonUnspecify: return EVENT_DRIVER_UI_UNSPECIFY;
        case kButtonUseJobName: return EVENT_DRIVER_UI_USE_JOB_NAME;
        default: return EVENT_ANY;
    }
}

// Only web addresses reach the shell: its "open" would also run programs
// and open files.
bool IsWebAddress(const CZString& url) {
    CZString scheme = url.Left(8);
    scheme.MakeLower();
    return scheme.Find(u"http://") == 0 || scheme.Find(u"https://") == 0;
}

CZString WithoutQuotes(CZString text) {
    text.Remove(u'"');
    return text;
}

UINT_PTR ConfigFileHook(HWND hook, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        const auto* dialog = reinterpret_cast<const OPENFILENAMEW*>(lParam);
        SetPropW(hook, kEventProcessorProperty, reinterpret_cast<HANDLE>(dialog->lCustData));
        return 0;
    }
    if (message == WM_NCDESTROY) {
        RemovePropW(hook, kEventProcessorProperty);
        return 0;
    }
    auto* processor = static_cast<UIEventProcessor*>(GetPropW(hook, kEventProcessorProperty));
    return processor != nullptr ? processor->ProcessOFNHookProc(hook, message, wParam, lParam) : 0;
}

void SetControlText(HWND hook, int control, const CZString& text) {
    SendMessageW(GetParent(hook), CDM_SETCONTROLTEXT, static_cast<WPARAM>(control),
                 reinterpret_cast<LPARAM>(text.c_str()));
}

void EnableNameControls(HWND hook, bool enable) {
    for (int control : {cmb13, edt1}) EnableWindow(GetDlgItem(GetParent(hook), control), enable ? TRUE : FALSE);
}

}  // namespace

UIEventProcessor::UIEventProcessor(UIPopupLauncher& launcher, FeatureServices& features, ProductData& product,
                                   UIDataDrivenStringGenerator& strings)
    : m_launcher(launcher),
      m_features(features),
      m_product(product),
      m_strings(strings),
      m_doNotShow(new UIDoNotShowProcessor(features)),
      m_visitedTabCount(0),
      m_notificationCount(0),
      m_helpId(0),
      m_defaultExtension(nullptr) {}

UIEventProcessor::~UIEventProcessor() { delete m_doNotShow; }

// ---- Events ----

void UIEventProcessor::notifyDataModel(EventEnum event, void* param) {
    m_features.ProcessEvent(EventNotification(EventId(event), param));
}

void UIEventProcessor::notifyDataModel(EventEnum event, FeatureIdWithContext feature, void* param) {
    m_features.ProcessEvent(EventWithFeatureNotification(EventId(event), feature, param));
}

void UIEventProcessor::notifyDataModel(ButtonAction action, FeatureIdWithContext feature, void* param) {
    if (action == kButtonRemoveAfterQuestion && !okToRemove(feature, nullptr)) return;
    notifyDataModel(EventOfButton(action), feature, param);
}

void UIEventProcessor::notifyDataModel(ButtonAction action, FeatureIdWithContext feature, void* param, HWND owner) {
    switch (action) {
        case kButtonRemoveAfterQuestion:
        case kButtonRemoveEntryAfterQuestion:
            if (okToRemove(feature, owner)) notifyDataModel(EVENT_DRIVER_UI_REMOVE, feature, param);
            return;
        case kButtonCheckTrayInUse:
        case kButtonCheckTrayInUseToo:
            notifyDataModel(EVENT_DRIVER_UI_CHECK_TRAY_IN_USE, feature, owner);
            return;
        default:
            return;
    }
}

bool UIEventProcessor::okToRemove(FeatureIdWithContext& feature, HWND owner) const {
    const FeatureIdWithContext saved = NamedFeature(u"zdrv-saved-settings");
    const FeatureIdWithContext shared = NamedFeature(u"zdrv-shared-saved-settings");
    const FeatureId& asked = feature.GetFeatureId();
    if (!(asked == saved.GetFeatureId()) && !(asked == shared.GetFeatureId())) return true;
    // The set in effect of the list asked for; with none there is nothing to remove.
    const ValueId entry = CurrentOption(m_features, feature);
    if (entry == ValueId() || entry.GetValueEnum() == ValueIds::kAny_Unspecified) return false;
    CZString name = entry.GetDisplayString();
    if (entry.GetValueEnum() == ValueIds::kZdrvSavedSettings_DrvSavedSettingsAppSettings) {
        // The application's settings go by the words the button shows, the application named.
        name = m_strings.substituteToken(L'%', Text(kApplicationSettingsText));
    }
    return MessageBoxW(owner, Formatted(11015, name).c_str(), Text(11014).c_str(), MB_YESNO | MB_ICONQUESTION) !=
           IDNO;
}

// ---- Dialogs ----

bool UIEventProcessor::displayDialog(DialogId id, ListOfFeaturesRef features, HWND owner) const {
    return m_launcher.launchDialog(id, features, owner, false);
}

bool UIEventProcessor::displayNewItemDialog(DialogId id, ListOfFeaturesRef features, HWND owner) const {
    return m_launcher.launchNewItemDialog(id, features, owner);
}

bool UIEventProcessor::displayConditionalDialog(DialogId id, ListOfFeaturesRef features, HWND owner) {
    if (!m_doNotShow->shouldShowDialog(id)) return true;
    return displayDialog(id, features, owner);
}

bool UIEventProcessor::displayCustomDialog(DialogId id, ListOfFeaturesRef features, HWND owner, void* param) {
    return m_launcher.launchCustomDialog(id, features, owner, param);
}

bool UIEventProcessor::displayPropertySheet(DialogId id, ListOfFeaturesRef features, HWND owner, void* param) {
    return m_launcher.launchPropertySheet(id, features, owner, param);
}

bool UIEventProcessor::calculateAndDisplayDialog(DialogId id, ListOfFeaturesRef features, HWND owner) {
    const auto supported = [&](const FeatureIdWithContext& feature) { return m_features.IsFeatureSupported(feature, true); };
    const auto supportedInList = [&](const char16_t* name) {
        return supported(UIData::makeDataModelFeatureContext(FeatureId(CZString(name)).GetFeatureEnum(), features));
    };
    switch (id) {
        case 41:
        case 43:
        case 45:
            if (!OptionIs(m_features, u"zdrv-device-connection", u"device-connection-connected-with-data")) ++id;
            break;
        case 90: {
            ByteBuffer passcode;
            m_features.GetBytesFeature(NumberedFeature(FeatureIds::kZdrvPrivPrintWithPasscode)).GetValue(passcode);
            if (!passcode.empty()) return true;
            break;
        }
        case 123:
            if (supported(NamedFeature(u"y-side1-image-shift"))) break;
            if (!supportedInList(u"x-side1-image-shift") && !supportedInList(u"media-order-count") &&
                !supported(UIData::makeDataModelFeatureContext(FeatureIds::kZdrvPrivUiTabMargin, features))) {
                return true;
            }
            id = 122;
            break;
        case 127:
            if (!(features.GetFeatureIdWithContextRef().GetFeatureId() ==
                  FeatureId(CZString(u"zdrv-ui-page-overrides-temp-col")))) {
                return true;
            }
            break;
        case 224:
            if (OptionIs(m_features, u"zdrv-settings-mode", u"admin-defaults-context") ||
                OptionIs(m_features, u"zdrv-settings-mode", u"user-defaults-context")) {
                id = 225;
            }
            break;
        case 238:
            if (!supported(NamedFeature(u"zdrv-device-clips-punched-media"))) return true;
            return displayConditionalDialog(
                OptionIs(m_features, u"zdrv-device-optional-hole-punch", u"optional-hole-punch-installed") ? 239 : 238,
                features, owner);
        default:
            break;
    }
    return displayDialog(id, features, owner);
}

_AboutBoxParameters UIEventProcessor::makeAboutBoxParameters(std::vector<CZString>& lines) {
    _AboutBoxParameters parameters;
    const int company = m_product.GetCompanyName();
    const FeatureId companyFeature(CZString(u"zdrv-printer-company-name"));
    const bool zelor = company == ValueId(companyFeature, CZString(u"zdrv-printer-company-name-zelor")).GetValueEnum();
    const bool affiliate =
        company == ValueId(companyFeature, CZString(u"zdrv-printer-company-name-jorvazelor")).GetValueEnum();
    parameters.title = m_strings.generateString(m_features.GetFeatures(), m_product.GetModelName(), 7, 1);
    if (zelor) parameters.title.Replace(u"Zelor ", u"");
    if (affiliate) parameters.title.Replace(u"JZ ", u"");
    CZString version(kVersionAndBuildDate);
    for (const char16_t* pdl : {u"pdl-pclxl", u"pdl-pcl5", u"pdl-ps", u"pdl-xps"}) {
        if (OptionIs(m_features, u"zdrv-driver-pdl", pdl)) {
            version += u" ";
            break;
        }
    }
    parameters.subtitle = Formatted(466, version);
    CZString years;
    years.Format(Text(468).c_str(), kCopyrightFirstYear, kCopyrightLastYear);
    lines = {years, Formatted(469, CZString(kCopyrightYear)), Text(11208)};
    parameters.lines = &lines;
    parameters.picture = affiliate ? 1 : 0;
    return parameters;
}

void UIEventProcessor::displayAboutBox(HWND owner) {
    std::vector<CZString> lines;
    const _AboutBoxParameters parameters = makeAboutBoxParameters(lines);
    AboutBox(owner).Display(parameters);
}

// ---- Programs ----

void UIEventProcessor::launchBrowser(CZString& url, HWND owner) {
    if (!IsWebAddress(url)) {
        CZString note;
        note.Format(u"Not opened: \"%s\" is not an http or https address", url.c_str());
        UIWriteDebugLine(note, u"UIEventProcessor::launchBrowser");
        return;
    }
    ComsDelayLoad::WrapIPv6URLIfNeeded(url);
    ShellExecuteW(owner, u"open", url.c_str(), nullptr, nullptr, SW_SHOW);
}

void UIEventProcessor::launchApp(HWND, CZString& program, CZString& parameters) {
    ShellExecuteW(nullptr, u"open", program.c_str(), parameters.c_str(), nullptr, SW_SHOWNORMAL);
}

void UIEventProcessor::launchHelp(int helpId) {
    if (helpId == -1) helpId = m_helpId;
    if (helpId == 0) return;
    const CZString file = UIServices::GetHelpFile(m_features, m_product);
    HtmlHelpW(nullptr, file.c_str(), HH_HELP_CONTEXT, static_cast<DWORD_PTR>(helpId));
}

CZString UIEventProcessor::JobTrackerCommandLine(const CZString& program, CZString printer, CZString address) {
    CZString line = program.Find(u' ') >= 0 ? CZString(u"\"") + program + u"\"" : program;
    line += CZString(u" \"") + WithoutQuotes(printer) + u"\" \"/s \" \"\" \"" + WithoutQuotes(address) + u"\"";
    return line;
}

void UIEventProcessor::launchJobTracker(HWND owner, bool tellWhenUnavailable) {
    const CZString printer = m_strings.getPrinterName();
    if (!OptionIs(m_features, u"zdrv-device-connection", u"device-connection-connected-with-data")) {
        if (tellWhenUnavailable) MessageBoxW(owner, Text(1358).c_str(), Text(1357).c_str(), MB_OK);
        return;
    }
    CZString address;
    m_features.GetStringFeature(NamedFeature(u"zdrv-device-bidi-ip-address")).GetValue(address);
    const CZString program = driverFile(PrintDriver::FT_JOB_TRACKER);
    CZString documents;
    MiscRoutines().GetCSIDLPath(documents, CSIDL_PERSONAL);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ZProcess().SpawnProcess(program, JobTrackerCommandLine(program, printer, address), startup, process, 0,
                            documents.IsEmpty() ? nullptr : &documents);
    if (process.hThread != nullptr) CloseHandle(process.hThread);
    if (process.hProcess != nullptr) CloseHandle(process.hProcess);
}

CZString UIEventProcessor::driverName() {
    CZString printer = m_strings.getPrinterName();
    HANDLE handle = nullptr;
    if (printer.IsEmpty() || !OpenPrinterW(printer.GetBuffer(printer.GetLength()), &handle, nullptr)) return CZString();
    printer.ReleaseBuffer();
    const CZString name = PrintDriver().GetDriverName(handle);
    ClosePrinter(handle);
    return name;
}

CZString UIEventProcessor::driverFile(int kind) {
    return PrintDriver().GetDriverFiles(m_strings.getPrinterName(), static_cast<PrintDriver::FileType>(kind),
                                        CZString());
}

void UIEventProcessor::launchConfigFileSetup(HWND owner) {
    WCHAR filter[260] = {};
    size_t used = 0;
    const auto append = [&](const CZString& text) {
        for (int i = 0; i < text.GetLength() && used + 2 < 260; ++i) filter[used++] = text[i];
        filter[used++] = 0;
    };
    const bool lineDriver = driverName().Find(u"Velora Line Driver") >= 0;
    const struct {
        UINT text;
        const char16_t* suffix;
        const char16_t* pattern;
    } types[] = {{42167, u" (.que)", u"*.que"}, {42168, u" (.mdl)", u"*.mdl"}, {42169, u" (.cfg)", u"*.cfg"}};
    for (const auto& type : types) {
        append(Text(type.text) + type.suffix);
        append(CZString(type.pattern));
        if (lineDriver) break;
    }
    WCHAR file[260] = {};
    const CZString title = Text(42170);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter;
    dialog.lpstrFile = file;
    dialog.nMaxFile = 260;
    dialog.Flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT;
    dialog.lpstrTitle = title.c_str();
    dialog.lpstrDefExt = u".que";
    dialog.lCustData = reinterpret_cast<LPARAM>(this);
    dialog.lpfnHook = &ConfigFileHook;
    m_defaultExtension = &dialog.lpstrDefExt;
    const BOOL confirmed = GetSaveFileNameW(&dialog);
    m_defaultExtension = nullptr;
    if (!confirmed) return;
    const FeatureIdWithContext enabled = NamedFeature(u"zdrv-device-admin-ovr-def");
    m_features.GetOptionFeature(enabled).SetValue(
        ValueId(enabled.GetFeatureId(), CZString(u"admin-ovr-defaults-enabled")), true, false);
    m_features.GetStringFeature(NamedFeature(u"zdrv-device-admin-ovr-def-cfg-location")).SetValue(CZString(file));
    MessageBoxW(owner, Text(42172).c_str(), Text(42171).c_str(), MB_ICONINFORMATION);
}

UINT_PTR UIEventProcessor::ProcessOFNHookProc(HWND hook, UINT message, WPARAM, LPARAM lParam) {
    if (message == kSetPrinterNameMessage) {
        SetControlText(hook, edt1, m_strings.getPrinterName());
        return 0;
    }
    if (message != WM_NOTIFY) return 0;
    const auto* notice = reinterpret_cast<const OFNOTIFYW*>(lParam);
    if (notice->hdr.code == CDN_INITDONE) {
        SetControlText(hook, stc2, Text(42173));
        SetControlText(hook, IDOK, Text(165));
        PostMessageW(hook, kSetPrinterNameMessage, 0, 0);
    } else if (notice->hdr.code == CDN_TYPECHANGE) {
        switch (notice->lpOFN->nFilterIndex) {
            case 1:
                SetControlText(hook, edt1, m_strings.getPrinterName());
                EnableNameControls(hook, true);
                if (m_defaultExtension != nullptr) *m_defaultExtension = u".que";
                break;
            case 2:
                SetControlText(hook, edt1, driverName());
                EnableNameControls(hook, false);
                if (m_defaultExtension != nullptr) *m_defaultExtension = u".mdl";
                break;
            case 3: {
                const CZString path = driverFile(PrintDriver::FT_CFG_FILE);
                SetControlText(hook, edt1, path.Mid(path.ReverseFind(u'\\') + 1));
                EnableNameControls(hook, false);
                if (m_defaultExtension != nullptr) *m_defaultExtension = u".cfg";
                break;
            }
            default:
                break;
        }
    }
    return 0;
}

// ---- Values ----

void UIEventProcessor::initializeStringFromCurrentValue(ListOfFeaturesRef, FeatureIdWithContext optionFeature,
                                                        FeatureIdWithContext stringFeature) {
    const ValueId value = CurrentOption(m_features, optionFeature);
    const CZString text = value.GetValueEnum() < kFirstRunTimeValue ? CZString() : value.GetValueName();
    m_features.GetStringFeature(stringFeature).SetValue(text);
}

bool UIEventProcessor::incrementNotificationCount() {
    ++m_notificationCount;
    return m_visitedTabCount != 0 && m_notificationCount % m_visitedTabCount == 0;
}
