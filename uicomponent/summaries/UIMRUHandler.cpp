/*
 * Keeps recently used texts for a table of features and offers them as the supported values of a
 * paired MRU feature of the job. While source data is integrated, capability changes decide which
 * table rows are supported; after that those observers are dropped, and the handler listens for
 * update and remove events and for a printer change. A text goes from the feature's current value
 * into the store, and loadMRUValues brings it back from there into the capabilities. The row index
 * into kEntries is the shared key, and it also indexes m_entrySupported.
 */
#include "uicomponent/summaries/UIMRUHandler.h"

#include <memory>
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureRef.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

using namespace DataModelIds;

namespace {
namespace mru {

// Marks an absent feature number in a table row. It differs from the -1 that marks an absent
// default text, so the two must not be mixed.
constexpr int kNone = 1;
constexpr unsigned kButtonActionPriority = 26022;  // owners of button actions

// One row pairs a data feature, under whose number the store keeps the texts, with the MRU feature
// that lists them.
struct MRUFeatureEntry {
    int dataFeature;
    int mruFeature;
    int trigger;      // kNone: the data feature itself is watched
    int defaultText;  // a text never recorded; -1 for none
};

// Several rows may share a trigger: 467 and 721 both wait for 203. The data features are all
// different, and so are the MRU features, so a search by either finds at most one row.
const MRUFeatureEntry kEntries[] = {
    {177, 2136, FeatureIds::kMediaCol, -1},
    {174, 2133, kNone, -1},
    {175, 2134, FeatureIds::kMediaCol, -1},
    {2196, 2145, FeatureIds::kMediaCol, -1},
    {437, 2137, kNone, -1},
    {2178, 2138, 78, 318},
    {2177, 2139, 82, -1},
    {2176, 2140, 83, -1},
    {467, 2141, 203, 318},
    {721, 2142, 203, 11000},
    {541, 2135, 204, 318},
    {573, 2146, FeatureIds::kMediaCol, -1},
    {138, 2147, 207, -1},
    {244, 2216, kNone, -1},
};
constexpr int kEntryCount = static_cast<int>(sizeof kEntries / sizeof kEntries[0]);

}  // namespace mru
}  // namespace

using namespace mru;

// One flag for each table row, zero until the row's MRU feature has been added to the
// capabilities.
UIMRUHandler::UIMRUHandler() : m_entrySupported(kEntryCount, 0) {}

UIMRUHandler::~UIMRUHandler() = default;

// For example, the row of 2178 watches 78, while the row of 174 has no trigger and watches 174
// itself.
int UIMRUHandler::watchedFeature(int row) {
    return kEntries[row].trigger != kNone ? kEntries[row].trigger : kEntries[row].dataFeature;
}

// Rows with a shared trigger register it once each, and RegisterForCurrentSettingsChanges
// unregisters in the same way. The two loops must stay alike in features, events and priority.
void UIMRUHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& observerInterfaces) {
    for (int row = 0; row < kEntryCount; ++row) {
        const int watched = watchedFeature(row);
        observerInterfaces.RegisterObserver(*this, SETTINGS_CAPABILITIES, anywhere(watched),
                                            FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED), OBSERVER_PRIORITY_FEATURE_SYNC);
        // A row with a trigger looks for its data feature among the trigger's supported features,
        // so a change of that set matters as much as a change of value.
        if (feature(watched).IsParentFeature())
            observerInterfaces.RegisterObserver(*this, SETTINGS_CAPABILITIES, anywhere(watched),
                                                FeatureChangeId(FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED),
                                                OBSERVER_PRIORITY_FEATURE_SYNC);
    }
}

void UIMRUHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) {
    for (int row = 0; row < kEntryCount; ++row) {
        const int watched = watchedFeature(row);
        observerInterfaces.UnregisterObserver(*this, SETTINGS_CAPABILITIES, anywhere(watched),
                                              FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED),
                                              OBSERVER_PRIORITY_FEATURE_SYNC);
        if (feature(watched).IsParentFeature())
            observerInterfaces.UnregisterObserver(*this, SETTINGS_CAPABILITIES, anywhere(watched),
                                                  FeatureChangeId(FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED),
                                                  OBSERVER_PRIORITY_FEATURE_SYNC);
    }
    for (int event : {EVENT_DRIVER_UI_REMOVE_ALL, EVENT_DRIVER_UI_UPDATE_MRU, EVENT_DRIVER_UI_UPDATE_MRU_MULTIPLE})
        observerInterfaces.RegisterObserver(*this, EventId(static_cast<EventEnum>(event)),
                                            kButtonActionPriority);
    // The printer's name selects what the store holds, so a change of it reloads the lists.
    observerInterfaces.RegisterObserver(*this, SETTINGS_CURRENT, anywhere(FeatureIds::kZdrvPrinterName),
                                        FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED), OBSERVER_PRIORITY_FEATURE_SYNC);
}

