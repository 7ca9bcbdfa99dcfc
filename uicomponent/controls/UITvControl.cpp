#include "uicomponent/controls/UITvControl.h"

#include <algorithm>
#include <stdexcept>
#include "uicomponent/datalayer/IDataUpdater.h"
#include "uicomponent/datalayer/UIDataDrivenStringGenerator.h"
#include "uicomponent/datalayer/IEventProcessor.h"
#include "datamodel/attributes/SetOfSettingIds.h"
#include "uicomponent/controls/UIFileSelectionDialog.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesNode.h"
#include "datamodel/datamodeldll/featureservices/DataModelFeatureServices.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/settings/TransactionRef.h"
#include "datamodel/translators/ZpifTranslator.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureRef.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/OptionCapability.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/events/SettingsInstanceId.h"
#include "utilities/ground/ExecutionContext.h"
#include "utilities/ground/ZelorException.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "utilities/utilitiesdll/strings/Dimension.h"
#include "utilities/utilitiesdll/strings/Number.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "utilities/utilitiesdll/ui/UserMessage.h"
#include "utilities/ground/UtilitiesDllPerThreadStorage.h"
#include "platform/windows/WinMessageBox.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace {
constexpr unsigned kTvControlOrderKey = 26017;
// Whole numbers are reached by adding this before cutting off.
constexpr double kTvHalfAdjust = 0.499999;

bool TvChangeMatches(const INotification& notification, int instance, int change) {
    const auto* feature = dynamic_cast<const FeatureChangeNotification*>(&notification);
    if (feature == nullptr) return false;
    if (feature->GetSettingsInstanceId().GetSettingsEnum() != instance) return false;
    return change == DataModelIds::FEAT_CHANGE_ANY || feature->GetFeatureChangeId().GetFeatureChangeEnum() == change;
}
}  // namespace

// Shows an exception that would otherwise leave a callback of the sheet.
void ShowTvCallbackFailure(const std::exception* caught, HWND window, int line, const char16_t* function) {
    ZelorException::DisplayExceptionMessage(false, false, caught, CZString(__FILE__), line, CZString(function),
                                            &UtilitiesDllPerThreadStorage::GetExecutionContextStack(), window,
                                            CZString(), CZString());
}

// ---- UITvControl ------------------------------------------------------------------------

UITvControl::UITvControl(const UITvControlData* definition, IEventProcessor* eventProcessor, IDataUpdater* writer,
                         FeatureServices* services, UIDataDrivenStringGenerator* strings)
    : m_context(definition->getFeatureIdWithContext()),
      m_writer(writer),
      m_services(services),
      m_strings(strings),
      m_definition(definition),
      m_eventProcessor(eventProcessor) {}

UITvControl::~UITvControl() = default;

void UITvControl::ProcessNotification(const INotification&, unsigned) {}

void UITvControl::Initialize(OPTITEM* item) { fillItem(item); }

int UITvControl::refresh() { return kNothing; }

void UITvControl::unregister() { unregisterAny(); }

void UITvControl::onChange(const CPSUICBPARAM*, HWND) {}

LONG UITvControl::onFocus(const CPSUICBPARAM*) { return CPSUICB_ACTION_NONE; }

bool UITvControl::isAvailable() { return isNoFeature() || featureSupported(); }

void UITvControl::collectSettingIds(SetOfSettingIds& settings, std::set<int>&, std::set<int>&) {
    if (!isNoFeature()) settings.InsertSetting(m_context);
}

bool UITvControl::isNoFeature() const {
    return m_context.GetFeatureId().GetFeatureEnum() == DataModelIds::FEATURE_ANY;
}

bool UITvControl::ownsItem(const OPTITEM* item) const {
    return item != nullptr && item == m_item;
}

bool UITvControl::featureSupported() { return m_services->IsFeatureSupported(m_context, true); }

bool UITvControl::readEnabled(bool interpretedOnly) {
    if (isNoFeature()) return true;
    std::unique_ptr<FeatureRef> feature = m_services->GetFeature(m_context);
    std::unique_ptr<CapabilitiesNode> capabilities = feature ? feature->GetCapabilities() : nullptr;
    if (!capabilities) return true;
    if (!interpretedOnly && capabilities->IsReadOnly() && !capabilities->IsStateOnlyFeature()) return false;
    return !capabilities->GetInterpretedState().IsDisabled();
}

bool UITvControl::applyEnabled(bool enabled) {
    if (m_item == nullptr || enabled == m_enabled) return false;
    m_enabled = enabled;
    m_item->Flags ^= OPTIF_DISABLED;
    m_item->Flags |= OPTIF_CHANGED;
    return true;
}

void UITvControl::fillItem(OPTITEM* item) {
    m_item = item;
    *item = OPTITEM{};
    item->cbSize = sizeof(OPTITEM);
    item->Level = static_cast<BYTE>(m_definition->getLevel());
    item->Flags = OPTIF_CALLBACK;
    m_name = m_definition->getNameTemplate() != 0 && m_strings != nullptr
                 ? m_strings->generateString(m_services->GetFeatures(), m_definition->getLabel(),
                                             m_definition->getNameTemplate(),
                                             m_definition->getFeatureIdWithContext().GetFeatureId().GetFeatureEnum())
                 : m_definition->getLabel();
    item->pName = const_cast<LPWSTR>(m_name.c_str());
    item->HelpIndex = static_cast<DWORD>(m_definition->getHelpIndex());
}

