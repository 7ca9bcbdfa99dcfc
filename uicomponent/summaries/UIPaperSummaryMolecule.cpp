/*
 * Matches the job's paper against the printer's trays and shows the outcome on the label's info
 * button. A paper change leads through ProcessNotification to computePaperMismatch, which
 * publishes one mismatch value; formatInfoButtonMessage later reads that value back to decide
 * which parts of the paper to name. The button itself is refreshed separately, and a restriction
 * on the job's tray takes precedence there. Observers are added and removed through
 * setPaperRegistered, whose flag keeps the two balanced.
 */
#include "uicomponent/summaries/UIPaperSummaryMolecule.h"

#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/datalayer/UIDataDrivenStringGenerator.h"
#include "uicomponent/molecules/UINumberFeatureState.h"
#include "uicomponent/datalayer/UIOptionFeatureState.h"
#include "uicomponent/controls/UITextControl.h"
#include "constraintengine/rules/features/InterpretedState.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesNode.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "datamodel/datamodeldll/dictionaries/PageSize.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace {
// A job colour with this value fits a tray of any colour in computePaperMismatch.
constexpr int kPsmDeviceDefaultColour = 6775;
// One value for each combination of size, type and colour that a message can name. MismatchOf
// chooses it and formatInfoButtonMessage switches on it, so a new value needs a case in both.
constexpr int kPsmSize = 20195, kPsmTypeOnly = 20196, kPsmColourOnly = 20197, kPsmSizeType = 20198,
              kPsmSizeColour = 20199, kPsmTypeColour = 20200, kPsmSizeTypeColour = 20201;
constexpr int kPsmMarkerText = 11004;
// Registering and unregistering pass the same key, so both calls describe the same observer entry.
constexpr unsigned kPsmOrderKey = 26017;

// These paths are resolved against the job's features and also against a single tray's collection,
// which lets computePaperMismatch compare like with like.
const std::vector<int> kPsmSizePath{FeatureIds::kZdrvEffectiveCol, FeatureIds::kMediaCol,
                                    FeatureIds::kZdrvMediaSizeOption};
const std::vector<int> kPsmTypePath{FeatureIds::kZdrvEffectiveCol, FeatureIds::kMediaCol, FeatureIds::kMediaType};
const std::vector<int> kPsmColourPath{FeatureIds::kMediaCol, FeatureIds::kMediaColor};
}  // namespace

UIPaperSummaryMolecule::UIPaperSummaryMolecule(const _UIMoleculeInitStruct& init)
    : UISummaryMolecule(init), m_paperRegistered(false) {
    // Bound to the input tray inside the job's media collection; restriction checks and the
    // restriction text are both taken from this state.
    m_trayState = std::make_unique<UIOptionFeatureState>(
        *m_featureServices, UIData::makePathFeatureContext({FeatureIds::kMediaCol, FeatureIds::kInputTray},
                                                           m_featureServices->GetFeatures()));
}

// The feature services were given this object as an observer, so it must be withdrawn before the
// object goes. After an earlier unregisterForNotifications the call does nothing.
UIPaperSummaryMolecule::~UIPaperSummaryMolecule() { setPaperRegistered(false); }

UIMolecule* UIPaperSummaryMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UIPaperSummaryMolecule(init);
}

FeatureIdWithContext UIPaperSummaryMolecule::jobFeature(int number) {
    return UIData::makeDataModelFeatureContext(number, m_featureServices->GetFeatures());
}

std::vector<FeatureIdWithContext> UIPaperSummaryMolecule::paperFeatures() {
    const ListOfFeaturesRef features = getFeatures();
    return {UIData::makePathFeatureContext(kPsmSizePath, features),
            UIData::makePathFeatureContext(kPsmColourPath, features),
            UIData::makePathFeatureContext(kPsmTypePath, features)};
}

// A value that can't be read is reported as kAny_Unspecified, so callers handle unreadable and
// unset options alike.
int UIPaperSummaryMolecule::option(const FeatureIdWithContext& feature) {
    ValueId value;
    if (!m_featureServices->GetOptionFeature(feature).GetValue(value, FeatureRef::UFAE_NO_ASSERT)) {
        return ValueIds::kAny_Unspecified;
    }
    return value.GetValueEnum();
}

