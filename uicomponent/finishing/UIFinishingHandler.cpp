/*
 * Keeps the finishing capability manager, the pad-printing features and the stapling flag in step
 * with the data model. Data arrives in stages: the integrators come first and the feature services
 * later, and both are kept as borrowed pointers because notifications need them afterwards.
 * ProcessNotification drives the rest: a capabilities change can create, update or drop the
 * manager, while a current-settings change can attach it, refresh it or recompute the pads. A
 * manager is thus first created and integrated and only then attached, and m_attached records
 * whether that last step is done.
 */
#include "uicomponent/finishing/UIFinishingHandler.h"

#include <string>
#include <vector>
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"
#include "deviceinterface/FinisherDatabase.h"
#include "environment/ProductData.h"
#include "uicomponent/framework/UIDebugLog.h"
#include "uicomponent/finishing/UIAdvancedFinishingCapabilityManager.h"
#include "uicomponent/finishing/UISimpleFinishingCapabilityManager.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

using namespace DataModelIds;

namespace {
namespace finishinghandler {
enum : int {
    kPadStatus = FeatureIds::kZdrvPrivUiPadPrintStatus,
    kPadCount = FeatureIds::kZdrvPrivUiNumberOfPads,
};

// Ids travel through this code as plain int, so one table or loop can hold ids from different
// enums. The casts check nothing: n must already be a valid number.
FeatureId Fid(int n) { return FeatureId(static_cast<tagFeatureEnum>(n)); }
ValueId Vid(int n) { return ValueId(static_cast<tagValueEnum>(n)); }
FeatureIdWithContext AtJob(int n) { return FeatureIdWithContext(Fid(n)); }
// FEATURE_ANY stands in front of the feature, so the path is not tied to the job level as AtJob's
// is.
FeatureIdWithContext Anywhere(int n) {
    FeatureIdWithContext path;
    path.PushFeature(Fid(FEATURE_ANY)).PushFeature(Fid(n));
    return path;
}
// The separator sheets' type, which the slip-sheet choice follows.
FeatureIdWithContext SeparatorSheetsType() {
    return FeatureIdWithContext(AtJob(FeatureIds::kSeparatorSheets), Fid(FeatureIds::kSeparatorSheetsType));
}
// The count sits beneath "pad-printing" and needs this two-step path, while the pad status sits at
// job level and is reached with AtJob.
FeatureIdWithContext PadCount() { return FeatureIdWithContext(AtJob(FeatureIds::kPadPrinting), Fid(kPadCount)); }

// Registering and unregistering both walk this table, so a feature added here is also cancelled
// when population ends.
const int kWatchedDuringPopulation[] = {FeatureIds::kFinishings,
                                        FeatureIds::kZdrvBooklet,
                                        FeatureIds::kZdrvDeviceOptionalHolePunch,
                                        FeatureIds::kZdrvDeviceOptionalFinisher,
                                        FeatureIds::kZdrvDeviceOptionalBookletModule,
                                        FeatureIds::kZdrvDeviceOptionalBookletFinishingUnit};

enum class Kind { None, Simple, Advanced, Multi };

// Which manager the offered "finishings" values call for.
Kind ChooseManager(const std::vector<ValueId>& offered, bool fennic) {
    // The flags add up over the whole list, so neither the order of the values nor duplicates
    // change the result. For example, {6254, 6270} sets staple, punch and simple but not advanced
    // and gives Simple; adding 6252 sets advanced and turns the same list into Multi.
    bool advanced = false, staple = false, punch = false, simple = false;
    for (const ValueId& value : offered) {
        const int v = value.GetValueEnum();
        if (v == 6252) {
            advanced = true;
        } else if (v == 6254 || v == 6258 || v == 6285 || v == 6286) {
            staple = simple = true;
        } else if ((v >= 6255 && v <= 6257) || (v >= 6259 && v <= 6265)) {
            staple = true;
            // On a Fennic controller these values count as stapling but do not call for the
            // advanced manager by themselves. {6254, 6255} therefore gives Simple there and
            // Advanced elsewhere.
            if (!fennic) advanced = true;
        } else if (v >= 6267 && v <= 6269) {
            if (!fennic) advanced = true;
        } else if (v == 6266) {
            simple = true;
        } else if (v >= 6270 && v <= 6272) {
            punch = simple = true;
        }
    }
    // Advanced outranks simple, and Multi needs stapling and punching as well. Staple and punch
    // without an advanced value stay with the simple manager.
    if (advanced) return staple && punch ? Kind::Multi : Kind::Advanced;
    if (simple) return Kind::Simple;
    // Values that set neither flag still get a manager, the advanced one; only an empty list gives
    // none.
    return offered.empty() ? Kind::None : Kind::Advanced;
}
}  // namespace finishinghandler
}  // namespace

