/*
 * Turns either a red, green and blue triple or a hue, saturation and value triple into the colour
 * of one swatch, and shows the spins and labels of the triple in use. The constructor sorts the
 * composite's children into six spins and six labels by their order, initialize makes the swatch,
 * and registering observes the colour type and all six numbers. Whatever changes, refreshColor
 * starts over from the current settings, so no colour is kept between calls.
 */
#include "uicomponent/featuremolecules/UICustomColorMolecule.h"

#include "uicomponent/framework/UIChildPlacement.h"
#include "uicomponent/controls/UIColorControl.h"
#include "uicomponent/controls/UIControlIdAllocator.h"
#include "uicomponent/molecules/UINumberFeatureState.h"
#include "uicomponent/molecules/UISpinMolecule.h"
#include "uicomponent/molecules/UITextMolecule.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace {
constexpr unsigned kCustomColorOrderKey = 26017;
constexpr int kRed = 2179, kGreen = 2180, kBlue = 2181, kHue = 2182, kSaturation = 2183, kValue = 2279;
// Both triples are observed whichever one is in use, so a switch of the colour type needs no new
// registration.
constexpr int kCustomColorFeatures[] = {
    FeatureIds::kZdrvPrivUiColorType, kRed, kGreen, kBlue, kHue, kSaturation, kValue};
}  // namespace

UICustomColorMolecule::UICustomColorMolecule(const _UIMoleculeInitStruct& init)
    : UICompositeMolecule(init), m_spins{}, m_labels{}, m_swatch(nullptr) {
    readOwnDefinition();
}

// The spins and labels belong to the child list; the swatch is the one control this class makes
// and deletes itself.
UICustomColorMolecule::~UICustomColorMolecule() { delete m_swatch; }

UIMolecule* UICustomColorMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UICustomColorMolecule(init);
}

// After the composite's children are made.
void UICustomColorMolecule::readOwnDefinition() {
    setSize(0, 60);
    size_t spins = 0, labels = 0;
    for (UIMolecule* child : getChildren()) {
        // Spins and labels are counted separately, so they may be interleaved in the definition.
        // What counts is the order within each kind: slots 0 to 2 are red, green and blue, slots 3
        // to 5 hue, saturation and value.
        if (dynamic_cast<UISpinMolecule*>(child) != nullptr) {
            if (spins < 6) m_spins[spins++] = child;
        } else if (dynamic_cast<UITextMolecule*>(child) != nullptr) {
            if (labels < 6) m_labels[labels++] = child;
        }
    }
}

// Rows at y, y + 16 and y + 32: the label at (x, row + 2), 12 wide, the
// spin at (x + 17, row), 15 wide; both sets share the rows.
void UICustomColorMolecule::placeChildren(int x, int y, int columnWidth) {
    for (int i = 0; i < 6; ++i) {
        // Slots 1 and 4 both give y + 16, so green and saturation lie on the same spot. This works
        // because refreshColor shows one set at a time.
        const int row = y + 16 * (i % 3);
        UIChildPlacement::PlaceChild(m_labels[i], x, row + 2, columnWidth < 0 ? -1 : 12);
        UIChildPlacement::PlaceChild(m_spins[i], x + 17, row, columnWidth < 0 ? -1 : 15);
    }
}

void UICustomColorMolecule::setPosition(int x, int y) {
    UIMolecule::setPosition(x, y);
    placeChildren(x, y, -1);
}

void UICustomColorMolecule::place(int x, int y, int columnWidth) {
    UIMolecule::place(x, y, columnWidth);
    placeChildren(x, y, columnWidth);
}

FeatureIdWithContext UICustomColorMolecule::member(int feature) const {
    FeatureIdWithContext path = m_features.GetFeatureIdWithContextRef();
    path.PushFeature(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)));
    return path;
}

int UICustomColorMolecule::integerOf(int feature) const {
    // Starts at 0, which is the result if the read stores nothing.
    int value = 0;
    m_featureServices->GetIntegerFeature(member(feature)).GetValue(value);
    return value;
}

int UICustomColorMolecule::getAvailability() {
    return m_featureServices->IsFeatureSupported(member(FeatureIds::kZdrvPrivUiColorType), true) ? 1 : 0;
}

void UICustomColorMolecule::initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) {
    UICompositeMolecule::initialize(dialog, font, boldFont, toolTips);
    // The swatch takes its place from the molecule's position at this moment, and setPosition and
    // place do not move it afterwards. The molecule must therefore have its position before it is
    // initialized.
    m_swatch = new UIColorControl(dialog, m_idAllocator->allocateId(511, 61, -1, -1), *m_services, font,
                                  POINT{m_x + 70, m_y + 5}, SIZE{33, 30}, true);
}