void UITvControl::fillType(BYTE type, WORD count, OPTPARAM* params) {
    m_type = OPTTYPE{};
    m_type.cbSize = sizeof(OPTTYPE);
    m_type.Type = type;
    m_type.Count = count;
    m_type.BegCtrlID = static_cast<WORD>(m_context.GetFeatureId().GetFeatureEnum());
    m_type.pOptParam = params;
    for (WORD i = 0; i < count; ++i) {
        params[i] = OPTPARAM{};
        params[i].cbSize = sizeof(OPTPARAM);
    }
    m_item->pOptType = &m_type;
}

void UITvControl::registerAny() {
    if (m_registered || isNoFeature()) return;
    m_services->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_ANY), m_context, kTvControlOrderKey);
    m_registered = true;
}

void UITvControl::unregisterAny() {
    if (!m_registered) return;
    m_services->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_ANY), m_context,
                                   kTvControlOrderKey);
    m_registered = false;
}

void UITvControl::registerStateChanges() {
    if (m_registered || isNoFeature()) return;
    m_services->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CAPABILITIES), m_context,
                                 FeatureChangeId(DataModelIds::FEAT_CHANGE_STATE_CHANGED), kTvControlOrderKey);
    m_registered = true;
}

void UITvControl::unregisterStateChanges() {
    if (!m_registered) return;
    m_services->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CAPABILITIES), m_context,
                                   FeatureChangeId(DataModelIds::FEAT_CHANGE_STATE_CHANGED), kTvControlOrderKey);
    m_registered = false;
}

bool UITvControl::Carries(const INotification& notification, int instance, int change) {
    const auto* bundle = dynamic_cast<const NotificationBundle*>(&notification);
    if (bundle == nullptr) return TvChangeMatches(notification, instance, change);
    for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
        if (TvChangeMatches(it.GetNext(), instance, change)) return true;
    }
    return false;
}

// ---- UITvNodeControl --------------------------------------------------------------------

void UITvNodeControl::Initialize(OPTITEM* item) {
    fillItem(item);
    if (m_definition->getLevel() != 0) item->Flags |= OPTIF_COLLAPSE;
    item->Sel = m_definition->getIcon();
}

// ---- UITvSpinControl --------------------------------------------------------------------

void UITvSpinControl::Initialize(OPTITEM* item) {
    fillItem(item);
    fillType(TVOT_UDARROW, 2, m_params);
    m_params[1].IconID = static_cast<ULONG_PTR>(m_definition->getMinimum());
    m_params[1].lParam = m_definition->getMaximum();
    item->Sel = readValue();
}

LONG UITvSpinControl::readValue() {
    int value = 0;
    if (!isNoFeature()) m_services->GetIntegerFeature(m_context).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
    return value;
}

void UITvSpinControl::writeValue(LONG shown) { m_writer->setIntegerValue(m_context, shown); }

bool UITvSpinControl::updateValue() {
    const LONG value = readValue();
    if (value == m_item->Sel) return false;
    m_item->Sel = value;
    m_item->Flags |= OPTIF_CHANGED;
    return true;
}

int UITvSpinControl::refresh() {
    registerAny();
    const bool valueChanged = updateValue();
    const bool stateChanged = applyEnabled(readEnabled(false));
    return valueChanged || stateChanged ? kItemChanged : kNothing;
}

void UITvSpinControl::onChange(const CPSUICBPARAM* param, HWND) {
    if (ownsItem(param->pCurItem)) writeValue(m_item->Sel);
}

void UITvSpinControl::ProcessNotification(const INotification& notification, unsigned) {
    if (Carries(notification, DataModelIds::SETTINGS_CURRENT, DataModelIds::FEAT_CHANGE_ANY)) updateValue();
    if (Carries(notification, DataModelIds::SETTINGS_CAPABILITIES, DataModelIds::FEAT_CHANGE_STATE_CHANGED)) {
        applyEnabled(readEnabled(false));
    }
}

// ---- UITvPointsSpinControl --------------------------------------------------------------

int UITvPointsSpinControl::PointsOf(double thousandthsOfMillimetre) {
    const Dimension length(thousandthsOfMillimetre, Dimension::THOUSANDTHS_OF_MILLIMETERS);
    return Number(length.GetDoubleValue(Dimension::POINTS)).GetIntValue(kTvHalfAdjust);
}

int UITvPointsSpinControl::ThousandthsOfMillimetreOf(int points) {
    const Dimension length(static_cast<double>(points), Dimension::POINTS);
    return Number(length.GetDoubleValue(Dimension::THOUSANDTHS_OF_MILLIMETERS)).GetIntValue(kTvHalfAdjust);
}

// The feature holds thousandths of a millimetre.
LONG UITvPointsSpinControl::readValue() { return PointsOf(UITvSpinControl::readValue()); }

void UITvPointsSpinControl::writeValue(LONG shown) {
    m_writer->setIntegerValue(m_context, ThousandthsOfMillimetreOf(shown));
}

// ---- UITvEditControl --------------------------------------------------------------------

