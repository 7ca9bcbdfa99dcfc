#include "uicomponent/UIDataSource.h"
#include <atomic>
#include <initializer_list>
#include <vector>
#include "datamodel/attributes/FeatureIdList.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/datamodeldll/FeatureServices.h"
#include "datamodel/datamodeldll/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/OptionFeatureRef.h"
#include "datamodel/datamodeldll/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/SourceDataIntegratorInterfaces.h"
#include "environment/User.h"
#include "utilities/utilitiesdll/TextResourceLoader.h"
#include "platform/WinThread.h"
#include "datamodel/datamodeldll/EventNotification.h"
#include "uicomponent/UIDataSourceRows.h"
#include "uicomponent/UIImageShiftHandler.h"
#include "uicomponent/UIMiscHandler.h"

using namespace DataModelIds;

namespace {
namespace uisource {

// Two priorities of the UI's own, without names in the data model.
const unsigned kUICapabilityPriority = 26017;
const unsigned kUIEventPriority = 26022;

enum UISourceFeature : int {
    kSourceJob = 2,
    kSourceJobType = 36,
    kSourcePaperSourceNumber = 191,
    kSourceFormCycleStart = 74,
    kSourceFormsCol = 206,
    kSourceJobSaveDisposition = 202,
    kSourceSaveInfo = 203,
    kSourceNewEditNamedPaperCol = 597,
    kSourcePclPaperSourceCol = 201,
    kSourceColorOutputCorrection = 143,
    kSourceMediaCol = 210,
    kSourceInputTray = 193,
    kSourceEffectiveCol = 477,
    kSourceMediaType = 175,
    kSourceControllerFamily = 285,
    kSourceDriverPdl = 231,
};

FeatureId UIFeature(int feature) { return FeatureId(static_cast<tagFeatureEnum>(feature)); }

FeatureIdWithContext UIPath(std::initializer_list<int> features) {
    FeatureIdWithContext path;
    for (int feature : features) path.PushFeature(UIFeature(feature));
    return path;
}

FeatureIdWithContext FormCycleStartPath() {
    FeatureIdWithContext path;
    path.PushFeature(UIFeature(kSourceFormsCol), ListOfValuesItemId(0)).PushFeature(UIFeature(kSourceFormCycleStart));
    return path;
}

// The capability changes followed from before integration; those with
// cancelledAfterIntegration end when the current settings are registered.
struct UICapabilityRegistration {
    FeatureIdWithContext path;
    FeatureChangeEnum change;
    bool cancelledAfterIntegration;
};

std::vector<UICapabilityRegistration> UICapabilityRegistrations() {
    return {
        {FeatureIdWithContext(UIFeature(kSourceJob)), FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED, true},
        {UIPath({kSourceJobType}), FEAT_CHANGE_VALUE_CHANGED, false},
        {UIPath({kSourcePaperSourceNumber}), FEAT_CHANGE_VALUE_CHANGED, true},
        {FormCycleStartPath(), FEAT_CHANGE_VALUE_CHANGED, true},
        {UIPath({kSourceJobSaveDisposition, kSourceSaveInfo}), FEAT_CHANGE_SUPPORTED_CHANGED, false},
        {UIPath({kSourceNewEditNamedPaperCol}), FEAT_CHANGE_SUPPORTED_CHANGED, false},
        {UIPath({kSourcePclPaperSourceCol}), FEAT_CHANGE_SUPPORTED_CHANGED, false},
        {UIPath({kSourceColorOutputCorrection}), FEAT_CHANGE_SUPPORTED_CHANGED, true},
    };
}

FeatureIdWithContext EffectiveMediaTypePath() { return UIPath({kSourceEffectiveCol, kSourceMediaCol, kSourceMediaType}); }

// Features the declarations place or ask about.
enum UISourceDeclared : int {
    kSourcePadPrintWarning = 2253,      // the pad-pages summary state follows it
    kSourcePadPagesSummaryState = 2254,
    kSourceBookletCreationOpen = 2195,  // declared after the values
    kSourceSecurePrintBranch = 2292,    // declared last
    kSourceCieMoreAdjustments = 2225,
    kSourceGrayMoreAdjustments = 2226,
    kSourceCustomColorAdjustmentsCol = 675,
    kSourceWatermarkCol = 704,
    kSourceColorAccess = 55,
    kSourcePageOverrides = 199,
    kSourceInstallableOptions = 2219,
    kSourcePrintWithJobs = 468,
    kSourcePrintWithShowMru = 469,
    kSourceAutomationMode = 2315,
    kSourceColorType = 2173,
    kSourceMismatchPolicy = 714,
    kSourceTypeMismatchResolution = 2323,
    kSourceSaveLocation = 66,
    kSourceSaveLocationMailbox = 839,
    kSourceUISaveLocation = 721,
    kSourceInsertOptions = 2036,
    kSourceUserNameInfo = 2068,
    kSourceColorAccessPs = 576,
    kSourceColorAccessPcl = 577,
};

enum UISourceText : UINT {
    kSourceInsertAtEndText = 10076,    // a value keyword of the insert options
    kSourceInsertBeforeText = 10077,   // the other, the default
    kSourceUserNameInfoText = 10291,   // "%s": the user name
};

// The colour-access PIN placeholder: four digits of the machine setting
// "ColorAccessPinPlaceholder" (text) below the user-interface key; anything
// else gives none, so no PIN is built in.
bool UIColorAccessPinPlaceholder(CZString& placeholder) {
    placeholder = User(CZString(u"PrinterDriver"))
                      .GetDataStringFromHklmRegistry(CZString(u"UserInterface"),
                                                     CZString(u"ColorAccessPinPlaceholder"), CZString(), true);
    if (placeholder.GetLength() != 4) return false;
    for (int i = 0; i < 4; ++i)
        if (placeholder[i] < u'0' || placeholder[i] > u'9') return false;
    return true;
}

CZString UIUserNameInfo() {
    CZString text = TextResourceLoader::LoadStringW(kSourceUserNameInfoText);
    const int at = text.Find(u"%s");
    if (at < 0) return text;
    return text.Left(at) + User::GetUserNameW() + text.Mid(at + 2);
}

// The user's automation preference: the UI's automation mode is supported
// only while it is set.
bool UIAutomationPreferred() {
    return User(CZString(u"PrinterDriver"))
               .GetUserDataLongFromRegistry(CZString(u"UserPreferenceVerticalFeature"), CZString(u"Automation"), 0,
                                            true) != 0;
}

const FeatureIdWithContext& JobLevel() {
    return FeatureIdWithContext::GetConstantFeatureIdWithContext(static_cast<tagFeatureEnum>(kSourceJob));
}

// The device options that make the installable-options feature supported,
// asked in this order.
const int kDeviceOptions[] = {263, 493, 492, 458, 494, 264};

using UIDataSourceRows::FeatureRow;

FeatureId DeclareFullFeature(ICapabilitiesIntegrator& capabilities, const FeatureRow& row) {
    using namespace UIDataSourceRows;
    const bool device = (row.traits & kDeviceOption) != 0;
    FeatureIdList sameValues;
    if (row.traits & kSharesPaperSourceValues) sameValues.AddFeature(UIFeature(kSourcePaperSourceNumber));
    return capabilities.GetOrCreateFeature(
        CZString(row.keyword), static_cast<tagFeatureEnum>(row.number), row.syntax,
        (row.traits & kDriverDefaults) ? DDSE_DRIVER_DEFAULTS_AFFECTS : DDSE_DRIVER_DEFAULTS_IGNORES,
        CpssSyntax(CpssSyntax::ECPSS_DERIVE_FROM_VALUE_SYNTAX),
        (row.traits & kAlwaysRequired) ? RE_ALWAYS_REQUIRED : RE_MAY_BE_REQUIRED,
        device ? ME_MAY_BE_IMMUTABLE : ME_ALWAYS_MUTABLE,
        (row.traits & kCodeDriven) ? CDE_IS_CODE_DRIVEN : CDE_NOT_CODE_DRIVEN, SIDE_OMIT_FROM_DEVMODE,
        LDE_LOAD_DEVMODE_IGNORES, SSSE_OMIT_FROM_SAVED_SETTINGS, LSSE_LOAD_SETTINGS_IGNORES,
        SDSE_OMIT_FROM_DEFAULT_SETTINGS, LDSE_LOAD_DEFAULT_SETTINGS_IGNORES, SLPE_NOT_IN_STOCK_LIST,
        VCE_FULLY_VALIDATED, PFE_NOT_A_PARENT, MPE_NOT_A_PARENT, DNE_NO_DEFAULT_NAME, sameValues, row.mode, nullptr);
}

const FeatureRow* FindFeatureRow(int number) {
    for (std::size_t i = 0; i < UIDataSourceRows::kFeatureCount; ++i)
        if (UIDataSourceRows::kFeatures[i].number == number) return &UIDataSourceRows::kFeatures[i];
    return nullptr;
}

// The insert option whose keyword is the text.
ValueId InsertOption(ICapabilitiesIntegrator& capabilities, UINT text) {
    return capabilities.GetValueIdForStringValue(UIFeature(kSourceInsertOptions), TextResourceLoader::LoadStringW(text));
}

std::vector<ValueId> Values(std::initializer_list<int> numbers) {
    std::vector<ValueId> values;
    for (int number : numbers) values.push_back(ValueId(static_cast<tagValueEnum>(number)));
    return values;
}

std::vector<ValueId> ValueRange(int first, int last) {
    std::vector<ValueId> values;
    for (int number = first; number <= last; ++number) values.push_back(ValueId(static_cast<tagValueEnum>(number)));
    return values;
}

}  // namespace uisource
}  // namespace

