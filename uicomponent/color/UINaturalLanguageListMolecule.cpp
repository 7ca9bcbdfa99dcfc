/*
 * Shows the stored adjustment phrases in a list box, together with at most one pending row that is
 * not stored yet, and builds or edits a phrase from four choice features. Changes of the choices
 * drive m_stage: a colour starts a pending row, a magnitude extends it, an adjustment stores it,
 * and later choices rewrite the stored phrase. Button events delete, move or reset. The model
 * holds the phrases and the box is rebuilt from it, so m_selectedIndex and m_pendingIndex, both
 * box rows, must be kept in step by hand. m_reacting is off while the code loads or clears choices
 * itself.
 */
#include "uicomponent/color/UINaturalLanguageListMolecule.h"

#include <memory>
#include <vector>
#include "uicomponent/controls/InfoButton.h"
#include "uicomponent/controls/UIControlIdAllocator.h"
#include "uicomponent/controls/UIListBoxControl.h"
#include "uicomponent/framework/UIMoleculeNotices.h"
#include "uicomponent/color/UINaturalLanguageColorHandler.h"
#include "uicomponent/colorlibrary/NaturalLanguageTexts.h"
#include "constraintengine/rules/features/InterpretedState.h"
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/attributes/SetOfSettingIds.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesNode.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/events/SettingsInstanceId.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/controls/WinListBox.h"
#include "platform/gdi/WinPaint.h"
#include "platform/windows/WinUser.h"
#include "datamodel/ground/FeatureIds.h"

using namespace DataModelIds;

namespace {
namespace nllist {

constexpr int kNlListMoleculeType = 77;
constexpr int kNlListModifier = 2257, kNlListColors = 2258, kNlListMagnitude = 2259, kNlListAdjustment = 2260;
constexpr int kNlListMoveUpEnabled = 2262, kNlListMoveDownEnabled = 2264, kNlListDeleteEnabled = 2266;
constexpr int kNlListSelectionCount = 2271;
// Written to all four choices by resetComposer, and to the modifier alone when the colour changes.
constexpr int kNlListNone = 5001;
constexpr int kNlListNewEvent = 21032;  // the button "zdrv-priv-nl-new"
constexpr unsigned kNlListEventOrder = 26022, kNlListDefaultOrder = 26023, kNlListChangeOrder = 26017;
constexpr UINT kNlListPendingColourPattern = 11349, kNlListPendingMagnitudePattern = 11350;
const int kNlListEvents[] = {EVENT_DRIVER_UI_POPUP_PROPERTY_SHEET_CANCEL, kNlListNewEvent, EVENT_DRIVER_UI_REMOVE,
                             EVENT_DRIVER_UI_MOVE_UP, EVENT_DRIVER_UI_MOVE_DOWN, EVENT_NLC_COLOR_CHANGE};
// Used both to subscribe and to recognise a change, so a feature must stand here to reach
// onFeatureChanged.
const int kNlListFollowed[] = {FeatureIds::kNaturalLanguageAdjustmentString, kNlListColors, kNlListModifier,
                               kNlListMagnitude, kNlListAdjustment};

// The collection's members are addressed inside it; the others at the job level.
FeatureIdWithContext NlListPath(int number) {
    FeatureIdWithContext path;
    if (number == FeatureIds::kNaturalLanguageAdjustmentString ||
        number == FeatureIds::kNaturalLanguageAdjustmentVersion)
        path.PushFeature(FeatureId(FeatureIds::kNaturalLanguageAdjustmentCol));
    path.PushFeature(FeatureId(static_cast<tagFeatureEnum>(number)));
    return path;
}

// The word table of a choice feature.
const UIConstants::WordTable& NlListTable(int feature) {
    switch (feature) {
        case kNlListModifier: return UIConstants::kLightnessWords;
        case kNlListColors: return UIConstants::kColorRangeWords;
        case kNlListMagnitude: return UIConstants::kAmountWords;
        // Reached by kNlListAdjustment, but also by any number not named above.
        default: return UIConstants::kAdjectiveWords;
    }
}

// The second text is optional: the pattern of a row with just a colour is given an empty one.
CZString NlListFormat(UINT pattern, const CZString& first, const CZString& second = CZString()) {
    CZString text;
    text.Format(TextResourceLoader::LoadStringW(pattern).c_str(), first.c_str(), second.c_str());
    return text;
}

}  // namespace nllist
}  // namespace

