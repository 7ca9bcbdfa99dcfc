// The delay-print molecule in popups 148 (standalone) and 149 (fax) of
// tests/fixtures/pages/numbers.txt, in 12- and 24-hour locales: the hour
// shown in the user's clock and stored as 24-hour text, typing cut back as
// it happens, the boxes tidied on leaving, and the fax variant enabled by
// its send choice.
#include <gtest/gtest.h>

#include "uicomponent/featuremolecules/UIDelayPrintMolecule.h"
#include "uicomponent/molecules/UITextMolecule.h"
#include "datamodel/attributes/FeatureIdList.h"
#include "tests/kqgui/NumberMoleculeTestSupport.h"
#include "platform/windows/WinInput.h"
#include "platform/controls/WinListBox.h"
#include "platform/system/WinLocale.h"

namespace ui_delay_print_molecule_test {

namespace {

using namespace DataModelIds;
using kqguitest::Numbered;
using kqguitest::WindowText;

// Ids from allocateId(2324, 48): frame, hour, separator, minute, list, spin.
constexpr int kHour = 23241, kMinute = 23243, kList = 23244, kSpin = 23245;

void RegisterDelayFeatures() {
    kqguitest::RegisterFeatureRows({{2324, u"zdrv-priv-ui-delay-hour", 78},
                                    {2325, u"zdrv-priv-ui-delay-minute", 78},
                                    {2326, u"zdrv-priv-ui-delay-am-pm", 36},
                                    {2327, u"zdrv-priv-ui-fax-send", 36}});
    ValueDictionaryInterface& dictionary = DataModelDictionaries::GetValueDictionaryForChange();
    const struct {
        int value, feature;
        const char16_t* keyword;
    } values[] = {{20318, 2326, u"zdrv-priv-ui-am"},
                  {20319, 2326, u"zdrv-priv-ui-pm"},
                  {20320, 2327, u"zdrv-priv-ui-fax-send-now"},
                  {20321, 2327, u"zdrv-priv-ui-fax-send-at"}};
    for (const auto& v : values) {
        if (dictionary.FindValue(static_cast<tagValueEnum>(v.value)) != nullptr) continue;
        dictionary.AddNewEntry(static_cast<tagValueEnum>(v.value), FeatureIdList(static_cast<tagFeatureEnum>(v.feature)),
                               AttributeValue::AVTE_OPTION, CZString(v.keyword), CZString(v.keyword));
    }
}

FeatureIdWithContext FaxSend() {
    FeatureIdWithContext path = Numbered(332);
    path.PushFeature(FeatureId(static_cast<tagFeatureEnum>(2327)));
    return path;
}

class UIDelayPrintMoleculeTest : public kqguitest::NumberPopupTest {
protected:
    UIDelayPrintMoleculeTest() {
        RegisterDelayFeatures();
        for (int feature : {2324, 2325, 2326, 2327, 332}) features.Support(feature);
        Stored(u"07", u"30", 20318);
    }
    void Stored(const char16_t* hour, const char16_t* minute, int amPm) {
        features.GetStringFeature(Numbered(2324)).SetValue(CZString(hour));
        features.GetStringFeature(Numbered(2325)).SetValue(CZString(minute));
        features.GetOptionFeature(Numbered(2326)).SetValue(ValueId(static_cast<tagValueEnum>(amPm)));
    }
    std::u16string Text(int feature) {
        CZString text;
        features.GetStringFeature(Numbered(feature)).GetValue(text);
        return text.c_str();
    }
    int AmPm() {
        ValueId value;
        features.GetOptionFeature(Numbered(2326)).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
        return value.GetValueEnum();
    }
    // The list shows one item at a time: the user clicks into it and steps
    // to the first or last.
    static void ChooseItem(HWND list, int index) {
        PlatformClick(list);
        PlatformPressKey(list, index == 0 ? VK_HOME : VK_END);
    }

