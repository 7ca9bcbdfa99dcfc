/*
 * Runs the custom paper size popup: it arranges the name list, recent sizes, units and two
 * dimension spins, and shows the current size as text and picture along with the permitted ranges.
 * The constructor assigns the composite's children to these roles, and initialize makes the texts
 * and the picture. While registered, a change of width, length or units makes updateSizeTexts read
 * everything again. The check-paper-size event ends the registrations first and then exchanges
 * width and length if the width is the greater, so the molecule does not react to its own
 * correction.
 */
#include "uicomponent/featuremolecules/UICustomSizeMolecule.h"

#include <cstdlib>
#include <utility>
#include "uicomponent/framework/UIChildPlacement.h"
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/molecules/UIEditableListMolecule.h"
#include "uicomponent/molecules/UIMenuMolecule.h"
#include "uicomponent/molecules/UIRadioButtonMolecule.h"
#include "uicomponent/molecules/UISpinMolecule.h"
#include "uicomponent/controls/UIControlIdAllocator.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "uicomponent/molecules/UINumberFeatureState.h"
#include "uicomponent/controls/UIPageSizeImageControl.h"
#include "uicomponent/controls/UITextControl.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/capabilities/RangeCapability.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "utilities/utilitiesdll/strings/Number.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/windows/WinDialog.h"
#include "platform/windows/WinMessageBox.h"
#include "datamodel/ground/ValueIds.h"

namespace {
constexpr unsigned kCustomSizeOrderKey = 26017;
// The event registration has its own key, apart from the one shared by the three feature
// registrations.
constexpr unsigned kCustomSizeEventOrderKey = 26022;
// Texts: the inch and millimetre unit words, the warning.
constexpr int kInchUnitText = 11002;
constexpr int kMillimetreUnitText = 164;
constexpr int kWarningCaptionText = 401;
constexpr int kWarningText = 402;

// Addresses a feature by keyword from an empty path, so the size features do not depend on the
// molecule's own feature list.
FeatureIdWithContext CustomSizeFeature(const char16_t* keyword) {
    FeatureIdWithContext feature;
    feature.PushFeature(FeatureId(CZString(keyword)));
    return feature;
}

// The path is built on the first call and the same object is returned from then on. This lets
// setRegistered keep its address and avoids creating features while the library is still loading.
// The length and units below work the same way.
const FeatureIdWithContext& WidthFeature() {
    static const FeatureIdWithContext feature = CustomSizeFeature(u"zdrv-media-size-custom-width");
    return feature;
}
const FeatureIdWithContext& LengthFeature() {
    static const FeatureIdWithContext feature = CustomSizeFeature(u"zdrv-media-size-custom-length");
    return feature;
}
const FeatureIdWithContext& UnitsFeature() {
    static const FeatureIdWithContext feature = CustomSizeFeature(u"zdrv-media-size-custom-units");
    return feature;
}

CZString CustomSizeText(int number) { return TextResourceLoader::LoadStringW(number); }

}  // namespace

UICustomSizeMolecule::UICustomSizeMolecule(const _UIMoleculeInitStruct& init)
    : UICompositeMolecule(init),
      m_nameList(nullptr),
      m_recentMenu(nullptr),
      m_unitsRadio(nullptr),
      m_widthSpin(nullptr),
      m_lengthSpin(nullptr),
      m_texts{nullptr, nullptr, nullptr, nullptr},
      m_textDefinitions{nullptr, nullptr, nullptr, nullptr},
      m_picture(nullptr),
      m_parent(nullptr),
      m_registered(false) {
    readOwnDefinition();
}

UICustomSizeMolecule::~UICustomSizeMolecule() {
    // Deletes what initialize made. The five child pointers are only borrowed and are left alone.
    for (UITextControl* text : m_texts) delete text;
    delete m_picture;
}

UIMolecule* UICustomSizeMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UICustomSizeMolecule(init);
}

// After the composite's children are made.
void UICustomSizeMolecule::readOwnDefinition() {
    setSize(0, 170);
    size_t texts = 0;
    for (const UIControlData* control : m_definition->getControls()) {
        // The slot fixes the use: 0 shows the current size, 1 keeps the label of its definition, 2
        // and 3 take the two range lines.
        if (control->getType() == 12 && texts < 4) m_textDefinitions[texts++] = control;
    }
    // The first dimension spin edits the width, the second the length.
    for (UIMolecule* child : getChildren()) {
        // A role is filled by the first matching child and not replaced later; roles without a
        // child stay null.
        if (m_nameList == nullptr && dynamic_cast<UIEditableListMolecule*>(child) != nullptr) {
            m_nameList = child;
        } else if (m_recentMenu == nullptr && dynamic_cast<UIMenuMolecule*>(child) != nullptr) {
            m_recentMenu = child;
        } else if (m_unitsRadio == nullptr && dynamic_cast<UIRadioButtonMolecule*>(child) != nullptr) {
            m_unitsRadio = child;
        } else if (dynamic_cast<UIDimensionSpinMolecule*>(child) != nullptr) {
            // The two spins are of the same class, so only their order in the definition tells
            // them apart. Swapping them there would swap width and length on the screen.
            if (m_widthSpin == nullptr) {
                m_widthSpin = child;
            } else if (m_lengthSpin == nullptr) {
                m_lengthSpin = child;
            }
        }
    }
}

