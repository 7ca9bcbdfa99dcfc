// The job name's notes list (type 27) in popups 956 and 957 of
// tests/fixtures/pages/job-options.txt: the use-document-name flag and the
// job name kept in step with the list both ways, a typed name reaching the
// job, the plain list without a job-notes control, and the recently-used
// request of each validation.
#include <gtest/gtest.h>

#include "uicomponent/controls/UIEditControl.h"
#include "uicomponent/handlers/UIJobNotesPreferenceMolecule.h"
#include "datamodel/attributes/SetOfSettingIds.h"
#include "tests/kqgui/NumberMoleculeTestSupport.h"
#include "tests/support/TestSupport.h"
#include "platform/controls/WinEdit.h"
#include "datamodel/ground/FeatureIds.h"

namespace ui_job_notes_preference_molecule_test {

namespace {

using namespace DataModelIds;
using kqguitest::Numbered;

// The constructor gives the two private list features their rows and then marks all four features
// as supported, so both sides of the rule, the list and the job's name and flag, are there before
// a test opens a popup.
class UIJobNotesPreferenceMoleculeTest : public kqguitest::NumberPopupTest {
protected:
    UIJobNotesPreferenceMoleculeTest() : NumberPopupTest("job-options") {
        kqguitest::RegisterFeatureRows({{FeatureIds::kZdrvPrivUiJobName, u"zdrv-priv-ui-job-name", 573},
                                        {FeatureIds::kZdrvPrivMruJobName, u"zdrv-priv-mru-job-name", 573}});
        for (int feature : {FeatureIds::kZdrvPrivUiJobName, FeatureIds::kZdrvPrivMruJobName, FeatureIds::kJobName,
                            FeatureIds::kZdrvDocNameAsJobName})
            features.Support(feature);
    }
    // Gives the list's value as its enum number; the tests use 5001 for the default entry.
    int ListValue() {
        return features.GetOptionFeature(Numbered(FeatureIds::kZdrvPrivUiJobName)).GetValue().GetValueEnum();
    }
    // A name taken from the job or typed has no fixed enum number to compare with, so the tests
    // read the display text of the value.
    std::string ListName() {
        return kqtest::N(
            features.GetOptionFeature(Numbered(FeatureIds::kZdrvPrivUiJobName)).GetValue().GetDisplayString().c_str());
    }
    // The result of GetValue is not looked at, so an empty text here does not tell an empty name
    // from one that could not be read.
    std::string JobName() {
        CZString name;
        features.GetStringFeature(Numbered(FeatureIds::kJobName)).GetValue(name);
        return kqtest::N(name.c_str());
    }
    // Molecule 0 of the open popup, so it is called only inside Play, and there through OnUI.
    UIJobNotesPreferenceMolecule& Notes() { return MoleculeOf<UIJobNotesPreferenceMolecule>(0); }
};

TEST_F(UIJobNotesPreferenceMoleculeTest, TheUseDocumentNameFlagShowsTheDefaultEntry) {
    features.GetStringFeature(Numbered(FeatureIds::kJobName)).SetValue(CZString(u"Report"));
    // Name and flag are both set before the popup opens, so they compete for the list: the flag
    // wins and "Report" is not shown.
    features.GetBooleanFeature(Numbered(FeatureIds::kZdrvDocNameAsJobName)).SetValue(true);
    Play(956, [&](HWND popup) {
        OnUI(popup, [&] { EXPECT_EQ(ListValue(), 5001) << "whatever the job name holds"; });
    });
}

TEST_F(UIJobNotesPreferenceMoleculeTest, TheDefaultEntrySetsTheFlagAndEmptiesTheName) {
    features.GetStringFeature(Numbered(FeatureIds::kJobName)).SetValue(CZString(u"Report"));
    // With the flag off, the list has to take its first value from the job's name.
    features.GetBooleanFeature(Numbered(FeatureIds::kZdrvDocNameAsJobName)).SetValue(false);
    Play(956, [&](HWND popup) {
        OnUI(popup, [&] { EXPECT_EQ(ListName(), "Report") << "the list brought from the job"; });
        OnUI(popup, [&] {
            features.GetOptionFeature(Numbered(FeatureIds::kZdrvPrivUiJobName)).SetValue(ValueId(tagValueEnum(5001)));
        });
        // The results are read in a separate step after the wait, when the work that the change
        // queued in the popup is done.
        PlatformWaitForIdle(popup, kWait);
        OnUI(popup, [&] {
            EXPECT_TRUE(features.Boolean(FeatureIds::kZdrvDocNameAsJobName));
            EXPECT_EQ(JobName(), "");
        });
        // The name is written while the flag is still on and the flag is cleared after it; only
        // the state after both is checked.
        OnUI(popup, [&] { features.GetStringFeature(Numbered(FeatureIds::kJobName)).SetValue(CZString(u"Minutes")); });
        OnUI(popup, [&] { features.GetBooleanFeature(Numbered(FeatureIds::kZdrvDocNameAsJobName)).SetValue(false); });
        PlatformWaitForIdle(popup, kWait);
        OnUI(popup, [&] { EXPECT_EQ(ListName(), "Minutes") << "a change of the job brings the list along"; });
    });
}

TEST_F(UIJobNotesPreferenceMoleculeTest, ATypedNameCreatesAValueClearsTheFlagAndReachesTheJob) {
    // The flag starts on, so that its clearing by the typed name can be seen.
    features.GetBooleanFeature(Numbered(FeatureIds::kZdrvDocNameAsJobName)).SetValue(true);
    Play(956, [&](HWND popup) {
        HWND box = nullptr;
        OnUI(popup, [&] { box = FindWindowExW(popup, nullptr, u"Edit", nullptr); });
        // A failed ASSERT leaves only this lambda; the checks after Play would still run.
        ASSERT_NE(box, nullptr);
        PlatformClick(box);
        PlatformWaitForIdle(popup, kWait);
        // Selects the whole text, so that the typing replaces what the box shows instead of adding
        // to it.
        SendMessageW(box, EM_SETSEL, 0, -1);
        PlatformType(box, u"Quarterly");
        // Tab takes the focus out of the box, which ends the edit; the job is looked at only after
        // that.
        PlatformPressKey(box, VK_TAB);
        PlatformWaitForIdle(popup, kWait);
    });
    // Read after Play has returned, so the name must be in the job's features and not just in the
    // box.
    EXPECT_EQ(ListName(), "Quarterly");
    // The number of a value made from typed text is not fixed: it only has to be at least 1 and
    // differ from the default entry's.
    EXPECT_GE(ListValue(), 1) << "a value of the typed name";
    EXPECT_NE(ListValue(), 5001);
    EXPECT_FALSE(features.Boolean(FeatureIds::kZdrvDocNameAsJobName));
    EXPECT_EQ(JobName(), "Quarterly");
}

TEST_F(UIJobNotesPreferenceMoleculeTest, WithoutAJobNotesControlItIsThePlainList) {
    // Stored first, so that a write to the job by the plain list would show in the last check.
    features.GetStringFeature(Numbered(FeatureIds::kJobName)).SetValue(CZString(u"Report"));
    Play(957, [&](HWND popup) {
        OnUI(popup, [&] {
            EXPECT_FALSE(Notes().hasJobFeatures());
            SetOfSettingIds settings;
            // collectSettingIds fills three sets in one call; only the settings are looked at
            // here.
            std::set<DialogId> dialogs, sheets;
            Notes().collectSettingIds(settings, dialogs, sheets);
            EXPECT_TRUE(settings.Contains(Numbered(FeatureIds::kZdrvPrivUiJobName)));
            EXPECT_FALSE(settings.Contains(Numbered(FeatureIds::kJobName))) << "no job features";
            EXPECT_FALSE(settings.Contains(Numbered(FeatureIds::kZdrvDocNameAsJobName)));
        });
    });
    EXPECT_EQ(JobName(), "Report") << "the job's name is left alone";
}

TEST_F(UIJobNotesPreferenceMoleculeTest, EachValidationAsksOnceForTheRecentlyUsedList) {
    // Created before the popup opens, so it may already hold events from the opening; the checks
    // therefore count from the size taken just before the first validation.
    kqguitest::EventRecorder recent{features, {EVENT_DRIVER_UI_UPDATE_MRU}};
    Play(956, [&](HWND popup) {
        OnUI(popup, [&] {
            SetOfSettingIds settings;
            std::set<DialogId> dialogs, sheets;
            Notes().collectSettingIds(settings, dialogs, sheets);
            EXPECT_TRUE(settings.Contains(Numbered(FeatureIds::kJobName)));
            EXPECT_TRUE(settings.Contains(Numbered(FeatureIds::kZdrvDocNameAsJobName)));
            const size_t before = recent.seen.size();
            Notes().validate();
            EXPECT_EQ(recent.seen.size(), before + 1);
            // Nothing has changed since the first validation, yet the request is raised again: it
            // belongs to the validation and not to a change of the name.
            Notes().validate();
            EXPECT_EQ(recent.seen.size(), before + 2);
            EXPECT_EQ(recent.features.back().GetFeatureId().GetFeatureEnum(), FeatureIds::kZdrvPrivUiJobName)
                << "for the list feature";
        });
    });
}

}  // namespace

}  // namespace ui_job_notes_preference_molecule_test
