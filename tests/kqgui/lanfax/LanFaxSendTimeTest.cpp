// The send time of the LAN-fax options page on the shipped queue of each
// family that faxes: with nothing stored the fax goes now and the time boxes
// show 12 : 00, disabled; a time chosen through "Send:", the boxes and the
// AM/PM list and confirmed with OK is the fax's hold time in the settings
// file, and a new process that reads the file back shows it again.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <thread>
#include <vector>
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/translators/ZpifTranslator.h"
#include "tests/kqgui/RootTourSupport.h"
#include "tests/kqgui/SheetTestSupport.h"
#include "tests/support/ChildProcesses.h"
#include "platform/windows/WinInput.h"
#include "utilities/utilitiesdll/time/UtcTime.h"

namespace lan_fax_send_time_test {

namespace {

using kqguitest::kUserWait;

// The time control of the options page: the send choice, the hour, the
// separator and the minute boxes and the AM/PM list.
struct TimeControl {
    HWND send = nullptr;
    HWND hour = nullptr;
    HWND minute = nullptr;
    HWND amPm = nullptr;
};

RECT ScreenRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

TimeControl TimeControlOf(HWND page) {
    TimeControl control;
    control.send = kqguitest::ControlBelow(page, u"Send:", u"ComboBox");
    HWND separator = nullptr;
    for (HWND edit : kqguitest::DescendantsOfClass(page, u"Edit"))
        if (IsWindowVisible(edit) && kqguitest::WindowText(edit) == u":") separator = edit;
    if (separator == nullptr) return control;
    const RECT middle = ScreenRect(separator);
    // The nearest box on the separator's row at either side.
    for (HWND edit : kqguitest::DescendantsOfClass(page, u"Edit")) {
        const RECT box = ScreenRect(edit);
        if (edit == separator || !IsWindowVisible(edit) || box.top != middle.top) continue;
        if (box.right <= middle.left && (control.hour == nullptr || box.left > ScreenRect(control.hour).left))
            control.hour = edit;
        if (box.left >= middle.right && (control.minute == nullptr || box.left < ScreenRect(control.minute).left))
            control.minute = edit;
    }
    for (HWND list : kqguitest::DescendantsOfClass(page, u"ListBox"))
        if (IsWindowVisible(list)) control.amPm = list;
    return control;
}

// The sheet's "Fax Options" page shown; null when the sheet has none.
HWND ShowTheOptionsPage(HWND sheet) {
    int tab = 0;
    while (tab < kqguitest::TabCount(sheet) && kqguitest::TabTitle(sheet, tab) != u"Fax Options") ++tab;
    if (tab == kqguitest::TabCount(sheet)) return nullptr;
    PostMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(tab), 0);
    PlatformWaitForIdle(sheet, kUserWait);
    return kqguitest::CurrentPage(sheet);
}

// What the control shows: the send choice, "hour : minute", the boxes'
// state and the AM/PM item in view (the list is one item high).
std::string Shown(const TimeControl& control) {
    if (control.send == nullptr || control.hour == nullptr || control.minute == nullptr || control.amPm == nullptr)
        return "no time control";
    const LRESULT item = SendMessageW(control.amPm, LB_GETTOPINDEX, 0, 0);
    return kqguitest::Narrow(kqguitest::ComboShown(control.send)) + " " +
           kqguitest::Narrow(kqguitest::WindowText(control.hour)) + " : " +
           kqguitest::Narrow(kqguitest::WindowText(control.minute)) +
           (IsWindowEnabled(control.hour) ? " enabled" : " disabled") +
           (item == 0 ? " AM" : item == 1 ? " PM" : " no AM/PM");
}

void TypeInto(HWND sheet, HWND box, const char16_t* text) {
    PlatformClick(box);
    SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u""));
    PlatformType(box, text);
    PlatformWaitForIdle(sheet, kUserWait);
}

FeatureIdWithContext FaxHoldTime() {
    FeatureIdWithContext path;
    path.PushFeature(FeatureId(FeatureIds::kFaxOutCol)).PushFeature(FeatureId(FeatureIds::kJobHoldUntilTime));
    return path;
}

// The fax's hold time as "hh:mm" in the current zone; "none" without one.
std::string HoldTime(DataModelFeatureServices& model) {
    UtcTime time;
    if (!model.GetDateTimeFeature(FaxHoldTime()).GetValue(time)) return "none";
    const tm local = time.GetTimeInCurrentTimeZone();
    char text[8] = {};
    std::snprintf(text, sizeof(text), "%02d:%02d", local.tm_hour, local.tm_min);
    return text;
}

