/*
 * Adds the UI's own features, values, defaults and constraint rows to a printer's data model and
 * keeps them in step with that model. Control enters in stages:
 * RegisterForIntegrateSourceDataChanges, IntegrateSourceData, then UpdateCurrentSettings and
 * RegisterForCurrentSettingsChanges, with ProcessNotification called for changes in between and
 * afterwards. The stages share the pointers to the integrators and feature services, and a few
 * flags that let a step run once per model. Capability changes withdraw or fill UI features
 * according to what the printer offers; current-settings changes mainly start the handlers. What
 * is declared comes largely from the row tables of UIDataSourceRows and UIRuleRows.
 */
#include "uicomponent/datalayer/UIDataSource.h"
#include <atomic>
#include <initializer_list>
#include <memory>
#include <vector>
#include "datamodel/attributes/FeatureIdList.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"
#include "environment/User.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/process/WinThread.h"
#include "constraintengine/engines/IConstraintsIntegratorMkII.h"
#include "datamodel/datamodeldll/featureservices/DataModelFeatureServices.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/specialpages/SpecialPagesServices.h"
#include "environment/ProductData.h"
#include "uicomponent/datalayer/UIFeatureValueHelper.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "deviceinterface/DeviceRuleRunner.h"
#include "uicomponent/datalayer/UIDataSourceGateFacts.h"
#include "uicomponent/datalayer/UIDataSourceRows.h"
#include "uicomponent/datalayer/UIDataSourceRuleRows.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

using namespace DataModelIds;