using namespace nllist;

UIMolecule* UINaturalLanguageListMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UINaturalLanguageListMolecule(init);
}

UINaturalLanguageListMolecule::UINaturalLanguageListMolecule(const _UIMoleculeInitStruct& init)
    : UIMolecule(init),
      m_listBox(nullptr),
      m_stage(kBeforeInitialize),
      m_shown(true),
      m_reacting(true),
      m_pendingIndex(-1),
      m_selectedIndex(-1) {
    UINaturalLanguageListMolecule::readDefinition();
}

// The list box is owned here. It is null until initialize, which delete accepts.
UINaturalLanguageListMolecule::~UINaturalLanguageListMolecule() { delete m_listBox; }

void UINaturalLanguageListMolecule::readDefinition() { setSize(0, kHeight); }

// The composite molecule asks the same question, so both parts of the page are available under the
// same condition.
bool UINaturalLanguageListMolecule::IsPageAvailable(FeatureServices& featureServices) {
    return featureServices.IsFeatureSupported(NlListPath(FeatureIds::kNaturalLanguageAdjustmentCol), true) &&
           UINaturalLanguageColorHandler::IsPageLanguage(TextResourceLoader::GetCurrentLanguage());
}

int UINaturalLanguageListMolecule::getAvailability() {
    return IsPageAvailable(*m_featureServices) ? UIMolecule::getAvailability() : 0;
}

// Reports the collection and its phrases; the four choices and the button states are not listed.
void UINaturalLanguageListMolecule::collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>&,
                                                      std::set<DialogId>&) {
    settings.InsertSetting(NlListPath(FeatureIds::kNaturalLanguageAdjustmentCol));
    settings.InsertSetting(NlListPath(FeatureIds::kNaturalLanguageAdjustmentString));
}

void UINaturalLanguageListMolecule::initialize(HWND dialog, HFONT font, HFONT, UIToolTips* toolTips) {
    m_toolTips = toolTips;
    const int id = m_idAllocator->allocateId(FeatureIds::kZdrvJob, kNlListMoleculeType, -1, -1);
    m_listBox = new UIListBoxControl(dialog, id, *m_services, font, POINT{m_x, m_y}, SIZE{m_width, kHeight}, true, 0,
                                     true);
    refreshList();
    // Ends the stage kBeforeInitialize, in which changes of the choices are ignored.
    resetComposer();
}

bool UINaturalLanguageListMolecule::handleMessage(const _UIWindowsMessage& message) {
    if (m_listBox != nullptr && message.message == WM_COMMAND && LOWORD(message.wParam) == m_listBox->getId()) {
        if (HIWORD(message.wParam) == LBN_SELCHANGE) onSelectionChanged();
        // Commands of the list box count as handled whatever their code; a selection change is the
        // one acted on.
        return true;
    }
    return handleCommonMessage(message, m_listBox);
}

void UINaturalLanguageListMolecule::setPosition(int x, int y) {
    // Taken before the base class stores the new position, because the controls are moved by the
    // difference.
    const POINT offset{x - m_x, y - m_y};
    UIMolecule::setPosition(x, y);
    if (offset.x == 0 && offset.y == 0) return;
    if (m_listBox != nullptr) m_listBox->move(offset, false);
    if (m_infoButton != nullptr) m_infoButton->move(offset, false);
}

void UINaturalLanguageListMolecule::place(int x, int y, int columnWidth) {
    if (m_listBox == nullptr) {
        UIMolecule::place(x, y, columnWidth);
        return;
    }
    // Once the box exists it is moved and the column width noted, but the box is not resized here.
    setPosition(x, y);
    m_columnWidth = columnWidth;
}

