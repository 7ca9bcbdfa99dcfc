/*
 * Keeps two explanatory texts in step with the copies-selection choice and lays out the spin and
 * the radio group found among the composite's children. The constructor only notes the text
 * definitions and the two children; the text controls themselves come into being in initialize.
 * Registering subscribes to the choice and fills the texts once, and from then on a change
 * notification makes updateTexts read the choice again and rewrite both. Until initialize has run
 * there are no text controls, and updateTexts passes over the empty slots.
 */
#include "uicomponent/featuremolecules/UICopiesSelectionMolecule.h"

#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/framework/UIChildPlacement.h"
#include "uicomponent/controls/UIControlIdAllocator.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "uicomponent/molecules/UINumberFeatureState.h"
#include "uicomponent/molecules/UIRadioButtonMolecule.h"
#include "uicomponent/molecules/UISpinMolecule.h"
#include "uicomponent/controls/UITextControl.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/capabilities/RangeCapability.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/windows/WinDialog.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace {
// Goes into both the registration and its removal, so that the two calls name the same observer
// entry.
constexpr unsigned kCopiesOrderKey = 26017;
// Compared for equality with the upper end of the copies range, so a limit of 99998 or 100000 does
// not count as the largest.
constexpr int kLargestCopies = 99999;
}  // namespace

UICopiesSelectionMolecule::UICopiesSelectionMolecule(const _UIMoleculeInitStruct& init)
    : UICompositeMolecule(init),
      m_spin(nullptr),
      m_radio(nullptr),
      m_texts{nullptr, nullptr},
      m_textDefinitions{nullptr, nullptr} {
    readOwnDefinition();
}

UICopiesSelectionMolecule::~UICopiesSelectionMolecule() {
    // Only the text controls are deleted here. The spin and the radio group are borrowed from the
    // composite's child list. A slot that was never filled is null, which delete accepts.
    for (UITextControl* text : m_texts) delete text;
}

UIMolecule* UICopiesSelectionMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UICopiesSelectionMolecule(init);
}

// After the composite's children are made.
void UICopiesSelectionMolecule::readOwnDefinition() {
    setSize(220, 150);
    size_t texts = 0;
    for (const UIControlData* control : m_definition->getControls()) {
        // Definition order decides the role: the first control of type 12 becomes the upper text
        // and the second the lower one. Further ones are ignored.
        if (control->getType() == 12 && texts < 2) m_textDefinitions[texts++] = control;
    }
    for (UIMolecule* child : getChildren()) {
        // The first child of each kind wins; the pointer stays null when the definition has none.
        if (m_spin == nullptr && dynamic_cast<UISpinMolecule*>(child) != nullptr) m_spin = child;
        if (m_radio == nullptr && dynamic_cast<UIRadioButtonMolecule*>(child) != nullptr) m_radio = child;
    }
}

// The spin at (x + 8, y + 6) with the molecule's width, the radios at
// (x + 6, y + 30), 210 wide; columnWidth < 0 moves them.
void UICopiesSelectionMolecule::placeChildren(int x, int y, int columnWidth) {
    // For example, place(10, 20, 120) puts the spin at (18, 26), 120 wide, and the radios at (16,
    // 50), 210 wide. With a negative columnWidth both children get -1 as their width instead.
    const struct {
        UIMolecule* child;
        POINT at;
        int width;
    } places[] = {{m_spin, {x + 8, y + 6}, columnWidth}, {m_radio, {x + 6, y + 30}, 210}};
    for (const auto& p : places) UIChildPlacement::PlaceChild(p.child, p.at.x, p.at.y, columnWidth < 0 ? -1 : p.width);
}

void UICopiesSelectionMolecule::setPosition(int x, int y) {
    // Goes to UIMolecule directly and not through UICompositeMolecule, because placeChildren gives
    // the children their places.
    UIMolecule::setPosition(x, y);
    placeChildren(x, y, -1);
}