namespace {
namespace uisource {

// Two priorities of the UI's own, without names in the data model.
const unsigned kUICapabilityPriority = 26017;
const unsigned kUIEventPriority = 26022;

enum UISourceFeature : int {
    kSourceControllerFamily = FeatureIds::kZdrvPrinterControllerFamily,
};

// The cast is unchecked, so a mistyped number in a table or list below compiles and simply names
// another feature.
FeatureId UIFeature(int feature) { return FeatureId(static_cast<tagFeatureEnum>(feature)); }

// Builds a nested path, outermost feature first: {kJobSaveDisposition, kSaveInfo} means the save
// info inside the save disposition, while a single number means a feature at the top level.
FeatureIdWithContext UIPath(std::initializer_list<int> features) {
    FeatureIdWithContext path;
    for (int feature : features) path.PushFeature(UIFeature(feature));
    return path;
}

// The forms collection is a list, so the path has to name an item, here item 0. Registration,
// cancelling and reading the range all use this function and therefore agree on the path.
FeatureIdWithContext FormCycleStartPath() {
    FeatureIdWithContext path;
    path.PushFeature(UIFeature(FeatureIds::kFormsCol), ListOfValuesItemId(0))
        .PushFeature(UIFeature(FeatureIds::kFormCycleStart));
    return path;
}

// The capability changes followed from before integration; those with
// cancelledAfterIntegration end when the current settings are registered.
struct UICapabilityRegistration {
    FeatureIdWithContext path;
    FeatureChangeEnum change;
    // True for the changes that matter only while capabilities are still being integrated;
    // RegisterForCurrentSettingsChanges cancels exactly these.
    bool cancelledAfterIntegration;
};

// Built afresh on each call and walked twice, once to register and once to cancel, so it must
// return the same entries every time. Half of the eight entries stay registered after integration.
// The colour output correction has no branch in SupportedStateChanged; it is followed because
// ApplyColorRules, which runs on every capability change, looks at it.
std::vector<UICapabilityRegistration> UICapabilityRegistrations() {
    return {
        {FeatureIdWithContext(UIFeature(FeatureIds::kZdrvJob)), FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED, true},
        {UIPath({FeatureIds::kZdrvJobType}), FEAT_CHANGE_VALUE_CHANGED, false},
        {UIPath({FeatureIds::kPaperSourceNumber}), FEAT_CHANGE_VALUE_CHANGED, true},
        {FormCycleStartPath(), FEAT_CHANGE_VALUE_CHANGED, true},
        {UIPath({FeatureIds::kJobSaveDisposition, FeatureIds::kSaveInfo}), FEAT_CHANGE_SUPPORTED_CHANGED, false},
        {UIPath({FeatureIds::kZdrvNewEditNamedPaperCol}), FEAT_CHANGE_SUPPORTED_CHANGED, false},
        {UIPath({FeatureIds::kPclPaperSourceCol}), FEAT_CHANGE_SUPPORTED_CHANGED, false},
        {UIPath({FeatureIds::kZdrvColorOutputCorrection}), FEAT_CHANGE_SUPPORTED_CHANGED, true},
    };
}

// The media type inside the effective collection, which is separate from the one the user picks.
// CurrentSettingsChanged also reads the feature through this path, so the path followed and the
// path read stay the same.
FeatureIdWithContext EffectiveMediaTypePath() {
    return UIPath({FeatureIds::kZdrvEffectiveCol, FeatureIds::kMediaCol, FeatureIds::kMediaType});
}

// Features the declarations place or ask about.
enum UISourceDeclared : int {
    kSourcePadPrintWarning = FeatureIds::kZdrvPrivUiDoNotShowAgainPadPrintWarning,  // the pad-pages summary state follows it
    kSourceCieMoreAdjustments = FeatureIds::kZdrvPrivUiCieMoreColorAdjustments,
    kSourceGrayMoreAdjustments = FeatureIds::kZdrvPrivUiGrayMoreColorAdjustments,
    kSourceCustomColorAdjustmentsCol = FeatureIds::kZdrvCustomConfigColorAdjustmentsCol,
    kSourceInstallableOptions = FeatureIds::kZdrvPrivUiInstallableOptionsSupported,
    kSourceMismatchPolicy = FeatureIds::kMediaMismatchPropertyPolicy,
    kSourceSaveLocationMailbox = FeatureIds::kSaveLocationMailboxNumber,
    kSourceInsertOptions = FeatureIds::kZdrvPrivUiSpecialPagesInsertOptions,
};

// Features and values the notifications follow or change.
enum UISourceFollowed : int {
    kSourceHighlightMismatch = 104,
    kSourceHighlightColorSetup = 2172,
    kSourceHighlightColorSummary = 2130,
    kSourceFullColorSetup = 2171,
    kSourceColorSummary = 2129,
    kSourceOldPhonebookOption = 2152,
    kSourcePhonebookFormat = 2198,
};

enum UISourceValue : int {};

ValueId UIValue(int number) { return ValueId(static_cast<tagValueEnum>(number)); }

// The ranges set on every capability change; dimensions in hundredths of a
// millimetre.
struct UIRange {
    int feature;
    int low;
    int high;
    // Decides which setter receives the bounds: SetDimensionRange with hundredths of a millimetre,
    // or SetIntRange with the plain numbers.
    bool dimension;
};
// Two rows are dimensions: for 2310 and 2311 the bounds -1000 and 1000 mean -10 mm to 10 mm. The
// same bounds for 2308 and 2309 are bare integers, so the flag must not be dropped when a row is
// copied.
const UIRange kUIRanges[] = {
    {2276, 1, 99999, false},    {2305, 0, 360, false},      {2306, 1, 1000, false},    {2307, 1, 100, false},
    {2308, -1000, 1000, false}, {2309, -1000, 1000, false}, {2310, -1000, 1000, true}, {2311, -1000, 1000, true},
    {2312, 1, 1000, false},     {2314, 0, 360, false},
};

enum UISourceText : UINT {
    kSourceInsertAtStartText = 10076,     // a value keyword of the insert options: before the first page
    kSourceInsertAfterPagesText = 10077,  // the other, the default: after the pages typed
    kSourceUserNameInfoText = 10291,   // "%s": the user name
};

// The colour-access PIN placeholder: four digits of the machine setting
// "ColorAccessPinPlaceholder" (text) below the user-interface key; anything
// else gives none, so no PIN is built in.
bool UIColorAccessPinPlaceholder(CZString& placeholder) {
    // The out parameter is overwritten before the check, so after a false return it may still hold
    // the rejected text. Callers have to go by the return value.
    placeholder = User(CZString(u"PrinterDriver"))
                      .GetDataStringFromHklmRegistry(CZString(u"UserInterface"),
                                                     CZString(u"ColorAccessPinPlaceholder"), CZString(), true);
    // The length is tested first because the loop below reads positions 0 to 3 without a further
    // bound. "0427" is accepted; "427" fails here and "04x7" fails in the loop.
    if (placeholder.GetLength() != 4) return false;
    for (int i = 0; i < 4; ++i)
        if (placeholder[i] < u'0' || placeholder[i] > u'9') return false;
    return true;
}

CZString UIUserNameInfo() {
    // The name is spliced in by hand instead of through a formatting call, so a percent sign in a
    // user name has no effect. With "User: %s." the marker is at 6: Left(6) gives "User: ", Mid(8)
    // gives ".", and the name goes between them. Only the first marker is replaced, and a text
    // without one is returned as it is.
    CZString text = TextResourceLoader::LoadStringW(kSourceUserNameInfoText);
    const int at = text.Find(u"%s");
    if (at < 0) return text;
    return text.Left(at) + User::GetUserNameW() + text.Mid(at + 2);
}

// The user's automation preference: the UI's automation mode is supported
// only while it is set.
bool UIAutomationPreferred() {
    // Any number other than 0 counts as set.
    return User(CZString(u"PrinterDriver"))
               .GetUserDataLongFromRegistry(CZString(u"UserPreferenceVerticalFeature"), CZString(u"Automation"), 0,
                                            true) != 0;
}

// Returns a reference to a shared constant path, while UIPath builds a new one. The job is the
// top-level list to which the UI's features are added.
const FeatureIdWithContext& JobLevel() {
    return FeatureIdWithContext::GetConstantFeatureIdWithContext(FeatureIds::kZdrvJob);
}

// The device options that make the installable-options feature supported,
// asked in this order.
const int kDeviceOptions[] = {263, 493, 492, 458, 494, 264};

using UIDataSourceRows::FeatureRow;

// Turns a table row into the long argument list of a feature declaration. Only the row's traits
// vary the result; the arguments on devmode, saved settings and default settings are the same for
// every row, so a UI feature declared here stays out of all three.
FeatureId DeclareFullFeature(ICapabilitiesIntegrator& capabilities, const FeatureRow& row) {
    using namespace UIDataSourceRows;
    const bool device = (row.traits & kDeviceOption) != 0;
    // One trait steers three arguments that have to agree: the collection syntax, the context
    // parent and the unmanaged parent.
    const bool collection = (row.traits & kCollection) != 0;
    // Stays empty unless the row shares the paper source's values; the empty list is still passed
    // on.
    FeatureIdList sameValues;
    if (row.traits & kSharesPaperSourceValues) sameValues.AddFeature(UIFeature(FeatureIds::kPaperSourceNumber));
    return capabilities.GetOrCreateFeature(
        CZString(row.keyword), static_cast<tagFeatureEnum>(row.number), row.syntax,
        (row.traits & kDriverDefaults) ? DDSE_DRIVER_DEFAULTS_AFFECTS : DDSE_DRIVER_DEFAULTS_IGNORES,
        CpssSyntax(collection ? CpssSyntax::ECPSS_COLLECTION : CpssSyntax::ECPSS_DERIVE_FROM_VALUE_SYNTAX),
        (row.traits & kAlwaysRequired) ? RE_ALWAYS_REQUIRED : RE_MAY_BE_REQUIRED,
        device ? ME_MAY_BE_IMMUTABLE : ME_ALWAYS_MUTABLE,
        (row.traits & kCodeDriven) ? CDE_IS_CODE_DRIVEN : CDE_NOT_CODE_DRIVEN, SIDE_OMIT_FROM_DEVMODE,
        LDE_LOAD_DEVMODE_IGNORES, SSSE_OMIT_FROM_SAVED_SETTINGS, LSSE_LOAD_SETTINGS_IGNORES,
        SDSE_OMIT_FROM_DEFAULT_SETTINGS, LDSE_LOAD_DEFAULT_SETTINGS_IGNORES, SLPE_NOT_IN_STOCK_LIST,
        VCE_FULLY_VALIDATED, collection ? PFE_CONTEXT_PARENT : PFE_NOT_A_PARENT,
        collection ? MPE_UNMANAGED_PARENT : MPE_NOT_A_PARENT, DNE_NO_DEFAULT_NAME, sameValues, row.mode, nullptr);
}

// Returns null for a number without a row. DeclareFeatures dereferences the result at once, so the
// rows of the booklet flag and the secure-print branch must stay in kFeatures.
const FeatureRow* FindFeatureRow(int number) {
    for (std::size_t i = 0; i < UIDataSourceRows::kFeatureCount; ++i)
        if (UIDataSourceRows::kFeatures[i].number == number) return &UIDataSourceRows::kFeatures[i];
    return nullptr;
}

// The insert option whose keyword is the text.
ValueId InsertOption(ICapabilitiesIntegrator& capabilities, UINT text) {
    // The value is found by its keyword text and not by a number. The supported values and the
    // default both come through here, so the default is one of the values offered.
    return capabilities.GetValueIdForStringValue(UIFeature(kSourceInsertOptions), TextResourceLoader::LoadStringW(text));
}

// Keeps the order given, which matters where a list is deliberately not ascending, as with 20204,
// 20202, 20203 for the phonebook format.
std::vector<ValueId> Values(std::initializer_list<int> numbers) {
    std::vector<ValueId> values;
    for (int number : numbers) values.push_back(ValueId(static_cast<tagValueEnum>(number)));
    return values;
}

// Both ends are included: 20205 to 20208 gives four values. A first number above the last gives an
// empty list.
std::vector<ValueId> ValueRange(int first, int last) {
    std::vector<ValueId> values;
    for (int number = first; number <= last; ++number) values.push_back(ValueId(static_cast<tagValueEnum>(number)));
    return values;
}

}  // namespace uisource
}  // namespace

using namespace uisource;

// No model is attached yet; its pointers arrive later, through registration, integration and
// UpdateCurrentSettings. The handlers are made from the parameter and not from the member, so the
// order of the members does not matter for them. Each later use tests m_handlers for null.
UIDataSource::UIDataSource(void* hostHandle, ProductData& productData)
    : m_hostHandle(hostHandle),
      m_productData(productData),
      m_handlers(UIDataSourceHandlers::Make(productData)) {}

UIDataSource::~UIDataSource() = default;

// Returns the object to its state before any registration, so one source can serve several models
// in turn. The host handle, the product data and the event processor are kept, since they do not
// belong to a model.
void UIDataSource::ForgetPreviousModel() {
    // The handlers hold the earlier model's services and integrators; the
    // earlier model may already be gone.
    if (m_handlers) m_handlers->forgetModel(m_eventProcessor);
    m_pObserverInterfaces = nullptr;
    m_pIntegrators = nullptr;
    m_pFeatureServices = nullptr;
    // Each of these flags guards or records something done once per model. One left set would make
    // the next model skip its LAN-fax features, the handover of the integrators or the start of
    // the handlers.
    m_bTrayIntegratorsGiven = false;
    m_bCurrentSettingsSeen = false;
    m_bPageOverridesSupported = false;
    m_bLanFaxIntegrated = false;
}