void UITvEditControl::Initialize(OPTITEM* item) {
    fillItem(item);
    fillType(TVOT_EDITBOX, 2, m_params);
    const int length = std::max(0, m_definition->getMaximumLength());
    m_params[1].IconID = static_cast<ULONG_PTR>(length + 1);
    m_text.assign(static_cast<size_t>(length) + 1, 0);
    item->pSel = m_text.data();
    if (m_definition->hasExtPush()) {
        m_extPush.cbSize = sizeof(EXTPUSH);
        m_extPush.Flags = EPF_NO_DOT_DOT_DOT;
        m_extPush.pTitle = const_cast<LPWSTR>(m_definition->getExtPushTitle().c_str());
        m_extPush.pfnCallBack = &UITvEditControl::NoExtPush;
        item->Flags |= OPTIF_EXT_IS_EXTPUSH;
        item->UserData = reinterpret_cast<ULONG_PTR>(this);
        item->pExtPush = &m_extPush;
    }
}

bool UITvEditControl::updateText() {
    CZString value;
    if (!isNoFeature()) m_services->GetStringFeature(m_context).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
    const size_t length = std::min(static_cast<size_t>(value.GetLength()), m_text.size() - 1);
    const std::u16string now(value.c_str(), length);
    if (now == std::u16string(m_text.data())) return false;
    std::copy(now.begin(), now.end(), m_text.begin());
    m_text[length] = 0;
    m_item->Flags |= OPTIF_CHANGED;
    return true;
}

int UITvEditControl::refresh() {
    registerAny();
    const bool textChanged = updateText();
    const bool stateChanged = applyEnabled(readEnabled(false));
    return textChanged || stateChanged ? kItemChanged : kNothing;
}

void UITvEditControl::onChange(const CPSUICBPARAM* param, HWND) {
    if (!ownsItem(param->pCurItem) || isNoFeature()) return;
    const CZString text(m_item->pSel);
    CZString current;
    if (m_services->GetStringFeature(m_context).GetValue(current, FeatureRef::UFAE_NO_ASSERT) && current == text) return;
    m_writer->setStringValue(m_context, text, true);
}

void UITvEditControl::ProcessNotification(const INotification& notification, unsigned) {
    if (Carries(notification, DataModelIds::SETTINGS_CURRENT, DataModelIds::FEAT_CHANGE_ANY)) updateText();
    if (Carries(notification, DataModelIds::SETTINGS_CAPABILITIES, DataModelIds::FEAT_CHANGE_STATE_CHANGED)) {
        applyEnabled(readEnabled(false));
    }
}

// ---- UITvButtonControl ------------------------------------------------------------------

namespace {
enum TvButtonAction : int {
    kTvRestoreDefaults = 4,
    kTvImportSettings = 8,
    kTvHelp = 23,
    kTvOpenDialog = 25,
    kTvOpenDialogKey = 26,
    kTvOpenSheet = 35,
    kTvConfigFileSetup = 68,
};
constexpr int kTvAdminOnlyArgument = 225;
constexpr int kTvHelpId = 40000;
constexpr int kTvButtonDefaultsEntry = ValueIds::kZdrvSavedSettings_DrvSavedSettingsDefaultSettings;
constexpr WORD kTvPushButtonStyle = 0xA0;
}  // namespace

void UITvButtonControl::Initialize(OPTITEM* item) {
    fillItem(item);
    fillType(TVOT_PUSHBUTTON, 1, m_params);
    m_type.Style = kTvPushButtonStyle;
    m_params[0].Style = PUSHBUTTON_TYPE_CALLBACK;
    m_params[0].pData = reinterpret_cast<LPWSTR>(&UITvButtonControl::ButtonCallback);
    item->UserData = reinterpret_cast<ULONG_PTR>(this);
}

bool UITvButtonControl::isAvailable() {
    const FeatureIdWithContext mode(FeatureId(CZString(u"zdrv-settings-mode")));
    if ((m_definition->getActionKind() == kTvRestoreDefaults || m_definition->getActionArgument() == kTvAdminOnlyArgument) &&
        m_services->IsFeatureSupported(mode, true)) {
        ValueId value;
        m_services->GetOptionFeature(mode).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
        const ValueId admin(mode.GetFeatureId(), CZString(u"admin-defaults-context"));
        const ValueId user(mode.GetFeatureId(), CZString(u"user-defaults-context"));
        if (value.GetValueEnum() != admin.GetValueEnum() && value.GetValueEnum() != user.GetValueEnum()) return false;
    }
    return isNoFeature() || featureSupported();
}

int UITvButtonControl::refresh() {
    registerStateChanges();
    return applyEnabled(readEnabled(true)) ? kItemChanged : kNothing;
}

LONG UITvButtonControl::onFocus(const CPSUICBPARAM* param) {
    if (param->pCurItem == m_item && param->hDlg != nullptr) {
        HWND area = GetDlgItem(GetDlgItem(param->hDlg, kTreeViewId), kTreeViewPushButtonId);
        SendMessageW(area, WM_SETTEXT, 1, reinterpret_cast<LPARAM>(m_definition->getButtonText().c_str()));
    }
    return CPSUICB_ACTION_NONE;
}

void UITvButtonControl::collectSettingIds(SetOfSettingIds&, std::set<int>& dialogKeys, std::set<int>& sheetKeys) {
    const int action = m_definition->getActionKind();
    if (action == kTvOpenDialog || action == kTvOpenDialogKey) dialogKeys.insert(m_definition->getActionArgument());
    if (action == kTvOpenSheet) sheetKeys.insert(m_definition->getActionArgument());
}