void UICopiesSelectionMolecule::place(int x, int y, int columnWidth) {
    UIMolecule::place(x, y, columnWidth);
    placeChildren(x, y, columnWidth);
}

FeatureIdWithContext UICopiesSelectionMolecule::member(int feature) const {
    // Works on a copy, so pushing the feature leaves the molecule's own feature list as it was.
    FeatureIdWithContext path = m_features.GetFeatureIdWithContextRef();
    path.PushFeature(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)));
    return path;
}

void UICopiesSelectionMolecule::initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) {
    m_toolTips = toolTips;
    const int base = m_idAllocator->allocateId(5, 50, -1, -1);
    // Fixed places in the popup, not relative to the molecule.
    const struct {
        POINT at;
        SIZE size;
    } places[2] = {{{65, 22}, {60, 13}}, {{12, 85}, {196, 80}}};
    for (int i = 0; i < 2; ++i) {
        if (m_textDefinitions[i] == nullptr) continue;
        // The id follows the slot, not the number of texts made: the second text is base + 1 even
        // when the first has no definition.
        m_texts[i] = new UITextControl(dialog, base + i, *m_services, font, boldFont, places[i].at, places[i].size,
                                       true, SS_LEFT);
    }
    UICompositeMolecule::initialize(dialog, font, boldFont, toolTips);
}

void UICopiesSelectionMolecule::updateTexts() {
    ValueId choice;
    m_featureServices->GetOptionFeature(member(FeatureIds::kZdrvCopiesSelection))
        .GetValue(choice, FeatureRef::UFAE_NO_ASSERT);
    // Zero stands for no text. A choice outside the three cases below leaves both at zero and so
    // blanks both controls.
    int first = 0, second = 0;
    switch (static_cast<int>(choice.GetValueEnum())) {
        case ValueIds::kZdrvCopiesSelection_UseApplicationCopies:
            first = 10182;
            second = 10184;
            break;
        case ValueIds::kZdrvCopiesSelection_OverrideApplicationCopies: {
            std::unique_ptr<const RangeCapability> range =
                m_featureServices->GetIntegerFeature(member(FeatureIds::kCopies)).GetRangeCapabilities();
            // The range may be missing or empty, so both are ruled out before its bounds are read.
            // A range of 1 to 99999 selects text 10183; 1 to 999, or no range, selects 1604.
            const bool largest = range && range->GetNumberOfValues() > 0 &&
                                 range->GetLargestAndSmallestRangeValues().GetUpperBound() == kLargestCopies;
            first = largest ? 10183 : 1604;
            second = 10185;
            break;
        }
        case ValueIds::kZdrvCopiesSelection_PrinterDefaultCopies: second = 10186; break;
        default:
            break;
    }
    const int numbers[2] = {first, second};
    for (int i = 0; i < 2; ++i) {
        if (m_texts[i] == nullptr) continue;
        // The empty string matters as much as the loaded one: it wipes what an earlier choice
        // left, such as the first text when the choice moves to the printer default.
        m_texts[i]->ITextControl::setText(numbers[i] != 0 ? TextResourceLoader::LoadStringW(numbers[i]) : CZString());
    }
}

void UICopiesSelectionMolecule::registerForNotifications() {
    UICompositeMolecule::registerForNotifications();
    m_featureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT),
                                        member(FeatureIds::kZdrvCopiesSelection), kCopiesOrderKey);
    // The choice that already stands sends no change, so the texts are filled by hand here.
    updateTexts();
}

void UICopiesSelectionMolecule::unregisterForNotifications() {
    UICompositeMolecule::unregisterForNotifications();
    m_featureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT),
                                          member(FeatureIds::kZdrvCopiesSelection), kCopiesOrderKey);
}

void UICopiesSelectionMolecule::ProcessNotification(const INotification& notification, unsigned) {
    // The notification serves only as a trigger; updateTexts takes the choice from the feature
    // services, not from the change.
    if (UINumberFeatureState::HasChange(notification, DataModelIds::SETTINGS_CURRENT, 0)) updateTexts();
}
