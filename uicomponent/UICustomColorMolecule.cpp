#include "uicomponent/UICustomColorMolecule.h"

#include "uicomponent/UIColorControl.h"
#include "uicomponent/UIControlIdAllocator.h"
#include "uicomponent/UINumberFeatureState.h"
#include "datamodel/datamodeldll/FeatureServices.h"
#include "datamodel/datamodeldll/OptionFeatureRef.h"
#include "datamodel/datamodeldll/ScalarFeatureRefs.h"

namespace {
constexpr unsigned kCustomColorOrderKey = 26017;
constexpr int kColorTypeFeature = 2173;  // "zdrv-priv-ui-color-type"
constexpr int kRgbValue = 20189;         // "zdrv-priv-ui-color-type-srgb"
constexpr int kRed = 2179, kGreen = 2180, kBlue = 2181, kHue = 2182, kSaturation = 2183, kValue = 2279;
constexpr int kCustomColorFeatures[] = {kColorTypeFeature, kRed, kGreen, kBlue, kHue, kSaturation, kValue};
}  // namespace

UICustomColorMolecule::UICustomColorMolecule(const _UIMoleculeInitStruct& init)
    : UIMolecule(init), m_swatch(nullptr) {
    readDefinition();
}

UICustomColorMolecule::~UICustomColorMolecule() { delete m_swatch; }

UIMolecule* UICustomColorMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UICustomColorMolecule(init);
}

void UICustomColorMolecule::readDefinition() { setSize(0, 60); }

bool UICustomColorMolecule::handleMessage(const _UIWindowsMessage&) { return false; }

FeatureIdWithContext UICustomColorMolecule::member(int feature) const {
    FeatureIdWithContext path = m_features.GetFeatureIdWithContextRef();
    path.PushFeature(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)));
    return path;
}

int UICustomColorMolecule::integerOf(int feature) const {
    int value = 0;
    m_featureServices->GetIntegerFeature(member(feature)).GetValue(value);
    return value;
}

int UICustomColorMolecule::getAvailability() {
    return m_featureServices->IsFeatureSupported(member(kColorTypeFeature), true) ? 1 : 0;
}

void UICustomColorMolecule::initialize(HWND dialog, HFONT font, HFONT, UIToolTips* toolTips) {
    m_toolTips = toolTips;
    m_swatch = new UIColorControl(dialog, m_idAllocator->allocateId(511, 61, -1, -1), *m_services, font,
                                  POINT{m_x + 70, m_y + 5}, SIZE{33, 30}, true);
}

void UICustomColorMolecule::registerForNotifications() {
    for (int feature : kCustomColorFeatures) {
        m_featureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT), member(feature),
                                            kCustomColorOrderKey);
    }
    refreshColor();
}

void UICustomColorMolecule::unregisterForNotifications() {
    for (int feature : kCustomColorFeatures) {
        m_featureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT),
                                              member(feature), kCustomColorOrderKey);
    }
}

void UICustomColorMolecule::ProcessNotification(const INotification& notification, unsigned) {
    if (UINumberFeatureState::HasChange(notification, DataModelIds::SETTINGS_CURRENT,
                                        DataModelIds::FEAT_CHANGE_VALUE_CHANGED)) {
        refreshColor();
    }
}

COLORREF UICustomColorMolecule::hsvToColor(int hue, int saturation, int value) {
    const float v = static_cast<float>(value) / 100.0f;
    if (saturation == 0) {
        const auto grey = static_cast<COLORREF>(static_cast<int>(static_cast<float>(value) / 100.0f * 255.0f));
        return grey + 256 * grey + 65536 * grey;
    }
    if (hue == 360) hue = 0;
    const float h6 = static_cast<float>(hue) / 360.0f * 6.0f;
    const int i = static_cast<int>(h6);
    const float f = h6 - static_cast<float>(i);
    const float s = static_cast<float>(saturation) / 100.0f;
    const float p = v * (1.0f - s), q = v * (1.0f - s * f), t = v * (1.0f - s * (1.0f - f));
    float red, green, blue;
    switch (i) {
        case 0: red = v, green = t, blue = p; break;
        case 1: red = q, green = v, blue = p; break;
        case 2: red = p, green = v, blue = t; break;
        case 3: red = p, green = q, blue = v; break;
        case 4: red = t, green = p, blue = v; break;
        default: red = v, green = p, blue = q; break;
    }
    const auto channel = [](float x) { return static_cast<COLORREF>(static_cast<int>(x * 255.0f)); };
    return channel(red) + 256 * channel(green) + 65536 * channel(blue);
}

void UICustomColorMolecule::refreshColor() {
    ValueId type;
    m_featureServices->GetOptionFeature(member(kColorTypeFeature)).GetValue(type, FeatureRef::UFAE_NO_ASSERT);
    COLORREF colour = 0;
    if (type.GetValueEnum() == kRgbValue) {
        colour = static_cast<COLORREF>(integerOf(kRed) & 0xFF) + 256 * static_cast<COLORREF>(integerOf(kGreen) & 0xFF) +
                 65536 * static_cast<COLORREF>(integerOf(kBlue) & 0xFF);
    } else {
        colour = hsvToColor(integerOf(kHue), integerOf(kSaturation), integerOf(kValue));
    }
    if (m_swatch != nullptr) m_swatch->setColor(colour);
}
