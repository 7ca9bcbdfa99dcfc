// The background-form cycle-start molecule in popup 187 of
// tests/fixtures/pages/numbers.txt: the form's cycle start follows how the
// form applies, and the user's number (2149) when applied once then
// repeated, a stored start outside its range taken as the lower bound.
#include <gtest/gtest.h>

#include "uicomponent/featuremolecules/UIBGFCycleStartMolecule.h"
#include "tests/kqgui/NumberMoleculeTestSupport.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace uibgf_cycle_start_molecule_test {

namespace {

using namespace DataModelIds;
using kqguitest::Numbered;

FeatureIdWithContext FormCycleStart() {
    FeatureIdWithContext path;
    path.PushFeature(FeatureId(FeatureIds::kFormsCol), ListOfValuesItemId(0));
    path.PushFeature(FeatureId(FeatureIds::kFormCycleStart));
    return path;
}

class UIBGFCycleStartMoleculeTest : public kqguitest::NumberPopupTest {
protected:
    UIBGFCycleStartMoleculeTest() {
        // 2149 as the UI data source registers it, with the range
        // capability its integer syntax calls for.
        kqguitest::RegisterFeatureRows({{2149, u"zdrv-priv-ui-form-cycle-start", 43}});
        CapabilityDictionaryInterface& capabilities = DataModelDictionaries::GetCapabilityDictionaryForChange();
        if (capabilities.FindCapability(FeatureIds::kZdrvPrivUiFormCycleStart, CAPTYPE_INT_RANGE) == nullptr) {
            std::vector<CZString> suggestions;
            capabilities.AnalyzeFeatureAndValidateSuggestOrCreateCapability(
                FeatureId(FeatureIds::kZdrvPrivUiFormCycleStart), true, suggestions);
        }
        for (int feature : {62, 206, 74, 2149}) features.Support(feature);
        features.GetCapabilitiesRef().AddSupportedFeature(FeatureIdWithContext(),
                                                          FeatureId(FeatureIds::kZdrvPrivUiFormCycleStart), true);
    }
    void Applies(int value) { features.GetOptionFeature(Numbered(62)).SetValue(ValueId(static_cast<tagValueEnum>(value))); }
    int Start() {
        int value = -1;
        features.GetIntegerFeature(FormCycleStart()).GetValue(value);
        return value;
    }
    int UserStart() {
        int value = -1;
        features.GetIntegerFeature(Numbered(2149)).GetValue(value);
        return value;
    }
};

TEST_F(UIBGFCycleStartMoleculeTest, TheStartFollowsHowTheFormApplies) {
    features.GetCapabilitiesRef().SetIntRange(Numbered(2149), 2, 10);
    const struct {
        int applies, stored, start, userStart;
    } cases[] = {
        {ValueIds::kZdrvApplyFormPages_ApplyThrougoutJob, 5, 1, -99},  // -99: the user's number not looked at
        {ValueIds::kZdrvApplyFormPages_ApplyOnce, 5, 0, -99},
        {ValueIds::kZdrvApplyFormPages_ApplyOnceThenRepeat, 5, 5, 5},
        {ValueIds::kZdrvApplyFormPages_ApplyOnceThenRepeat, 11, 2, 2},  // above the range: its lower bound
        {ValueIds::kZdrvApplyFormPages_ApplyOnceThenRepeat, 1, 2, 2},
    };
    for (const auto& c : cases) {
        Applies(c.applies);
        features.GetIntegerFeature(FormCycleStart()).SetValue(c.stored);
        features.GetIntegerFeature(Numbered(2149)).SetValue(-2);
        Play(187, [&](HWND popup) { kqguitest::CaptureState(popup, "applies-" + std::to_string(c.applies)); });
        EXPECT_EQ(Start(), c.start) << c.applies << " " << c.stored;
        if (c.userStart != -99) {
            EXPECT_EQ(UserStart(), c.userStart) << c.applies << " " << c.stored;
        }
    }
}

TEST_F(UIBGFCycleStartMoleculeTest, WithoutARangeTheUsersNumberStartsAtNought) {
    Applies(ValueIds::kZdrvApplyFormPages_ApplyOnceThenRepeat);
    features.GetIntegerFeature(FormCycleStart()).SetValue(7);
    Play(187, [&](HWND) {});
    EXPECT_EQ(UserStart(), 0);
    EXPECT_EQ(Start(), 0);
}

TEST_F(UIBGFCycleStartMoleculeTest, TheNumberTheUserTypesBecomesTheStart) {
    features.GetCapabilitiesRef().SetIntRange(Numbered(2149), 0, 10);
    Applies(ValueIds::kZdrvApplyFormPages_ApplyOnceThenRepeat);
    features.GetIntegerFeature(FormCycleStart()).SetValue(3);
    Play(187, [&](HWND popup) {
        HWND box = GetDlgItem(popup, 21493);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(kqguitest::WindowText(box), u"3");
        kqguitest::Retype(box, u"8");
        // The dictionary with 2149 is the UI thread's.
        OnUI(popup, [&] {
            EXPECT_EQ(UserStart(), 8);
            EXPECT_EQ(Start(), 8);
        });
        kqguitest::CaptureState(popup, "typed-8");
    });
}

TEST_F(UIBGFCycleStartMoleculeTest, ChangesWhileOpenAreFollowed) {
    features.GetCapabilitiesRef().SetIntRange(Numbered(2149), 0, 10);
    Applies(ValueIds::kZdrvApplyFormPages_ApplyOnceThenRepeat);
    features.GetIntegerFeature(FormCycleStart()).SetValue(3);
    Play(187, [&](HWND popup) {
        OnUI(popup, [&] {
            features.GetIntegerFeature(Numbered(2149)).SetValue(6);
            EXPECT_EQ(Start(), 6);
            Applies(ValueIds::kZdrvApplyFormPages_ApplyThrougoutJob);
            EXPECT_EQ(Start(), 1);
            Applies(ValueIds::kZdrvApplyFormPages_ApplyOnce);
            EXPECT_EQ(Start(), 0);
        });
    });
}

}  // namespace

}  // namespace uibgf_cycle_start_molecule_test