    // The text child's molecule under a free type code (16 is the frame).
    kqguitest::ScopedCreator texts{28, &UITextMolecule::Create};
};

TEST_F(UIDelayPrintMoleculeTest, TheHourShowsInTheUsersClockAndIsStoredInTwentyFourHours) {
    const struct {
        bool twentyFourHour;
        const char16_t* stored;
        int amPm;
        const char16_t* shown;
        int choose;  // the list item the user picks; -1 none
        const char16_t* storedAfter;
        int amPmAfter;
    } cases[] = {
        {false, u"00", 20318, u"12", -1, u"00", 20318},
        {false, u"13", 20319, u"01", -1, u"13", 20319},  // untouched, PM stays
        {false, u"13", 20319, u"01", 0, u"01", 20318},
        {false, u"01", 20318, u"01", 1, u"13", 20319},
        {true, u"07", 20318, u"07", -1, u"07", 20318},
        {true, u"19", 20319, u"19", -1, u"19", 20319},
    };
    for (const auto& c : cases) {
        PlatformSetUserTwentyFourHourClock(c.twentyFourHour);
        Stored(c.stored, u"05", c.amPm);
        Play(148, [&](HWND popup) {
            EXPECT_EQ(WindowText(GetDlgItem(popup, kHour)), c.shown) << c.stored;
            EXPECT_EQ(WindowText(GetDlgItem(popup, kMinute)), u"05");
            EXPECT_EQ(IsWindowVisible(GetDlgItem(popup, kList)) != FALSE, !c.twentyFourHour);
            RECT minute{}, spin{};
            GetWindowRect(GetDlgItem(popup, kMinute), &minute);
            GetWindowRect(GetDlgItem(popup, kSpin), &spin);
            EXPECT_GE(spin.left, minute.right) << "the spin stands after the minute box (and the list)";
            if (c.choose >= 0) ChooseItem(GetDlgItem(popup, kList), c.choose);
            PlatformWaitForIdle(popup, kWait);
            kqguitest::CaptureState(popup, std::string(c.twentyFourHour ? "24h-" : "12h-") +
                                               std::string(c.stored, c.stored + 2) + "-" + std::to_string(c.choose));
        });
        EXPECT_EQ(Text(2324), c.storedAfter) << c.stored << " " << c.choose;
        EXPECT_EQ(Text(2325), u"05");
        EXPECT_EQ(AmPm(), c.amPmAfter) << c.stored << " " << c.choose;
    }
}

// The minute box, and the hour box in a 24-hour clock, show the stored text
// as it is, and OK stores it back as shown.
TEST_F(UIDelayPrintMoleculeTest, StoredTextIsShownUnchanged) {
    const struct {
        bool twentyFourHour;
        const char16_t* hour;
        const char16_t* minute;
        const char16_t* hourShown;
    } cases[] = {
        {false, u"07", u"", u"07"}, {false, u"07", u"5", u"07"}, {false, u"19", u"00", u"07"},
        {true, u"", u"", u""},      {true, u"7", u"5", u"7"},    {true, u"19", u"45", u"19"},
    };
    for (const auto& c : cases) {
        PlatformSetUserTwentyFourHourClock(c.twentyFourHour);
        Stored(c.hour, c.minute, c.hour[0] == u'1' ? 20319 : 20318);
        Play(148, [&](HWND popup) {
            EXPECT_EQ(WindowText(GetDlgItem(popup, kHour)), c.hourShown) << c.hour;
            EXPECT_EQ(WindowText(GetDlgItem(popup, kMinute)), c.minute) << c.minute;
        });
        EXPECT_EQ(Text(2325), c.minute);
        if (c.twentyFourHour) {
            EXPECT_EQ(Text(2324), c.hour);
        }
    }
}

// With no time stored nor given as default, a 12-hour clock shows
// "12 : __ PM" (no AM choice counts as PM) and OK stores what the boxes
// and the list show; a 24-hour clock shows the empty texts as they are.
TEST_F(UIDelayPrintMoleculeTest, NoStoredTimeShowsTwelveAndPmAndOkStoresWhatIsShown) {
    const struct {
        bool twentyFourHour;
        const char16_t* hourShown;
        const char16_t* hourStored;
    } cases[] = {{false, u"12", u"12"}, {true, u"", u""}};
    for (const auto& c : cases) {
        PlatformSetUserTwentyFourHourClock(c.twentyFourHour);
        for (int feature : {2324, 2325, 2326}) features.GetFeature(Numbered(feature))->SetIsSpecified(false);
        ValueId none;
        ASSERT_FALSE(features.GetOptionFeature(Numbered(2326)).GetValue(none, FeatureRef::UFAE_NO_ASSERT));
        Play(148, [&](HWND popup) {
            EXPECT_EQ(WindowText(GetDlgItem(popup, kHour)), c.hourShown);
            EXPECT_EQ(WindowText(GetDlgItem(popup, kMinute)), u"");
            if (!c.twentyFourHour) {
                EXPECT_EQ(SendMessageW(GetDlgItem(popup, kList), LB_GETTOPINDEX, 0, 0), 1) << "PM";
            }
            kqguitest::CaptureState(popup, std::string(c.twentyFourHour ? "24h" : "12h") + "-nothing-stored");
        });
        EXPECT_EQ(Text(2324), c.hourStored);
        EXPECT_EQ(Text(2325), u"");
        EXPECT_EQ(AmPm(), 20319);
    }
}

TEST_F(UIDelayPrintMoleculeTest, TypingIsCutBackAsItHappensAndTidiedOnLeaving) {
    const struct {
        bool twentyFourHour;
        int box;
        const char16_t* typed;
        const char16_t* kept;
        const char16_t* left;  // after the box loses the focus
    } cases[] = {
        {false, kHour, u"13", u"1", u"01"},   {false, kHour, u"00", u"0", u"12"}, {false, kHour, u"0", u"0", u"12"},
        {true, kHour, u"24", u"2", u"02"},    {true, kHour, u"7", u"7", u"07"},   {true, kHour, u"0", u"0", u"00"},
        {false, kMinute, u"75", u"7", u"07"}, {true, kMinute, u"59", u"59", u"59"},
    };
    for (const auto& c : cases) {
        PlatformSetUserTwentyFourHourClock(c.twentyFourHour);
        Play(148, [&](HWND popup) {
            HWND box = GetDlgItem(popup, c.box);
            kqguitest::Retype(box, c.typed);
            EXPECT_EQ(WindowText(box), c.kept) << c.typed;
            HWND other = GetDlgItem(popup, c.box == kHour ? kMinute : kHour);
            PlatformClick(other);
            PlatformWaitForIdle(popup, kWait);
            EXPECT_EQ(WindowText(box), c.left) << c.typed;
        });
    }
}

// The AM/PM list is one item high and shows the choice in effect whole;
// with the list chosen the spin's arrows step it, OK keeps the step; an
// empty hour shows as 12 and is stored as typed with the step.
TEST_F(UIDelayPrintMoleculeTest, TheAmPmListShowsTheChoiceWholeAndTheSpinStepsIt) {
    PlatformSetUserTwentyFourHourClock(false);
    const struct {
        const char16_t* hour;
        const char16_t* minute;
        int amPm;
        bool up;  // the arrow clicked
        int amPmAfter;
        const char16_t* hourShown;
        const char16_t* hourAfter;
    } cases[] = {
        {u"07", u"30", 20318, true, 20319, u"07", u"19"},
        {u"19", u"30", 20319, false, 20318, u"07", u"07"},
        {u"", u"", 20319, true, 20318, u"12", u"00"},  // wraps to AM: 12 AM is 00
    };
    for (const auto& c : cases) {
        Stored(c.hour, c.minute, c.amPm);
        const int shown = c.amPm == 20319 ? 1 : 0;
        const std::string name = "am-pm-" + std::to_string(c.amPm) + (c.hour[0] == 0 ? "-no-time" : "");
        Play(148, [&](HWND popup) {
            HWND list = GetDlgItem(popup, kList), spin = GetDlgItem(popup, kSpin);
            const auto inView = [&] {
                RECT client{};
                GetClientRect(list, &client);
                EXPECT_EQ(client.bottom, SendMessageW(list, LB_GETITEMHEIGHT, 0, 0)) << "one whole item";
                return static_cast<int>(SendMessageW(list, LB_GETTOPINDEX, 0, 0));
            };
            EXPECT_EQ(inView(), shown) << c.amPm;
            kqguitest::CaptureState(popup, name);
            PlatformClick(list);
            PlatformWaitForIdle(popup, kWait);
            RECT arrows{};
            GetClientRect(spin, &arrows);
            const POINT at{arrows.right / 2, c.up ? arrows.bottom / 4 : arrows.bottom * 3 / 4};
            PlatformClick(spin, &at);
            PlatformWaitForIdle(popup, kWait);
            EXPECT_EQ(inView(), 1 - shown) << c.amPm;
            EXPECT_EQ(WindowText(GetDlgItem(popup, kHour)), c.hourShown);
            kqguitest::CaptureState(popup, name + "-stepped");
        });
        EXPECT_EQ(AmPm(), c.amPmAfter) << c.amPm;
        EXPECT_EQ(Text(2324), c.hourAfter) << c.amPm;
        EXPECT_EQ(Text(2325), c.minute);
    }
}

TEST_F(UIDelayPrintMoleculeTest, TheFaxVariantFollowsItsSendChoice) {
    PlatformSetUserTwentyFourHourClock(false);
    features.GetOptionFeature(FaxSend()).SetValue(ValueId(static_cast<tagValueEnum>(20320)));
    Play(149, [&](HWND popup) {
        for (int id : {kHour, kMinute, kList, kSpin}) EXPECT_FALSE(IsWindowEnabled(GetDlgItem(popup, id))) << id;
        kqguitest::CaptureState(popup, "send-now");
        OnUI(popup, [&] {
            features.GetOptionFeature(FaxSend()).SetValue(ValueId(static_cast<tagValueEnum>(20321)));
            EXPECT_EQ(GetFocus(), GetDlgItem(popup, kHour));
        });
        PlatformWaitForIdle(popup, kWait);
        for (int id : {kHour, kMinute, kList, kSpin}) EXPECT_TRUE(IsWindowEnabled(GetDlgItem(popup, id))) << id;
        kqguitest::CaptureState(popup, "send-at");
    });
}

TEST_F(UIDelayPrintMoleculeTest, ThePictureSitsLeftAndTheTextAboveTheTime) {
    PlatformSetUserTwentyFourHourClock(false);
    Play(148, [&](HWND popup) {
        HWND text = FindWindowExW(popup, nullptr, u"Static", u"Print at:");
        ASSERT_NE(text, nullptr);
        const auto unitsOf = [&](HWND window) {
            RECT r{};
            GetWindowRect(window, &r);
            MapWindowPoints(nullptr, popup, reinterpret_cast<POINT*>(&r), 2);
            return r;
        };
        // The time's frame right below the text, the hour box 2 units in.
        const RECT frame = unitsOf(GetDlgItem(popup, kHour - 1)), hour = unitsOf(GetDlgItem(popup, kHour)),
                   label = unitsOf(text);
        RECT offsets{2, 9, 0, 11};
        MapDialogRect(popup, &offsets);
        EXPECT_EQ(frame.left, label.left);
        EXPECT_EQ(frame.top - label.top, offsets.top);
        EXPECT_EQ(hour.left - frame.left, offsets.left);
        // 20 units right of the picture's column: the column starts at 5.
        RECT column{5 + 20, 0, 0, 0};
        MapDialogRect(popup, &column);
        EXPECT_GE(label.left, column.left);
        kqguitest::CaptureState(popup, "picture-and-text");
    });
}

}  // namespace

}  // namespace ui_delay_print_molecule_test
