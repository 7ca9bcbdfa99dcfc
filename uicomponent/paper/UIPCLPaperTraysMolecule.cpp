/*
 * Edits a list of PCL paper sources through a scratch collection that holds one source at a time.
 * A change of the selected number loads the matching item into the scratch, and an edit of the
 * scratch is stored back, both driven by the notifications this molecule registers for. Loading
 * switches the scratch observer off and on again, so that its own writes are not taken for edits.
 * Selected items are found by their number each time, not by a remembered index.
 */
#include "uicomponent/paper/UIPCLPaperTraysMolecule.h"

#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/molecules/UIListBoxMolecule.h"
#include "uicomponent/molecules/UIMenuMolecule.h"
#include "uicomponent/summaries/UISummaryMolecule.h"
#include "datamodel/attributes/SetOfSettingIds.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/events/SettingsInstanceId.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace pcltrays {
constexpr int kWidth = 250, kHeight = 150, kSummaryOffset = 100;
// Registering and unregistering pass the same key, so both calls name the same registration.
constexpr unsigned kOrderKey = 26017;

FeatureIdWithContext In(const ListOfFeaturesRef& features, const std::vector<int>& path) {
    return UIData::makePathFeatureContext(path, features);
}
}  // namespace pcltrays

UIPCLPaperTraysMolecule::UIPCLPaperTraysMolecule(const _UIMoleculeInitStruct& init)
    : UICompositeMolecule(init), m_sourceList(nullptr), m_summary(nullptr), m_paperMenu(nullptr) {
    // The base part is complete here, so its children can be read. The qualified name makes plain
    // that no override of a further derived class runs from a constructor.
    UIPCLPaperTraysMolecule::readDefinition();
}

UIPCLPaperTraysMolecule::~UIPCLPaperTraysMolecule() = default;

UIMolecule* UIPCLPaperTraysMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UIPCLPaperTraysMolecule(init);
}

// Takes the first child of each type and leaves a pointer null where there is none, which is why
// the other methods test for null. A pointer already found is kept when this runs again, and a
// second list box would be ignored.
void UIPCLPaperTraysMolecule::readDefinition() {
    setSize(pcltrays::kWidth, pcltrays::kHeight);
    for (UIMolecule* child : getChildren()) {
        if (m_sourceList == nullptr) m_sourceList = dynamic_cast<UIListBoxMolecule*>(child);
        if (m_summary == nullptr) m_summary = dynamic_cast<UISummaryMolecule*>(child);
        if (m_paperMenu == nullptr) m_paperMenu = dynamic_cast<UIMenuMolecule*>(child);
    }
}

// The children are asked in a fixed order, and the first one that handles the message ends the
// search, so the later ones do not see it.
bool UIPCLPaperTraysMolecule::handleMessage(const _UIWindowsMessage& message) {
    for (UIMolecule* child : {static_cast<UIMolecule*>(m_sourceList), static_cast<UIMolecule*>(m_summary),
                              static_cast<UIMolecule*>(m_paperMenu)}) {
        if (child != nullptr && child->handleMessage(message)) return true;
    }
    return false;
}

void UIPCLPaperTraysMolecule::dump() const {
    for (const UIMolecule* child :
         {static_cast<const UIMolecule*>(m_sourceList), static_cast<const UIMolecule*>(m_summary),
          static_cast<const UIMolecule*>(m_paperMenu)}) {
        if (child != nullptr) child->dump();
    }
}

bool UIPCLPaperTraysMolecule::hasSideImage() { return true; }

// Calls the UIMolecule version directly and leaves the children where they are; place is the
// method that moves them.
void UIPCLPaperTraysMolecule::setPosition(int x, int y) { UIMolecule::setPosition(x, y); }

// The list and the summary have fixed offsets, while the menu follows the summary's height. With y
// at 20 and a summary 40 high, the list goes to 20, the summary to 120 and the menu to 160;
// without a summary the menu goes to 120.
void UIPCLPaperTraysMolecule::place(int x, int y, int columnWidth) {
    UIMolecule::setPosition(x, y);
    if (m_sourceList != nullptr) placeChild(*m_sourceList, x, y, columnWidth);
    if (m_summary != nullptr) placeChild(*m_summary, x, y + pcltrays::kSummaryOffset, columnWidth);
    if (m_paperMenu != nullptr) {
        const int below = m_summary != nullptr ? m_summary->getHeight() : 0;
        placeChild(*m_paperMenu, x, y + pcltrays::kSummaryOffset + below, columnWidth);
    }
}