constexpr char kChosen[] = "At a set time 07 : 45 enabled PM";

enum ChildAnswer : int {
    kAgreed = 0,
    kNotKept = 10,
    kNotShown = 11,
    kFailed = 13,
};

// A new process: the queue's LAN-fax sheet populated anew, the settings file
// read back, the options page shown: the time chosen, then Cancel.
int ReadBack(const char* queueName, const std::string& settingsFile) {
    int answer = kFailed;
    std::thread([&] {
        try {
            kqguitest::ShippedQueue queue(queueName, UI_MODE_LANFAX);
            kqguitest::ReadSettingsFile(queue.Model(), settingsFile);
            if (HoldTime(queue.Model()) != "19:45") {
                answer = kNotKept;
                return;
            }
            std::string shown;
            PlatformScriptedUser user([&] {
                HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", u"LAN fax", -1, kUserWait);
                if (sheet == nullptr) return;
                PlatformWaitForIdle(sheet, kUserWait);
                HWND page = ShowTheOptionsPage(sheet);
                if (page != nullptr) shown = Shown(TimeControlOf(page));
                kqguitest::CaptureState(sheet, std::string("lanfax-send-time-") + queueName + "-read-back");
                PlatformClickButton(GetDlgItem(sheet, IDCANCEL));
            });
            kqguitest::RunSheetAsHost(queue.Manager(), queue.Model(), queue.Strings());
            const bool faultless = user.Finish().empty();
            answer = !faultless ? kFailed : shown == kChosen ? kAgreed : kNotShown;
        } catch (...) {
            answer = kFailed;
        }
    }).join();
    return answer;
}

}  // namespace

TEST(LanFaxSendTime, TheOptionsPageShowsTheSendTimeAndOkKeepsTheTimeChosen) {
    // A queue of each family that faxes.
    for (const char* name : {"OBYC", "DG48", "PUKL", "VSJG"}) {
        SCOPED_TRACE(name);
        std::string settingsFile;
        {
            kqguitest::ShippedQueue queue(name, UI_MODE_LANFAX);
            EXPECT_EQ(HoldTime(queue.Model()), "none");
            std::string before, chosen;
            PlatformScriptedUser user([&] {
                HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", u"LAN fax", -1, kUserWait);
                ASSERT_NE(sheet, nullptr);
                PlatformWaitForIdle(sheet, kUserWait);
                HWND page = ShowTheOptionsPage(sheet);
                ASSERT_NE(page, nullptr) << "no options page";
                const TimeControl control = TimeControlOf(page);
                before = Shown(control);
                kqguitest::CaptureState(sheet, std::string("lanfax-send-time-") + name + "-now");
                if (control.send != nullptr && control.hour != nullptr && control.minute != nullptr &&
                    control.amPm != nullptr) {
                    const LRESULT at = SendMessageW(control.send, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                    reinterpret_cast<LPARAM>(u"At a set time"));
                    EXPECT_GE(at, 0);
                    PlatformChooseItem(control.send, static_cast<int>(at));
                    PlatformWaitForIdle(sheet, kUserWait);
                    TypeInto(sheet, control.hour, u"07");
                    TypeInto(sheet, control.minute, u"45");
                    // The list shows one item: the user clicks into it and steps to PM.
                    PlatformClick(control.amPm);
                    PlatformPressKey(control.amPm, VK_END);
                    PlatformWaitForIdle(sheet, kUserWait);
                    SetFocus(control.hour);
                    PlatformWaitForIdle(sheet, kUserWait);
                    chosen = Shown(control);
                    kqguitest::CaptureState(sheet, std::string("lanfax-send-time-") + name + "-chosen");
                }
                PlatformClickButton(GetDlgItem(sheet, IDOK));
            });
            EXPECT_TRUE(kqguitest::RunSheetAsHost(queue.Manager(), queue.Model(), queue.Strings()));
            EXPECT_EQ(user.Finish(), "");
            EXPECT_EQ(before, "Now 12 : 00 disabled AM");
            EXPECT_EQ(chosen, kChosen);
            EXPECT_EQ(HoldTime(queue.Model()), "19:45");
            settingsFile = kqguitest::SettingsFileOf(queue.Model());
            EXPECT_NE(settingsFile.find("job-hold-until-time"), std::string::npos) << settingsFile;
        }
        EXPECT_EQ(kqtest::RunInChildren(1, [&](int) { return ReadBack(name, settingsFile); }),
                  std::vector<int>{kAgreed});
    }
}

}  // namespace lan_fax_send_time_test