using namespace finishinghandler;

UIFinishingHandler::UIFinishingHandler(ProductData& productData) : m_productData(productData) {}

// Defaulted here and not in the header, which only forward-declares the manager: unique_ptr needs
// the complete type to delete it.
UIFinishingHandler::~UIFinishingHandler() = default;

void UIFinishingHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& observerInterfaces) {
    for (int feature :
         {FeatureIds::kFinishings, FeatureIds::kZdrvUiFinshing_2HolePunch, FeatureIds::kZdrvUiFinshing_3HolePunch,
          FeatureIds::kZdrvUiFinshing_4HolePunch, FeatureIds::kZdrvUiFinshingZFold})
        observerInterfaces.RegisterObserver(*this, SettingsInstanceId(SETTINGS_CAPABILITIES), AtJob(feature),
                                            FeatureChangeId(FEAT_CHANGE_SUPPORTED_CHANGED),
                                            OBSERVER_PRIORITY_FEATURE_SYNC);
}

void UIFinishingHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) {
    // Stored before the early return below, because the manager is created from these integrators
    // even on a printer without pad printing.
    m_integrators = &integrators;
    ICapabilitiesIntegrator& capabilities = integrators.GetCapabilitiesIntegrator();
    if (!capabilities.IsFeatureSupported(AtJob(FeatureIds::kPadPrinting), true, true)) return;
    capabilities.AddSupportedFeature(FeatureIdWithContext(), Fid(kPadStatus), true);
    capabilities.AddSupportedFeature(AtJob(FeatureIds::kPadPrinting), Fid(kPadCount), true);
    // The default count set below, 1, is the lower end of this range.
    capabilities.SetIntRange(PadCount(), 1, 500);
    capabilities.SetSupportedValues(AtJob(kPadStatus),
                                    {Vid(ValueIds::kZdrvPrivUiPadPrintStatus_ZdrvPrivUiPadPrintDisabled),
                                     Vid(ValueIds::kZdrvPrivUiPadPrintStatus_ZdrvPrivUiPadPrintEnabled)},
                                    false);
    integrators.GetDefaultSettings()
        .GetOptionFeature(Fid(kPadStatus))
        .SetValue(Vid(ValueIds::kZdrvPrivUiPadPrintStatus_ZdrvPrivUiPadPrintDisabled), true, false);
    integrators.GetSupplementalDefaultSettings().GetIntegerFeature(PadCount()).SetValue(1);
}

// The path is open for the table's features because AtJob would limit the watch to the job level.
void UIFinishingHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) {
    for (int feature : kWatchedDuringPopulation)
        observerInterfaces.RegisterObserver(*this, SettingsInstanceId(SETTINGS_CURRENT), Anywhere(feature),
                                            OBSERVER_PRIORITY_FEATURE_SYNC);
    // This watch and the next are outside the table, so UnregisterForCurrentSettingsChanges leaves
    // them in place and both choices are still followed after population.
    observerInterfaces.RegisterObserver(*this, SettingsInstanceId(SETTINGS_CURRENT), AtJob(FeatureIds::kPadPrinting),
                                        OBSERVER_PRIORITY_FEATURE_SYNC);
    observerInterfaces.RegisterObserver(*this, SettingsInstanceId(SETTINGS_CURRENT), SeparatorSheetsType(),
                                        OBSERVER_PRIORITY_FEATURE_SYNC);
}

