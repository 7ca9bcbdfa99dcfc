/*
 * Prepares two temporary collections, one for page exceptions and one for inserts, from the first
 * item of the matching list. Capability changes set the support flags, and the first usable change
 * of a list's current value triggers the preparation. ProcessNotification walks a bundle through
 * examine, which gathers marks, and only then changes capabilities, all inside one mass set. A
 * collection is declared, filled by copying and then given its UI features, in that order. Later
 * changes in trapping or image shift support are carried over to the exception collection by
 * followExceptionSupport.
 */
#include "uicomponent/handlers/UIExceptionsAndInsertsDataSource.h"
#include <memory>
#include <vector>
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/datamodeldll/featureservices/DefaultSettings.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

using namespace DataModelIds;

namespace {
namespace specialpages {
constexpr int kTempImageShiftFront = 95;
constexpr int kTempExceptionCollection = 804;
constexpr int kTempInsertCollection = 805;
constexpr int kTempColorSummary = 2129;
// Shared by registering and unregistering the list observers, so that both calls name the same
// priority.
const unsigned kTempListPriority = 26019;

// Builds the path of item 0 of a list. It is also the source from which prepareTemporaryCollection
// copies capabilities and defaults.
FeatureIdWithContext TempFirstItem(int list) {
    FeatureIdWithContext path;
    path.PushFeature(UIRuleHandler::feature(list), ListOfValuesItemId(0));
    return path;
}

// The capabilities name a member of a list of collections through the
// list's first item.
FeatureIdWithContext ImageShiftInPageOverrides() {
    // Registration, examine and the direct query all take the path from here, so the setting
    // watched is the one compared and asked for.
    return UIRuleHandler::inside(TempFirstItem(FeatureIds::kPageOverrides), kTempImageShiftFront);
}

std::vector<FeatureId> TempFeatures(std::initializer_list<int> numbers) {
    std::vector<FeatureId> features;
    for (int number : numbers) features.push_back(UIRuleHandler::feature(number));
    return features;
}
}  // namespace specialpages
}  // namespace

using namespace specialpages;

UIExceptionsAndInsertsDataSource::~UIExceptionsAndInsertsDataSource() = default;

void UIExceptionsAndInsertsDataSource::RegisterForIntegrateSourceDataChanges(
    DataModelObserverInterfaces& observerInterfaces) {
    // Kept because ProcessNotification opens its mass set through it; until this method has run,
    // bundles lead to no changes in the capabilities.
    m_pObserverInterfaces = &observerInterfaces;
    // The two lists decide whether a collection can be made; image shift and trapping decide which
    // optional features the exception collection carries.
    for (const FeatureIdWithContext& watched : {atJob(FeatureIds::kInsertSheet), atJob(FeatureIds::kPageOverrides),
                                                ImageShiftInPageOverrides(), atJob(FeatureIds::kTrapping)})
        observerInterfaces.RegisterObserver(*this, SETTINGS_CAPABILITIES, watched,
                                            FeatureChangeId(FEAT_CHANGE_SUPPORTED_CHANGED),
                                            OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
}

void UIExceptionsAndInsertsDataSource::RegisterForCurrentSettingsChanges(
    DataModelObserverInterfaces& observerInterfaces) {
    // Both lists are watched whether supported or not. Support is checked in
    // addTemporaryCollections, and each observer is dropped once its collection is prepared.
    for (int list : {FeatureIds::kInsertSheet, FeatureIds::kPageOverrides})
        observerInterfaces.RegisterObserver(*this, SETTINGS_CURRENT, atJob(list),
                                            FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED), kTempListPriority);
}

// The bundle is walked here, whole: its marks decide what runs after it.
void UIExceptionsAndInsertsDataSource::onFeatureChange(int, int, int, const FeatureIdWithContext&) {}

