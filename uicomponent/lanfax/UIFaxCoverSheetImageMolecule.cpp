/*
 * Ties the cover-sheet picture to the data model. The constructor takes the control's size from
 * the definition, initialize makes the control, and registerForNotifications subscribes and then
 * loads the current values into it. From then on ProcessNotification picks an update method for
 * each changed feature it knows, and that method reads the value afresh and hands it to the
 * control. In the other direction, handleMessage turns the control's watermark message into a data
 * model event. If the definition has no control of the wanted kind, none is made and the update
 * methods leave without doing anything to it.
 */
#include "uicomponent/lanfax/UIFaxCoverSheetImageMolecule.h"

#include "uicomponent/controls/InfoButton.h"
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/controls/UIControlIdAllocator.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "uicomponent/molecules/UINumberFeatureState.h"
#include "uicomponent/lanfax/UIFaxCoverSheetImageControl.h"
#include "uicomponent/lanfax/UILANFaxRecipientList.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace {

constexpr int kCoverSheetKind = 29;
enum CoverSheetFeature : int {};
// Option values compared in updateRecipientInfo and updateSenderInfo. The first stands for the
// names from the recipient list, the second for the sheet's own text; with another value the
// recipients are hidden.
constexpr int kRecipientsShown = 8360;
constexpr int kRecipientsCustom = 8362;
constexpr int kSenderShown = 8370;

// Paths are built from the outside in: the fax collection first, then the feature within it.
FeatureIdWithContext CoverInFax(int feature) {
    FeatureIdWithContext path(UILANFaxRecipientList::F(FeatureIds::kFaxOutCol));
    path.PushFeature(UILANFaxRecipientList::F(feature));
    return path;
}

// One level deeper than CoverInFax: fax collection, cover sheet collection, feature. A feature has
// to be asked for at its own level, which is why the watched features are split into two lists.
FeatureIdWithContext CoverInSheet(int feature) {
    FeatureIdWithContext path = CoverInFax(FeatureIds::kZdrvLanfaxCoversheetCol);
    path.PushFeature(UILANFaxRecipientList::F(feature));
    return path;
}

// Together with the next list these are the twelve features that have a case in
// ProcessNotification. One added here without a case there would be reported and then ignored.
const int kWatchedInFax[] = {FeatureIds::kZdrvLanfaxCoversheet, FeatureIds::kZdrvLanfaxRecipientinfo,
                             FeatureIds::kZdrvLanfaxSenderinfo};
const int kWatchedInSheet[] = {
    FeatureIds::kZdrvLanfaxCoversheetNotes,        FeatureIds::kZdrvLanfaxCoversheetMediaSize,
    FeatureIds::kZdrvLanfaxCoversheetText,         FeatureIds::kZdrvLanfaxCoversheetName,
    FeatureIds::kZdrvLanfaxCoversheetOrganization, FeatureIds::kZdrvLanfaxCoversheetEmail,
    FeatureIds::kZdrvLanfaxCoversheetVoicenumber,  FeatureIds::kZdrvLanfaxCoversheetFaxnumber,
    FeatureIds::kZdrvLanfaxCoversheetWatermark};
// Events about features as such, not about a setting's value; ProcessNotification reacts to them
// only when they name the watermark.
const DataModelIds::EventEnum kFeatureEvents[] = {DataModelIds::EVENT_DRIVER_UI_ADD, DataModelIds::EVENT_DRIVER_UI_REMOVE,
                                                  DataModelIds::EVENT_DRIVER_UI_MODIFY};

int CoverOption(FeatureServices& services, const FeatureIdWithContext& feature) {
    return UILANFaxRecipientList::OptionNumber(services, feature);
}

}  // namespace

// The definition is read this early so that the molecule has its size before any window exists.
UIFaxCoverSheetImageMolecule::UIFaxCoverSheetImageMolecule(const _UIMoleculeInitStruct& init) : UIMolecule(init) {
    readDefinition();
}

// Notifications end before the control is deleted, so that none can reach a control that is gone.
UIFaxCoverSheetImageMolecule::~UIFaxCoverSheetImageMolecule() {
    if (m_registered) unregisterForNotifications();
    delete m_control;
}

UIMolecule* UIFaxCoverSheetImageMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UIFaxCoverSheetImageMolecule(init);
}

// The first control of kind 29 counts and later ones are passed over. m_controlDefinition is also
// what initialize checks before it makes a control.
void UIFaxCoverSheetImageMolecule::readDefinition() {
    for (const UIControlData* control : m_definition->getControls()) {
        if (control->getType() != kCoverSheetKind || m_controlDefinition != nullptr) continue;
        m_controlDefinition = control;
        m_controlWidth = control->getKindWord1();
        m_controlHeight = control->getKindWord2();
    }
    setSize(m_controlWidth, m_controlHeight);
}