using namespace uisource;

UIDataSource::UIDataSource(void* hostHandle, ProductData& productData)
    : m_hostHandle(hostHandle), m_productData(productData), m_pMiscHandler(new UIMiscHandler()) {}

UIDataSource::~UIDataSource() {
    delete m_pMiscHandler;
    delete m_pImageShiftHandler;
}

void UIDataSource::UpdateCurrentSettings(FeatureServices& featureServices) {
    m_pFeatureServices = &featureServices;
    if (!m_pImageShiftHandler) m_pImageShiftHandler = new UIImageShiftHandler(&featureServices);
}

void UIDataSource::ProcessNotification(const INotification& notification, unsigned) {
    const auto* event = dynamic_cast<const EventNotification*>(&notification);
    if (!event || event->GetEventId().GetEventEnum() != EVENT_CURRENT_SETTINGS_FULLY_INITIALIZED) return;
    if (m_bMiscHandlerInitialized || !m_pFeatureServices) return;
    m_bMiscHandlerInitialized = true;
    m_pMiscHandler->initialize(m_pFeatureServices->GetFeatures(), m_pFeatureServices);
}

void UIDataSource::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& observerInterfaces) {
    m_pObserverInterfaces = &observerInterfaces;
    for (const UICapabilityRegistration& registration : UICapabilityRegistrations())
        observerInterfaces.RegisterObserver(*this, SETTINGS_CAPABILITIES, registration.path,
                                            FeatureChangeId(registration.change), kUICapabilityPriority);
    observerInterfaces.RegisterObserver(*this, EventId(EVENT_COLOR_RESTRICTED), kUIEventPriority);
}

