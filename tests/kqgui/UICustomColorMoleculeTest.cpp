// The custom colour's swatch in popup 177 of tests/fixtures/pages/numbers.txt:
// red, green and blue by their low bytes, hue, saturation and value, and
// the swatch following every change.
#include <gtest/gtest.h>

#include "uicomponent/UIColorControl.h"
#include "uicomponent/UICustomColorMolecule.h"
#include "datamodel/attributes/FeatureIdList.h"
#include "tests/kqgui/NumberMoleculeTestSupport.h"

namespace {

using namespace DataModelIds;
using kqguitest::Numbered;

constexpr int kColorType = 2173;

void RegisterCustomColorFeatures() {
    kqguitest::RegisterFeatureRows({{kColorType, u"zdrv-priv-ui-color-type", 36},
                                    {2179, u"zdrv-priv-ui-custom-color-red", 43},
                                    {2180, u"zdrv-priv-ui-custom-color-green", 43},
                                    {2181, u"zdrv-priv-ui-custom-color-blue", 43},
                                    {2182, u"zdrv-priv-ui-custom-color-hue", 43},
                                    {2183, u"zdrv-priv-ui-custom-color-saturation", 43},
                                    {2279, u"zdrv-priv-ui-custom-color-value", 43}});
    ValueDictionaryInterface& dictionary = DataModelDictionaries::GetValueDictionaryForChange();
    for (const auto& v : {std::make_pair(20189, u"zdrv-priv-ui-color-type-srgb"),
                          std::make_pair(20190, u"zdrv-priv-ui-color-type-hsv")}) {
        if (dictionary.FindValue(static_cast<tagValueEnum>(v.first)) != nullptr) continue;
        dictionary.AddNewEntry(static_cast<tagValueEnum>(v.first),
                               FeatureIdList(static_cast<tagFeatureEnum>(kColorType)), AttributeValue::AVTE_OPTION,
                               CZString(v.second), CZString(v.second));
    }
}

class UICustomColorMoleculeTest : public kqguitest::NumberPopupTest {
protected:
    UICustomColorMoleculeTest() {
        RegisterCustomColorFeatures();
        for (int feature : {kColorType, 2179, 2180, 2181, 2182, 2183, 2279}) features.Support(feature);
    }
    void Set(int feature, int value) { features.GetIntegerFeature(Numbered(feature)).SetValue(value); }
    void Type(const char16_t* keyword) {
        features.GetOptionFeature(Numbered(kColorType))
            .SetValue(ValueId(FeatureId(static_cast<tagFeatureEnum>(kColorType)), CZString(keyword)));
    }
    COLORREF Swatch() { return MoleculeOf<UICustomColorMolecule>(0).getSwatch()->getColor(); }

    kqguitest::ScopedCreator customColor{61, &UICustomColorMolecule::Create};
};

TEST_F(UICustomColorMoleculeTest, HueSaturationAndValueGiveTheirColour) {
    const struct {
        int hue, saturation, value;
        COLORREF colour;
    } cases[] = {{360, 100, 100, 0x0000FF}, {0, 0, 100, 0xFFFFFF}, {200, 100, 0, 0x000000},
                 {120, 100, 100, 0x00FF00}, {240, 100, 100, 0xFF0000}, {0, 0, 50, 0x7F7F7F}};
    for (const auto& c : cases) {
        EXPECT_EQ(UICustomColorMolecule::hsvToColor(c.hue, c.saturation, c.value), c.colour)
            << c.hue << " " << c.saturation << " " << c.value;
    }
}

TEST_F(UICustomColorMoleculeTest, TheSwatchFollowsTheColourTypeAndEveryChange) {
    Type(u"zdrv-priv-ui-color-type-srgb");
    Set(2179, 256);  // the low byte: 0
    Set(2180, 128);
    Set(2181, 1);
    Set(2182, 360);
    Set(2183, 100);
    Set(2279, 100);
    Play(177, [&](HWND popup) {
        OnUI(popup, [&] { EXPECT_EQ(Swatch(), static_cast<COLORREF>(128 * 256 + 65536)); });
        kqguitest::CaptureState(popup, "rgb");
        OnUI(popup, [&] {
            Set(2179, 255);
            EXPECT_EQ(Swatch(), static_cast<COLORREF>(255 + 128 * 256 + 65536));
            Type(u"zdrv-priv-ui-color-type-hsv");
            EXPECT_EQ(Swatch(), static_cast<COLORREF>(0x0000FF)) << "hue 360 is red";
            Set(2183, 0);
            EXPECT_EQ(Swatch(), static_cast<COLORREF>(0xFFFFFF));
        });
        kqguitest::CaptureState(popup, "hsv-white");
    });
}

}  // namespace