// Gives the order in which children are offered a message, and also the set that setPosition
// moves. An entry is null where the definition lacks that child.
std::vector<UIMolecule*> UICustomSizeMolecule::messageOrder() const {
    return {m_nameList, m_recentMenu, m_unitsRadio, m_widthSpin, m_lengthSpin};
}

bool UICustomSizeMolecule::handleMessage(const _UIWindowsMessage& message) {
    for (UIMolecule* child : messageOrder()) {
        // The first child that takes the message ends the search, so later ones do not see it.
        if (child != nullptr && child->handleMessage(message)) return true;
    }
    return false;
}

// Moves the texts and the children by the difference; the picture stays.
void UICustomSizeMolecule::setPosition(int x, int y) {
    // Has to be worked out before the base call, which takes over the new position. Going from
    // (10, 10) to (15, 30) moves everything by (5, 20).
    const POINT offset{x - m_x, y - m_y};
    UIMolecule::setPosition(x, y);
    if (offset.x == 0 && offset.y == 0) return;
    for (UITextControl* text : m_texts) {
        if (text != nullptr) text->UIControl::move(offset, false);
    }
    for (UIMolecule* child : messageOrder()) UIChildPlacement::MoveChild(child, offset.x, offset.y);
}

// The name at (x, y) and the recent sizes below it, 70 wide; the length at
// (x + 60, y + 35) and the width at (x + 8, y + 90), 50 wide; the units at
// (x + 70, y + 80), 70 wide.
void UICustomSizeMolecule::place(int x, int y, int columnWidth) {
    UIMolecule::place(x, y, columnWidth);
    // The recent sizes start one unit below the list, whatever its height: with y = 20 and a
    // height of 40 they go to 61. Without a list they go to y + 1.
    const int listHeight = m_nameList != nullptr ? m_nameList->getHeight() : 0;
    const struct {
        UIMolecule* child;
        POINT at;
        int width;
    } places[] = {{m_nameList, {x, y}, 70},
                  {m_recentMenu, {x, y + listHeight + 1}, 70},
                  {m_lengthSpin, {x + 60, y + 35}, 50},
                  {m_widthSpin, {x + 8, y + 90}, 50},
                  {m_unitsRadio, {x + 70, y + 80}, 70}};
    for (const auto& p : places) UIChildPlacement::PlaceChild(p.child, p.at.x, p.at.y, p.width);
}

// Only the name can hold up the confirmation here; without a name list the molecule counts as
// valid.
bool UICustomSizeMolecule::validate() { return m_nameList == nullptr || m_nameList->validate(); }

void UICustomSizeMolecule::initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) {
    // Kept as the owner window of the warning box in checkPaperSize.
    m_parent = dialog;
    m_toolTips = toolTips;
    // The picture takes the base id itself and the texts base + 1 to base + 4, by slot, so a
    // missing text leaves a gap and shifts nothing.
    const int base = m_idAllocator->allocateId(172, 38, -1, -1);
    const int x = m_x, width = m_width;
    const struct {
        POINT at;
        SIZE size;
    } places[4] = {{{80, 16}, {70, 8}}, {{x, 140}, {width, 17}}, {{x + 3, 160}, {width - 3, 8}},
                   {{x + 3, 170}, {width - 3, 8}}};
    for (int i = 0; i < 4; ++i) {
        if (m_textDefinitions[i] == nullptr) continue;
        m_texts[i] = new UITextControl(dialog, base + 1 + i, *m_services, font, boldFont, places[i].at,
                                       places[i].size, true, SS_LEFT);
    }
    // This label stays as it is; updateSizeTexts fills the other three slots.
    if (m_texts[1] != nullptr) m_texts[1]->ITextControl::setText(m_textDefinitions[1]->getLabel());
    SizeRange widths, lengths;
    // The picture gets the ranges with the greater maximum as the length, unlike the range lines,
    // which show them as read.
    readSizeRange(widths, lengths, true);
    m_picture = new UIPageSizeImageControl(dialog, base, *m_services, font, POINT{x, 30}, SIZE{50, 60}, true,
                                           widths.minimum, lengths.minimum, widths.maximum, lengths.maximum);
    UICompositeMolecule::initialize(dialog, font, boldFont, toolTips);
    for (UIMolecule* spin : {m_widthSpin, m_lengthSpin}) {
        // The cast holds because readOwnDefinition stores a child in these two pointers only after
        // a dynamic_cast to this class succeeded.
        if (spin != nullptr) static_cast<UIDimensionSpinMolecule*>(spin)->setUnitsFeature(UnitsFeature());
    }
}

void UICustomSizeMolecule::readSizeRange(SizeRange& width, SizeRange& length, bool exchange) {
    UICustomSizeRanges::Read(*m_featureServices, width, length);
    // With a width of up to 330 and a length of up to 210, the maxima become 210 and 330. The
    // minima stay where they are, and equal maxima are swapped without effect.
    if (exchange && !(length.maximum > width.maximum)) std::swap(width.maximum, length.maximum);
}