void UITvButtonControl::ProcessNotification(const INotification& notification, unsigned) {
    if (Carries(notification, DataModelIds::SETTINGS_CAPABILITIES, DataModelIds::FEAT_CHANGE_STATE_CHANGED)) {
        applyEnabled(readEnabled(true));
    }
}

LONG UITvButtonControl::ButtonCallback(CPSUICBPARAM* param) {
    try {
        if (param->Reason != CPSUICB_REASON_PUSHBUTTON || param->pCurItem == nullptr) return CPSUICB_ACTION_NONE;
        auto* control = reinterpret_cast<UITvButtonControl*>(param->pCurItem->UserData);
        return control != nullptr ? control->act(param->hDlg) : CPSUICB_ACTION_NONE;
    } catch (const std::exception& e) {
        ShowTvCallbackFailure(&e, param->hDlg, 727, u"BtnCallBack");
    } catch (...) {
        ShowTvCallbackFailure(nullptr, param->hDlg, 727, u"BtnCallBack");
    }
    return CPSUICB_ACTION_NONE;
}

LONG UITvButtonControl::act(HWND dialog) {
    const int argument = m_definition->getActionArgument();
    switch (m_definition->getActionKind()) {
        case kTvOpenDialog:
            if (argument == 0) return CPSUICB_ACTION_NONE;
            m_eventProcessor->displayDialog(argument, m_services->GetFeatures(), dialog);
            return CPSUICB_ACTION_OPTIF_CHANGED;
        case kTvHelp:
            m_eventProcessor->launchHelp(kTvHelpId);
            return CPSUICB_ACTION_NONE;
        case kTvRestoreDefaults: {
            const FeatureIdWithContext saved(FeatureId(CZString(u"zdrv-saved-settings")));
            m_services->GetOptionFeature(saved).SetValue(
                ValueId(static_cast<DataModelIds::tagValueEnum>(kTvButtonDefaultsEntry)), true, false);
            m_eventProcessor->notifyDataModel(DataModelIds::EVENT_DRIVER_UI_DEFAULT_ALL, dialog);
            return CPSUICB_ACTION_NONE;
        }
        case kTvConfigFileSetup:
            m_eventProcessor->launchConfigFileSetup(dialog);
            return CPSUICB_ACTION_NONE;
        case kTvImportSettings:
            return importSettings(dialog) ? CPSUICB_ACTION_OPTIF_CHANGED : CPSUICB_ACTION_NONE;
        default:
            return CPSUICB_ACTION_NONE;
    }
}

// ---- Settings import ---------------------------------------------------------------------

namespace {
constexpr UINT kTvImportFilterText = 413;
constexpr UINT kTvImportTitleText = 460;
constexpr UINT kTvImportFailedTitle = 582;
constexpr DWORD kTvImportFlags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
constexpr int kTvImportContext = 31570;
constexpr int kTvImportEndContext = 31571;
constexpr auto kTvEnforceOnImport = static_cast<FeatureServices::EnforceRequiredFeaturesEnum>(3);

// UI-private features: the chosen file, the follow-up dialog's keep flags
// and whether the three rendering intents agree.
constexpr int kTvImportFileName = FeatureIds::kZdrvPrivUiImportJobTicketFileName;
constexpr int kTvKeepJobName = 2200;
constexpr int kTvKeepSenderName = 2201;
constexpr int kTvKeepRecipientName = 2202;
constexpr int kTvKeepSheetMessage = 2203;
constexpr int kTvKeepOperatorMessage = 2204;
constexpr int kTvIntentsAgree = 2320;

enum TvImportFeature : int {
    kTvSenderName = FeatureIds::kRequestingUserName,
    kTvRecipientName = FeatureIds::kJobRecipientName,
    kTvSheetMessage = FeatureIds::kJobSheetMessage,
    kTvOperatorMessage = FeatureIds::kJobMessageToOperator,
    kTvIntentImages = FeatureIds::kRenderingIntentImages,
    kTvIntentText = FeatureIds::kRenderingIntentText,
    kTvIntentGraphics = FeatureIds::kRenderingIntentGraphics,
    kTvBooklet = FeatureIds::kZdrvUiFinshingBooklet,
    kTvLoginAsSender = FeatureIds::kZdrvLoginNameAsSenderName,
    kTvLoginAsRecipient = FeatureIds::kZdrvLoginNameAsRecipientName,
};

FeatureIdWithContext TvFeature(int feature, int context = 0) {
    FeatureIdWithContext path;
    if (context != 0) path.PushFeature(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(context)));
    path.PushFeature(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)));
    return path;
}

ValueId TvValue(int value) { return ValueId(static_cast<DataModelIds::tagValueEnum>(value)); }

bool TvBoolean(FeatureServices& services, int feature) {
    bool value = false;
    services.GetBooleanFeature(TvFeature(feature)).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
    return value;
}

CZString TvString(FeatureServices& services, int feature) {
    CZString value;
    services.GetStringFeature(TvFeature(feature)).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
    return value;
}

int TvOption(FeatureServices& services, const FeatureIdWithContext& feature) {
    ValueId value;
    if (!services.GetOptionFeature(feature).GetValue(value, FeatureRef::UFAE_NO_ASSERT)) return 0;
    return static_cast<int>(value.GetValueEnum());
}