// Does not call the base class but reads the bundle itself, in two steps: examine each change,
// then act on the marks. Acting last means that support and list changes of one bundle are seen
// together, whatever their order in it.
void UIExceptionsAndInsertsDataSource::ProcessNotification(const INotification& notification, unsigned) {
    const auto* bundle = dynamic_cast<const NotificationBundle*>(&notification);
    if (!bundle) return;
    Marks marks;
    // The loop has no step expression because GetNext moves the iterator on. It has to be called
    // exactly once per pass.
    for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
        const auto* change = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
        if (!change) continue;
        const auto* setting = dynamic_cast<const FeatureIdWithContext*>(&change->GetSettingIdWithContext());
        if (!setting) continue;
        // A false result drops the marks gathered so far along with the rest of the bundle.
        if (!examine(change->GetSettingsInstanceId().GetSettingsEnum(),
                     change->GetFeatureChangeId().GetFeatureChangeEnum(), *setting, marks))
            return;
    }
    if (!m_pObserverInterfaces || !m_pIntegrators) return;
    // From here on each way out has to pass EndMassSet, so do not add a return between the two
    // calls. The catch block covers exceptions and passes them on.
    m_pObserverInterfaces->BeginMassSet();
    try {
        // Skipped once both collections are ready, or while neither list is supported.
        // addTemporaryCollections then checks each list on its own.
        if ((marks.insertsChanged || marks.exceptionsChanged) && (m_insertSheetSupported || m_pageOverridesSupported) &&
            !(m_insertCollectionReady && m_exceptionCollectionReady))
            addTemporaryCollections(marks.insertsChanged, marks.exceptionsChanged);
        // Runs second, so a collection prepared a moment ago already counts as ready when the
        // marks are applied.
        followExceptionSupport(marks);
    } catch (...) {
        m_pObserverInterfaces->EndMassSet();
        throw;
    }
    m_pObserverInterfaces->EndMassSet();
}

// Updates the support flags at once, but records everything that needs capability changes in
// marks, so nothing is altered while the bundle is still being walked.
bool UIExceptionsAndInsertsDataSource::examine(int instance, int change, const FeatureIdWithContext& setting,
                                               Marks& marks) {
    if (instance == SETTINGS_CAPABILITIES) {
        // Support cannot be queried without the integrators, so the whole bundle is given up.
        // Current-settings changes do not need them here and are still marked.
        if (!m_pIntegrators) return false;
        if (change != FEAT_CHANGE_SUPPORTED_CHANGED) return true;
        ICapabilitiesIntegrator& capabilities = m_pIntegrators->GetCapabilitiesManager();
        if (setting == atJob(FeatureIds::kInsertSheet)) {
            // The flags of the two lists are only ever set, not cleared: a list once seen as
            // supported stays so for this object. Image shift and trapping below follow support in
            // both directions.
            if (capabilities.IsFeatureSupported(setting, true, true)) m_insertSheetSupported = true;
        } else if (setting == atJob(FeatureIds::kPageOverrides)) {
            if (capabilities.IsFeatureSupported(setting, true, true)) m_pageOverridesSupported = true;
        } else if (setting == ImageShiftInPageOverrides()) {
            const bool supported = capabilities.IsFeatureSupported(setting, true, true);
            // The old flag is compared before it is overwritten, so only a real switch leaves a
            // mark. Unsupported to supported marks added; a second change that finds the same
            // support marks nothing.
            if (supported && !m_imageShiftSupported) marks.imageShiftAdded = true;
            if (!supported && m_imageShiftSupported) marks.imageShiftRemoved = true;
            m_imageShiftSupported = supported;
            // Set even when support is absent, so that imageShiftSupportedNow can tell a known
            // "no" from a feature not reported yet.
            m_imageShiftKnown = true;
        } else if (setting == atJob(FeatureIds::kTrapping)) {
            const bool supported = capabilities.IsFeatureSupported(setting, true, true);
            if (supported && !m_trappingSupported) marks.trappingAdded = true;
            if (!supported && m_trappingSupported) marks.trappingRemoved = true;
            m_trappingSupported = supported;
            m_trappingKnown = true;
        }
    } else if (instance == SETTINGS_CURRENT) {
        // The list itself or anything inside its items.
        if (setting.Contains(feature(FeatureIds::kInsertSheet)))
            marks.insertsChanged = true;
        else if (setting.Contains(feature(FeatureIds::kPageOverrides)))
            marks.exceptionsChanged = true;
    }
    // Changes of other settings are passed over without ending the walk.
    return true;
}