void UIDataSource::setEventProcessor(UIEventProcessor* eventProcessor) {
    // Stored as well as passed on, because ForgetPreviousModel gives the processor to the handlers
    // again when the model changes.
    m_eventProcessor = eventProcessor;
    if (m_handlers) m_handlers->setEventProcessor(eventProcessor);
}

void UIDataSource::UpdateCurrentSettings(FeatureServices& featureServices) {
    // Has to come first: StartHandlers and CurrentSettingsChanged do nothing until the services
    // are known, and AddFeaturesToExcludeFromUICopy at the end reads the member.
    m_pFeatureServices = &featureServices;
    if (m_handlers) m_handlers->makeMultiUnspecified(featureServices);
    // The call is made for its effect alone; the result is dropped. A feature services object of
    // another class is passed over without an error.
    if (featureServices.IsFeatureSupported(UIPath({FeatureIds::kMedia}), true))
        if (auto* dataModel = dynamic_cast<DataModelFeatureServices*>(&featureServices))
            dataModel->GetNamedPaperServices();  // made on first use
    if (m_handlers) m_handlers->makeImageShift(featureServices);
    if (featureServices.IsFeatureSupported(UIPath({FeatureIds::kJobPassword}), true)) {
        // The default stored in DeclareLateFeatures is the numeric branch. Here the current value
        // is set from the job password's real rule, so a printer that also takes letters gets the
        // alphanumeric branch.
        const bool numeric = UIFeatureValueHelper(featureServices).isNumericOnly(FeatureIds::kJobPassword);
        featureServices.GetOptionFeature(UIPath({FeatureIds::kZdrvPrivUiSecurePrintBranch}))
            .SetValue(UIValue(numeric ? ValueIds::kZdrvPrivUiSecurePrintBranch_Numeric
                                      : ValueIds::kZdrvPrivUiSecurePrintBranch_AlphaNumeric),
                      true, false);
    }
    AddFeaturesToExcludeFromUICopy();
}

// Inserts leave out four features. Exceptions leave out the same four and ten more, fourteen in
// all, so a feature that must stay out of both copies belongs in the first list.
std::vector<int> UIDataSource::FeaturesExcludedFromUICopy(bool exceptions) {
    std::vector<int> features = {2053, 2051, 2196, 2214};
    if (exceptions) features.insert(features.end(), {2129, 2171, 2130, 2172, 2054, 2173, 2063, 2064, 2131, 2184});
    return features;
}

void UIDataSource::AddFeaturesToExcludeFromUICopy() {
    // The cast gives null both for another kind of services and for a null pointer, so the return
    // below covers either case.
    auto* dataModel = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
    if (!dataModel) return;  // a model without special pages
    // Builds a new list on each call, with every FeatureId on the heap and owned by its SharedPtr,
    // so the insert list and the exception list share no objects.
    auto excluded = [](bool exceptions) {
        Settings::ExcludedFeatures features;
        for (int feature : FeaturesExcludedFromUICopy(exceptions))
            features.push_back(SharedPtr<FeatureId>(new FeatureId(UIFeature(feature))));
        return features;
    };
    SpecialPagesServices& specialPages = dataModel->GetSpecialPagesServices();
    specialPages.AddInsertFeaturesToExcludeFromUICopy(excluded(false));
    specialPages.AddExceptionFeaturesToExcludeFromUICopy(excluded(true));
}

void UIDataSource::ProcessNotification(const INotification& notification, unsigned) {
    // An event is a notification of its own and ends here. Feature changes come packed in a
    // bundle, and a notification that is neither is ignored.
    if (const auto* event = dynamic_cast<const EventNotification*>(&notification)) {
        const int id = event->GetEventId().GetEventEnum();
        // The colour-restriction rows are run again on this event, which needs the integrators of
        // a model being integrated; without them nothing happens.
        if (id == EVENT_COLOR_RESTRICTED && m_pIntegrators)
            AddColorRestrictionUIConstraints(m_pIntegrators->GetConstraintsIntegrator());
        else if (id == EVENT_CURRENT_SETTINGS_FULLY_INITIALIZED)
            StartHandlers();
        return;
    }
    const auto* bundle = dynamic_cast<const NotificationBundle*>(&notification);
    if (!bundle) return;
    // One bundle can mix capability changes and current-settings changes, so the instance is
    // decided for each entry. An entry that is not a feature change is skipped and the rest are
    // still handled.
    for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
        const auto* change = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
        if (!change) continue;
        const int instance = change->GetSettingsInstanceId().GetSettingsEnum();
        if (instance == SETTINGS_CAPABILITIES && m_pIntegrators) {
            // The handlers get the integrators at the first capability change and not in
            // IntegrateSourceData. The flag is set before the call, so a change that arrives
            // during the handover does not repeat it.
            if (!m_bTrayIntegratorsGiven) {
                m_bTrayIntegratorsGiven = true;
                if (m_handlers) m_handlers->giveIntegrators(*m_pIntegrators);
            }
            CapabilitiesChanged(*change, m_pIntegrators->GetCapabilitiesIntegrator());
        }
        else if (instance == SETTINGS_CURRENT && m_pFeatureServices)
            CurrentSettingsChanged(*change);
    }
}

