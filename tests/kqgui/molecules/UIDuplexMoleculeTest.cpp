// The duplex combo box and the display-colour-correction radio on the
// popups of tests/fixtures/pages/pick-one.txt: the list built again on a
// booklet change, the page size put into text 10515's part of the info
// message alone, and the "none" choice dropped by driver language and
// family.
#include <gtest/gtest.h>

#include "uicomponent/molecules/UIComboBoxMolecule.h"
#include "uicomponent/molecules/UIDisplayColorCorrectionRadioMolecule.h"
#include "uicomponent/molecules/UIDuplexMolecule.h"
#include "uicomponent/controls/UIRadioButtonControl.h"
#include "tests/kqgui/PickOneTestSupport.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace ui_duplex_molecule_test {

namespace {

class UIDuplexMoleculeTest : public kqguitest::PickOneTest {};

// A duplex molecule whose effective media size is A4.
class A4Duplex : public UIDuplexMolecule {
public:
    using UIDuplexMolecule::UIDuplexMolecule;
    // A fixed name makes the formatted text predictable without setting up a page size in the
    // model.
    CZString effectivePageSizeName() override { return CZString(u"A4"); }
};

TEST_F(UIDuplexMoleculeTest, ABookletChangeBuildsTheDuplexListAgain) {
    // The order of the offer is the order of the list, so item 1 in the checks below is the long
    // edge.
    features.Offer(kSides, {kOneSided, kLongEdge, kShortEdge});
    features.Set(kSides, kOneSided);
    Play(840, [&](HWND popup) {
        HWND duplex = Find(popup, u"ComboBox");
        // The second combo box lists the same choices without listening to booklet, and serves as
        // the comparison.
        HWND plain = Find(popup, u"ComboBox", 1);
        ASSERT_NE(plain, nullptr);
        OnUIThread(popup, [&] {
            // Long edge becomes unavailable without a notification of its own.
            features.states.options.insert_or_assign(kLongEdge, kqguitest::PickOneStates::Disabled());
            features.GetBooleanFeature(kqguitest::Numbered(FeatureIds::kZdrvBooklet)).SetValue(true);
            // The duplex list was built again and picked up the silent change, while the plain one
            // still shows the old state. That difference ties the rebuild to booklet and not to a
            // general refresh.
            EXPECT_FALSE(MoleculeOf<UIDuplexMolecule>(0)->getListControl()->isItemEnabled(1));
            EXPECT_TRUE(MoleculeOf<UIComboBoxMolecule>(1)->getListControl()->isItemEnabled(1));
        });
        kqguitest::CaptureState(popup, "booklet-on");
        OnUIThread(popup, [&] {
            // Erasing the entry makes the long edge available again, also without a notification,
            // so it takes the next booklet change to show it.
            features.states.options.erase(kLongEdge);
            features.GetBooleanFeature(kqguitest::Numbered(FeatureIds::kZdrvBooklet)).SetValue(false);
            EXPECT_TRUE(MoleculeOf<UIDuplexMolecule>(0)->getListControl()->isItemEnabled(1));
        });
        // Still three entries after two rebuilds: the old ones are cleared and not added to. The
        // selection also survives.
        EXPECT_EQ(kqguitest::EntriesOf(duplex), (std::vector<std::string>{"One-sided", "Long edge", "Short edge"}));
        EXPECT_EQ(kqguitest::SelectionOf(duplex), 0);
        kqguitest::CaptureState(popup, "booklet-off");
    });
}

TEST_F(UIDuplexMoleculeTest, OnlyThePageSizePartOfTheInfoMessageIsFormatted) {
    kqguitest::UseTextTable("duplex-test", "10515\t%s cards print on one side only.\n");
    features.Offer(kSides, {kOneSided, kLongEdge});
    // Declared before the molecule made from it and so destroyed after it.
    std::unique_ptr<UIContainerData> popup = Definitions(840);
    std::unique_ptr<A4Duplex> duplex = Make<A4Duplex>(*popup, 0);
    const CZString part = TextResourceLoader::LoadStringW(10515);
    // The cases below build on this exact text. The line break that ends the table row is not part
    // of it.
    ASSERT_EQ(kqguitest::Narrow(part.c_str()), "%s cards print on one side only.");
    struct Case {
        CZString text;
        const char* shown;
    };
    // The first case has a second "%s" outside the part. Formatting the whole message would put A4
    // after "Toner 50" and leave the other "%s" without an argument. Without the part, the message
    // has to come back unchanged.
    const Case cases[] = {
        {CZString(u"Toner 50%s low. ") + part, "Toner 50%s low. A4 cards print on one side only."},
        {CZString(u"Toner 50%s low."), "Toner 50%s low."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kqguitest::Narrow(duplex->formatInfoButtonMessage(c.text).c_str()), c.shown);
    }
}

TEST_F(UIDuplexMoleculeTest, TheCorrectionRadioDropsNoneForPostScriptAndForPclXlOnQuenta) {
    features.Offer(FeatureIds::kZdrvColorOutputCorrection,
                   {ValueIds::kUndefinedSourceRgbImages_None, ValueIds::kUndefinedSourceRgbImages_Srgb,
                    ValueIds::kUndefinedSourceRgbImages_Automatic});
    // sRGB is offered in all three cases, so the chosen value is not the one that gets dropped.
    features.Set(FeatureIds::kZdrvColorOutputCorrection, ValueIds::kUndefinedSourceRgbImages_Srgb);
    struct Case {
        int pdl;
        int family;
        std::vector<std::string> radios;
        int height;
    };
    // The last case shares its language with the second and its family with the first, yet keeps
    // "None", so neither PCL XL nor Caldris drops it alone. Each radio takes 11 units: 9 + 2 * 11
    // = 31 and 9 + 3 * 11 = 42.
    const Case cases[] = {
        {ValueIds::kZdrvDriverPdl_PdlPs, ValueIds::kZdrvPrinterControllerFamily_ZdrvCaldris, {"sRGB", "Automatic"}, 31},
        {ValueIds::kZdrvDriverPdl_PdlPclxl,
         ValueIds::kZdrvPrinterControllerFamily_ZdrvQuenta,
         {"sRGB", "Automatic"},
         31},
        {ValueIds::kZdrvDriverPdl_PdlPclxl,
         ValueIds::kZdrvPrinterControllerFamily_ZdrvCaldris,
         {"None", "sRGB", "Automatic"},
         42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pdl + c.family);
        // Both values are set before the molecule is made, because its height already depends on
        // the dropped choice.
        features.Set(FeatureIds::kZdrvDriverPdl, c.pdl);
        features.Set(FeatureIds::kZdrvPrinterControllerFamily, c.family);
        std::unique_ptr<UIContainerData> popup = Definitions(841);
        // This molecule exists for the height check alone and is gone at the end of the statement;
        // Play shows one of its own.
        EXPECT_EQ(Make<UIDisplayColorCorrectionRadioMolecule>(*popup, 0)->getHeight(), c.height);
        Play(841, [&](HWND window) {
            OnUIThread(window, [&] {
                auto* correction = MoleculeOf<UIDisplayColorCorrectionRadioMolecule>(0);
                ASSERT_NE(correction, nullptr);
                std::vector<std::string> captions;
                for (UIRadioButtonControl* radio : correction->getRadios()) {
                    captions.push_back(kqguitest::Narrow(radio->getText().c_str()));
                }
                EXPECT_EQ(captions, c.radios);
            });
            // Language and family together give each case its own picture name.
            kqguitest::CaptureState(window, std::to_string(c.pdl) + "-" + std::to_string(c.family));
        });
    }
}

}  // namespace

}  // namespace ui_duplex_molecule_test