// Works for either list or both in one go. A collection is declared and prepared only if its list
// changed, is supported and has no ready collection yet.
void UIExceptionsAndInsertsDataSource::addTemporaryCollections(bool insertsChanged, bool exceptionsChanged) {
    if (!m_pIntegrators) return;
    const bool inserts = insertsChanged && m_insertSheetSupported && !m_insertCollectionReady;
    const bool exceptions = exceptionsChanged && m_pageOverridesSupported && !m_exceptionCollectionReady;
    std::vector<FeatureId> collections;
    if (inserts) collections.push_back(feature(kTempInsertCollection));
    if (exceptions) collections.push_back(feature(kTempExceptionCollection));
    // The collections must exist in the job before capabilities are copied into them, so they are
    // declared first, with one call for both.
    if (!collections.empty())
        m_pIntegrators->GetCapabilitiesManager().AddSupportedFeatures(FeatureIdWithContext(), collections, true);
    // The ready flag follows the result and not the attempt; after a false result the next change
    // of the list tries again.
    if (inserts && prepareTemporaryCollection(kTempInsertCollection, FeatureIds::kInsertSheet))
        m_insertCollectionReady = true;
    if (exceptions && prepareTemporaryCollection(kTempExceptionCollection, FeatureIds::kPageOverrides))
        m_exceptionCollectionReady = true;
    // Comes after the copying, so the UI features are put on top of what the list's first item
    // supplied.
    addUIFeaturesToTemporaryCollections(insertsChanged, exceptionsChanged);
}

// Makes the collection a copy of the list's first item, in capabilities and in defaults.
bool UIExceptionsAndInsertsDataSource::prepareTemporaryCollection(int collection, int list) {
    // Checked before the observer is dropped: on this return it stays registered, so a later
    // change can still arrive.
    if (!m_pIntegrators || !m_pFeatureServices) return false;
    // One change is enough to prepare the collection, so the list need not be watched any longer.
    // Instance, path, change and priority repeat those of the registration.
    m_pFeatureServices->UnregisterObserver(*this, SETTINGS_CURRENT, atJob(list),
                                           FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED), kTempListPriority);
    m_pIntegrators->GetCapabilitiesManager().CopyCollectionCapabilities(TempFirstItem(list), atJob(collection));
    m_pIntegrators->GetAdvancedDefaultSettingsInterface().CopyDefaultsBetweenContexts(TempFirstItem(list),
                                                                                     atJob(collection));
    return true;
}

// Uses the last support examine saw, or asks the capabilities directly if no change was reported
// yet. The direct answer is not stored, as the flags are left to examine.
bool UIExceptionsAndInsertsDataSource::trappingSupportedNow() {
    if (m_trappingKnown) return m_trappingSupported;
    return m_pIntegrators->GetCapabilitiesManager().IsFeatureSupported(atJob(FeatureIds::kTrapping), true, true);
}

bool UIExceptionsAndInsertsDataSource::imageShiftSupportedNow() {
    if (m_imageShiftKnown) return m_imageShiftSupported;
    return m_pIntegrators->GetCapabilitiesManager().IsFeatureSupported(ImageShiftInPageOverrides(), true, true);
}