void UIDataSource::IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) {
    m_pIntegrators = &integrators;
    ICapabilitiesIntegrator& capabilities = integrators.GetCapabilitiesManager();
    DeclareFeatures(capabilities);
    DeclareJobLists(capabilities);
    DeclareContainedFeatures(capabilities);
    StoreDefaults();
}

// The state features of the list are declared together after the values;
// the single ones where they are reached, the pad-pages summary state right
// after the pad-print warning; the booklet flag follows the values and the
// secure-print branch comes last.
void UIDataSource::DeclareFeatures(ICapabilitiesIntegrator& capabilities) {
    using namespace UIDataSourceRows;
    std::vector<ICapabilitiesIntegrator::StateOnlyFeature> stateList;
    const FeatureRow* padPagesSummary = nullptr;
    for (std::size_t i = 0; i < kFeatureCount; ++i) {
        const FeatureRow& row = kFeatures[i];
        if (row.form == kStateInList) {
            stateList.emplace_back(CZString(row.keyword), static_cast<tagFeatureEnum>(row.number));
        } else if (row.form == kStateSingly && row.number == kSourcePadPagesSummaryState) {
            padPagesSummary = &row;
        } else if (row.form == kStateSingly) {
            capabilities.AddStateOnlyFeature(CZString(row.keyword), static_cast<tagFeatureEnum>(row.number), row.mode,
                                             row.job);
        }
    }
    for (std::size_t i = 0; i < kFeatureCount; ++i) {
        const FeatureRow& row = kFeatures[i];
        if (row.form != kFull || row.number == kSourceBookletCreationOpen || row.number == kSourceSecurePrintBranch)
            continue;
        DeclareFullFeature(capabilities, row);
        if (row.number == kSourcePadPrintWarning && padPagesSummary)
            capabilities.AddStateOnlyFeature(CZString(padPagesSummary->keyword),
                                             static_cast<tagFeatureEnum>(padPagesSummary->number),
                                             padPagesSummary->mode, padPagesSummary->job);
    }
    for (std::size_t i = 0; i < kValueCount; ++i)
        capabilities.GetOrCreateValue(UIFeature(kValues[i].feature), CZString(kValues[i].keyword),
                                      static_cast<tagValueEnum>(kValues[i].number), nullptr);
    DeclareFullFeature(capabilities, *FindFeatureRow(kSourceBookletCreationOpen));
    capabilities.AddStateOnlyFeatures(stateList, DM_MODE_DOCUMENT, true);
    const FeatureIdWithContext adjustments = UIPath({kSourceCustomColorAdjustmentsCol});
    capabilities.AddSupportedFeature(adjustments, UIFeature(kSourceCieMoreAdjustments), true);
    capabilities.AddSupportedFeature(adjustments, UIFeature(kSourceGrayMoreAdjustments), true);
    DeclareFullFeature(capabilities, *FindFeatureRow(kSourceSecurePrintBranch));
    capabilities.AddSupportedFeature(JobLevel(), UIFeature(kSourceWatermarkCol), true);
    capabilities.AddSupportedFeature(UIPath({kSourceWatermarkCol}), UIFeature(kSourceMediaCol), true);
}