// Applies the rules that tie UI features to the printer's capabilities. Some steps ask which
// feature changed, while the removals, colour rules and ranges run on every change. Of the four
// colour setup and summary features, trapping leaves 2171 and 2129; without trapping, feature 104
// leaves 2172 and 2130; with neither, all four go.
void UIDataSource::CapabilitiesChanged(const FeatureChangeNotification& change, ICapabilitiesIntegrator& capabilities) {
    const int feature = change.GetSettingIdWithContext().GetSetting().GetFeatureEnum();
    if (feature == FeatureIds::kZdrvJobType) {
        // The job type is looked for among the supported values, not the current one: fax need
        // only be on offer for its features to be declared.
        std::vector<ValueId> jobTypes;
        capabilities.GetSupportedValues(UIPath({FeatureIds::kZdrvJobType}), jobTypes);
        for (const ValueId& jobType : jobTypes)
            if (static_cast<int>(jobType.GetValueEnum()) == ValueIds::kZdrvJobType_Fax) {
                IntegrateLanFaxSourceData();
                break;
            }
    }
    // Asked after the fax step, because that step can add features to the job and the tests below
    // should see them.
    const SharedFeatureIdSet job = capabilities.GetSupportedFeatures(JobLevel());
    auto inJob = [&job](int number) { return job.IsFeatureIdInSet(UIFeature(number)); };
    // Takes top-level features only, since each number becomes a path of one element.
    auto remove = [&capabilities](std::initializer_list<int> features) {
        for (int number : features) capabilities.MakeFeatureUnsupported(UIPath({number}));
    };
    if (inJob(FeatureIds::kInsertSheet)) remove({FeatureIds::kZdrvPrivUiUsesZpif});
    if (!inJob(FeatureIds::kZdrvJobType)) remove({FeatureIds::kZdrvPrivUiUserNameInfo});
    // Value changes and changes to the list of supported features do not get this far; the
    // feature-specific rules are about support appearing or going away.
    if (change.GetFeatureChangeId().GetFeatureChangeEnum() == FEAT_CHANGE_SUPPORTED_CHANGED)
        SupportedStateChanged(feature, job, capabilities);
    if (!inJob(FeatureIds::kFormSave)) remove({FeatureIds::kZdrvUiFormSaveName});
    // Trapping decides over the highlight colour.
    if (inJob(FeatureIds::kTrapping))
        remove({kSourceHighlightColorSetup, kSourceHighlightColorSummary});
    else if (inJob(kSourceHighlightMismatch))
        remove({kSourceFullColorSetup, kSourceColorSummary});
    else
        remove({kSourceHighlightColorSetup, kSourceColorSummary, kSourceHighlightColorSummary, kSourceFullColorSetup});
    ApplyColorRules(job, capabilities);
    // Without colour access the flag is stored as a default of false, in the default settings and
    // not in the capabilities. With it, the stored default is left alone.
    if (!inJob(FeatureIds::kZdrvColorAccess))
        m_pIntegrators->GetDefaultSettings()
            .GetBooleanFeature(UIFeature(FeatureIds::kZdrvPrivUiColorAccessSupported))
            .SetValue(false);
    for (const UIRange& range : kUIRanges) {
        if (range.dimension)
            capabilities.SetDimensionRange(UIPath({range.feature}),
                                           Dimension(range.low, Dimension::HUNDREDTHS_OF_MILLIMETERS),
                                           Dimension(range.high, Dimension::HUNDREDTHS_OF_MILLIMETERS));
        else
            capabilities.SetIntRange(UIPath({range.feature}), range.low, range.high);
    }
    // The UI's own paper source offers the printer's values, so they are copied again when the
    // printer's list changes and at no other change.
    if (feature == FeatureIds::kPaperSourceNumber)
        capabilities.CopySupportedValues(UIPath({FeatureIds::kPaperSourceNumber}),
                                         UIPath({FeatureIds::kZdrvPrivUiPaperSourceNumber}));
    if (feature == FeatureIds::kFormCycleStart) {
        int low = 0, high = 0;
        // Only the upper end is carried over, because the UI's range begins at 2: a printer range
        // of 1 to 10 becomes 2 to 10.
        capabilities.GetIntRange(FormCycleStartPath(), low, high);
        capabilities.SetIntRange(UIPath({FeatureIds::kZdrvPrivUiFormCycleStart}), 2, high);
    }
}

void UIDataSource::SupportedStateChanged(int feature, const SharedFeatureIdSet& job,
                                         ICapabilitiesIntegrator& capabilities) {
    // The four features are named once here because the named-paper editor and the tray's
    // temporary collection both take them.
    const FeatureId namedPaper = UIFeature(2214), orderedStock = UIFeature(2196), effectiveSizeEdit = UIFeature(2053),
                    isCustomEffectiveSize = UIFeature(2051);
    // The UI's save name is withdrawn when the job has no save disposition, or has one without
    // save info. The disposition's own features are asked for only when the job has a disposition.
    if (feature == FeatureIds::kSaveInfo) {
        if (!job.IsFeatureIdInSet(UIFeature(FeatureIds::kJobSaveDisposition)) ||
            !capabilities.GetSupportedFeatures(UIPath({FeatureIds::kJobSaveDisposition}))
                 .IsFeatureIdInSet(UIFeature(FeatureIds::kSaveInfo)))
            capabilities.MakeFeatureUnsupported(UIPath({FeatureIds::kZdrvUiSaveName}));
    } else if (feature == FeatureIds::kZdrvNewEditNamedPaperCol) {
        const FeatureIdWithContext editor = UIPath({FeatureIds::kZdrvNewEditNamedPaperCol});
        // The notification also comes when support is withdrawn, and then there is nothing to
        // extend. The return leaves only this method; CapabilitiesChanged goes on with its
        // remaining rules.
        if (!capabilities.IsFeatureSupported(editor, true, true)) return;
        capabilities.AddSupportedFeatures(editor, {effectiveSizeEdit, isCustomEffectiveSize, orderedStock, namedPaper},
                                          true);
        // The features are added as supported first; the required and user-definable lists then
        // name features the collection already has.
        capabilities.SetRequiredFeatures(editor, {isCustomEffectiveSize}, true);
        capabilities.SetUserDefinableFeatures(editor, {orderedStock}, true);
    } else if (feature == FeatureIds::kPclPaperSourceCol) {
        if (!capabilities.IsFeatureSupported(UIPath({FeatureIds::kPclPaperSourceCol}), true, true)) return;
        // The printer's collection gains ordered stock alone. The media features go into the UI's
        // temporary collection below, which stands apart from it.
        capabilities.AddSupportedFeature(UIPath({FeatureIds::kPclPaperSourceCol}), orderedStock, true);
        const FeatureIdWithContext trayTemp = UIPath({FeatureIds::kZdrvUiPclTrayTempCol});
        capabilities.AddSupportedFeatures(
            trayTemp,
            {UIFeature(FeatureIds::kMediaCol), UIFeature(FeatureIds::kMedia), UIFeature(FeatureIds::kPaperSourceNumber),
             effectiveSizeEdit, isCustomEffectiveSize, orderedStock, namedPaper},
            true);
        capabilities.SetRequiredFeatures(trayTemp, {isCustomEffectiveSize}, true);
        // The default is set on the nested path, so it touches the coating of the temporary
        // collection and of no other media.
        m_pIntegrators->GetDefaultSettings()
            .GetOptionFeature(
                UIPath({FeatureIds::kZdrvUiPclTrayTempCol, FeatureIds::kMediaCol, FeatureIds::kZdrvMediaCoating}))
            .SetValue(UIValue(ValueIds::kZdrvMediaCoating_Glossy), true, false);
    }
}

// The colour-access, disc-colour and colour-mimic features follow the
// model's colour, its default print language and its colour correction.
void UIDataSource::ApplyColorRules(const SharedFeatureIdSet& job, ICapabilitiesIntegrator& capabilities) {
    auto remove = [&capabilities](std::initializer_list<int> features) {
        for (int number : features) capabilities.MakeFeatureUnsupported(UIPath({number}));
    };
    // The answer comes from the same facts class that gates the constraint tables, so removals and
    // constraints share one notion of a colour device.
    const bool color = UIDataSourceGateFacts(m_productData, m_pIntegrators).IsColorDevice();
    ValueId language;
    // The model's default language, or 0 when it has none.
    const int pdl = m_pIntegrators->GetDefaultSettings()
                            .GetOptionFeature(UIFeature(FeatureIds::kZdrvDriverPdl))
                            .GetDefaultValue(language, FeatureRef::UFAE_NO_ASSERT)
                        ? static_cast<int>(language.GetValueEnum())
                        : 0;
    // The PostScript colour-access feature and its setup need a colour device whose default
    // language is PostScript; failing either, both go.
    if (!color || pdl != ValueIds::kZdrvDriverPdl_PdlPs)
        remove({FeatureIds::kZdrvPrivUiColorAccessSetup, FeatureIds::kZdrvUiColorAccessPs});
    // Everything below concerns colour devices only, so the PCL colour access is removed here as
    // well before the early return.
    if (!color) {
        remove({FeatureIds::kZdrvPrivUiDiscColorSummary, FeatureIds::kZdrvPrivUiDiscColorOptions,
                FeatureIds::kZdrvPrivUiColorMimicShowPreview, FeatureIds::kZdrvUiColorAccessPcl});
        return;
    }
    const CZString product = m_productData.GetPrinterProductUniqueId();
    // Two independent reasons withhold the disc colour: no colour output correction in the job, or
    // one of the four product ids. A listed product loses it even when the correction is
    // supported.
    bool withoutDiscColor = !job.IsFeatureIdInSet(UIFeature(FeatureIds::kZdrvColorOutputCorrection));
    for (const char16_t* id : {u"5151", u"2583", u"4483", u"6133"})
        if (product == CZString(id)) withoutDiscColor = true;
    if (withoutDiscColor) {
        remove({FeatureIds::kZdrvPrivUiDiscColorSummary, FeatureIds::kZdrvPrivUiDiscColorOptions,
                FeatureIds::kZdrvPrivUiColorMimicShowPreview});
    } else if (job.IsFeatureIdInSet(UIFeature(FeatureIds::kColorAdjustmentSet))) {
        // The disc colour needs the custom colour correction among the supported adjustment sets.
        // Without it the summary and the options go, but the preview stays, unlike in the branch
        // above. A job without any adjustment set reaches neither branch and keeps all three.
        std::vector<ValueId> sets;
        capabilities.GetSupportedValuesReference(UIPath({FeatureIds::kColorAdjustmentSet})).GetVectorOfValues(sets);
        bool custom = false;
        for (const ValueId& set : sets)
            custom = custom || static_cast<int>(set.GetValueEnum()) ==
                                   ValueIds::kUndefinedSourceRgbImages_ZdrvCustomColorCorrection;
        if (!custom) remove({FeatureIds::kZdrvPrivUiDiscColorSummary, FeatureIds::kZdrvPrivUiDiscColorOptions});
    }
    // Colour access on a colour device thus follows one language at a time: a PostScript default
    // keeps the PostScript feature, a PCL 5 default keeps the PCL one, and any other default keeps
    // neither.
    if (pdl != ValueIds::kZdrvDriverPdl_PdlPcl5) remove({FeatureIds::kZdrvUiColorAccessPcl});
}

