// The Share dialog (popup 112 of tests/fixtures/pages/saved-settings.txt)
// and its list of saved settings (type 75): the rows it lists, the state it
// publishes for the buttons, the requests its buttons send with the whole
// name, the question before a set of the other list's name is overwritten,
// and sorting by a header. The host is played by the test: it moves a set
// between the two lists when asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <functional>
#include <string>
#include <vector>
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"
#include "platform/controls/WinListView.h"
#include "platform/windows/WinMessageBox.h"
#include "tests/kqgui/NumberMoleculeTestSupport.h"
#include "tests/support/TestSupport.h"
#include "uicomponent/controls/UIListViewControl.h"
#include "uicomponent/framework/UIMoleculeContainer.h"
#include "uicomponent/summaries/UIShareSavedSettingsMolecule.h"
#include "datamodel/ground/FeatureIds.h"

namespace ui_share_saved_settings_molecule_test {

namespace {

using namespace DataModelIds;
using kqguitest::FrameMolecule;
using kqguitest::Numbered;

constexpr DWORD kWait = 5000;

// Fixture for the share list. The test keeps both lists of sets in lists and passes them on with
// Publish. The dialog's buttons send events to host, which moves a set between the lists and
// publishes again, so a test can read the result from the rows.
class UIShareSavedSettingsMoleculeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sharing test checks the number and order of the message boxes, so it must start with
        // no records.
        PlatformResetMessageBoxes();
        kqguitest::RegisterFeatureRows(
            {{FeatureIds::kZdrvPrivUiSavedSettingsCount, u"zdrv-priv-ui-saved-settings-count", 741},
             {FeatureIds::kZdrvPrivUiSavedSettingsSelectionCount, u"zdrv-priv-ui-saved-settings-selection-count", 741},
             {FeatureIds::kZdrvPrivUiSavedSettingsStatus, u"zdrv-priv-ui-saved-settings-status", 36},
             {FeatureIds::kZdrvPrivUiSavedSettingsButtonShare, u"zdrv-priv-ui-saved-settings-button-share", 741},
             {FeatureIds::kZdrvPrivUiSavedSettingsButtonUnshare, u"zdrv-priv-ui-saved-settings-button-unshare", 741}});
        ValueDictionaryInterface& dictionary = DataModelDictionaries::GetValueDictionaryForChange();
        for (const auto& value : {std::make_pair(20211, u"zdrv-priv-ui-saved-settings-shared"),
                                  std::make_pair(20212, u"zdrv-priv-ui-saved-settings-unshared")}) {
            // The dictionary is reached through a static call and outlives the fixture. From the
            // second test in the same process on the two values are there already, and adding them
            // again is skipped.
            if (dictionary.FindValue(static_cast<tagValueEnum>(value.first)) != nullptr) continue;
            dictionary.AddNewEntry(static_cast<tagValueEnum>(value.first),
                                   FeatureIdList(FeatureIds::kZdrvPrivUiSavedSettingsStatus),
                                   AttributeValue::AVTE_OPTION, CZString(value.second), CZString(value.second));
        }
        for (int feature :
             {FeatureIds::kZdrvSavedSettings, FeatureIds::kZdrvSharedSavedSettings,
              FeatureIds::kZdrvPrivUiSavedSettingsCount, FeatureIds::kZdrvPrivUiSavedSettingsSelectionCount,
              FeatureIds::kZdrvPrivUiSavedSettingsStatus, FeatureIds::kZdrvPrivUiSavedSettingsButtonShare,
              FeatureIds::kZdrvPrivUiSavedSettingsButtonUnshare})
            features.Support(feature);
        for (int feature : {FeatureIds::kZdrvSavedSettings, FeatureIds::kZdrvSharedSavedSettings})
            features.GetCapabilitiesRef().AddSupportedFeature(FeatureIdWithContext(),
                                                              Numbered(feature).GetFeatureId(), true);
        // One built-in default, which the list must leave out, one administrator entry, which it
        // shows, and three sets of the user. The test that reads the administrator's text relies
        // on its index 1.
        lists[FeatureIds::kZdrvSavedSettings] = {
            kqguitest::Value(u"zdrv-saved-settings", u"drv-saved-settings-default-settings"),
            kqguitest::Value(u"zdrv-saved-settings", u"drv-saved-settings-admin-settings"),
            Named(FeatureIds::kZdrvSavedSettings, u"Office"), Named(FeatureIds::kZdrvSavedSettings, u"Draft"),
            Named(FeatureIds::kZdrvSavedSettings, kLongName.c_str())};
        // "OFFICE" differs from the user's "Office" in case alone. That pair is what brings up the
        // question when "Office" is shared.
        lists[FeatureIds::kZdrvSharedSavedSettings] = {Named(FeatureIds::kZdrvSharedSavedSettings, u"Team"),
                                                       Named(FeatureIds::kZdrvSharedSavedSettings, u"OFFICE")};
        Publish();
        // The host: a set asked for moves to the other list.
        host.onEvent = [this](EventEnum event) {
            // The event carries a pointer to the name. It is copied at once, because the lists it
            // may belong to are changed below.
            const CZString name = *static_cast<CZString*>(host.params.back());
            names.push_back(kqtest::N(name.c_str()));
            // The event gives the direction: sharing moves from the user's list to the shared one,
            // the other event moves back.
            const int from = event == EVENT_SHARE_SAVED_SETTING ? FeatureIds::kZdrvSavedSettings
                                                                : FeatureIds::kZdrvSharedSavedSettings;
            const int to = from == FeatureIds::kZdrvSavedSettings ? FeatureIds::kZdrvSharedSavedSettings
                                                                  : FeatureIds::kZdrvSavedSettings;
            auto& source = lists[from];
            // The set asked for is removed by its exact name, so that of two sets differing in
            // case just the one named leaves its list.
            source.erase(std::remove_if(source.begin(), source.end(),
                                        [&](const ValueId& v) { return v.GetDisplayString() == name; }),
                         source.end());
            auto& target = lists[to];
            // In the target a name counts as taken whatever its case. Sharing "Office" first
            // removes "OFFICE" and then adds "Office", so the two don't stand side by side.
            target.erase(std::remove_if(target.begin(), target.end(),
                                        [&](const ValueId& v) { return v.GetDisplayString().CompareNoCase(name) == 0; }),
                         target.end());
            // The value is made anew under the target's feature, not moved over, since a ValueId
            // here is obtained from the feature of its own list.
            target.push_back(Named(to, name.c_str()));
            // Published after both lists are changed, so the dialog doesn't see the set in both
            // lists or in neither.
            Publish();
        };
    }
    ValueId Named(int feature, const char16_t* name) {
        // Setting the option by name is the way to get a ValueId for it. The line below clears the
        // option again, so that making a name leaves no set in effect.
        const ValueId value = features.GetOptionFeature(Numbered(feature)).SetValue(CZString(name));
        features.GetOptionFeature(Numbered(feature)).SetValue(ValueId());
        return value;
    }
    void Publish() {
        for (int feature : {FeatureIds::kZdrvSavedSettings, FeatureIds::kZdrvSharedSavedSettings})
            features.GetCapabilitiesRef().SetSupportedValues(Numbered(feature), lists[feature], false);
    }
    // Popup 112 with a user who acts on it, then closes it.
    void Play(const std::function<void(HWND)>& act) {
        // The container is taken while popup 112 initialises, before act runs, and dropped again
        // once play has returned. List can be used in between.
        root.popupBehaviour(112).onInitialize = [this](FrameMolecule& frameMolecule) {
            container = frameMolecule.container();
        };
        frame.play(112, features.GetFeatures(), u"Share Saved Settings", act);
        container = nullptr;
    }
    static void OnUI(HWND popup, const std::function<void()>& work) { FrameMolecule::OnUIThread(popup, work); }
    UIListViewControl& List() {
        // The list is the second molecule on the popup. Another type there makes the cast throw
        // instead of giving a wrong object.
        return *dynamic_cast<UIShareSavedSettingsMolecule&>(*container->getMolecules().at(1)).getListView();
    }
    // The rows as "name|state".
    std::vector<std::string> Rows(HWND popup) {
        std::vector<std::string> rows;
        // The rows are read in one visit to the UI thread, so the list can't change between two of
        // them. They come in the order shown, which the sorting test needs.
        OnUI(popup, [&] {
            for (int row = 0; row < List().getItemCount(); ++row) {
                CZString name, state;
                List().getRowData(row, 0, name, 100);
                List().getRowData(row, 1, state, 100);
                rows.push_back(kqtest::N(name.c_str()) + "|" + kqtest::N(state.c_str()));
            }
        });
        return rows;
    }
    // Selects exactly the rows of these names, as the user's clicks would.
    void Select(HWND popup, std::initializer_list<const char*> chosen) {
        OnUI(popup, [&] {
            // Cleared first, so that rows chosen by an earlier call don't stay selected and spoil
            // the count.
            List().clearSelection();
            for (int row = 0; row < List().getItemCount(); ++row) {
                CZString name;
                List().getRowData(row, 0, name, 100);
                // Compared with case, so "Office" selects the user's set and leaves the shared
                // "OFFICE" alone. A name that isn't listed selects nothing.
                for (const char* one : chosen)
                    if (kqtest::N(name.c_str()) == one) List().selectItem(row);
            }
        });
        // The status and the counts are updated in answer to the selection; waiting here lets the
        // tests read them right after Select.
        PlatformWaitForIdle(popup, kWait);
    }
    // Read on the UI thread, whose dictionaries hold the private features.
    int Integer(HWND popup, int feature) {
        // Starts at -1, so a value that couldn't be read isn't taken for a count of 0, which the
        // tests do expect.
        int value = -1;
        OnUI(popup, [&] { features.GetIntegerFeature(Numbered(feature)).GetValue(value); });
        return value;
    }
    int Status(HWND popup) {
        int value = 0;
        OnUI(popup, [&] {
            value = static_cast<int>(features.GetOptionFeature(Numbered(FeatureIds::kZdrvPrivUiSavedSettingsStatus))
                                         .GetValue()
                                         .GetValueEnum());
        });
        return value;
    }
    void Press(HWND popup, const char16_t* caption) {
        HWND button = FindWindowExW(popup, nullptr, u"Button", caption);
        // Leaves just this helper when the button is missing; the calling test goes on and fails
        // at its own checks. A question the button brings up needs its answer queued before Press.
        ASSERT_NE(button, nullptr) << kqtest::N(caption);
        EXPECT_TRUE(PlatformClickButton(button));
        PlatformWaitForIdle(popup, kWait);
    }