void UIDataSource::DeclareJobLists(ICapabilitiesIntegrator& capabilities) {
    using namespace UIDataSourceRows;
    const bool colorAccess = capabilities.IsFeatureSupported(UIPath({kSourceColorAccess}), true, true);
    std::vector<FeatureId> supported, required, userDefinable;
    for (std::size_t i = 0; i < kListCount; ++i) {
        const ListRow& row = kLists[i];
        if (row.colorAccessOnly && !colorAccess) continue;
        (row.list == kSupported ? supported : row.list == kRequired ? required : userDefinable)
            .push_back(UIFeature(row.feature));
    }
    m_bPageOverridesSupported = capabilities.IsFeatureSupported(UIPath({kSourcePageOverrides}), true, true);
    for (int option : kDeviceOptions) {
        if (!capabilities.IsFeatureSupported(UIPath({option}), true, true)) continue;
        supported.push_back(UIFeature(kSourceInstallableOptions));
        m_pIntegrators->GetDefaultSettings().GetBooleanFeature(UIFeature(kSourceInstallableOptions)).SetValue(true);
        break;
    }
    supported.push_back(UIFeature(kSourceSecurePrintBranch));
    if (UIAutomationPreferred()) supported.push_back(UIFeature(kSourceAutomationMode));
    capabilities.AddSupportedFeatures(JobLevel(), supported, true);
    capabilities.SetRequiredFeatures(JobLevel(), required, true);
    capabilities.SetUserDefinableFeatures(JobLevel(), userDefinable, true);
}

