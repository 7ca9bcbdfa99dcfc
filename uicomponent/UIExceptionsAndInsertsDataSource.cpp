#include "uicomponent/UIExceptionsAndInsertsDataSource.h"
#include <memory>
#include <vector>
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/datamodeldll/DataModelIds.h"
#include "datamodel/datamodeldll/DefaultSettings.h"
#include "datamodel/datamodeldll/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/FeatureServices.h"
#include "datamodel/datamodeldll/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/OptionFeatureRef.h"
#include "datamodel/datamodeldll/SourceDataIntegratorInterfaces.h"
#include "utilities/observermanager/NotificationBundle.h"

using namespace DataModelIds;

namespace {
namespace specialpages {
constexpr int kImageShiftFront = 95;
constexpr int kTrapping = 117;
constexpr int kPageOverrides = 199;
constexpr int kInsertSheet = 200;
constexpr int kExceptionCollection = 804;
constexpr int kInsertCollection = 805;
constexpr int kIsCustomEffectiveSize = 2051;
constexpr int kCustomEffectiveSizeEdit = 2053;
constexpr int kWyrColorOptionsPrinterDefault = 2054;
constexpr int kLinkLinesImage = 2063;
constexpr int kLinkImage = 2064;
constexpr int kColorSummary = 2129;
constexpr int kImageShiftSummary = 2131;
constexpr int kFullColorSetupEnabled = 2171;
constexpr int kColorType = 2173;
constexpr int kTabMargin = 2184;
constexpr int kOrderedStock = 2196;
constexpr int kNamedPaper = 2214;
constexpr int kColorTypeSrgb = 20189;
constexpr int kTabMarginNone = 20191;
constexpr int kTabMarginInches = 20192;
constexpr int kTabMarginMm = 20193;
constexpr int kTabMarginCustom = 20194;
const unsigned kListPriority = 26019;

FeatureIdWithContext FirstItem(int list) {
    FeatureIdWithContext path;
    path.PushFeature(UIRuleHandler::feature(list), ListOfValuesItemId(0));
    return path;
}

// The capabilities name a member of a list of collections through the
// list's first item.
FeatureIdWithContext ImageShiftInPageOverrides() {
    return UIRuleHandler::inside(FirstItem(kPageOverrides), kImageShiftFront);
}

std::vector<FeatureId> Features(std::initializer_list<int> numbers) {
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
    m_pObserverInterfaces = &observerInterfaces;
    for (const FeatureIdWithContext& watched :
         {atJob(kInsertSheet), atJob(kPageOverrides), ImageShiftInPageOverrides(), atJob(kTrapping)})
        observerInterfaces.RegisterObserver(*this, SETTINGS_CAPABILITIES, watched,
                                            FeatureChangeId(FEAT_CHANGE_SUPPORTED_CHANGED),
                                            OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
}

void UIExceptionsAndInsertsDataSource::RegisterForCurrentSettingsChanges(
    DataModelObserverInterfaces& observerInterfaces) {
    for (int list : {kInsertSheet, kPageOverrides})
        observerInterfaces.RegisterObserver(*this, SETTINGS_CURRENT, atJob(list),
                                            FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED), kListPriority);
}

// The bundle is walked here, whole: its marks decide what runs after it.
void UIExceptionsAndInsertsDataSource::onFeatureChange(int, int, int, const FeatureIdWithContext&) {}

void UIExceptionsAndInsertsDataSource::ProcessNotification(const INotification& notification, unsigned) {
    const auto* bundle = dynamic_cast<const NotificationBundle*>(&notification);
    if (!bundle) return;
    Marks marks;
    for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
        const auto* change = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
        if (!change) continue;
        const auto* setting = dynamic_cast<const FeatureIdWithContext*>(&change->GetSettingIdWithContext());
        if (!setting) continue;
        if (!examine(change->GetSettingsInstanceId().GetSettingsEnum(),
                     change->GetFeatureChangeId().GetFeatureChangeEnum(), *setting, marks))
            return;
    }
    if (!m_pObserverInterfaces || !m_pIntegrators) return;
    m_pObserverInterfaces->BeginMassSet();
    try {
        if ((marks.insertsChanged || marks.exceptionsChanged) && (m_insertSheetSupported || m_pageOverridesSupported) &&
            !(m_insertCollectionReady && m_exceptionCollectionReady))
            addTemporaryCollections(marks.insertsChanged, marks.exceptionsChanged);
        followExceptionSupport(marks);
    } catch (...) {
        m_pObserverInterfaces->EndMassSet();
        throw;
    }
    m_pObserverInterfaces->EndMassSet();
}

bool UIExceptionsAndInsertsDataSource::examine(int instance, int change, const FeatureIdWithContext& setting,
                                               Marks& marks) {
    if (instance == SETTINGS_CAPABILITIES) {
        if (!m_pIntegrators) return false;
        if (change != FEAT_CHANGE_SUPPORTED_CHANGED) return true;
        ICapabilitiesIntegrator& capabilities = m_pIntegrators->GetCapabilitiesManager();
        if (setting == atJob(kInsertSheet)) {
            if (capabilities.IsFeatureSupported(setting, true, true)) m_insertSheetSupported = true;
        } else if (setting == atJob(kPageOverrides)) {
            if (capabilities.IsFeatureSupported(setting, true, true)) m_pageOverridesSupported = true;
        } else if (setting == ImageShiftInPageOverrides()) {
            const bool supported = capabilities.IsFeatureSupported(setting, true, true);
            if (supported && !m_imageShiftSupported) marks.imageShiftAdded = true;
            if (!supported && m_imageShiftSupported) marks.imageShiftRemoved = true;
            m_imageShiftSupported = supported;
            m_imageShiftKnown = true;
        } else if (setting == atJob(kTrapping)) {
            const bool supported = capabilities.IsFeatureSupported(setting, true, true);
            if (supported && !m_trappingSupported) marks.trappingAdded = true;
            if (!supported && m_trappingSupported) marks.trappingRemoved = true;
            m_trappingSupported = supported;
            m_trappingKnown = true;
        }
    } else if (instance == SETTINGS_CURRENT) {
        // The list itself or anything inside its items.
        if (setting.Contains(feature(kInsertSheet)))
            marks.insertsChanged = true;
        else if (setting.Contains(feature(kPageOverrides)))
            marks.exceptionsChanged = true;
    }
    return true;
}

void UIExceptionsAndInsertsDataSource::addTemporaryCollections(bool insertsChanged, bool exceptionsChanged) {
    if (!m_pIntegrators) return;
    const bool inserts = insertsChanged && m_insertSheetSupported && !m_insertCollectionReady;
    const bool exceptions = exceptionsChanged && m_pageOverridesSupported && !m_exceptionCollectionReady;
    std::vector<FeatureId> collections;
    if (inserts) collections.push_back(feature(kInsertCollection));
    if (exceptions) collections.push_back(feature(kExceptionCollection));
    if (!collections.empty())
        m_pIntegrators->GetCapabilitiesManager().AddSupportedFeatures(FeatureIdWithContext(), collections, true);
    if (inserts && prepareTemporaryCollection(kInsertCollection, kInsertSheet)) m_insertCollectionReady = true;
    if (exceptions && prepareTemporaryCollection(kExceptionCollection, kPageOverrides))
        m_exceptionCollectionReady = true;
    addUIFeaturesToTemporaryCollections(insertsChanged, exceptionsChanged);
}

bool UIExceptionsAndInsertsDataSource::prepareTemporaryCollection(int collection, int list) {
    if (!m_pIntegrators || !m_pFeatureServices) return false;
    m_pFeatureServices->UnregisterObserver(*this, SETTINGS_CURRENT, atJob(list),
                                           FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED), kListPriority);
    m_pIntegrators->GetCapabilitiesManager().CopyCollectionCapabilities(FirstItem(list), atJob(collection));
    m_pIntegrators->GetAdvancedDefaultSettingsInterface().CopyDefaultsBetweenContexts(FirstItem(list),
                                                                                     atJob(collection));
    return true;
}