void UIMRUHandler::ProcessNotification(const INotification& notification, unsigned priority) {
    if (const auto* event = dynamic_cast<const EventWithFeatureNotification*>(&notification)) {
        switch (event->GetEventId().GetEventEnum()) {
        case EVENT_DRIVER_UI_REMOVE_ALL:
            clearMRU(event->GetFeatureEnum());
            break;
        case EVENT_DRIVER_UI_UPDATE_MRU:
            updateMRU(event->GetFeatureIdWithContext());
            break;
        case EVENT_DRIVER_UI_UPDATE_MRU_MULTIPLE:
            updateMRUMultiple(event->GetFeatureIdWithContext());
            break;
        default:
            break;
        }
        // Events that carry a feature end here, even those the switch does not handle; the base
        // class gets only the other notifications.
        return;
    }
    UIRuleHandler::ProcessNotification(notification, priority);
}

void UIMRUHandler::onFeatureChange(int instance, int, int featureNumber, const FeatureIdWithContext&) {
    if (instance == SETTINGS_CAPABILITIES)
        updateSupportedMRUFeatures(featureNumber);
    else if (instance == SETTINGS_CURRENT && featureNumber == FeatureIds::kZdrvPrinterName)
        onPrinterChanged();
}

// Tests each row not yet supported against the changed feature. With key 203, the rows of 467 and
// 721 look among the features of 203, and the remaining rows look in the job's set. With key 174,
// the row of 174 is supported at once, since the change came from the data feature itself.
void UIMRUHandler::updateSupportedMRUFeatures(int key) {
    // Without integrators no flag is set, so a later change can still bring the rows in.
    if (!m_pIntegrators) return;
    for (int row = 0; row < kEntryCount; ++row) {
        if (m_entrySupported[row]) continue;
        const MRUFeatureEntry& entry = kEntries[row];
        bool supported;
        if (key == entry.trigger)
            supported = isEntryFeatureSupported(row, false, key == FeatureIds::kMediaCol);
        else if (key == entry.dataFeature)
            supported = true;
        else
            supported = isEntryFeatureSupported(row, true, false);
        if (!supported || entry.mruFeature == kNone) continue;
        ICapabilitiesIntegrator& capabilities = m_pIntegrators->GetCapabilitiesManager();
        capabilities.AddSupportedFeature(atJob(FeatureIds::kZdrvJob), feature(entry.mruFeature), true);
        capabilities.AddUserDefinableFeature(atJob(FeatureIds::kZdrvJob), feature(entry.mruFeature), true);
        // Set only after both additions, so that later changes pass over the row and do not add
        // its MRU feature again.
        m_entrySupported[row] = 1;
    }
}

// Picks the set to search: the job's for an unrelated change, the media collection's for a
// kMediaCol trigger, otherwise that of the row's own trigger. The last case needs a row whose
// trigger is not kNone.
bool UIMRUHandler::isEntryFeatureSupported(int row, bool unrelated, bool mediaCol) {
    ICapabilitiesIntegrator& capabilities = m_pIntegrators->GetCapabilitiesManager();
    const FeatureId data = feature(kEntries[row].dataFeature);
    if (unrelated) {
        // The set is fetched when empty and then reused for the other rows; an empty answer is
        // asked for again on the next call.
        if (m_jobFeatures.IsEmpty()) m_jobFeatures = capabilities.GetSupportedFeatures(atJob(FeatureIds::kZdrvJob));
        return m_jobFeatures.IsFeatureIdInSet(data);
    }
    if (mediaCol) {
        // This feature is looked up directly under the job, although its row is triggered by the
        // media collection.
        if (kEntries[row].dataFeature == FeatureIds::kZdrvMediaOrMediaKeyName)
            return capabilities.GetSupportedFeatures(atJob(FeatureIds::kZdrvJob)).IsFeatureIdInSet(data);
        if (m_mediaColFeatures.IsEmpty())
            m_mediaColFeatures = capabilities.GetSupportedFeatures(atJob(FeatureIds::kMediaCol));
        return m_mediaColFeatures.IsFeatureIdInSet(data);
    }
    return capabilities.GetSupportedFeatures(atJob(kEntries[row].trigger)).IsFeatureIdInSet(data);
}

// Turns the stored texts into value ids of the MRU feature, in the store's order, and sets them as
// its supported values. With nothing stored, an empty list is set.
void UIMRUHandler::loadMRUValues(int row) {
    if (!m_pIntegrators) return;
    ICapabilitiesIntegrator& capabilities = m_pIntegrators->GetCapabilitiesManager();
    const FeatureId mruFeature = feature(kEntries[row].mruFeature);
    std::vector<CZString> strings;
    m_store.GetMostRecentlyUsedStrings(kEntries[row].dataFeature, strings);
    std::vector<ValueId> values;
    for (const CZString& text : strings) values.push_back(capabilities.GetValueIdForStringValue(mruFeature, text));
    capabilities.SetSupportedValues(atJob(kEntries[row].mruFeature), values, false);
}