// The covers' and page lists' own features and the supported values of the
// UI's option features.
void UIDataSource::DeclareContainedFeatures(ICapabilitiesIntegrator& capabilities) {
    const FeatureId namedPaper = UIFeature(2214), orderedStock = UIFeature(2196), effectiveSizeEdit = UIFeature(2053),
                    isCustomEffectiveSize = UIFeature(2051), coverState = UIFeature(2037), tray = UIFeature(2087),
                    printedCover = UIFeature(2210);
    const FeatureIdWithContext padCover = UIPath({739, 743});
    capabilities.AddSupportedFeatures(
        padCover, {UIFeature(kSourcePadPagesSummaryState), namedPaper, orderedStock, effectiveSizeEdit,
                   isCustomEffectiveSize}, true);
    capabilities.AddRequiredFeature(padCover, isCustomEffectiveSize, true);
    const FeatureIdWithContext front = UIPath({197}), back = UIPath({198});
    for (const FeatureIdWithContext* cover : {&front, &back})
        capabilities.AddSupportedFeatures(
            *cover, {coverState, tray, printedCover, effectiveSizeEdit, isCustomEffectiveSize, orderedStock, namedPaper},
            true);
    capabilities.AddRequiredFeature(front, isCustomEffectiveSize, true);
    capabilities.AddRequiredFeature(back, isCustomEffectiveSize, true);
    capabilities.AddSupportedFeature(UIPath({kSourcePageOverrides}), isCustomEffectiveSize, true);
    capabilities.AddSupportedFeature(UIPath({200}), isCustomEffectiveSize, true);
    capabilities.AddUserDefinableFeature(front, orderedStock, true);
    capabilities.AddUserDefinableFeature(back, orderedStock, true);
    capabilities.AddSupportedFeature(UIPath({420}), tray, true);

    struct SupportedValues {
        int feature;
        std::vector<ValueId> values;
        bool add;
    };
    const SupportedValues table[] = {
        {2041, ValueRange(20205, 20208), false}, {2210, ValueRange(20209, 20210), false},
        {2086, ValueRange(20146, 20149), false}, {2173, ValueRange(20189, 20190), false},
        {2186, ValueRange(20195, 20201), true},  {kSourcePrintWithJobs, ValueRange(8610, 8612), true},
        {2232, ValueRange(20211, 20212), false}, {2237, ValueRange(20213, 20215), true},
        {2239, ValueRange(20216, 20223), true},  {2245, ValueRange(20224, 20225), true},
        {2247, ValueRange(20226, 20227), true},  {2256, Values({5010, 5011}), true},
        {kSourceSecurePrintBranch, Values({9787, 9788}), true},
    };
    for (const SupportedValues& row : table) capabilities.SetSupportedValues(UIPath({row.feature}), row.values, row.add);
    capabilities.SetSupportedValues(UIPath({kSourceInsertOptions}), {InsertOption(capabilities, kSourceInsertBeforeText),
                                                                     InsertOption(capabilities, kSourceInsertAtEndText)},
                                    true);

    const FeatureIdWithContext saveInfo = UIPath({kSourceJobSaveDisposition, kSourceSaveInfo});
    if (capabilities.IsFeatureUserDefinable(saveInfo, UIFeature(kSourceSaveLocation), false) ||
        capabilities.IsFeatureSupportedInContext(saveInfo, UIFeature(kSourceSaveLocationMailbox), true, true)) {
        capabilities.AddSupportedFeature(JobLevel(), UIFeature(kSourceUISaveLocation), true);
        capabilities.AddUserDefinableFeature(JobLevel(), UIFeature(kSourceUISaveLocation), true);
    }
}