void UICustomColorMolecule::registerForNotifications() {
    UICompositeMolecule::registerForNotifications();
    for (int feature : kCustomColorFeatures) {
        m_featureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT), member(feature),
                                            kCustomColorOrderKey);
    }
    // Sets the first colour and hides the unused set; without it both sets would stay as they were
    // until the first change.
    refreshColor();
}

void UICustomColorMolecule::unregisterForNotifications() {
    UICompositeMolecule::unregisterForNotifications();
    for (int feature : kCustomColorFeatures) {
        m_featureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT),
                                              member(feature), kCustomColorOrderKey);
    }
}

void UICustomColorMolecule::ProcessNotification(const INotification& notification, unsigned) {
    // Other kinds of change, such as one of state, are not asked for here; only a changed value
    // alters the colour.
    if (UINumberFeatureState::HasChange(notification, DataModelIds::SETTINGS_CURRENT,
                                        DataModelIds::FEAT_CHANGE_VALUE_CHANGED)) {
        refreshColor();
    }
}

// Splits the colour circle into six sectors of 60 degrees and blends within one. Hue 90,
// saturation 100 and value 100 give h6 = 1.5, so sector 1 with f = 0.5: red is q = 0.5, green is v
// = 1 and blue is p = 0. The channels become 127, 255 and 0, and the result 65407.
COLORREF UICustomColorMolecule::hsvToColor(int hue, int saturation, int value) {
    const float v = static_cast<float>(value) / 100.0f;
    // Without saturation the hue has no effect and all channels are equal: value 50 gives 127
    // three times, which is 8355711.
    if (saturation == 0) {
        const auto grey = static_cast<COLORREF>(static_cast<int>(static_cast<float>(value) / 100.0f * 255.0f));
        return grey + 256 * grey + 65536 * grey;
    }
    // Left at 360, the hue would give sector 6, fall into the default case and come out as magenta
    // at full saturation instead of red.
    if (hue == 360) hue = 0;
    const float h6 = static_cast<float>(hue) / 360.0f * 6.0f;
    const int i = static_cast<int>(h6);
    const float f = h6 - static_cast<float>(i);
    const float s = static_cast<float>(saturation) / 100.0f;
    // Here p is the lowest channel, q falls from v to p as f grows across the sector, and t rises
    // from p to v.
    const float p = v * (1.0f - s), q = v * (1.0f - s * f), t = v * (1.0f - s * (1.0f - f));
    float red, green, blue;
    switch (i) {
        case 0: red = v, green = t, blue = p; break;
        case 1: red = q, green = v, blue = p; break;
        case 2: red = p, green = v, blue = t; break;
        case 3: red = p, green = q, blue = v; break;
        case 4: red = t, green = p, blue = v; break;
        // Sector 5, hues 300 to 359.
        default: red = v, green = p, blue = q; break;
    }
    // The cast cuts off the fraction and does not round, so 0.5 becomes 127.
    const auto channel = [](float x) { return static_cast<COLORREF>(static_cast<int>(x * 255.0f)); };
    return channel(red) + 256 * channel(green) + 65536 * channel(blue);
}

void UICustomColorMolecule::refreshColor() {
    ValueId type;
    m_featureServices->GetOptionFeature(member(FeatureIds::kZdrvPrivUiColorType))
        .GetValue(type, FeatureRef::UFAE_NO_ASSERT);
    const bool rgb = type.GetValueEnum() == ValueIds::kZdrvPrivUiColorType_ZdrvPrivUiColorTypeSrgb;
    for (int i = 0; i < 6; ++i) {
        // In RGB mode slots 0 to 2 satisfy this, otherwise slots 3 to 5. A colour type other than
        // sRGB counts as hue, saturation and value.
        const bool shown = (i < 3) == rgb;
        for (UIMolecule* child : {m_spins[i], m_labels[i]}) {
            if (child != nullptr) child->setShow(shown);
        }
    }
    COLORREF colour = 0;
    if (rgb) {
        // The mask keeps a channel from spilling into the next: 256 would count as 0 and not as
        // one step of green. Red 255, green 128 and blue 0 give 33023.
        colour = static_cast<COLORREF>(integerOf(kRed) & 0xFF) + 256 * static_cast<COLORREF>(integerOf(kGreen) & 0xFF) +
                 65536 * static_cast<COLORREF>(integerOf(kBlue) & 0xFF);
    } else {
        colour = hsvToColor(integerOf(kHue), integerOf(kSaturation), integerOf(kValue));
    }
    if (m_swatch != nullptr) m_swatch->setColor(colour);
}