void UIFaxCoverSheetImageMolecule::initialize(HWND dialog, HFONT font, HFONT, UIToolTips* toolTips) {
    m_toolTips = toolTips;
    // The id is allocated before the early return, so it is used up even when no control is made.
    // The return also keeps a second call from making a second control.
    const int base = m_idAllocator->allocateId(FeatureIds::kZdrvLanfaxCoversheetCol, 68, -1, -1);
    if (m_controlDefinition == nullptr || m_control != nullptr) return;
    m_control = new UIFaxCoverSheetImageControl(dialog, base, *m_services, font, POINT{m_x, m_y},
                                                SIZE{m_controlWidth, m_controlHeight});
    // A nonzero word 8 gives the control its own cursor; handleMessage tests the same word for the
    // control's commands.
    if (m_controlDefinition->getKindWord8() != 0) m_control->setCursor(m_controlDefinition->getKindRecord().word(36));
    if (m_controlDefinition->getTooltipId() != 0)
        UINumberFeatureState::AddTip(toolTips, m_control->getHwnd(), m_controlDefinition->getTooltipId());
}

// Registering and unregistering run through the same loops with the same order keys, so that each
// registration has its exact counterpart. A change to a list or a key then applies to both
// directions.
void UIFaxCoverSheetImageMolecule::subscribe(bool on) {
    for (DataModelIds::EventEnum event : kFeatureEvents) {
        if (on)
            m_featureServices->RegisterObserver(*this, EventId(event), UILANFaxRecipientList::kEventOrderKey);
        else
            m_featureServices->UnregisterObserver(*this, EventId(event), UILANFaxRecipientList::kEventOrderKey);
    }
    // Any settings instance, because two are needed: the current settings for the values and the
    // capabilities for the availability. ProcessNotification tells them apart.
    const SettingsInstanceId any(DataModelIds::SETTINGS_ANY);
    std::vector<FeatureIdWithContext> watched;
    for (int feature : kWatchedInFax) watched.push_back(CoverInFax(feature));
    for (int feature : kWatchedInSheet) watched.push_back(CoverInSheet(feature));
    for (const FeatureIdWithContext& feature : watched) {
        if (on)
            m_featureServices->RegisterObserver(*this, any, feature, UILANFaxRecipientList::kFeatureOrderKey);
        else
            m_featureServices->UnregisterObserver(*this, any, feature, UILANFaxRecipientList::kFeatureOrderKey);
    }
}

// Subscribing comes before loading, so a change made in between is reported and not lost. The nine
// updates with false only store their values; updateMediaSize, which repaints in every case, comes
// last and shows them all with one repaint.
void UIFaxCoverSheetImageMolecule::registerForNotifications() {
    subscribe(true);
    m_registered = true;
    if (m_control != nullptr) {
        updateCoverSheetOnOff(false);
        updateNotes(false);
        updateRecipientInfo(false);
        updateSenderInfo(false);
        updateSenderName(false);
        updateSenderOrganization(false);
        updateSenderEmail(false);
        updateSenderVoiceNumber(false);
        updateSenderFaxNumber(false);
        updateMediaSize();
    }
    updateAvailability();
}

// A second call does nothing, so the destructor and an earlier explicit call don't unregister
// twice.
void UIFaxCoverSheetImageMolecule::unregisterForNotifications() {
    if (!m_registered) return;
    m_registered = false;
    subscribe(false);
}

// The control and the info button are windows of their own and have to follow the molecule's
// visibility.
void UIFaxCoverSheetImageMolecule::setShow(bool show) {
    UIMolecule::setShow(show);
    if (m_control != nullptr) m_control->setShow(show);
    if (m_infoButton != nullptr) m_infoButton->setShow(show);
}

bool UIFaxCoverSheetImageMolecule::handleMessage(const _UIWindowsMessage& message) {
    if (m_control == nullptr) return false;
    // A command from the picture itself is reported as not handled and skips the common handling,
    // leaving it to the caller.
    if (message.message == WM_COMMAND && m_controlDefinition->getKindWord8() != 0 &&
        reinterpret_cast<HWND>(message.lParam) == m_control->getHwnd()) {
        return false;
    }
    // Arrives from the control's draw by way of its processMessage. lParam points to the
    // DrawRecord on draw's stack, so an observer must do its drawing during ProcessEvent and must
    // not keep the pointer. The message then still goes through the common handling.
    if (message.message == UIFaxCoverSheetImageControl::kDrawWatermarkMessage) {
        m_featureServices->ProcessEvent(EventNotification(
            EventId(DataModelIds::EVENT_DRIVER_UI_REQUEST_DRAW_COVERSHEET_WATERMARK), reinterpret_cast<void*>(message.lParam)));
    }
    return handleCommonMessage(message, m_control);
}