void UIDataSource::CurrentSettingsChanged(const FeatureChangeNotification& change) {
    FeatureServices& services = *m_pFeatureServices;
    // The test is on the last feature of the path alone. The media type registered for is the one
    // in the effective collection; an input-tray change falls through to StartHandlers.
    if (static_cast<int>(change.GetSettingIdWithContext().GetSetting().GetFeatureEnum()) == FeatureIds::kMediaType &&
        services.IsFeatureSupported(UIPath({FeatureIds::kZdrvPrivUiAdvancedPaperState}), true)) {
        ValueId tray;
        services.GetOptionFeature(UIPath({FeatureIds::kMediaCol, FeatureIds::kInputTray}))
            .GetValue(tray, FeatureRef::UFAE_NO_ASSERT);
        // The effective type may be absent, in which case the pointer is null; the condition below
        // tests for that before asking whether it is specified.
        const std::unique_ptr<FeatureRef> effectiveType = services.GetFeature(EffectiveMediaTypePath());
        // The state is changed only when a definite tray is chosen and that tray's media type is
        // known. With automatic selection the present state stands.
        if (static_cast<int>(tray.GetValueEnum()) != ValueIds::kMedia_Automatic && effectiveType &&
            effectiveType->IsSpecified())
            services.GetOptionFeature(UIPath({FeatureIds::kZdrvPrivUiAdvancedPaperState}))
                .SetValue(UIValue(ValueIds::kZdrvPrivUiAdvancedPaperState_ZdrvPrivUiApsNoForceNone), true, false);
    }
    // Called for every change that gets here; StartHandlers lets only the first one through.
    StartHandlers();
}

// Once, at the first current-settings change or when the current settings
// are fully initialised, whichever comes first.
void UIDataSource::StartHandlers() {
    // Returning while the services are unknown leaves the flag clear, so a later notification can
    // still start the handlers.
    if (m_bCurrentSettingsSeen || !m_pFeatureServices) return;
    // Set before the start, so that a settings change made by a starting handler and reported back
    // here does not start them again.
    m_bCurrentSettingsSeen = true;
    if (m_handlers) m_handlers->start(*m_pFeatureServices);
}

void UIDataSource::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& observerInterfaces) {
    // A pointer already set means an earlier model was registered. Its state is dropped before the
    // new interfaces are stored, since ForgetPreviousModel clears this same pointer.
    if (m_pObserverInterfaces != nullptr) ForgetPreviousModel();
    m_pObserverInterfaces = &observerInterfaces;
    for (const UICapabilityRegistration& registration : UICapabilityRegistrations())
        observerInterfaces.RegisterObserver(*this, SETTINGS_CAPABILITIES, registration.path,
                                            FeatureChangeId(registration.change), kUICapabilityPriority);
    observerInterfaces.RegisterObserver(*this, EventId(EVENT_COLOR_RESTRICTED), kUIEventPriority);
}

void UIDataSource::IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) {
    // Stored before the steps below, most of which fetch the default settings or the constraints
    // integrator through this member.
    m_pIntegrators = &integrators;
    ICapabilitiesIntegrator& capabilities = integrators.GetCapabilitiesManager();
    // The order matters. Features and values are declared before lists, supported values and
    // defaults refer to them, and DeclareJobLists records the page-override support that
    // AddConstraints hands to the rule tables.
    DeclareFeatures(capabilities);
    DeclareJobLists(capabilities);
    DeclareContainedFeatures(capabilities);
    StoreDefaults();
    AddConstraints();
    DeclareLateFeatures(capabilities);
}

// The UI constraint tables for the default controller family, then the
// source's own rows.
void UIDataSource::AddConstraints() {
    // Keeps this starting value when the model has no default family, and the tables are then run
    // with it.
    ValueId family(ValueIds::kAny_Unspecified);
    m_pIntegrators->GetDefaultSettings()
        .GetOptionFeature(UIFeature(kSourceControllerFamily))
        .GetDefaultValue(family, FeatureRef::UFAE_NO_ASSERT);
    IConstraintsIntegratorMkII& constraints = m_pIntegrators->GetConstraintsIntegrator();
    AddUIConstraints(constraints, family.GetValueEnum());
    AddOwnConstraints(constraints);
}

// The dispatcher runs the tables every family gets and then the family's;
// the colour-restriction rows are among the common tables.
void UIDataSource::AddUIConstraints(IConstraintsIntegratorMkII& integrator, DataModelIds::tagValueEnum family) {
    // The facts answer the conditions of the rows; the family and the page-override flag are
    // passed in because they were settled earlier in the integration.
    UIDataSourceGateFacts facts(m_productData, m_pIntegrators, family, m_bPageOverridesSupported);
    DeviceRuleRunner(facts, UIRuleRows::kCommon, UIRuleRows::kGroups, UIRuleRows::kGroupCount)
        .Run(u"AddUIConstraints", integrator);
}

void UIDataSource::AddColorRestrictionUIConstraints(IConstraintsIntegratorMkII& integrator) {
    // Runs the same tables as AddUIConstraints under another name and without a particular family,
    // since the restriction does not depend on one.
    UIDataSourceGateFacts facts(m_productData, m_pIntegrators, DataModelIds::VALUE_ANY,
                                m_bPageOverridesSupported);
    DeviceRuleRunner(facts, UIRuleRows::kCommon, UIRuleRows::kGroups, UIRuleRows::kGroupCount)
        .Run(u"AddColorRestrictionUIConstraints", integrator);
}

void UIDataSource::AddOwnConstraints(IConstraintsIntegratorMkII& integrator) {
    UIDataSourceGateFacts facts(m_productData, m_pIntegrators);
    // The source's own table serves two runs, told apart by the name given: this one during
    // integration and the LAN-fax one when fax turns up.
    DeviceRuleRunner(facts, UIRuleRows::kDataSource).Run(u"IntegrateSourceData", integrator);
}