void UINaturalLanguageListMolecule::setShow(bool show) {
    // Keeps what the caller asked for, so that updateVisibility can combine it with the hidden
    // state without losing it.
    m_shown = show;
    showControls(show);
}

void UINaturalLanguageListMolecule::showControls(bool show) {
    if (m_listBox != nullptr) {
        m_listBox->setShow(show);
        if (show) InvalidateRect(m_listBox->UIControl::getHwnd(), nullptr, TRUE);
    }
    UIMolecule::setShow(show);
}

void UINaturalLanguageListMolecule::updateVisibility() {
    // Without a collection or capabilities the list counts as not hidden.
    bool hidden = false;
    std::unique_ptr<FeatureRef> collection =
        m_featureServices->GetFeature(NlListPath(FeatureIds::kNaturalLanguageAdjustmentCol));
    if (collection) {
        std::unique_ptr<CapabilitiesNode> capabilities = collection->GetCapabilities();
        if (capabilities) hidden = capabilities->GetInterpretedState().IsHidden();
    }
    showControls(m_shown && !hidden);
}

// Adding and removing walk the same tables with the same order numbers, so each registration has
// its exact counterpart. A change to one branch needs the same change in the other.
void UINaturalLanguageListMolecule::subscribe(bool add) {
    for (int event : kNlListEvents) {
        if (add)
            m_featureServices->RegisterObserver(*this, EventId(static_cast<EventEnum>(event)), kNlListEventOrder);
        else
            m_featureServices->UnregisterObserver(*this, EventId(static_cast<EventEnum>(event)), kNlListEventOrder);
    }
    const EventId defaults(EVENT_DRIVER_UI_DEFAULT);
    if (add)
        m_featureServices->RegisterObserver(*this, defaults, kNlListDefaultOrder);
    else
        m_featureServices->UnregisterObserver(*this, defaults, kNlListDefaultOrder);
    const SettingsInstanceId current(SETTINGS_CURRENT);
    for (int feature : kNlListFollowed) {
        if (add)
            m_featureServices->RegisterObserver(*this, current, NlListPath(feature), kNlListChangeOrder);
        else
            m_featureServices->UnregisterObserver(*this, current, NlListPath(feature), kNlListChangeOrder);
    }
}

void UINaturalLanguageListMolecule::registerForNotifications() {
    subscribe(true);
    updateVisibility();
}

void UINaturalLanguageListMolecule::unregisterForNotifications() { subscribe(false); }

// Works in two passes: events act as they are met, while feature changes are gathered and acted on
// after the whole notification has been read.
void UINaturalLanguageListMolecule::ProcessNotification(const INotification& notification, unsigned) {
    if (!m_reacting) return;
    std::vector<int> changed;
    UIMoleculeNotices::ForEach(notification, [&](const INotification& one) {
        if (const auto* event = dynamic_cast<const EventNotification*>(&one)) {
            // Checked again for each event, since a cancel earlier in the same bundle switches
            // reacting off.
            if (!m_reacting) return;
            switch (static_cast<int>(event->GetEventId().GetEventEnum())) {
                case kNlListNewEvent: resetComposer(); break;
                case EVENT_DRIVER_UI_REMOVE: deleteSelected(); break;
                case EVENT_DRIVER_UI_MOVE_UP: moveSelectedUp(); break;
                case EVENT_DRIVER_UI_MOVE_DOWN: moveSelectedDown(); break;
                case EVENT_DRIVER_UI_DEFAULT:
                    refreshList();
                    updateButtonStates();
                    break;
                // From here on notifications are dropped at the top of this method, until
                // loadSelectedRow or resetComposer switches reacting on again.
                case EVENT_DRIVER_UI_POPUP_PROPERTY_SHEET_CANCEL: m_reacting = false; break;
                case EVENT_NLC_COLOR_CHANGE: setChoice(kNlListModifier, kNlListNone); break;
                default: break;
            }
            return;
        }
        const auto* change = dynamic_cast<const FeatureChangeNotification*>(&one);
        if (change == nullptr || !UIMoleculeNotices::IsChange(*change, SETTINGS_CURRENT, FEAT_CHANGE_ANY)) return;
        // Prefers the path under which this molecule registered; the setting that changed is used
        // when the change carries no such path.
        const SettingIdWithContext* registered = change->GetOriginallyRegisteredSetting();
        const SettingIdWithContext& setting = registered != nullptr ? *registered : change->GetSettingIdWithContext();
        for (int feature : kNlListFollowed) {
            if (setting == NlListPath(feature)) {
                changed.push_back(feature);
                break;
            }
        }
    });
    // A bundle's changes in order; one feature acts once.
    std::vector<int> seen;
    // The first occurrence sets the order: colours, modifier, colours acts on colours and then on
    // the modifier.
    for (int feature : changed) {
        bool again = false;
        for (int one : seen) again = again || one == feature;
        if (again) continue;
        seen.push_back(feature);
        if (!m_reacting) return;
        onFeatureChanged(feature);
    }
}