// Events are sorted out first: one that names the watermark refreshes the picture, the others end
// here. What remains is taken as feature changes, of which one notification may carry several; a
// change that doesn't matter is skipped with continue so that the rest are still seen.
void UIFaxCoverSheetImageMolecule::ProcessNotification(const INotification& notification, unsigned) {
    if (m_control == nullptr) return;
    if (const auto* withFeature = dynamic_cast<const EventWithFeatureNotification*>(&notification)) {
        if (UILANFaxRecipientList::ColumnFeature(withFeature->GetFeatureIdWithContext()) ==
            FeatureIds::kZdrvLanfaxCoversheetWatermark)
            m_control->refresh();
        return;
    }
    if (dynamic_cast<const EventNotification*>(&notification) != nullptr) return;
    for (const FeatureChangeNotification* change : UINumberFeatureState::FeatureChanges(notification)) {
        const int settings = change->GetSettingsInstanceId().GetSettingsEnum();
        // Capabilities say whether the feature can be used, not what it is set to, so only a
        // change of state counts and no value is read.
        if (settings == DataModelIds::SETTINGS_CAPABILITIES) {
            if (change->GetFeatureChangeId().GetFeatureChangeEnum() == DataModelIds::FEAT_CHANGE_STATE_CHANGED)
                updateAvailability();
            continue;
        }
        if (settings != DataModelIds::SETTINGS_CURRENT) continue;
        // The pointer form of the cast gives null for another kind of setting id, which is then
        // skipped.
        const auto* setting = dynamic_cast<const FeatureIdWithContext*>(&change->GetSettingIdWithContext());
        if (setting == nullptr) continue;
        // The recipient option and the sheet's text share one update, since the option decides
        // whether that text is shown at all. The watermark has no value to store here: a refresh
        // makes the control send its watermark message again.
        switch (UILANFaxRecipientList::ColumnFeature(*setting)) {
            case FeatureIds::kZdrvLanfaxCoversheet: updateCoverSheetOnOff(true); break;
            case FeatureIds::kZdrvLanfaxRecipientinfo:
            case FeatureIds::kZdrvLanfaxCoversheetText: updateRecipientInfo(true); break;
            case FeatureIds::kZdrvLanfaxSenderinfo: updateSenderInfo(true); break;
            case FeatureIds::kZdrvLanfaxCoversheetWatermark: m_control->refresh(); break;
            case FeatureIds::kZdrvLanfaxCoversheetName: updateSenderName(true); break;
            case FeatureIds::kZdrvLanfaxCoversheetOrganization: updateSenderOrganization(true); break;
            case FeatureIds::kZdrvLanfaxCoversheetVoicenumber: updateSenderVoiceNumber(true); break;
            case FeatureIds::kZdrvLanfaxCoversheetFaxnumber: updateSenderFaxNumber(true); break;
            case FeatureIds::kZdrvLanfaxCoversheetEmail: updateSenderEmail(true); break;
            case FeatureIds::kZdrvLanfaxCoversheetNotes: updateNotes(true); break;
            case FeatureIds::kZdrvLanfaxCoversheetMediaSize: updateMediaSize(); break;
            default: break;
        }
    }
}

// ---- Updates -----------------------------------------------------------------------------------

bool UIFaxCoverSheetImageMolecule::readSheetText(int member, CZString& text) {
    CZString value;
    // On a failed read text stays untouched and the result is false; the text updates then don't
    // call their setter, and the control keeps what it showed before.
    if (!m_featureServices->GetStringFeature(CoverInSheet(member)).GetValue(value)) return false;
    text = value;
    return true;
}

// Only the On option shows the sheet; every other value hides it.
void UIFaxCoverSheetImageMolecule::updateCoverSheetOnOff(bool repaint) {
    if (m_control == nullptr) return;
    m_control->setShowCoverSheet(CoverOption(*m_featureServices, CoverInFax(FeatureIds::kZdrvLanfaxCoversheet)) ==
                                     ValueIds::kZdrvLanfaxCoversheet_LanfaxCoversheetOn,
                                 repaint);
}