void UIDataSource::AddLanFaxConstraints(IConstraintsIntegratorMkII& integrator) {
    UIDataSourceGateFacts facts(m_productData, m_pIntegrators);
    DeviceRuleRunner(facts, UIRuleRows::kDataSource).Run(u"IntegrateLanFaxSourceData", integrator);
}

// The secure-print branch's default, the paper-type mismatch resolution when
// the printer has a mismatch policy, and the two passcodes, which follow the
// capabilities of the printer's own.
void UIDataSource::DeclareLateFeatures(ICapabilitiesIntegrator& capabilities) {
    ListOfFeaturesRef defaults = m_pIntegrators->GetDefaultSettings();
    // A starting value only; UpdateCurrentSettings sets the current one once the printer's
    // password rule can be asked.
    defaults.GetOptionFeature(UIFeature(FeatureIds::kZdrvPrivUiSecurePrintBranch))
        .SetValue(UIValue(ValueIds::kZdrvPrivUiSecurePrintBranch_Numeric));
    // The resolution is not offered at all on a printer without a mismatch policy. With one, it is
    // added as supported, then made required, then given its two values and its default.
    if (capabilities.IsFeatureSupported(UIPath({kSourceMismatchPolicy}), true, true)) {
        const FeatureId resolution = UIFeature(FeatureIds::kZdrvPrivUiTypeMismatchResolution);
        capabilities.AddSupportedFeature(JobLevel(), resolution, true);
        capabilities.AddRequiredFeature(JobLevel(), resolution, true);
        capabilities.SetSupportedValues(UIPath({FeatureIds::kZdrvPrivUiTypeMismatchResolution}),
                                        ValueRange(20316, 20317), false);
        defaults.GetOptionFeature(resolution)
            .SetValue(ValueId(ValueIds::kZdrvPrivUiTypeMismatchResolution_ZdrvPrivUiPaperMismatchPrompt));
    }
    // An alias ties the UI's passcode to the printer's password, so its limits need not be copied
    // or kept in step by hand. It is made only when there is a password to follow.
    if (capabilities.IsFeatureSupported(UIPath({FeatureIds::kJobPassword}), true, true))
        capabilities.AddCapabilitiesAlias(UIPath({FeatureIds::kZdrvPrivUiSecurePrintPasscode}),
                                          UIPath({FeatureIds::kJobPassword}));
    // The save password sits three levels deep, so support is asked on the whole path and not on
    // the last feature alone.
    const FeatureIdWithContext savePassword =
        UIPath({FeatureIds::kJobSaveDisposition, FeatureIds::kSaveInfo, FeatureIds::kSavePassword});
    if (capabilities.IsFeatureSupported(savePassword, true, true))
        capabilities.AddCapabilitiesAlias(UIPath({FeatureIds::kZdrvPrivUiSavePasscode}), savePassword);
}

// The state features of the list are declared together after the values;
// the single ones where they are reached, the pad-pages summary state right
// after the pad-print warning; the booklet flag follows the values and the
// secure-print branch comes last.
void UIDataSource::DeclareFeatures(ICapabilitiesIntegrator& capabilities) {
    using namespace UIDataSourceRows;
    std::vector<ICapabilitiesIntegrator::StateOnlyFeature> stateList;
    // Held back in the first pass and declared in the second, directly behind the warning it
    // follows. It stays null when the table has no such row, and then nothing is added.
    const FeatureRow* padPagesSummary = nullptr;
    for (std::size_t i = 0; i < kFeatureCount; ++i) {
        const FeatureRow& row = kFeatures[i];
        if (row.form == kStateInList) {
            // Only collected here; the whole list goes to the model in one call after the values.
            stateList.emplace_back(CZString(row.keyword), static_cast<tagFeatureEnum>(row.number));
        } else if (row.form == kStateSingly && row.number == FeatureIds::kZdrvPrivUiPadPagesSummaryState) {
            padPagesSummary = &row;
        } else if (row.form == kStateSingly) {
            capabilities.AddStateOnlyFeature(CZString(row.keyword), static_cast<tagFeatureEnum>(row.number), row.mode,
                                             row.job);
        }
    }
    for (std::size_t i = 0; i < kFeatureCount; ++i) {
        const FeatureRow& row = kFeatures[i];
        // The two features named here are declared further down at their own places; without this
        // test they would be declared twice.
        if (row.form != kFull || row.number == FeatureIds::kZdrvPrivBookletCreationOpen ||
            row.number == FeatureIds::kZdrvPrivUiSecurePrintBranch)
            continue;
        DeclareFullFeature(capabilities, row);
        if (row.number == kSourcePadPrintWarning && padPagesSummary)
            capabilities.AddStateOnlyFeature(CZString(padPagesSummary->keyword),
                                             static_cast<tagFeatureEnum>(padPagesSummary->number),
                                             padPagesSummary->mode, padPagesSummary->job);
    }
    // Each value names the feature it belongs to, so the rows come after the loop that declares
    // the features.
    for (std::size_t i = 0; i < kValueCount; ++i)
        capabilities.GetOrCreateValue(UIFeature(kValues[i].feature), CZString(kValues[i].keyword),
                                      static_cast<tagValueEnum>(kValues[i].number), nullptr);
    DeclareFullFeature(capabilities, *FindFeatureRow(FeatureIds::kZdrvPrivBookletCreationOpen));
    capabilities.AddStateOnlyFeatures(stateList, DM_MODE_DOCUMENT, true);
    const FeatureIdWithContext adjustments = UIPath({kSourceCustomColorAdjustmentsCol});
    capabilities.AddSupportedFeature(adjustments, UIFeature(kSourceCieMoreAdjustments), true);
    capabilities.AddSupportedFeature(adjustments, UIFeature(kSourceGrayMoreAdjustments), true);
    DeclareFullFeature(capabilities, *FindFeatureRow(FeatureIds::kZdrvPrivUiSecurePrintBranch));
    // The watermark collection joins the job before the media collection is added inside it.
    capabilities.AddSupportedFeature(JobLevel(), UIFeature(FeatureIds::kZdrvWatermarkCol), true);
    capabilities.AddSupportedFeature(UIPath({FeatureIds::kZdrvWatermarkCol}), UIFeature(FeatureIds::kMediaCol), true);
}