bool UIPCLPaperTraysMolecule::validate() { return true; }

// Does nothing, because edits reach the list through ProcessNotification as they are made, not
// when the dialog commits.
void UIPCLPaperTraysMolecule::commitPendingInput() {}

int UIPCLPaperTraysMolecule::getAvailability() { return 1; }

void UIPCLPaperTraysMolecule::collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                                                std::set<DialogId>& propertySheets) {
    UICompositeMolecule::collectSettingIds(settings, dialogs, propertySheets);
    // The base class collects what the children use. The list is added here because
    // storeSelectedSource writes it, with an empty base path since it does not lie under the
    // molecule's own features.
    settings.InsertSetting(UIData::makePathFeatureContext({FeatureIds::kPclPaperSourceCol}, FeatureIdWithContext()));
}

// One wildcard path covers the members of the scratch collection. Both branches must use the same
// path, settings instance and key, or switching off would leave the registration in place.
void UIPCLPaperTraysMolecule::observeScratch(bool on) {
    FeatureIdWithContext members = pcltrays::In(getFeatures(), {FeatureIds::kZdrvUiPclTrayTempCol});
    members.PushFeature(FeatureId(DataModelIds::FEATURE_ANY));
    if (on) {
        m_featureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT), members,
                                            pcltrays::kOrderKey);
    } else {
        m_featureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT), members,
                                              pcltrays::kOrderKey);
    }
}

void UIPCLPaperTraysMolecule::registerForNotifications() {
    UICompositeMolecule::registerForNotifications();
    m_featureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT),
                                        pcltrays::In(getFeatures(), {FeatureIds::kZdrvPrivUiPaperSourceNumber}),
                                        pcltrays::kOrderKey);
    // Comes before the load, because loadSelectedSource starts by removing this registration and
    // ends by restoring it.
    observeScratch(true);
    loadSelectedSource();
}

void UIPCLPaperTraysMolecule::unregisterForNotifications() {
    UICompositeMolecule::unregisterForNotifications();
    m_featureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT),
                                          pcltrays::In(getFeatures(), {FeatureIds::kZdrvPrivUiPaperSourceNumber}),
                                          pcltrays::kOrderKey);
    observeScratch(false);
}

// Goes through the whole bundle first and acts once afterwards, however many members changed. If
// both the selection and the scratch changed, the load runs first; in the other order the previous
// source's values would be stored into the newly selected item.
void UIPCLPaperTraysMolecule::ProcessNotification(const INotification& notification, unsigned) {
    const auto* bundle = dynamic_cast<const NotificationBundle*>(&notification);
    if (bundle == nullptr) return;
    bool selectionChanged = false;
    bool scratchEdited = false;
    for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
        const auto* change = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
        if (change == nullptr || change->GetSettingsInstanceId().GetSettingsEnum() != DataModelIds::SETTINGS_CURRENT) {
            continue;
        }
        // The feature pointer below points into this clone, so the clone has to live as long as it
        // is used.
        std::unique_ptr<SettingIdWithContext> setting = change->GetSettingIdWithContext().Clone();
        const auto* feature = dynamic_cast<const FeatureIdWithContext*>(setting.get());
        const int number = feature != nullptr ? feature->GetFeatureId().GetFeatureEnum() : 0;
        if (number == FeatureIds::kZdrvPrivUiPaperSourceNumber) {
            selectionChanged = true;
        } else if (number != FeatureIds::kZdrvPrivUiIsCustomEffectiveSize) {
            // A change of kZdrvPrivUiIsCustomEffectiveSize does not by itself cause a store.
            scratchEdited = true;
        }
    }
    if (selectionChanged) loadSelectedSource();
    if (scratchEdited) storeSelectedSource();
}