    // Long on purpose: 60 characters, so that a request sent with a shortened name would show. The
    // sharing test repeats it as a literal in its selection, and both must stay the same.
    const std::u16string kLongName = u"Quarterly reports for the board, two-sided, stapled top left";
    kqguitest::ScopedFrameCreator creator;
    kqguitest::RecordingFixtureRoot root{"saved-settings"};
    kqguitest::NumberFeatureServices features;
    kqguitest::Frame frame{features};
    // Both events come to one recorder, so names holds the sets in the order they were asked for,
    // whichever way they went.
    kqguitest::EventRecorder host{features, {EVENT_SHARE_SAVED_SETTING, EVENT_UNSHARE_SAVED_SETTING}};
    std::map<int, std::vector<ValueId>> lists;
    std::vector<std::string> names;
    UIMoleculeContainer* container = nullptr;
};

TEST_F(UIShareSavedSettingsMoleculeTest, TheDefaultEntryIsNeverListedAndTheSelectionGivesTheStatus) {
    ASSERT_EQ(kLongName.size(), 60u);
    // Taken from the value itself, so the expected row follows the dictionary's text for this
    // entry.
    const std::string admin = kqtest::N(lists[FeatureIds::kZdrvSavedSettings][1].GetDisplayString().c_str());
    Play([&](HWND popup) {
        // Five values in the user's list and two in the shared one make seven; without the default
        // entry six rows remain, the user's before the shared ones.
        EXPECT_EQ(Rows(popup), (std::vector<std::string>{admin + "|Not shared", "Office|Not shared", "Draft|Not shared",
                                                         kqtest::N(kLongName.c_str()) + "|Not shared", "Team|Shared",
                                                         "OFFICE|Shared"}));
        EXPECT_EQ(Integer(popup, FeatureIds::kZdrvPrivUiSavedSettingsCount), 6);
        EXPECT_EQ(Integer(popup, FeatureIds::kZdrvPrivUiSavedSettingsSelectionCount), 0);
        // The status is 20211, shared, when the selected rows are all shared, and 20212, unshared,
        // as soon as one isn't: "Team" with "OFFICE" gives 20211, "Team" with "Draft" 20212.
        const struct {
            std::initializer_list<const char*> rows;
            int status;
        } cases[] = {{{"Team"}, 20211}, {{"Team", "OFFICE"}, 20211}, {{"Team", "Draft"}, 20212}, {{"Office"}, 20212}};
        for (const auto& c : cases) {
            Select(popup, c.rows);
            EXPECT_EQ(Integer(popup, FeatureIds::kZdrvPrivUiSavedSettingsSelectionCount),
                      static_cast<int>(c.rows.size()));
            EXPECT_EQ(Status(popup), c.status) << *c.rows.begin() << " and " << c.rows.size() - 1 << " more";
        }
    });
}