// Repeated calls with the same state return at once, so no feature is registered twice or removed
// twice. The watched list is rebuilt on each change of state and has to come out the same for both
// directions.
void UIPaperSummaryMolecule::setPaperRegistered(bool registered) {
    if (registered == m_paperRegistered) return;
    m_paperRegistered = registered;
    std::vector<FeatureIdWithContext> watched{jobFeature(FeatureIds::kZdrvPrivUiPaperInfoButton)};
    for (const FeatureIdWithContext& feature : paperFeatures()) watched.push_back(feature);
    const SettingsInstanceId any(DataModelIds::SETTINGS_ANY);
    for (const FeatureIdWithContext& feature : watched) {
        if (registered) {
            m_featureServices->RegisterObserver(*this, any, feature, kPsmOrderKey);
        } else {
            m_featureServices->UnregisterObserver(*this, any, feature, kPsmOrderKey);
        }
    }
}

// Changes made before registration send no notification here, so both results are computed once by
// hand. The mismatch goes first, so its value is current when the button is refreshed.
void UIPaperSummaryMolecule::registerForNotifications() {
    setPaperRegistered(true);
    UISummaryMolecule::registerForNotifications();
    computePaperMismatch();
    updatePaperInfoButton();
}

void UIPaperSummaryMolecule::unregisterForNotifications() {
    setPaperRegistered(false);
    UISummaryMolecule::unregisterForNotifications();
}

// One notification can carry several changes. A change of the info button feature only refreshes
// the button; any other change recomputes the mismatch, including those the base class registered
// for.
void UIPaperSummaryMolecule::ProcessNotification(const INotification& notification, unsigned priority) {
    for (const FeatureChangeNotification* change : UINumberFeatureState::FeatureChanges(notification)) {
        if (change->GetSettingIdWithContext().GetSetting().GetFeatureEnum() == FeatureIds::kZdrvPrivUiPaperInfoButton) {
            updatePaperInfoButton();
        } else {
            computePaperMismatch();
        }
    }
    UISummaryMolecule::ProcessNotification(notification, priority);
}

// Only kAny_Unspecified counts as unset. Values that fit every tray in computePaperMismatch, such
// as mixed sizes, still count as set here and are named. For example, a set size, an unset type
// and a set colour give kPsmSizeColour, 20199.
int UIPaperSummaryMolecule::MismatchOf(int size, int type, int colour) {
    const bool sizeSet = size != ValueIds::kAny_Unspecified;
    const bool typeSet = type != ValueIds::kAny_Unspecified;
    const bool colourSet = colour != ValueIds::kAny_Unspecified;
    if (!sizeSet && !typeSet) return kPsmColourOnly;
    if (!sizeSet) return colourSet ? kPsmTypeColour : kPsmTypeOnly;
    if (!typeSet) return colourSet ? kPsmSizeColour : kPsmSize;
    return colourSet ? kPsmSizeTypeColour : kPsmSizeType;
}

// Without a data connection the method returns before writing, so the previously published value
// stays as it was.
void UIPaperSummaryMolecule::computePaperMismatch() {
    if (option(jobFeature(FeatureIds::kZdrvDeviceConnection)) !=
        ValueIds::kZdrvDeviceConnection_DeviceConnectionConnectedWithData)
        return;
    const ListOfFeaturesRef features = getFeatures();
    const int size = option(UIData::makePathFeatureContext(kPsmSizePath, features));
    const int type = option(UIData::makePathFeatureContext(kPsmTypePath, features));
    const int colour = option(UIData::makePathFeatureContext(kPsmColourPath, features));
    const ListOfValuesRef trays = m_featureServices->GetListOfValues(jobFeature(FeatureIds::kInputTraysCol));
    bool fits = false;
    // Stops at the first tray that fits. With an empty tray list the body never runs and fits
    // stays false.
    for (unsigned item = 0; item < trays.GetNumItems() && !fits; ++item) {
        const FeatureIdWithContext tray = trays.GetListOfFeatures(item).GetFeatureIdWithContextRef();
        // An unspecified size or mixed sizes puts no demand on the tray; otherwise the two values
        // must be equal. Type and colour follow the same pattern, each with its own value that
        // accepts anything.
        const bool sizeFits = size == ValueIds::kAny_Unspecified || size == ValueIds::kZdrvMediaSizeOption_MixedSizes ||
                              size == option(UIData::makePathFeatureContext(kPsmSizePath, tray));
        const bool typeFits = type == ValueIds::kAny_Unspecified || type == ValueIds::kMediaType_SystemDefault ||
                              type == option(UIData::makePathFeatureContext(kPsmTypePath, tray));
        const bool colourFits = colour == ValueIds::kAny_Unspecified || colour == kPsmDeviceDefaultColour ||
                                colour == option(UIData::makePathFeatureContext(kPsmColourPath, tray));
        // All three must fit the same tray. If one tray has the right size and another the right
        // type, the job still counts as a mismatch.
        fits = sizeFits && typeFits && colourFits;
    }
    // kAny_Unspecified stands for "no mismatch" and makes formatInfoButtonMessage return its text
    // unchanged.
    const int result = fits ? ValueIds::kAny_Unspecified : MismatchOf(size, type, colour);
    m_featureServices->GetOptionFeature(jobFeature(FeatureIds::kZdrvPrivUiPaperMismatchType))
        .SetValue(ValueId(static_cast<DataModelIds::tagValueEnum>(result)), true, false);
}