bool UICustomSizeMolecule::unitsAreInches() { return UICustomSizeRanges::UnitsAreInches(*m_featureServices); }

void UICustomSizeMolecule::updateSizeTexts() {
    Dimension width, length;
    m_featureServices->GetDimensionFeature(WidthFeature()).GetValue(width);
    m_featureServices->GetDimensionFeature(LengthFeature()).GetValue(length);
    // Read once and used for the size and both range lines, so they cannot show different units.
    const bool inches = unitsAreInches();
    if (m_texts[0] != nullptr) {
        // The size is written width first, with the unit word once at the end, taken from the text
        // resources.
        m_texts[0]->ITextControl::setText(CZString(u"(") + formatLength(width, inches) + CZString(u" x ") +
                                          formatLength(length, inches) +
                                          CustomSizeText(inches ? kInchUnitText : kMillimetreUnitText) +
                                          CZString(u")"));
    }
    // Width and length go to the picture as dimensions, independent of the chosen unit.
    if (m_picture != nullptr) m_picture->setPageSize(width, length);
    SizeRange widths, lengths;
    readSizeRange(widths, lengths, false);
    const std::pair<CZString, CZString> lines = makeRangeLines(widths, lengths, inches);
    if (m_texts[2] != nullptr) m_texts[2]->ITextControl::setText(lines.first);
    if (m_texts[3] != nullptr) m_texts[3]->ITextControl::setText(lines.second);
}

// Makes the length the longer side. A width of 300 and a length of 200 bring up the warning and
// end as 200 by 300; equal sides pass without one.
void UICustomSizeMolecule::checkPaperSize() {
    DimensionFeatureRef widthFeature = m_featureServices->GetDimensionFeature(WidthFeature());
    DimensionFeatureRef lengthFeature = m_featureServices->GetDimensionFeature(LengthFeature());
    // Both values are copied before either feature is written, otherwise the second write would
    // read back the first.
    Dimension width, length;
    widthFeature.GetValue(width);
    lengthFeature.GetValue(length);
    if (!(width > length)) return;
    // The call returns only when the user has closed the box, so the exchange happens after the
    // warning has been seen.
    MessageBoxW(m_parent, CustomSizeText(kWarningText).c_str(), CustomSizeText(kWarningCaptionText).c_str(),
                MB_ICONWARNING);
    // Writing the length first means the width never exceeds it from here on: 300 by 200 passes
    // through 300 by 300 to 200 by 300.
    lengthFeature.SetValue(width);
    widthFeature.SetValue(length);
}

void UICustomSizeMolecule::setRegistered(bool registered) {
    // A repeated request changes nothing, which keeps each observer registered at most once and
    // removed only if it was registered.
    if (registered == m_registered) return;
    m_registered = registered;
    // One list serves both directions, so what is registered here is also what gets removed.
    for (const FeatureIdWithContext* feature : {&WidthFeature(), &LengthFeature(), &UnitsFeature()}) {
        if (registered) {
            m_featureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT), *feature,
                                                kCustomSizeOrderKey);
        } else {
            m_featureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT), *feature,
                                                  kCustomSizeOrderKey);
        }
    }
    const EventId check(DataModelIds::EVENT_DRIVER_UI_CHECK_PAPER_SIZE);
    if (registered) {
        m_featureServices->RegisterObserver(*this, check, kCustomSizeEventOrderKey);
    } else {
        m_featureServices->UnregisterObserver(*this, check, kCustomSizeEventOrderKey);
    }
}

void UICustomSizeMolecule::registerForNotifications() {
    UICompositeMolecule::registerForNotifications();
    setRegistered(true);
    // The sizes in force send no change of their own, so the texts and the picture are brought up
    // to date here.
    updateSizeTexts();
}

// Once: the check before confirming ends the registrations early.
void UICustomSizeMolecule::unregisterForNotifications() {
    // Needed because the base call below has no such check here: the popup's normal closing would
    // otherwise unregister the children a second time.
    if (!m_registered) return;
    UICompositeMolecule::unregisterForNotifications();
    setRegistered(false);
}

void UICustomSizeMolecule::ProcessNotification(const INotification& notification, unsigned) {
    if (const auto* event = dynamic_cast<const EventNotification*>(&notification)) {
        if (event->GetEventId().GetEventEnum() == DataModelIds::EVENT_DRIVER_UI_CHECK_PAPER_SIZE) {
            // Must come before checkPaperSize. That call writes both dimensions, and with the
            // observers still in place each write could bring a refresh in the middle of the
            // exchange.
            unregisterForNotifications();
            checkPaperSize();
        }
        // Other events end here too, since an event carries no feature change to look at.
        return;
    }
    // Which feature changed makes no difference, as updateSizeTexts reads all of them; a bundle of
    // two changes refreshes twice with the same result.
    for (const FeatureChangeNotification* change : UINumberFeatureState::FeatureChanges(notification)) {
        (void)change;
        updateSizeTexts();
    }
}