TEST_F(UIShareSavedSettingsMoleculeTest, SharingAsksBeforeOverwritingAndSendsWholeNames) {
    Play([&](HWND popup) {
        // "Office" is shared already as "OFFICE": "No" keeps it; the others go.
        Select(popup, {"Office", "Draft", "Team", "Quarterly reports for the board, two-sided, stapled top left"});
        kqguitest::CaptureState(popup, "four-selected");
        // One answer is enough, because just one of the four names is taken in the shared list.
        PlatformQueueMessageBoxAnswer(IDNO);
        Press(popup, u"Share");
        EXPECT_EQ(names, (std::vector<std::string>{"Draft", kqtest::N(kLongName.c_str())}));
        // The list shows what the host did; nothing is selected now.
        const std::vector<std::string> rows = Rows(popup);
        // Still six: the user's list keeps the administrator entry and "Office", and the shared
        // one holds "Team", "OFFICE", "Draft" and the long name.
        EXPECT_EQ(rows.size(), 6u);
        EXPECT_NE(std::find(rows.begin(), rows.end(), "Draft|Shared"), rows.end());
        EXPECT_EQ(Integer(popup, FeatureIds::kZdrvPrivUiSavedSettingsSelectionCount), 0);
        // "Yes" replaces the shared one; unsharing asks against the user's list.
        Select(popup, {"Office"});
        PlatformQueueMessageBoxAnswer(IDYES);
        Press(popup, u"Share");
        Select(popup, {"Team"});
        // No answer is queued here: the user's list has no "Team", so nothing would be replaced
        // and no question comes.
        Press(popup, u"Stop Sharing");
    });
    // The names add up over the three presses. "Office" appears once, from the press answered with
    // "Yes".
    EXPECT_EQ(names, (std::vector<std::string>{"Draft", kqtest::N(kLongName.c_str()), "Office", "Team"}));
    const auto boxes = PlatformMessageBoxRecords();
    // Two boxes for three presses, both about "Office". The text uses the spelling of the set
    // being shared, not the "OFFICE" it would replace.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, u"A setting named \"Office\" already exists. Do you want to replace it?");
    EXPECT_EQ(boxes[0].caption, u"Saved Settings");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_YESNO | MB_ICONWARNING));
    EXPECT_EQ(boxes[1].answer, IDYES);
}