void UIFinishingHandler::UpdateCurrentSettings(FeatureServices& featureServices) {
    // Only the pointer is kept here. A waiting manager is attached by the next current-settings
    // change that reaches ProcessNotification.
    m_featureServices = &featureServices;
}

void UIFinishingHandler::UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) {
    for (int feature : kWatchedDuringPopulation)
        observerInterfaces.UnregisterObserver(*this, SettingsInstanceId(SETTINGS_CURRENT), Anywhere(feature),
                                              OBSERVER_PRIORITY_FEATURE_SYNC);
    for (int feature : {FeatureIds::kFinishings, FeatureIds::kFinishingsCol})
        observerInterfaces.RegisterUpgradeObserver(*this, SettingsInstanceId(SETTINGS_CURRENT), AtJob(feature),
                                                   OBSERVER_PRIORITY_FEATURE_SYNC);
    // From now on createCapabilityManager attaches a new manager at once instead of leaving it to
    // a later notification.
    m_populationEnded = true;
}

void UIFinishingHandler::ProcessNotification(const INotification& notification, unsigned) {
    // Only bundles are handled; a notification of another type is ignored, as is a bundled item
    // that is not a feature change.
    const auto* bundle = dynamic_cast<const NotificationBundle*>(&notification);
    if (!bundle) return;
    // GetNext in the body moves the iterator on, so the loop needs no step expression and continue
    // cannot repeat an item.
    for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
        const auto* change = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
        if (!change) continue;
        const int instance = change->GetSettingsInstanceId().GetSettingsEnum();
        const int kind = change->GetFeatureChangeId().GetFeatureChangeEnum();
        const int feature = change->GetSettingIdWithContext().GetSetting().GetFeatureEnum();
        if (instance == SETTINGS_CAPABILITIES) {
            // The null test covers changes that arrive before IntegrateSourceData. Since a manager
            // is created only past this point, an existing manager implies that m_integrators is
            // set, which attachManager relies on.
            if (kind != FEAT_CHANGE_SUPPORTED_CHANGED || !m_integrators) continue;
            if (feature == FeatureIds::kFinishings) {
                if (m_integrators->GetCapabilitiesIntegrator().IsFeatureSupported(AtJob(FeatureIds::kFinishings), true,
                                                                                  true)) {
                    // Repeated notices of support keep the present manager. If an earlier attempt
                    // made none because no values were offered, this tries again.
                    if (!m_manager) createCapabilityManager();
                } else if (m_manager) {
                    // The manager has to withdraw what it put into the integrators while it still
                    // exists, so this comes before the reset. Clearing m_attached makes sure a
                    // successor is attached anew.
                    m_manager->withdrawCapabilities(*m_integrators);
                    m_manager.reset();
                    m_attached = false;
                }
            } else if (m_manager) {
                // The other watched features, punching and z-fold, only matter to a manager that
                // already exists; they never create one.
                m_manager->updateSupportedFeatures(m_integrators->GetCapabilitiesIntegrator());
            }
        } else if (instance == SETTINGS_CURRENT) {
            // An import takes this branch whatever feature it names, since the manager rereads the
            // current settings as a whole.
            if (kind == FEAT_CHANGE_FEATURE_IMPORTED) {
                // The refresh reads through the feature services: attach first.
                if (m_manager && !m_attached && m_featureServices) attachManager();
                if (m_manager && m_attached) m_manager->refreshFromCurrentSettings();
            } else if (feature == FeatureIds::kPadPrinting && m_featureServices) {
                updatePadPrinting();
            } else if (feature == FeatureIds::kSeparatorSheetsType && m_manager && m_attached) {
                // A separator-sheet type chosen directly carries the
                // slip-sheet choice along before the rows tying the two run.
                if (auto* advanced = dynamic_cast<UIAdvancedFinishingCapabilityManager*>(m_manager.get()))
                    advanced->refreshSlipSheet();
            }
            // Whichever watched feature changed, a manager created during population gets attached
            // here as soon as the feature services are known.
            if (m_manager && m_featureServices && !m_attached) attachManager();
        }
    }
}