void UIMRUHandler::onPrinterChanged() {
    const ValueId printer = m_pFeatureServices->GetOptionFeature(atJob(FeatureIds::kZdrvPrinterName)).GetValue();
    // Must come before the loop, because loadMRUValues reads from the store that is set up here
    // for the new printer.
    m_store.Initialize(printer.GetDisplayString());
    for (int row = 0; row < kEntryCount; ++row)
        if (m_entrySupported[row]) loadMRUValues(row);
}

// Stores the text under the data feature and reloads the matching row. Empty text, which
// getCurrentValueText returns when there is no usable value, is dropped.
void UIMRUHandler::recordValue(const FeatureIdWithContext& context, const CZString& text) {
    if (text.IsEmpty()) return;
    bool stored = false;
    for (int row = findEntryByFeature(context.GetFeatureId().GetFeatureEnum(), 0); row >= 0;
         row = findEntryByFeature(context.GetFeatureId().GetFeatureEnum(), row + 1)) {
        const int defaultText = kEntries[row].defaultText;
        // A default is skipped, not stored: for 2178 that is the text with id 318. The test for -1
        // comes first, since the cast would turn -1 into a huge text id.
        if (defaultText != -1 && text == TextResourceLoader::LoadStringW(static_cast<UINT>(defaultText))) continue;
        // The store is keyed by data feature, so one update serves every row that matches; each
        // such row still reloads its own list.
        if (!stored) m_store.UpdateMostRecentlyUsedValues(kEntries[row].dataFeature, text);
        stored = true;
        loadMRUValues(row);
    }
}

void UIMRUHandler::updateMRU(const FeatureIdWithContext& context) {
    if (m_pFeatureServices && m_pFeatureServices->IsFeatureSupported(context, true))
        recordValue(context, getCurrentValueText(context));
}

void UIMRUHandler::updateMRUMultiple(const FeatureIdWithContext& context) {
    if (!m_pFeatureServices || !m_pFeatureServices->IsFeatureSupported(context, true)) return;
    std::vector<CZString> names;
    getListValueNames(context, names);
    // Each name is recorded under the list's own feature, in list order, so the last item is the
    // most recent update.
    for (const CZString& name : names) recordValue(context, name);
}

// Gives the text to record, or an empty one for a missing reference, an unreadable integer, an
// unspecified option or another kind of feature. An integer 12 becomes "12".
CZString UIMRUHandler::getCurrentValueText(const FeatureIdWithContext& context) {
    const std::unique_ptr<FeatureRef> ref = m_pFeatureServices->GetFeature(context);
    if (!ref) return CZString();
    switch (ref->GetFeatureRefType()) {
    case FeatureRef::FEATURE_REF_INTEGER_FEATURE: {
        int number = 0;
        if (!m_pFeatureServices->GetIntegerFeature(context).GetValue(number)) return CZString();
        CZString text;
        text.Format(u"%d", number);
        return text;
    }
    case FeatureRef::FEATURE_REF_STRING_FEATURE: {
        CZString text;
        m_pFeatureServices->GetStringFeature(context).GetValue(text);
        return text;
    }
    case FeatureRef::FEATURE_REF_OPTION_FEATURE: {
        const ValueId value = m_pFeatureServices->GetOptionFeature(context).GetValue();
        // A single option is recorded by its display string, whereas getListValueNames takes the
        // value names of list items.
        return value.GetValueEnum() == ValueIds::kAny_Unspecified ? CZString() : value.GetDisplayString();
    }
    default:
        return CZString();
    }
}

void UIMRUHandler::getListValueNames(const FeatureIdWithContext& context, std::vector<CZString>& names) {
    // Only a list of values has items: any other feature (or an item of a
    // list) gives no names rather than the list reference's exception.
    if (context.GetFeatureId().GetUniqueSyntax() != AttributeValue::AVTE_LISTOFVALUES ||
        context.GetLeafAttributeId().GetAttributeIdType() != AttributeId::AIDE_FEATURE)
        return;
    const ListOfValuesRef list = m_pFeatureServices->GetListOfValues(context);
    for (unsigned item = 0; item < list.GetNumItems(); ++item)
        names.push_back(list.GetOptionFeature(item).GetValue().GetValueName());
}

// Takes the number of the MRU feature, unlike the update events, which carry the data feature. For
// 2138 it finds row 5, clears what is stored under 2178 and reloads the row; an unknown number is
// ignored.
void UIMRUHandler::clearMRU(int mruFeature) {
    const int row = findEntryByMRUFeature(mruFeature);
    if (row < 0) return;
    m_store.ClearMostRecentlyUsedValues(kEntries[row].dataFeature);
    loadMRUValues(row);
}

int UIMRUHandler::findEntryByMRUFeature(int mruFeature) {
    for (int row = 0; row < kEntryCount; ++row)
        if (kEntries[row].mruFeature == mruFeature) return row;
    return -1;
}

// The caller continues a search by passing the last match plus one. A match in row 13 leads to a
// start at 14, which is past the end and gives -1.
int UIMRUHandler::findEntryByFeature(int featureNumber, int firstRow) {
    for (int row = firstRow; row < kEntryCount; ++row)
        if (kEntries[row].dataFeature == featureNumber) return row;
    return -1;
}