// The defaults of the feature rows, the user-name info, the insert options,
// the print-with features, the colour-access PINs' placeholder, the colour
// type (supplemental) and the secure-print branch; the paper-type mismatch
// resolution when the printer has a mismatch policy.
void UIDataSource::StoreDefaults() {
    using namespace UIDataSourceRows;
    ListOfFeaturesRef defaults = m_pIntegrators->GetDefaultSettings();
    for (std::size_t i = 0; i < kFeatureCount; ++i) {
        const FeatureRow& row = kFeatures[i];
        const FeatureId feature = UIFeature(row.number);
        switch (row.defaultKind) {
            case kDefaultFalse:
            case kDefaultTrue: defaults.GetBooleanFeature(feature).SetValue(row.defaultKind == kDefaultTrue); break;
            case kDefaultInteger: defaults.GetIntegerFeature(feature).SetValue(row.defaultNumber); break;
            case kDefaultText: defaults.GetStringFeature(feature).SetValue(CZString(row.defaultText)); break;
            case kDefaultValue:
                defaults.GetOptionFeature(feature).SetValue(ValueId(static_cast<tagValueEnum>(row.defaultNumber)));
                break;
            case kDefaultNone:
            case kDefaultByCode: break;
        }
    }
    defaults.GetStringFeature(UIFeature(kSourceUserNameInfo)).SetValue(UIUserNameInfo());
    ICapabilitiesIntegrator& capabilities = m_pIntegrators->GetCapabilitiesManager();
    defaults.GetOptionFeature(UIFeature(kSourceInsertOptions))
        .SetValue(InsertOption(capabilities, kSourceInsertBeforeText));
    defaults.GetOptionFeature(UIFeature(kSourcePrintWithJobs)).SetValue(ValueId(static_cast<tagValueEnum>(8610)));
    defaults.GetBooleanFeature(UIFeature(kSourcePrintWithShowMru)).SetValue(false);
    CZString placeholder;
    if (UIColorAccessPinPlaceholder(placeholder)) {
        defaults.GetStringFeature(UIFeature(kSourceColorAccessPs)).SetValue(placeholder);
        defaults.GetStringFeature(UIFeature(kSourceColorAccessPcl)).SetValue(placeholder);
    } else {
        static std::atomic<bool> noted{false};
        if (!noted.exchange(true))
            OutputDebugStringW(u"UIDataSource: no colour-access PIN placeholder set; the PINs get no default");
    }
    m_pIntegrators->GetSupplementalDefaultSettings()
        .GetOptionFeature(UIFeature(kSourceColorType))
        .SetValue(ValueId(static_cast<tagValueEnum>(20189)));
    defaults.GetOptionFeature(UIFeature(kSourceSecurePrintBranch)).SetValue(ValueId(static_cast<tagValueEnum>(9787)));

    if (capabilities.IsFeatureSupported(UIPath({kSourceMismatchPolicy}), true, true)) {
        const FeatureId resolution = UIFeature(kSourceTypeMismatchResolution);
        capabilities.AddSupportedFeature(JobLevel(), resolution, true);
        capabilities.AddRequiredFeature(JobLevel(), resolution, true);
        capabilities.SetSupportedValues(UIPath({kSourceTypeMismatchResolution}), ValueRange(20316, 20317), false);
        defaults.GetOptionFeature(resolution).SetValue(ValueId(static_cast<tagValueEnum>(20316)));
    }
}

void UIDataSource::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) {
    for (const UICapabilityRegistration& registration : UICapabilityRegistrations())
        if (registration.cancelledAfterIntegration)
            observerInterfaces.UnregisterObserver(*this, SETTINGS_CAPABILITIES, registration.path,
                                                  FeatureChangeId(registration.change), kUICapabilityPriority);
    observerInterfaces.RegisterObserver(*this, SETTINGS_CURRENT, UIPath({FEATURE_ANY, kSourceMediaCol, kSourceInputTray}),
                                        FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED), OBSERVER_PRIORITY_FEATURE_SYNC);
    observerInterfaces.RegisterObserver(*this, SETTINGS_CURRENT, EffectiveMediaTypePath(),
                                        FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED), OBSERVER_PRIORITY_FEATURE_SYNC);
    observerInterfaces.RegisterObserver(*this, SETTINGS_CURRENT, UIPath({kSourceControllerFamily}), kUICapabilityPriority);
    observerInterfaces.RegisterObserver(*this, SETTINGS_CURRENT, UIPath({kSourceDriverPdl}), kUICapabilityPriority);
    observerInterfaces.RegisterObserver(*this, EventId(EVENT_CURRENT_SETTINGS_FULLY_INITIALIZED), kUIEventPriority);
}

void UIDataSource::UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) {
    observerInterfaces.UnregisterObserver(*this, SETTINGS_CURRENT, EffectiveMediaTypePath(),
                                          FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED), OBSERVER_PRIORITY_FEATURE_SYNC);
}