void UIFinishingHandler::createCapabilityManager() {
    std::vector<ValueId> offered;
    // A failed query counts as an empty offer, which leads to Kind::None and leaves m_manager
    // null.
    if (!m_integrators->GetCapabilitiesIntegrator().GetSupportedValues(AtJob(FeatureIds::kFinishings), offered))
        offered.clear();
    switch (ChooseManager(offered,
                          m_productData.GetControllerFamily() == ValueIds::kZdrvPrinterControllerFamily_ZdrvFennic)) {
        case Kind::Multi: m_manager.reset(new UIMultiFinishingCapabilityManager()); break;
        case Kind::Advanced: m_manager.reset(new UIAdvancedFinishingCapabilityManager()); break;
        case Kind::Simple: m_manager.reset(new UISimpleFinishingCapabilityManager()); break;
        case Kind::None: return;
    }
    // The new manager has no feature services yet, whatever held for the one before it.
    m_attached = false;
    m_manager->integrateCapabilities(*m_integrators);
    m_manager->addConstraints(*m_integrators);
    // A manager made after population would otherwise wait for a current
    // settings change that may never come.
    if (m_populationEnded && m_featureServices) attachManager();
}

void UIFinishingHandler::attachManager() {
    // Callers must have checked m_manager and m_featureServices, as both are dereferenced
    // untested. The manager gets to prepare with the capabilities before it is handed the
    // services.
    m_manager->prepareAttach(m_integrators->GetCapabilitiesIntegrator(), *m_featureServices);
    m_manager->attachFeatureServices(*m_featureServices);
    m_attached = true;
    // The stapling flag depends on the manager's view of the installed finisher, so it is written
    // again with each attachment.
    updateStaplingCapability();
}

void UIFinishingHandler::updatePadPrinting() {
    OptionFeatureRef status = m_featureServices->GetOptionFeature(AtJob(kPadStatus));
    // Whether "pad-printing" is specified decides the status. When it is not, the pad count keeps
    // its last value.
    if (!m_featureServices->GetListOfFeatures(AtJob(FeatureIds::kPadPrinting)).IsSpecified()) {
        status.SetValue(Vid(ValueIds::kZdrvPrivUiPadPrintStatus_ZdrvPrivUiPadPrintDisabled), true, false);
        return;
    }
    // Enabled is set before the numbers are read, so the status is right even when the count below
    // cannot be worked out.
    status.SetValue(Vid(ValueIds::kZdrvPrivUiPadPrintStatus_ZdrvPrivUiPadPrintEnabled), true, false);
    int copies = 0;
    if (!m_featureServices->GetIntegerFeature(AtJob(FeatureIds::kCopies)).GetValue(copies)) return;
    int sheets = 0;
    const bool read = m_featureServices
                          ->GetIntegerFeature(FeatureIdWithContext(AtJob(FeatureIds::kPadPrinting),
                                                                   Fid(FeatureIds::kNumberOfSheetsPerPad)))
                          .GetValue(sheets);
    // Zero is caught together with a failed read because it would be the divisor below, and
    // integer division by zero is undefined. The previous count stays and the debug line tells
    // which of the two happened.
    if (!read || sheets == 0) {
        CZString line(u"number-of-sheets-per-pad is ");
        line += read ? u"0" : u"unreadable";
        line += u": the number of pads stays";
        UIWriteDebugLine(line, u"UIFinishingHandler::updatePadPrinting");
        return;
    }
    // Whole pads only, as integer division drops the rest: 120 copies at 50 sheets per pad give 2.
    m_featureServices->GetIntegerFeature(PadCount()).SetValue(copies / sheets);
}

void UIFinishingHandler::updateStaplingCapability() {
    // Without a manager the device counts as not stapling capable. The services are used
    // unchecked, which holds because attachManager is the caller.
    const bool stapling = m_manager && m_manager->isInstalledFinisherStapling();
    m_featureServices->GetOptionFeature(AtJob(FeatureIds::kZdrvDeviceStaple))
        .SetValue(Vid(stapling ? ValueIds::kZdrvDeviceStaple_StaplingCapable
                               : ValueIds::kZdrvDeviceStaple_NotStaplingCapable),
                  true, false);
}