void UIFaxCoverSheetImageMolecule::updateMediaSize() {
    if (m_control == nullptr) return;
    OptionFeatureRef media =
        m_featureServices->GetOptionFeature(CoverInSheet(FeatureIds::kZdrvLanfaxCoversheetMediaSize));
    ValueId value;
    media.GetValue(value, FeatureRef::UFAE_NO_ASSERT);
    // 5001 means no value, so the default is asked for: with 5001 set and a default of 6436 the
    // page becomes A4. If the default is 5001 as well, the control itself falls back to letter.
    if (static_cast<int>(value.GetValueEnum()) == 5001) media.GetDefaultValue(value, FeatureRef::UFAE_NO_ASSERT);
    m_control->setMediaSize(static_cast<int>(value.GetValueEnum()));
}

void UIFaxCoverSheetImageMolecule::updateRecipientInfo(bool repaint) {
    if (m_control == nullptr) return;
    const int shown = CoverOption(*m_featureServices, CoverInFax(FeatureIds::kZdrvLanfaxRecipientinfo));
    CZString text;
    if (shown == kRecipientsShown) {
        ListOfValuesRef list = m_featureServices->GetListOfValues(UILANFaxRecipientList::RecipientsPath());
        // A list that isn't specified counts as empty and isn't asked for its items. The
        // recipients are still shown then, as a heading with no names below it.
        const unsigned n = list.IsSpecified() ? list.GetNumItems() : 0;
        for (unsigned i = 0; i < n; ++i) {
            // The separator goes before each name but the first, so three names give "A; B; C"
            // with nothing trailing.
            if (i > 0) text += u"; ";
            text += UILANFaxRecipientList::ReadText(list.GetListOfFeatures(i), FeatureIds::kRecipientName);
        }
        m_control->setRecipientInfo(true, text, repaint);
    } else if (shown == kRecipientsCustom) {
        // The result of the read isn't checked, unlike in readSheetText: the recipients are
        // switched on in any case.
        m_featureServices->GetStringFeature(CoverInSheet(FeatureIds::kZdrvLanfaxCoversheetText)).GetValue(text);
        m_control->setRecipientInfo(true, text, repaint);
    } else {
        // The empty text replaces the old one, so the control keeps no names while the recipients
        // are hidden.
        m_control->setRecipientInfo(false, CZString(), repaint);
    }
}

void UIFaxCoverSheetImageMolecule::updateSenderInfo(bool repaint) {
    if (m_control == nullptr) return;
    m_control->setShowSenderInfo(
        CoverOption(*m_featureServices, CoverInFax(FeatureIds::kZdrvLanfaxSenderinfo)) == kSenderShown, repaint);
}

// Six updates differ only in the feature read and the setter called, so one pattern defines them.
// Each needs the control and a successful read before it sets anything, and repaint passes
// straight to the setter.
#define KQ_COVER_SHEET_TEXT(Operation, Member, Setter)                       \
    void UIFaxCoverSheetImageMolecule::Operation(bool repaint) {             \
        CZString text;                                                       \
        if (m_control != nullptr && readSheetText(Member, text)) m_control->Setter(text, repaint); \
    }
KQ_COVER_SHEET_TEXT(updateNotes, FeatureIds::kZdrvLanfaxCoversheetNotes, setNotes)
KQ_COVER_SHEET_TEXT(updateSenderName, FeatureIds::kZdrvLanfaxCoversheetName, setSenderName)
KQ_COVER_SHEET_TEXT(updateSenderOrganization, FeatureIds::kZdrvLanfaxCoversheetOrganization, setSenderOrganization)
KQ_COVER_SHEET_TEXT(updateSenderEmail, FeatureIds::kZdrvLanfaxCoversheetEmail, setSenderEmail)
KQ_COVER_SHEET_TEXT(updateSenderVoiceNumber, FeatureIds::kZdrvLanfaxCoversheetVoicenumber, setSenderVoiceNumber)
KQ_COVER_SHEET_TEXT(updateSenderFaxNumber, FeatureIds::kZdrvLanfaxCoversheetFaxnumber, setSenderFaxNumber)
#undef KQ_COVER_SHEET_TEXT

void UIFaxCoverSheetImageMolecule::updateAvailability() {
    // The state of the anchor feature stands for the whole picture: disabled greys the control,
    // hidden takes the molecule away. setShow is called even without a control, so the molecule's
    // own visibility stays right.
    UINumberFeatureState state(*m_featureServices, UILANFaxRecipientList::TopLevel(FeatureIds::kZdrvAnchorPoint));
    if (m_control != nullptr) m_control->setEnable(!state.isDisabled());
    setShow(!state.isHidden());
}