void UIDataSource::DeclareJobLists(ICapabilitiesIntegrator& capabilities) {
    using namespace UIDataSourceRows;
    // Rows marked for colour access are taken only when the printer has it, so a printer without
    // it never gets those features in any of the three job lists.
    const bool colorAccess = capabilities.IsFeatureSupported(UIPath({FeatureIds::kZdrvColorAccess}), true, true);
    std::vector<FeatureId> supported, required, userDefinable;
    for (std::size_t i = 0; i < kListCount; ++i) {
        const ListRow& row = kLists[i];
        if (row.colorAccessOnly && !colorAccess) continue;
        (row.list == kSupported ? supported : row.list == kRequired ? required : userDefinable)
            .push_back(UIFeature(row.feature));
    }
    // Kept in a member because the constraint tables need the answer later, also when the colour
    // restriction runs them again.
    m_bPageOverridesSupported = capabilities.IsFeatureSupported(UIPath({FeatureIds::kPageOverrides}), true, true);
    // One supported device option is enough. The loop stops there, so the installable-options
    // feature enters the list once however many options the printer has.
    for (int option : kDeviceOptions) {
        if (!capabilities.IsFeatureSupported(UIPath({option}), true, true)) continue;
        supported.push_back(UIFeature(kSourceInstallableOptions));
        m_pIntegrators->GetDefaultSettings().GetBooleanFeature(UIFeature(kSourceInstallableOptions)).SetValue(true);
        break;
    }
    supported.push_back(UIFeature(FeatureIds::kZdrvPrivUiSecurePrintBranch));
    // The preference is read while the lists are built, so a change the user makes later shows
    // only when a model is integrated again.
    if (UIAutomationPreferred()) supported.push_back(UIFeature(FeatureIds::kZdrvPrivUiAutomationMode));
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
    // A cover nested in another collection, hence two numbers; the front and back covers below are
    // top-level features.
    const FeatureIdWithContext padCover = UIPath({739, 743});
    capabilities.AddSupportedFeatures(padCover,
                                      {UIFeature(FeatureIds::kZdrvPrivUiPadPagesSummaryState), namedPaper, orderedStock,
                                       effectiveSizeEdit, isCustomEffectiveSize},
                                      true);
    capabilities.AddRequiredFeature(padCover, isCustomEffectiveSize, true);
    const FeatureIdWithContext front = UIPath({197}), back = UIPath({198});
    // Both covers get the same features in one place, so that neither can drift from the other.
    for (const FeatureIdWithContext* cover : {&front, &back})
        capabilities.AddSupportedFeatures(
            *cover, {coverState, tray, printedCover, effectiveSizeEdit, isCustomEffectiveSize, orderedStock, namedPaper},
            true);
    capabilities.AddRequiredFeature(front, isCustomEffectiveSize, true);
    capabilities.AddRequiredFeature(back, isCustomEffectiveSize, true);
    capabilities.AddSupportedFeature(UIPath({FeatureIds::kPageOverrides}), isCustomEffectiveSize, true);
    capabilities.AddSupportedFeature(UIPath({200}), isCustomEffectiveSize, true);
    capabilities.AddUserDefinableFeature(front, orderedStock, true);
    capabilities.AddUserDefinableFeature(back, orderedStock, true);
    capabilities.AddSupportedFeature(UIPath({420}), tray, true);

    struct SupportedValues {
        int feature;
        std::vector<ValueId> values;
        // Handed to SetSupportedValues as its last argument, row by row.
        bool add;
    };
    // Each row gives one UI option the values it may take: 2041 takes the four values from 20205
    // to 20208. A value left out of its row is not offered, even if it has been declared.
    const SupportedValues table[] = {
        {2041, ValueRange(20205, 20208), false},
        {2210, ValueRange(20209, 20210), false},
        {2086, ValueRange(20146, 20149), false},
        {2173, ValueRange(20189, 20190), false},
        {2186, ValueRange(20195, 20201), true},
        {FeatureIds::kZdrvPrintWithJobs, ValueRange(8610, 8612), true},
        {2232, ValueRange(20211, 20212), false},
        {2237, ValueRange(20213, 20215), true},
        {2239, ValueRange(20216, 20223), true},
        {2245, ValueRange(20224, 20225), true},
        {2247, ValueRange(20226, 20227), true},
        {2256, Values({5010, 5011}), true},
        {FeatureIds::kZdrvPrivUiSecurePrintBranch, Values({9787, 9788}), true},
    };
    for (const SupportedValues& row : table) capabilities.SetSupportedValues(UIPath({row.feature}), row.values, row.add);
    // Kept out of the table because these two values are found by keyword text and not by number.
    capabilities.SetSupportedValues(UIPath({kSourceInsertOptions}), {InsertOption(capabilities, kSourceInsertAfterPagesText),
                                                                     InsertOption(capabilities, kSourceInsertAtStartText)},
                                    true);

    const FeatureIdWithContext saveInfo = UIPath({FeatureIds::kJobSaveDisposition, FeatureIds::kSaveInfo});
    // The UI's save location is useful if the user may define locations or if the printer has
    // mailbox numbers; either one is enough. It is then both supported and user-definable.
    if (capabilities.IsFeatureUserDefinable(saveInfo, UIFeature(FeatureIds::kSaveLocation), false) ||
        capabilities.IsFeatureSupportedInContext(saveInfo, UIFeature(kSourceSaveLocationMailbox), true, true)) {
        capabilities.AddSupportedFeature(JobLevel(), UIFeature(FeatureIds::kZdrvUiSaveLocation), true);
        capabilities.AddUserDefinableFeature(JobLevel(), UIFeature(FeatureIds::kZdrvUiSaveLocation), true);
    }
}

// The defaults of the feature rows, the user-name info, the insert options,
// the print-with features, the colour-access PINs' placeholder, the colour
// type (supplemental).
void UIDataSource::StoreDefaults() {
    using namespace UIDataSourceRows;
    // The reference leads to the model's default settings, so each SetValue below writes straight
    // into them.
    ListOfFeaturesRef defaults = m_pIntegrators->GetDefaultSettings();
    for (std::size_t i = 0; i < kFeatureCount; ++i) {
        const FeatureRow& row = kFeatures[i];
        const FeatureId feature = UIFeature(row.number);
        switch (row.defaultKind) {
            case kDefaultFalse:
            // False and true share one line: the comparison itself yields the value to store.
            case kDefaultTrue: defaults.GetBooleanFeature(feature).SetValue(row.defaultKind == kDefaultTrue); break;
            case kDefaultInteger: defaults.GetIntegerFeature(feature).SetValue(row.defaultNumber); break;
            case kDefaultText: defaults.GetStringFeature(feature).SetValue(CZString(row.defaultText)); break;
            case kDefaultValue:
                defaults.GetOptionFeature(feature).SetValue(ValueId(static_cast<tagValueEnum>(row.defaultNumber)));
                break;
            case kDefaultNone:
            // Nothing is stored here for these two kinds. The code after the loop and
            // DeclareLateFeatures set some defaults of their own.
            case kDefaultByCode: break;
        }
    }
    defaults.GetStringFeature(UIFeature(FeatureIds::kZdrvPrivUiUserNameInfo)).SetValue(UIUserNameInfo());
    ICapabilitiesIntegrator& capabilities = m_pIntegrators->GetCapabilitiesManager();
    // The same keyword lookup as in DeclareContainedFeatures, so the default equals the first of
    // the two values offered there.
    defaults.GetOptionFeature(UIFeature(kSourceInsertOptions))
        .SetValue(InsertOption(capabilities, kSourceInsertAfterPagesText));
    defaults.GetOptionFeature(UIFeature(FeatureIds::kZdrvPrintWithJobs))
        .SetValue(ValueId(ValueIds::kZdrvPrintWithJobs_PrintWithPersonalAndShared));
    defaults.GetBooleanFeature(UIFeature(FeatureIds::kZdrvPrintWithShowMru)).SetValue(false);
    CZString placeholder;
    // Both PINs take the same placeholder. When it is rejected neither default is written,
    // whatever text the call left behind.
    if (UIColorAccessPinPlaceholder(placeholder)) {
        defaults.GetStringFeature(UIFeature(FeatureIds::kZdrvUiColorAccessPs)).SetValue(placeholder);
        defaults.GetStringFeature(UIFeature(FeatureIds::kZdrvUiColorAccessPcl)).SetValue(placeholder);
    } else {
        // Noted once per process, not once per source: exchange returns the earlier state and sets
        // the flag in one step, so two threads cannot both write the line.
        static std::atomic<bool> noted{false};
        if (!noted.exchange(true))
            OutputDebugStringW(u"UIDataSource: no colour-access PIN placeholder set; the PINs get no default");
    }
    // Goes into the supplemental defaults, a list apart from the one filled above.
    m_pIntegrators->GetSupplementalDefaultSettings()
        .GetOptionFeature(UIFeature(FeatureIds::kZdrvPrivUiColorType))
        .SetValue(ValueId(ValueIds::kZdrvPrivUiColorType_ZdrvPrivUiColorTypeSrgb));
}