bool UIExceptionsAndInsertsDataSource::trappingSupportedNow() {
    if (m_trappingKnown) return m_trappingSupported;
    return m_pIntegrators->GetCapabilitiesManager().IsFeatureSupported(atJob(kTrapping), true, true);
}

bool UIExceptionsAndInsertsDataSource::imageShiftSupportedNow() {
    if (m_imageShiftKnown) return m_imageShiftSupported;
    return m_pIntegrators->GetCapabilitiesManager().IsFeatureSupported(ImageShiftInPageOverrides(), true, true);
}

void UIExceptionsAndInsertsDataSource::addUIFeaturesToTemporaryCollections(bool insertsChanged,
                                                                           bool exceptionsChanged) {
    if (!m_pIntegrators || !m_pFeatureServices) return;
    ICapabilitiesIntegrator& capabilities = m_pIntegrators->GetCapabilitiesManager();
    const std::vector<FeatureId> common =
        Features({kCustomEffectiveSizeEdit, kIsCustomEffectiveSize, kOrderedStock, kNamedPaper});
    const FeatureIdWithContext inserts = atJob(kInsertCollection), exceptions = atJob(kExceptionCollection);
    if (insertsChanged) capabilities.AddSupportedFeatures(inserts, common, true);
    if (exceptionsChanged) {
        std::vector<FeatureId> list = common;
        if (trappingSupportedNow()) {
            list.push_back(feature(kColorSummary));
            list.push_back(feature(kFullColorSetupEnabled));
        }
        for (int number : {kWyrColorOptionsPrinterDefault, kColorType, kLinkLinesImage, kLinkImage, kImageShiftSummary})
            list.push_back(feature(number));
        if (imageShiftSupportedNow()) list.push_back(feature(kTabMargin));
        capabilities.SetRequiredFeatures(exceptions, {}, true);
        capabilities.AddSupportedFeatures(exceptions, list, true);
    }
    if (insertsChanged) capabilities.SetUserDefinableFeatures(inserts, {feature(kOrderedStock)}, true);
    if (exceptionsChanged) capabilities.SetUserDefinableFeatures(exceptions, {feature(kOrderedStock)}, true);
    if (!exceptionsChanged) return;
    capabilities.SetSupportedValues(inside(exceptions, kTabMargin),
                                    {value(kTabMarginNone), value(kTabMarginInches), value(kTabMarginMm),
                                     value(kTabMarginCustom)},
                                    false);
    ListOfFeaturesRef supplemental = m_pIntegrators->GetSupplementalDefaultSettings();
    std::unique_ptr<FeatureIdWithContext> holder = supplemental.GetAppropriateFeatureForDefaults(exceptions);
    const FeatureIdWithContext defaults = holder ? *holder : exceptions;
    supplemental.GetBooleanFeature(inside(defaults, kWyrColorOptionsPrinterDefault)).SetValue(true);
    supplemental.GetOptionFeature(inside(defaults, kTabMargin)).SetValue(value(kTabMarginNone));
    supplemental.GetOptionFeature(inside(exceptions, kColorType)).SetValue(value(kColorTypeSrgb));
}

void UIExceptionsAndInsertsDataSource::followExceptionSupport(const Marks& marks) {
    if (!m_pageOverridesSupported || !m_exceptionCollectionReady) return;
    ICapabilitiesIntegrator& capabilities = m_pIntegrators->GetCapabilitiesManager();
    const FeatureIdWithContext exceptions = atJob(kExceptionCollection);
    if (marks.trappingRemoved) {
        capabilities.MakeFeatureUnsupported(inside(exceptions, kFullColorSetupEnabled));
        capabilities.MakeFeatureUnsupported(inside(exceptions, kColorSummary));
    }
    if (marks.imageShiftRemoved) capabilities.MakeFeatureUnsupported(inside(exceptions, kTabMargin));
    std::vector<FeatureId> added;
    if (marks.trappingAdded) {
        added.push_back(feature(kFullColorSetupEnabled));
        added.push_back(feature(kColorSummary));
    }
    if (marks.imageShiftAdded) added.push_back(feature(kTabMargin));
    if (!added.empty()) capabilities.AddSupportedFeatures(exceptions, added, true);
}