void UINaturalLanguageListMolecule::onFeatureChanged(int feature) {
    // A change of the phrases is handled in every stage. The rebuild loses the box's selection, so
    // it is set again if the row still exists and dropped to -1 otherwise.
    if (feature == FeatureIds::kNaturalLanguageAdjustmentString) {
        refreshList();
        if (m_listBox != nullptr && m_selectedIndex >= 0 && m_selectedIndex < m_listBox->getCount()) {
            m_listBox->setCurSel(m_selectedIndex);
        } else {
            m_selectedIndex = -1;
        }
        updateButtonStates();
        return;
    }
    switch (m_stage) {
        case kIdle:
            // Composing can start with a colour alone; the other choices have no effect while
            // idle.
            if (feature == kNlListColors) startComposing();
            return;
        case kHasColour:
            if (feature == kNlListColors) {
                // A new colour drops the modifier, so the pending row does not combine it with the
                // one chosen for the old colour.
                setChoice(kNlListModifier, kNlListNone);
                refreshAndReselect();
            } else if (feature == kNlListModifier) {
                refreshAndReselect();
            } else if (feature == kNlListMagnitude) {
                onMagnitudeChosen();
            }
            return;
        case kHasMagnitude:
            if (feature == kNlListColors) {
                setChoice(kNlListModifier, kNlListNone);
                refreshAndReselect();
            } else if (feature == kNlListModifier || feature == kNlListMagnitude) {
                refreshAndReselect();
            } else if (feature == kNlListAdjustment) {
                onAdjustmentChosen();
            }
            return;
        case kEditing:
            // Must come before the rewrite, which composes the phrase from the choices as they
            // stand then.
            if (feature == kNlListColors) setChoice(kNlListModifier, kNlListNone);
            rewriteSelectedRow();
            return;
        default:
            return;  // before initialize and while storing
    }
}

int UINaturalLanguageListMolecule::choice(int feature) const {
    ValueId value;
    m_featureServices->GetOptionFeature(NlListPath(feature)).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
    return static_cast<int>(value.GetValueEnum());
}

void UINaturalLanguageListMolecule::setChoice(int feature, int value) {
    m_featureServices->GetOptionFeature(NlListPath(feature))
        .SetValue(ValueId(static_cast<tagValueEnum>(value)), true, false);
}

int UINaturalLanguageListMolecule::storedCount() const {
    return static_cast<int>(
        m_featureServices->GetListOfValues(NlListPath(FeatureIds::kNaturalLanguageAdjustmentString)).GetNumItems());
}

void UINaturalLanguageListMolecule::reselect() {
    // With no selected row the box is left as it is.
    if (m_listBox != nullptr && m_selectedIndex >= 0) m_listBox->setCurSel(m_selectedIndex);
}

void UINaturalLanguageListMolecule::refreshAndReselect() {
    refreshList();
    reselect();
}