// Gives both collections a common set of features; the exception collection gets further ones,
// some of which depend on trapping and image shift.
void UIExceptionsAndInsertsDataSource::addUIFeaturesToTemporaryCollections(bool insertsChanged,
                                                                           bool exceptionsChanged) {
    if (!m_pIntegrators || !m_pFeatureServices) return;
    ICapabilitiesIntegrator& capabilities = m_pIntegrators->GetCapabilitiesManager();
    const std::vector<FeatureId> common =
        TempFeatures({FeatureIds::kZdrvPrivUiCustomEffectiveSizeEdit, FeatureIds::kZdrvPrivUiIsCustomEffectiveSize,
                      FeatureIds::kZdrvPrivUiOrderedStock, FeatureIds::kZdrvPrivUiNamedPaper});
    const FeatureIdWithContext inserts = atJob(kTempInsertCollection), exceptions = atJob(kTempExceptionCollection);
    if (insertsChanged) capabilities.AddSupportedFeatures(inserts, common, true);
    if (exceptionsChanged) {
        std::vector<FeatureId> list = common;
        // The features added under this condition and under the image shift one below are the same
        // ones followExceptionSupport adds and removes later. Keep the two places in step.
        if (trappingSupportedNow()) {
            list.push_back(feature(kTempColorSummary));
            list.push_back(feature(FeatureIds::kZdrvPrivUiFullcolorSetupEnabled));
        }
        for (int number : {FeatureIds::kZdrvPrivUiWyrColorOptionsPrnDef, FeatureIds::kZdrvPrivUiColorType,
                           FeatureIds::kZdrvPrivUiLinkLinesImage, FeatureIds::kZdrvPrivUiLinkImage,
                           FeatureIds::kZdrvPrivUiImageShiftSummery})
            list.push_back(feature(number));
        if (imageShiftSupportedNow()) list.push_back(feature(FeatureIds::kZdrvPrivUiTabMargin));
        // Empties the list of required features. This has to follow the copy in
        // prepareTemporaryCollection, which could otherwise bring the first item's required
        // features back.
        capabilities.SetRequiredFeatures(exceptions, {}, true);
        capabilities.AddSupportedFeatures(exceptions, list, true);
    }
    // The ordered stock belongs to the common features, so it has been added as supported above
    // before it is made user definable here.
    if (insertsChanged)
        capabilities.SetUserDefinableFeatures(inserts, {feature(FeatureIds::kZdrvPrivUiOrderedStock)}, true);
    if (exceptionsChanged)
        capabilities.SetUserDefinableFeatures(exceptions, {feature(FeatureIds::kZdrvPrivUiOrderedStock)}, true);
    // An insert needs nothing more; the values and defaults below concern the exception collection
    // alone.
    if (!exceptionsChanged) return;
    // Set without asking for image shift support. If support comes later, followExceptionSupport
    // adds only the feature and relies on the values and the default given here.
    capabilities.SetSupportedValues(inside(exceptions, FeatureIds::kZdrvPrivUiTabMargin),
                                    {value(ValueIds::kZdrvPrivUiTabMargin_ZdrvPrivUiTabMarginNone),
                                     value(ValueIds::kZdrvPrivUiTabMargin_ZdrvPrivUiTabMarginInches),
                                     value(ValueIds::kZdrvPrivUiTabMargin_ZdrvPrivUiTabMarginMm),
                                     value(ValueIds::kZdrvPrivUiTabMargin_ZdrvPrivUiTabMarginCustom)},
                                    false);
    ListOfFeaturesRef supplemental = m_pIntegrators->GetSupplementalDefaultSettings();
    // The result may be null, in which case the collection's own path is used. The path is copied
    // out, and holder frees the returned object when the method ends.
    std::unique_ptr<FeatureIdWithContext> holder = supplemental.GetAppropriateFeatureForDefaults(exceptions);
    const FeatureIdWithContext defaults = holder ? *holder : exceptions;
    supplemental.GetBooleanFeature(inside(defaults, FeatureIds::kZdrvPrivUiWyrColorOptionsPrnDef)).SetValue(true);
    supplemental.GetOptionFeature(inside(defaults, FeatureIds::kZdrvPrivUiTabMargin))
        .SetValue(value(ValueIds::kZdrvPrivUiTabMargin_ZdrvPrivUiTabMarginNone));
    supplemental.GetOptionFeature(inside(exceptions, FeatureIds::kZdrvPrivUiColorType))
        .SetValue(value(ValueIds::kZdrvPrivUiColorType_ZdrvPrivUiColorTypeSrgb));
}

// Applies support changes to an exception collection that already exists. Changes that come
// earlier are not lost: the flags keep them, and addUIFeaturesToTemporaryCollections reads those
// flags when the collection is made. m_pIntegrators is not checked here, as ProcessNotification
// returns early without it.
void UIExceptionsAndInsertsDataSource::followExceptionSupport(const Marks& marks) {
    if (!m_pageOverridesSupported || !m_exceptionCollectionReady) return;
    ICapabilitiesIntegrator& capabilities = m_pIntegrators->GetCapabilitiesManager();
    const FeatureIdWithContext exceptions = atJob(kTempExceptionCollection);
    // Trapping governs two features, which come and go together; image shift governs the tab
    // margin alone.
    if (marks.trappingRemoved) {
        capabilities.MakeFeatureUnsupported(inside(exceptions, FeatureIds::kZdrvPrivUiFullcolorSetupEnabled));
        capabilities.MakeFeatureUnsupported(inside(exceptions, kTempColorSummary));
    }
    if (marks.imageShiftRemoved)
        capabilities.MakeFeatureUnsupported(inside(exceptions, FeatureIds::kZdrvPrivUiTabMargin));
    // Additions are gathered for one call: if trapping and image shift both appear in a bundle,
    // three features are added at once. With no additions the call is left out.
    std::vector<FeatureId> added;
    if (marks.trappingAdded) {
        added.push_back(feature(FeatureIds::kZdrvPrivUiFullcolorSetupEnabled));
        added.push_back(feature(kTempColorSummary));
    }
    if (marks.imageShiftAdded) added.push_back(feature(FeatureIds::kZdrvPrivUiTabMargin));
    if (!added.empty()) capabilities.AddSupportedFeatures(exceptions, added, true);
}