void UIDataSource::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) {
    // Cancelling repeats the path, change and priority used at registration, which is why both
    // walk the same list. The job type, the save info, the named-paper editor and the PCL paper
    // sources stay followed.
    for (const UICapabilityRegistration& registration : UICapabilityRegistrations())
        if (registration.cancelledAfterIntegration)
            observerInterfaces.UnregisterObserver(*this, SETTINGS_CAPABILITIES, registration.path,
                                                  FeatureChangeId(registration.change), kUICapabilityPriority);
    // FEATURE_ANY as the first step matches the input tray of a media collection under any parent,
    // so covers and exceptions count as well as the job. CurrentSettingsChanged has no rule for
    // the tray itself; such a change serves to start the handlers.
    observerInterfaces.RegisterObserver(*this, SETTINGS_CURRENT,
                                        UIPath({FEATURE_ANY, FeatureIds::kMediaCol, FeatureIds::kInputTray}),
                                        FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED), OBSERVER_PRIORITY_FEATURE_SYNC);
    observerInterfaces.RegisterObserver(*this, SETTINGS_CURRENT, EffectiveMediaTypePath(),
                                        FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED), OBSERVER_PRIORITY_FEATURE_SYNC);
    // Registered without a particular kind of change, unlike the two above. This and the print
    // language below also lead only to StartHandlers.
    observerInterfaces.RegisterObserver(*this, SETTINGS_CURRENT, UIPath({kSourceControllerFamily}), kUICapabilityPriority);
    observerInterfaces.RegisterObserver(*this, SETTINGS_CURRENT, UIPath({FeatureIds::kZdrvDriverPdl}),
                                        kUICapabilityPriority);
    // The other way to start the handlers, for a model whose settings are initialised without a
    // change that is followed here.
    observerInterfaces.RegisterObserver(*this, EventId(EVENT_CURRENT_SETTINGS_FULLY_INITIALIZED), kUIEventPriority);
}

void UIDataSource::UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) {
    // Cancelled with the path, change and priority it was registered with.
    observerInterfaces.UnregisterObserver(*this, SETTINGS_CURRENT, EffectiveMediaTypePath(),
                                          FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED), OBSERVER_PRIORITY_FEATURE_SYNC);
    // From here the user's edits of the save names go to the job.
    if (m_handlers) m_handlers->registerForUIFeatures();
}

// Declared inside the first capability change whose job types offer fax;
// the flag is set first, so a failing run is not tried again.
void UIDataSource::IntegrateLanFaxSourceData() {
    using namespace UIDataSourceRows;
    // Every later job-type change that still offers fax ends here, so the features, constraints
    // and defaults are added once per model.
    if (m_bLanFaxIntegrated) return;
    m_bLanFaxIntegrated = true;
    ICapabilitiesIntegrator& capabilities = m_pIntegrators->GetCapabilitiesIntegrator();
    // State features are collected and declared first, then the full ones, then the values, so
    // each step refers only to what already exists.
    std::vector<ICapabilitiesIntegrator::StateOnlyFeature> state;
    for (std::size_t i = 0; i < kLanFaxFeatureCount; ++i)
        if (kLanFaxFeatures[i].form == kStateInList)
            state.emplace_back(CZString(kLanFaxFeatures[i].keyword),
                               static_cast<tagFeatureEnum>(kLanFaxFeatures[i].number));
    capabilities.AddStateOnlyFeatures(state, DM_MODE_DOCUMENT, true);
    for (std::size_t i = 0; i < kLanFaxFeatureCount; ++i)
        if (kLanFaxFeatures[i].form == kFull) DeclareFullFeature(capabilities, kLanFaxFeatures[i]);
    for (std::size_t i = 0; i < kLanFaxValueCount; ++i)
        capabilities.GetOrCreateValue(UIFeature(kLanFaxValues[i].feature), CZString(kLanFaxValues[i].keyword),
                                      static_cast<tagValueEnum>(kLanFaxValues[i].number), nullptr);
    // Each run of rows of one list and parent is one call.
    for (std::size_t i = 0; i < kLanFaxListCount;) {
        // The outer loop has no step of its own; the inner one advances i. The first row matches
        // itself, so each round consumes at least one row. Rows A, A, B, A make three calls, not
        // two, so rows of one list and parent should stand together.
        const ParentListRow& first = kLanFaxLists[i];
        std::vector<FeatureId> features;
        for (; i < kLanFaxListCount && kLanFaxLists[i].list == first.list && kLanFaxLists[i].parent == first.parent;
             ++i)
            features.push_back(UIFeature(kLanFaxLists[i].feature));
        // The job goes by its shared constant path; any other parent is taken as a top-level
        // collection.
        const FeatureIdWithContext parent = first.parent == FeatureIds::kZdrvJob ? JobLevel() : UIPath({first.parent});
        if (first.list == kSupported)
            capabilities.AddSupportedFeatures(parent, features, true);
        else
            capabilities.SetRequiredFeatures(parent, features, true);
    }
    capabilities.SetSupportedValues(UIPath({kSourceOldPhonebookOption}), ValueRange(20178, 20180), false);
    capabilities.SetSupportedValues(UIPath({kSourcePhonebookFormat}), Values({20204, 20202, 20203}), false);
    // The options the LAN-fax pages use by number offer the values declared for them.
    for (std::size_t i = 0; i < kLanFaxValueCount; ++i) {
        const int feature = kLanFaxValues[i].feature;
        // These two were given their full lists just above, in an order of their own, and are not
        // touched again.
        if (feature == kSourceOldPhonebookOption || feature == kSourcePhonebookFormat) continue;
        // One call for each row with a single value: a feature with three declared values gets
        // three calls.
        capabilities.SetSupportedValues(UIPath({feature}), Values({kLanFaxValues[i].number}), true);
    }
    AddLanFaxConstraints(m_pIntegrators->GetConstraintsIntegrator());
    ListOfFeaturesRef defaults = m_pIntegrators->GetDefaultSettings();
    for (std::size_t i = 0; i < kLanFaxDefaultCount; ++i) {
        const DefaultRow& row = kLanFaxDefaults[i];
        // A parent of 0 means the default belongs to the top-level list; otherwise it goes into
        // the parent's nested list.
        ListOfFeaturesRef list = row.parent ? defaults.GetListOfFeatures(UIFeature(row.parent)) : defaults;
        const FeatureId feature = UIFeature(row.feature);
        switch (row.kind) {
            case kDefaultFalse:
                list.GetBooleanFeature(feature).SetValue(false);
                break;
            case kDefaultInteger:
                list.GetIntegerFeature(feature).SetValue(row.number);
                break;
            case kDefaultText:
                // Always stores an empty text, whatever the row holds, unlike StoreDefaults, which
                // takes the text from the row.
                list.GetStringFeature(feature).SetValue(CZString());
                break;
            case kDefaultValue:
                list.GetOptionFeature(feature).SetValue(UIValue(row.number), true, false);
                break;
            // Reached by the kinds not listed, kDefaultTrue among them; such a row stores nothing.
            default:
                break;
        }
    }
}