// Rebuilds the box from the model and fits the pending row in at m_pendingIndex. With three
// phrases and a pending index of 1 the rows are phrase 0, pending, phrase 1, phrase 2. The old
// selection is lost, so callers that keep one set it again.
void UINaturalLanguageListMolecule::refreshList() {
    if (m_listBox == nullptr) return;
    m_listBox->resetContent();
    const ListOfValuesRef phrases =
        m_featureServices->GetListOfValues(NlListPath(FeatureIds::kNaturalLanguageAdjustmentString));
    const int count = static_cast<int>(phrases.GetNumItems());
    for (int i = 0; i < count; ++i) {
        if (i == m_pendingIndex) addPendingRowText();
        // The last phrase is not the last row when the pending row follows it: with three phrases
        // and a pending index of 3, phrase 2 is built as an inner row.
        const bool last = i == count - 1 && m_pendingIndex != count;
        m_listBox->addString(BuildAdjustmentRowText(phrases, static_cast<unsigned>(i), last));
    }
    // Covers a pending row after the last phrase, and also an empty list with a pending index of
    // 0.
    if (m_pendingIndex == count) addPendingRowText();
}

// The stage selects the pattern, so it must be set before the call. In a stage other than the two
// tested here the row would be empty.
void UINaturalLanguageListMolecule::addPendingRowText() {
    CZString text;
    const CZString colour = LoadColorRowText(choice(kNlListColors), choice(kNlListModifier));
    if (m_stage == kHasColour) {
        text = NlListFormat(kNlListPendingColourPattern, colour);
    } else if (m_stage == kHasMagnitude) {
        text = NlListFormat(kNlListPendingMagnitudePattern, colour,
                            LoadPhraseRowText(UIConstants::kAmountWords, choice(kNlListMagnitude)));
    }
    m_listBox->addString(text);
}

void UINaturalLanguageListMolecule::resetComposer() {
    // Without this, the write to the colours below could come back as a change in kIdle and start
    // a new row.
    m_reacting = false;
    m_stage = kIdle;
    for (int feature : {kNlListModifier, kNlListColors, kNlListMagnitude, kNlListAdjustment})
        setChoice(feature, kNlListNone);
    if (m_listBox != nullptr) m_listBox->clearSelection();
    m_selectedIndex = -1;
    m_reacting = true;
}

void UINaturalLanguageListMolecule::startComposing() {
    m_stage = kHasColour;
    addPendingRowText();
    // With three phrases shown the box now has four rows, so both indexes become 3, which is also
    // the number of phrases, as refreshList expects for a pending row at the end.
    m_pendingIndex = m_selectedIndex = m_listBox->getCount() - 1;
    m_listBox->setCurSel(m_selectedIndex);
    updateButtonStates();
}

void UINaturalLanguageListMolecule::onMagnitudeChosen() {
    m_stage = kHasMagnitude;
    refreshAndReselect();
}

void UINaturalLanguageListMolecule::onAdjustmentChosen() {
    // Changes of the choices that arrive while the phrase is being stored are ignored in this
    // stage.
    m_stage = kStoring;
    storeComposedRow(m_selectedIndex);
    // Cleared before the rebuild, or the row would appear twice, as a phrase and as pending. The
    // phrase has taken the pending row's place, so the selected index stays right.
    m_pendingIndex = -1;
    refreshList();
    reselect();
    // From now on a changed choice rewrites this phrase.
    m_stage = kEditing;
}