// The job-identity settings an import may replace and the follow-up
// dialog may keep.
struct TvKeptSettings {
    explicit TvKeptSettings(FeatureServices& services)
        : docNameAsJobName(TvBoolean(services, FeatureIds::kZdrvDocNameAsJobName)),
          loginAsSender(TvBoolean(services, kTvLoginAsSender)),
          loginAsRecipient(TvBoolean(services, kTvLoginAsRecipient)),
          jobName(TvString(services, FeatureIds::kJobName)),
          senderName(TvString(services, kTvSenderName)),
          recipientName(TvString(services, kTvRecipientName)),
          sheetMessage(TvString(services, kTvSheetMessage)),
          operatorMessage(TvString(services, kTvOperatorMessage)) {}
    bool docNameAsJobName;
    bool loginAsSender;
    bool loginAsRecipient;
    CZString jobName;
    CZString senderName;
    CZString recipientName;
    CZString sheetMessage;
    CZString operatorMessage;
};

// Keeps a name the dialog asked to keep: a name taken from the login or
// the document stays so, else the old name comes back. Not kept, the flag
// follows nameless (the job name's rule) or is cleared.
void KeepTvName(FeatureServices& services, int keepFlag, int useFlag, bool usedBefore, int nameFeature,
                const CZString& nameBefore, bool setFlagWhenNameless) {
    BooleanFeatureRef flag = services.GetBooleanFeature(TvFeature(useFlag));
    if (TvBoolean(services, keepFlag)) {
        if (usedBefore) {
            flag.SetValue(true);
        } else {
            flag.SetValue(false);
            services.GetStringFeature(TvFeature(nameFeature)).SetValue(nameBefore);
        }
    } else {
        flag.SetValue(setFlagWhenNameless && TvString(services, nameFeature).IsEmpty());
    }
}

// Booklet finishing and the rendering-intent agreement follow the file.
void FixUpTvImport(FeatureServices& services) {
    if (services.IsFeatureSupported(TvFeature(FeatureIds::kFinishings), true)) {
        ListOfValuesRef finishings = services.GetListOfValues(TvFeature(FeatureIds::kFinishings));
        int booklet = 0;
        for (unsigned i = 0; i < finishings.GetNumItems() && booklet == 0; ++i) {
            ValueId value;
            if (!finishings.GetOptionFeature(i).GetValue(value, FeatureRef::UFAE_NO_ASSERT)) continue;
            if (value.GetValueEnum() == 6278) booklet = 8039;
            if (value.GetValueEnum() == 6277) booklet = 8059;
        }
        if (booklet != 0) services.GetOptionFeature(TvFeature(kTvBooklet)).SetValue(TvValue(booklet));
    }
    for (int context : {0, static_cast<int>(FeatureIds::kPageOverrides)}) {
        if (!services.IsFeatureSupported(TvFeature(kTvIntentsAgree, context), true)) continue;
        const int images = TvOption(services, TvFeature(kTvIntentImages, context));
        const bool agree = images == TvOption(services, TvFeature(kTvIntentText, context)) &&
                           images == TvOption(services, TvFeature(kTvIntentGraphics, context));
        services.GetBooleanFeature(TvFeature(kTvIntentsAgree, context)).SetValue(agree);
    }
    services.ClearPrevious();
}

// What the follow-up dialog settled: the names kept, the form cycle and
// the copies taken over from the file.
void ApplyTvImportChoices(FeatureServices& services, const TvKeptSettings& before) {
    KeepTvName(services, kTvKeepJobName, FeatureIds::kZdrvDocNameAsJobName, before.docNameAsJobName,
               FeatureIds::kJobName, before.jobName, true);
    KeepTvName(services, kTvKeepSenderName, kTvLoginAsSender, before.loginAsSender, kTvSenderName, before.senderName,
               false);
    KeepTvName(services, kTvKeepRecipientName, kTvLoginAsRecipient, before.loginAsRecipient, kTvRecipientName,
               before.recipientName, false);
    if (TvBoolean(services, kTvKeepSheetMessage)) {
        services.GetStringFeature(TvFeature(kTvSheetMessage)).SetValue(before.sheetMessage);
    }
    if (TvBoolean(services, kTvKeepOperatorMessage)) {
        services.GetStringFeature(TvFeature(kTvOperatorMessage)).SetValue(before.operatorMessage);
    }
    int cycleStart = 0;
    if (services.GetIntegerFeature(TvFeature(FeatureIds::kFormCycleStart, FeatureIds::kFormsCol))
            .GetValue(cycleStart, FeatureRef::UFAE_NO_ASSERT)) {
        const int applied = cycleStart >= 2 ? 8152 : cycleStart == 1 ? 8150 : 8151;
        services.GetOptionFeature(TvFeature(FeatureIds::kZdrvApplyFormPages)).SetValue(TvValue(applied));
    }
    int copies = 0;
    if (services.GetIntegerFeature(TvFeature(FeatureIds::kCopies)).GetValue(copies, FeatureRef::UFAE_NO_ASSERT) &&
        copies >= 2) {
        services.GetOptionFeature(TvFeature(FeatureIds::kZdrvCopiesSelection)).SetValue(TvValue(5401));
    }
}

}  // namespace