// Returns the index of the first item whose number equals the selection. With items numbered 1, 4
// and 7, a selection of 4 gives 1 and a selection of 9 gives -1. A selection that cannot be read
// is searched for as kAny_Unspecified.
int UIPCLPaperTraysMolecule::findSource() {
    ValueId selected;
    if (!m_featureServices->GetOptionFeature(pcltrays::In(getFeatures(), {FeatureIds::kZdrvPrivUiPaperSourceNumber}))
             .GetValue(selected, FeatureRef::UFAE_NO_ASSERT)) {
        selected = ValueId(ValueIds::kAny_Unspecified);
    }
    ListOfValuesRef sources = m_featureServices->GetListOfValues(
        UIData::makePathFeatureContext({FeatureIds::kPclPaperSourceCol}, FeatureIdWithContext()));
    const unsigned count = sources.GetNumItems();
    for (unsigned index = 0; index < count; ++index) {
        ValueId number;
        sources.GetListOfFeatures(index)
            .GetOptionFeature(FeatureId(FeatureIds::kPaperSourceNumber))
            .GetValue(number, FeatureRef::UFAE_NO_ASSERT);
        if (number.GetValueEnum() == selected.GetValueEnum()) return static_cast<int>(index);
    }
    return -1;
}

void UIPCLPaperTraysMolecule::loadSelectedSource() {
    // Off while the scratch is written: otherwise the copy would count as an edit and
    // ProcessNotification would store it straight back.
    observeScratch(false);
    try {
        const int found = findSource();
        ListOfFeaturesRef scratch =
            m_featureServices->GetListOfFeatures(pcltrays::In(getFeatures(), {FeatureIds::kZdrvUiPclTrayTempCol}));
        if (found >= 0) {
            scratch.CopyFrom(m_featureServices
                                 ->GetListOfValues(UIData::makePathFeatureContext({FeatureIds::kPclPaperSourceCol},
                                                                                  FeatureIdWithContext()))
                                 .GetListOfFeatures(static_cast<unsigned>(found)));
        } else {
            // No item has this number yet, so the scratch gets the defaults and then the selected
            // number. The number matters later: storeSelectedSource copies the scratch into a new
            // item, and only with the number in it can findSource find that item again.
            scratch.RestoreToDefaultValue();
            const FeatureIdWithContext number =
                UIData::makeDataModelFeatureContext(FeatureIds::kPaperSourceNumber, scratch);
            if (m_featureServices->IsFeatureSupported(number, true)) {
                ValueId selected;
                if (!m_featureServices
                         ->GetOptionFeature(pcltrays::In(getFeatures(), {FeatureIds::kZdrvPrivUiPaperSourceNumber}))
                         .GetValue(selected, FeatureRef::UFAE_NO_ASSERT)) {
                    selected = ValueId(ValueIds::kAny_Unspecified);
                }
                // The same value number, as a value of the scratch's own feature.
                m_featureServices->GetOptionFeature(number).SetValue(
                    ValueId(static_cast<DataModelIds::tagValueEnum>(selected.GetValueEnum())), true, false);
            }
        }
    } catch (...) {
        // The observer goes back on before the exception leaves, or later edits would no longer
        // reach the list.
        observeScratch(true);
        throw;
    }
    observeScratch(true);
    // The copy is reported for the collection, not for each member.
    if (m_summary != nullptr) m_summary->refreshText();
}

// Searches again instead of keeping an index, as the list may have changed since the load. The
// first edit of a source without an item appends one; it takes its number from the scratch, so the
// next edit finds it and does not append a second. The observer can stay on, because this writes
// the list and not the scratch.
void UIPCLPaperTraysMolecule::storeSelectedSource() {
    const int found = findSource();
    ListOfFeaturesRef scratch =
        m_featureServices->GetListOfFeatures(pcltrays::In(getFeatures(), {FeatureIds::kZdrvUiPclTrayTempCol}));
    ListOfValuesRef sources = m_featureServices->GetListOfValues(
        UIData::makePathFeatureContext({FeatureIds::kPclPaperSourceCol}, FeatureIdWithContext()));
    ListOfFeaturesRef item =
        found >= 0 ? sources.GetListOfFeatures(static_cast<unsigned>(found)) : sources.CreateListOfFeatures();
    item.CopyFrom(scratch);
}