// Joins the four words with colons, appends the phrase to the stored list and moves it to
// position. A negative position leaves it at the end.
void UINaturalLanguageListMolecule::storeComposedRow(int position) {
    CZString phrase;
    // This order is the stored format; loadSelectedRow reads the words back with the same array,
    // so the two must change together.
    const int features[] = {kNlListModifier, kNlListColors, kNlListMagnitude, kNlListAdjustment};
    for (int i = 0; i < 4; ++i) {
        if (i > 0) phrase += u":";
        phrase += UIConstants::FindWordOfValue(NlListTable(features[i]), choice(features[i]));
    }
    // Marks the collection as specified; deleteSelected takes the mark back when the last phrase
    // goes.
    m_featureServices->GetFeature(NlListPath(FeatureIds::kNaturalLanguageAdjustmentCol))->SetIsSpecified(true);
    ListOfValuesRef phrases =
        m_featureServices->GetListOfValues(NlListPath(FeatureIds::kNaturalLanguageAdjustmentString));
    phrases.CreateStringFeature().SetValue(phrase);
    phrases.SetIsSpecified(true);
    m_featureServices->GetOptionFeature(NlListPath(FeatureIds::kNaturalLanguageAdjustmentVersion))
        .SetValue(CZString(u"1.0"), true);
    if (position < 0) return;
    // Relies on the box not being rebuilt yet: its pending or edited row stands for the appended
    // phrase, so the row count equals the number of phrases. With 4 rows and position 1 it swaps 2
    // with 3, then 1 with 2; the phrase lands at 1 and the others keep their order.
    for (int at = m_listBox->getCount() - 1; at > position; --at)
        phrases.SwapItems(ListOfValuesItemId(static_cast<unsigned>(at - 1)), ListOfValuesItemId(static_cast<unsigned>(at)));
}

void UINaturalLanguageListMolecule::onSelectionChanged() {
    const int selection = m_listBox->getCurSel(true);
    // A click on the row already selected changes nothing, so a pending row is not lost by it. If
    // the box reports no selection, the old one is put back.
    if (selection >= 0 && selection != m_selectedIndex) {
        m_selectedIndex = selection;
        loadSelectedRow();
        updateButtonStates();
    } else if (selection < 0) {
        reselect();
    }
}

// Copies the stored phrase into the four choices and switches to editing. A row still pending is
// given up: its index is cleared and the rebuild leaves it out.
void UINaturalLanguageListMolecule::loadSelectedRow() {
    int index = m_selectedIndex;
    // Turns a box row into a phrase index: with the pending row at 1, box row 3 is phrase 2. Rows
    // above the pending one need no change.
    if (m_pendingIndex >= 0 && m_pendingIndex < index) --index;
    m_stage = kEditing;
    // Off during the four writes; in kEditing each could otherwise rewrite the phrase with a
    // mixture of old and new choices.
    m_reacting = false;
    if (index >= 0 && index < storedCount()) {
        CZString phrase;
        m_featureServices->GetListOfValues(NlListPath(FeatureIds::kNaturalLanguageAdjustmentString))
            .GetStringFeature(static_cast<unsigned>(index))
            .GetValue(phrase, FeatureRef::UFAE_NO_ASSERT);
        const std::vector<CZString> words = SplitAdjustmentPhrase(phrase);
        const int features[] = {kNlListModifier, kNlListColors, kNlListMagnitude, kNlListAdjustment};
        for (int i = 0; i < 4; ++i)
            setChoice(features[i], UIConstants::FindValueOfWord(NlListTable(features[i]), words[static_cast<size_t>(i)]));
    }
    m_reacting = true;
    m_pendingIndex = -1;
    refreshList();
    if (index >= 0) m_listBox->setCurSel(index);
    // Stores the corrected index, which is valid for the box now that the pending row is gone.
    m_selectedIndex = index;
}

// Replaces the phrase by deleting it and storing a new one at the same place. For row 1 of 3, two
// phrases remain, the new one is appended as 2 and swapped to 1. Box row and phrase index agree
// here because loading or storing a row has cleared the pending index.
void UINaturalLanguageListMolecule::rewriteSelectedRow() {
    if (m_selectedIndex == -1) return;
    m_featureServices->GetListOfValues(NlListPath(FeatureIds::kNaturalLanguageAdjustmentString))
        .DeleteItem(static_cast<unsigned>(m_selectedIndex));
    storeComposedRow(m_selectedIndex);
    refreshAndReselect();
}