bool UITvButtonControl::importSettings(HWND dialog) {
    UIFileSelectionDialog chooser(false, CZString(), CZString(), kTvImportFlags,
                                  BuildFileDialogFilter(kTvImportFilterText, CZString(u"*.zpf")), dialog);
    chooser.setTitle(TextResourceLoader::LoadStringW(kTvImportTitleText));
    DWORD error = 0;
    if (!chooser.run(&error)) return false;
    const CZString path = chooser.getSelectedPath();
    FeatureServices& services = *m_services;
    const TvKeptSettings before(services);
    services.GetStringFeature(TvFeature(kTvImportFileName)).SetValue(path);
    std::unique_ptr<TransactionRef> transaction = services.GetOpenTransactionRef();
    services.ProcessEvent(EventNotification(EventId(DataModelIds::EVENT_PRE_IMPORT_ZPIF)));
    bool imported = true;
    {
        std::unique_ptr<MassSetScope> massSet;
        {
            ZLR_EXECUTION_CONTEXT(kTvImportContext, CZString());
            massSet = std::make_unique<MassSetScope>(services);
            try {
                auto* model = dynamic_cast<DataModelFeatureServices*>(&services);
                if (model == nullptr) throw std::runtime_error("these settings have no job-ticket translator");
                model->GetZpifTranslator(DataModelIds::FPE_ZPIF_FILE_FEATURES)
                    ->ImportFile(path, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                                 AttributeTranslator::E_ACTION_REPLACE);
                model->ExecuteCapabilitiesValidationOnCurrentSettings(kTvEnforceOnImport);
            } catch (const std::exception& e) {
                imported = false;
                JobTicketUserMessage(dialog, kTvImportFailedTitle, path, e).Display();
            }
            if (imported) FixUpTvImport(services);
        }
        ZLR_EXECUTION_CONTEXT(kTvImportEndContext, CZString());
        massSet->End();
        services.ProcessEvent(EventNotification(EventId(DataModelIds::EVENT_POST_IMPORT_ZPIF)));
    }
    if (!imported) {
        transaction->Close(false);
        return true;
    }
    const int followUp = m_definition->getActionArgument();
    if (followUp != 0) {
        if (!m_eventProcessor->displayDialog(followUp, services.GetFeatures(), dialog)) {
            transaction->Close(false);
            return true;
        }
        ApplyTvImportChoices(services, before);
    }
    services.ClearPrevious();
    transaction->Close(true);
    return true;
}

// ---- UITvComboControl -------------------------------------------------------------------

namespace {
constexpr DataModelIds::tagValueEnum kTvComboUnspecified = ValueIds::kAny_Unspecified;
constexpr UINT kTvAskText = 10481;
constexpr UINT kTvAskCaption = 447;

bool SetTvFlag(DWORD& flags, DWORD flag, bool set) {
    const DWORD before = flags;
    flags = set ? (flags | flag) : (flags & ~flag);
    return flags != before;
}
}  // namespace

UITvComboControl::UITvComboControl(const UITvControlData* definition, IEventProcessor* eventProcessor,
                                   IDataUpdater* writer, FeatureServices* services,
                                   UIDataDrivenStringGenerator* strings)
    : UITvControl(definition, eventProcessor, writer, services, strings) {
    if (!isNoFeature()) m_state = std::make_unique<UIOptionFeatureState>(*services, m_context);
}

UITvComboControl::~UITvComboControl() = default;

std::vector<UIListItem> UITvComboControl::buildList() {
    std::vector<UIListItem> items;
    for (const UIOptionData& option : m_definition->getOptions()) {
        UIListItem item;
        item.text = option.getText();
        item.value = option.getValue();
        items.push_back(item);
    }
    if (m_state) {
        m_state->readCapability();
        UIOptionFeatureState::buildItems(items, m_context, *m_services, m_state->getCapability(),
                                         UIOptionFeatureState::kComboOrList, m_definition->showsAll(), m_strings);
    }
    return items;
}

bool UITvComboControl::isAvailable() {
    if (isNoFeature()) return true;
    if (!featureSupported()) return false;
    const std::vector<UIListItem> items = buildList();
    return std::count_if(items.begin(), items.end(), [](const UIListItem& item) { return item.supported; }) > 1;
}

void UITvComboControl::Initialize(OPTITEM* item) {
    fillItem(item);
    const std::vector<UIListItem> items = buildList();
    const std::vector<UIOptionData>& options = m_definition->getOptions();
    std::vector<size_t> listed;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].supported) listed.push_back(i);
    }
    m_params.assign(listed.size(), OPTPARAM{});
    m_texts.clear();
    m_actionKinds.clear();
    m_actionArguments.clear();
    fillType(TVOT_COMBOBOX, static_cast<WORD>(listed.size()), m_params.data());
    for (size_t n = 0; n < listed.size(); ++n) {
        const size_t i = listed[n];
        const bool fromDefinition = i < options.size();
        m_texts.push_back(fromDefinition ? options[i].getText() : items[i].text);
        m_actionKinds.push_back(fromDefinition ? options[i].getActionKind() : 0);
        m_actionArguments.push_back(fromDefinition ? options[i].getActionArgument() : 0);
        m_params[n].Flags = items[i].enabled ? 0 : OPTPF_DISABLED;
        m_params[n].IconID = fromDefinition ? static_cast<ULONG_PTR>(options[i].getIcon()) : 0;
        m_params[n].lParam = items[i].value;
    }
    for (size_t n = 0; n < listed.size(); ++n) m_params[n].pData = const_cast<LPWSTR>(m_texts[n].c_str());
    if (m_definition->hasExtPush()) {
        m_extPush = EXTPUSH{};
        m_extPush.cbSize = sizeof(EXTPUSH);
        m_extPush.Flags = EPF_NO_DOT_DOT_DOT;
        m_extPush.pTitle = const_cast<LPWSTR>(m_definition->getExtPushTitle().c_str());
        m_extPush.pfnCallBack = &UITvComboControl::ExtPushCallback;
        item->Flags |= OPTIF_EXT_IS_EXTPUSH;
        item->UserData = reinterpret_cast<ULONG_PTR>(this);
        item->pExtPush = &m_extPush;
    }
    item->Sel = selectionFrom(0);
    updateExtPush();
}