TEST_F(UIShareSavedSettingsMoleculeTest, AHeaderClickedTwiceSortsBothWays) {
    Play([&](HWND popup) {
        HWND list = nullptr;
        // The handle is read on the UI thread and then used from the test's thread for the header
        // clicks.
        OnUI(popup, [&] { list = List().getWindow(); });
        const auto names = [&] {
            std::vector<std::string> column;
            // Each row reads "name|state", so the part before the bar is the name.
            for (const std::string& row : Rows(popup)) column.push_back(row.substr(0, row.find('|')));
            return column;
        };
        ASSERT_TRUE(PlatformClickListViewHeader(list, 0));
        PlatformWaitForIdle(popup, kWait);
        const std::vector<std::string> up = names();
        ASSERT_TRUE(PlatformClickListViewHeader(list, 0));
        PlatformWaitForIdle(popup, kWait);
        const std::vector<std::string> down = names();
        // Ignoring case; "Office" and "OFFICE" are equal.
        const auto sorted = [](std::vector<std::string> column, bool ascending) {
            // Works on a copy of the column, so the names checked below keep their case. The
            // unsigned char matters: tolower is undefined for negative values.
            for (std::string& name : column)
                std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
            // A column falls when it rises read backwards, so the reverse iterators test the
            // descending order. Equal neighbours such as "Office" and "OFFICE" pass in either
            // order.
            return ascending ? std::is_sorted(column.begin(), column.end())
                             : std::is_sorted(column.rbegin(), column.rend());
        };
        EXPECT_TRUE(sorted(up, true));
        EXPECT_TRUE(sorted(down, false));
        // "Team" comes last of the six names in the alphabet, so it ends the rising column and
        // starts the falling one. This also shows that the second click really turned the order
        // round.
        EXPECT_EQ(up.back(), "Team");
        EXPECT_EQ(down.front(), "Team");
        // The state column sorts on its own direction.
        ASSERT_TRUE(PlatformClickListViewHeader(list, 1));
        PlatformWaitForIdle(popup, kWait);
        // The name column was left falling, yet the first click on the state column sorts it
        // upwards: "Not shared" comes before "Shared".
        EXPECT_EQ(Rows(popup).front().substr(Rows(popup).front().find('|')), "|Not shared");
    });
}

}  // namespace

}  // namespace ui_share_saved_settings_molecule_test