void UINaturalLanguageListMolecule::moveSelectedUp() {
    if (m_listBox == nullptr || m_selectedIndex < 1 || m_selectedIndex >= m_listBox->getCount()) return;
    // While composing, the selected row is the pending one, which the model does not hold, so its
    // index moves and no phrases are swapped.
    if (m_stage == kHasColour || m_stage == kHasMagnitude) {
        --m_pendingIndex;
    } else {
        m_featureServices->GetListOfValues(NlListPath(FeatureIds::kNaturalLanguageAdjustmentString))
            .SwapItems(ListOfValuesItemId(static_cast<unsigned>(m_selectedIndex - 1)),
                       ListOfValuesItemId(static_cast<unsigned>(m_selectedIndex)));
    }
    refreshList();
    // Changed after the rebuild, which does not use it, and before reselect, which does.
    --m_selectedIndex;
    reselect();
    updateButtonStates();
}

void UINaturalLanguageListMolecule::moveSelectedDown() {
    // The last row cannot move down: with 4 rows, index 3 returns here. This also keeps the
    // pending index from passing the number of phrases.
    if (m_listBox == nullptr || m_selectedIndex < 0 || m_selectedIndex >= m_listBox->getCount() - 1) return;
    if (m_stage == kHasColour || m_stage == kHasMagnitude) {
        ++m_pendingIndex;
    } else {
        m_featureServices->GetListOfValues(NlListPath(FeatureIds::kNaturalLanguageAdjustmentString))
            .SwapItems(ListOfValuesItemId(static_cast<unsigned>(m_selectedIndex)),
                       ListOfValuesItemId(static_cast<unsigned>(m_selectedIndex + 1)));
    }
    refreshList();
    ++m_selectedIndex;
    reselect();
    updateButtonStates();
}

void UINaturalLanguageListMolecule::deleteSelected() {
    if (m_listBox == nullptr || m_selectedIndex == -1) return;
    // A pending row has no phrase to delete. Its index is cleared before the rebuild so that the
    // row disappears.
    if (m_selectedIndex == m_pendingIndex) {
        m_pendingIndex = -1;
        resetComposer();
        refreshList();
    } else {
        m_featureServices->GetListOfValues(NlListPath(FeatureIds::kNaturalLanguageAdjustmentString))
            .DeleteItem(static_cast<unsigned>(m_selectedIndex));
        refreshList();
        const int count = m_listBox->getCount();
        if (count == 0) {
            // With no phrase left the collection is no longer marked as specified, and the choices
            // are cleared for a fresh start.
            m_featureServices->GetFeature(NlListPath(FeatureIds::kNaturalLanguageAdjustmentCol))->SetIsSpecified(false);
            resetComposer();
        } else {
            // Deleting row 2 of 3 leaves 2 rows, so the selection moves to 1. Otherwise the index
            // stays and now means the row that moved up.
            if (m_selectedIndex >= count) m_selectedIndex = count - 1;
            m_listBox->setCurSel(m_selectedIndex);
            // The choices still describe the deleted phrase; loading the new row keeps the next
            // change from writing them over it.
            loadSelectedRow();
        }
    }
    updateButtonStates();
}

void UINaturalLanguageListMolecule::updateButtonStates() {
    const bool selected = m_selectedIndex != -1;
    // Counts box rows, so a pending row takes part in the move tests.
    const int count = m_listBox != nullptr ? m_listBox->getCount() : 0;
    // Holds 1 or 0 for whether a row is selected, not the number of rows.
    m_featureServices->GetIntegerFeature(NlListPath(kNlListSelectionCount)).SetValue(selected ? 1 : 0);
    m_featureServices->GetBooleanFeature(NlListPath(kNlListDeleteEnabled)).SetValue(selected);
    // With 3 rows, row 0 can move down but not up, row 2 up but not down, and a single row neither
    // way.
    m_featureServices->GetBooleanFeature(NlListPath(kNlListMoveUpEnabled)).SetValue(selected && m_selectedIndex != 0);
    m_featureServices->GetBooleanFeature(NlListPath(kNlListMoveDownEnabled))
        .SetValue(selected && count != m_selectedIndex + 1);
}