LONG UITvComboControl::selectionFrom(LONG index) {
    ValueId value;
    const bool hasValue = !isNoFeature() && m_services->GetOptionFeature(m_context).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
    const bool inRange = index >= 0 && static_cast<size_t>(index) < m_params.size();
    if (hasValue && inRange && m_params[static_cast<size_t>(index)].lParam == value.GetValueEnum() &&
        !m_definition->showsAll()) {
        return index;
    }
    if (!hasValue) return 0;
    for (size_t i = 0; i < m_params.size(); ++i) {
        if (m_params[i].lParam == value.GetValueEnum()) return static_cast<LONG>(i);
    }
    return index;
}

bool UITvComboControl::updateSelection() {
    const LONG selection = selectionFrom(m_item->Sel);
    if (selection == m_item->Sel) return false;
    m_item->Sel = selection;
    m_item->Flags |= OPTIF_CHANGED;
    return true;
}

bool UITvComboControl::setExtPushEnabled(bool enabled) {
    if (!m_definition->hasExtPush() || !SetTvFlag(m_item->Flags, OPTIF_EXT_DISABLED, !enabled)) return false;
    m_item->Flags |= OPTIF_CHANGED;
    return true;
}

bool UITvComboControl::updateExtPush() {
    const LONG selection = m_item->Sel;
    const bool inRange = selection >= 0 && static_cast<size_t>(selection) < m_actionKinds.size();
    return setExtPushEnabled(inRange && m_actionKinds[static_cast<size_t>(selection)] != 0);
}

bool UITvComboControl::updateOptionStates(bool firstOnly) {
    if (!m_state || m_params.empty()) return false;
    m_state->readCapability();
    const OptionCapability* capability = m_state->getCapability();
    if (capability == nullptr) return false;
    bool changed = false;
    for (size_t i = 0; i < (firstOnly ? 1 : m_params.size()); ++i) {
        const auto value = static_cast<DataModelIds::tagValueEnum>(m_params[i].lParam);
        const InterpretedState* state = nullptr;
        if (firstOnly || value == kTvComboUnspecified) {
            state = &capability->GetUnspecifiedInterpretedState();
        } else {
            for (int n = 0; n < capability->GetNumberOfValues() && state == nullptr; ++n) {
                const OptionWithState& option = capability->GetOptionWithState(static_cast<unsigned>(n));
                if (option.GetValueId().GetValueEnum() == value) state = &option.GetInterpretedState();
            }
        }
        if (state == nullptr) continue;
        DWORD flags = m_params[i].Flags;
        if (SetTvFlag(flags, OPTPF_DISABLED, state->IsDisabled())) {
            m_params[i].Flags = static_cast<BYTE>(flags);
            changed = true;
        }
    }
    if (changed) m_item->Flags |= OPTIF_CHANGED;
    return changed;
}

int UITvComboControl::refresh() {
    registerAny();
    const bool moved = updateSelection();
    const bool extPush = updateExtPush();
    const bool states = updateOptionStates(false);
    const bool enabled = applyEnabled(readEnabled(false));
    if (states) return kOptionStatesChanged;
    return moved || extPush || enabled ? kItemChanged : kNothing;
}

bool UITvComboControl::runAction(int kind, int argument, HWND dialog) {
    if (kind == kOpenDialog) return m_eventProcessor->displayDialog(argument, m_services->GetFeatures(), dialog);
    return m_eventProcessor->displayPropertySheet(argument, m_services->GetFeatures(), dialog, nullptr);
}

void UITvComboControl::onChange(const CPSUICBPARAM* param, HWND dialog) {
    if (!ownsItem(param->pCurItem) || m_item->Sel < 0 || static_cast<size_t>(m_item->Sel) >= m_params.size()) return;
    const size_t chosen = static_cast<size_t>(m_item->Sel);
    const auto value = static_cast<DataModelIds::tagValueEnum>(m_params[chosen].lParam);
    ValueId current;
    if (!isNoFeature() && m_services->GetOptionFeature(m_context).GetValue(current, FeatureRef::UFAE_NO_ASSERT) &&
        current.GetValueEnum() == value) {
        return;
    }
    const int kind = m_actionKinds[chosen];
    const int argument = m_actionArguments[chosen];
    bool accepted = true;
    const bool opens = (kind == kOpenDialog || kind == kOpenSheet) && argument != 0;
    if (opens) {
        accepted = runAction(kind, argument, dialog);
    } else if (kind == kAsk) {
        accepted = MessageBoxW(dialog, TextResourceLoader::LoadStringW(kTvAskText).c_str(),
                               TextResourceLoader::LoadStringW(kTvAskCaption).c_str(),
                               MB_YESNO | MB_ICONQUESTION) == IDYES;
    } else if (kind == 0) {
        updateExtPush();
    }
    if (!accepted) {
        const LONG back = selectionFrom(-1);
        if (back >= 0) m_item->Sel = back;
        m_item->Flags |= OPTIF_CHANGED;
        return;
    }
    if (opens) setExtPushEnabled(true);
    m_writer->setOptionValue(m_context, value);
}