bool UIPaperSummaryMolecule::hasRestrictionMessage(const InterpretedState& state) {
    return m_trayState->hasRestrictionMessage(state);
}

// An empty restriction text means the tray has nothing to report, and the base class supplies the
// message.
CZString UIPaperSummaryMolecule::getInfoButtonMessage(InfoButton* button) {
    const CZString restriction = m_trayState->getInfoButtonText(true);
    return restriction.IsEmpty() ? UISummaryMolecule::getInfoButtonMessage(button) : restriction;
}

// The text is cut just before the marker, so the marker itself stays at the start of the right
// part. With marker "M", "Load M now" splits at 5 into "Load " and "M now", and size "A4" gives
// "Load A4 M now". A text without the marker is returned as it came.
CZString UIPaperSummaryMolecule::formatInfoButtonMessage(const CZString& text) {
    const int at = text.Find(TextResourceLoader::LoadStringW(kPsmMarkerText));
    if (at < 0) return text;
    const CZString left = text.Left(at);
    const CZString right = text.Right(text.GetLength() - at);
    const ListOfFeaturesRef features = getFeatures();
    const int size = option(UIData::makePathFeatureContext(kPsmSizePath, features));
    const int type = option(UIData::makePathFeatureContext(kPsmTypePath, features));
    const int colour = option(UIData::makePathFeatureContext(kPsmColourPath, features));
    const CZString sizeText = m_featureServices->GetMediaHandlerRef()
                                  .GetPageSize(ValueId(static_cast<DataModelIds::tagValueEnum>(size)))
                                  .GetDisplayString();
    // The summary definition may be absent; the string generator is then called with a null entry.
    auto valueText = [&](int feature, int value) {
        const UISummaryControlData* summary = getSummaryDefinition();
        const UIFeatureObserverData* entry = summary != nullptr ? summary->findFeature(feature, features) : nullptr;
        return m_stringGenerator->getValueString(features, entry, static_cast<DataModelIds::tagValueEnum>(value));
    };
    const CZString typeText = valueText(FeatureIds::kMediaType, type);
    const CZString colourText = valueText(FeatureIds::kMediaColor, colour);
    const CZString comma(u", ");
    // Uses the published value instead of comparing again, so the wording follows the last
    // computePaperMismatch. Names of parts that the value leaves out are fetched above but not
    // used.
    switch (option(jobFeature(FeatureIds::kZdrvPrivUiPaperMismatchType))) {
        case kPsmSize: return left + sizeText + u" " + right;
        case kPsmTypeOnly: return left + typeText + u" " + right;
        case kPsmColourOnly: return left + colourText + u" " + right;
        case kPsmSizeType: return left + sizeText + comma + typeText + u" " + right;
        case kPsmSizeColour: return left + sizeText + comma + colourText + u" " + right;
        case kPsmTypeColour: return left + typeText + comma + colourText + u" " + right;
        case kPsmSizeTypeColour: return left + sizeText + comma + typeText + comma + colourText + u" " + right;
        default: return text;
    }
}

void UIPaperSummaryMolecule::handleImageClick(HWND owner, const UIControlData& picture) {
    if (option(jobFeature(FeatureIds::kZdrvJobType)) == ValueIds::kZdrvJobType_Fax) return;
    UISummaryMolecule::handleImageClick(owner, picture);
}

// Without a label there is no button to update. The return after the tray's restriction keeps the
// feature's own state from replacing it, and a missing feature or capabilities node leaves the
// button as it is.
void UIPaperSummaryMolecule::updatePaperInfoButton() {
    if (getLabel() == nullptr) return;
    const InterpretedState* trayState = m_trayState->getInterpretedState();
    if (trayState != nullptr && m_trayState->hasRestrictionMessage(*trayState)) {
        updateInfoButton(UIData::makePathFeatureContext({FeatureIds::kMediaCol, FeatureIds::kInputTray},
                                                        m_featureServices->GetFeatures()),
                         *trayState, getLabel());
        return;
    }
    const FeatureIdWithContext button = jobFeature(FeatureIds::kZdrvPrivUiPaperInfoButton);
    std::unique_ptr<FeatureRef> feature = m_featureServices->GetFeature(button);
    if (!feature) return;
    std::unique_ptr<CapabilitiesNode> node = feature->GetCapabilities();
    if (node) updateInfoButton(button, node->GetInterpretedState(), getLabel());
}