LONG UITvComboControl::ExtPushCallback(CPSUICBPARAM* param) {
    if (param->Reason != CPSUICB_REASON_EXTPUSH || param->pCurItem == nullptr) return CPSUICB_ACTION_NONE;
    auto* control = reinterpret_cast<UITvComboControl*>(param->pCurItem->UserData);
    if (control == nullptr || control->m_item != param->pCurItem) return CPSUICB_ACTION_NONE;
    const LONG selection = control->m_item->Sel;
    if (selection < 0 || static_cast<size_t>(selection) >= control->m_actionKinds.size()) return CPSUICB_ACTION_NONE;
    const int kind = control->m_actionKinds[static_cast<size_t>(selection)];
    const int argument = control->m_actionArguments[static_cast<size_t>(selection)];
    try {
        if ((kind == kOpenDialog || kind == kOpenSheet) && argument != 0) control->runAction(kind, argument, param->hDlg);
    } catch (const std::exception& e) {
        ShowTvCallbackFailure(&e, param->hDlg, __LINE__, u"ExtPushCallBack");
    } catch (...) {
        ShowTvCallbackFailure(nullptr, param->hDlg, __LINE__, u"ExtPushCallBack");
    }
    return CPSUICB_ACTION_NONE;
}

void UITvComboControl::ProcessNotification(const INotification& notification, unsigned) {
    if (Carries(notification, DataModelIds::SETTINGS_CURRENT, DataModelIds::FEAT_CHANGE_ANY)) {
        updateSelection();
        updateExtPush();
    }
    if (Carries(notification, DataModelIds::SETTINGS_CAPABILITIES, DataModelIds::FEAT_CHANGE_STATE_CHANGED)) {
        applyEnabled(readEnabled(false));
    }
    if (Carries(notification, DataModelIds::SETTINGS_CAPABILITIES, DataModelIds::FEAT_CHANGE_OPTIONS_STATE_CHANGED)) {
        updateOptionStates(false);
    }
    if (Carries(notification, DataModelIds::SETTINGS_CAPABILITIES,
                DataModelIds::FEAT_CHANGE_UNSPECIFIED_STATE_CHANGED)) {
        updateOptionStates(true);
    }
}

// ---- UITvPointsComboControl -------------------------------------------------------------

void UITvPointsComboControl::Initialize(OPTITEM* item) {
    fillItem(item);
    const std::vector<UIOptionData>& options = m_definition->getOptions();
    m_params.assign(options.size(), OPTPARAM{});
    fillType(TVOT_COMBOBOX, static_cast<WORD>(options.size()), m_params.data());
    for (size_t i = 0; i < options.size(); ++i) {
        m_params[i].pData = const_cast<LPWSTR>(options[i].getText().c_str());
        m_params[i].IconID = static_cast<ULONG_PTR>(options[i].getIcon());
        m_params[i].lParam = options[i].getValue();
    }
    item->Sel = selectionFrom(0);
}

LONG UITvPointsComboControl::selectionFrom(LONG index) {
    int value = 0;
    const bool hasValue =
        !isNoFeature() && m_services->GetIntegerFeature(m_context).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
    const bool inRange = index >= 0 && static_cast<size_t>(index) < m_params.size();
    if (hasValue && inRange && m_params[static_cast<size_t>(index)].lParam == value && !m_definition->showsAll()) {
        return index;
    }
    if (!hasValue) return 0;
    for (size_t i = 0; i < m_params.size(); ++i) {
        if (m_params[i].lParam == value) return static_cast<LONG>(i);
    }
    return index;
}

bool UITvPointsComboControl::updateSelection() {
    const LONG selection = selectionFrom(m_item->Sel);
    if (selection == m_item->Sel) return false;
    m_item->Sel = selection;
    m_item->Flags |= OPTIF_CHANGED;
    return true;
}

int UITvPointsComboControl::refresh() {
    registerAny();
    const bool moved = updateSelection();
    const bool stateChanged = applyEnabled(readEnabled(false));
    return moved || stateChanged ? kItemChanged : kNothing;
}

void UITvPointsComboControl::onChange(const CPSUICBPARAM* param, HWND) {
    if (!ownsItem(param->pCurItem) || m_item->Sel < 0 || static_cast<size_t>(m_item->Sel) >= m_params.size()) return;
    m_writer->setIntegerValue(m_context, static_cast<int>(m_params[static_cast<size_t>(m_item->Sel)].lParam));
}

void UITvPointsComboControl::ProcessNotification(const INotification& notification, unsigned) {
    if (Carries(notification, DataModelIds::SETTINGS_CURRENT, DataModelIds::FEAT_CHANGE_ANY)) updateSelection();
    if (Carries(notification, DataModelIds::SETTINGS_CAPABILITIES, DataModelIds::FEAT_CHANGE_STATE_CHANGED)) {
        applyEnabled(readEnabled(false));
    }
}
