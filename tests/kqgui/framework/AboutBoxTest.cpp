// The about box: its texts laid out over the picture, the picture chosen,
// the control ids, and how it ends; and the box the strip's About... opens
// on the document sheet of each family's shipped queue.
#include "uicomponent/framework/AboutBox.h"

#include <gtest/gtest.h>

#include "tests/kqgui/FrameTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/RootTourSupport.h"
#include "tests/kqgui/SheetTestSupport.h"
#include "uicomponent/controls/UIImageControl.h"
#include "uicomponent/framework/UIEventProcessor.h"
#include "uicomponent/framework/UIManager.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"
#include "platform/windows/WinMessageBox.h"

// Runs the template with the box's procedure, for the dialog's result.
struct AboutBoxTestAccess {
    static INT_PTR Run(AboutBox& box, const _AboutBoxParameters& parameters) {
        box.parameters = &parameters;
        const INT_PTR result = DialogBoxParamW(GetUIDllModuleHandle(), MAKEINTRESOURCEW(113), nullptr,
                                               &AboutBox::AboutBoxDlgProcedure, reinterpret_cast<LPARAM>(&box));
        box.parameters = nullptr;
        return result;
    }
};

namespace about_box_test {

namespace {

using namespace kqguitest;

const DWORD kWait = 5000;

// A control's rectangle in the dialog's client area, in dialog units (two
// pixels each way).
RECT UnitsOf(HWND dialog, int id) {
    RECT rect{0, 0, 0, 0};
    HWND control = GetDlgItem(dialog, id);
    EXPECT_NE(control, nullptr) << id;
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return RECT{rect.left / 2, rect.top / 2, rect.right / 2, rect.bottom / 2};
}

// Shows the box with the parameters; look runs against the shown dialog,
// which is then closed with the button. Windows are read from the user's
// thread.
void Show(const _AboutBoxParameters& parameters, const std::string& shot, const std::function<void(HWND)>& look) {
    UseTextTable("ENU", "458\tAbout\n207\tClose\n");
    PlatformScriptedUser user([&] {
        HWND dialog = PlatformWaitForWindow(nullptr, u"#32770", u"About", -1, kWait);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
        HWND close = GetDlgItem(dialog, 2);
        WCHAR text[32] = {};
        GetWindowTextW(close, text, 32);
        EXPECT_EQ(std::u16string(text), u"Close");
        look(dialog);
        CaptureState(dialog, shot);
        EXPECT_TRUE(PlatformClickButton(close));
    });
    AboutBox box(nullptr);
    box.Display(parameters);
    EXPECT_EQ(user.Finish(), "");
}

TEST(AboutBoxTest, TitleLinesAndSubtitleStandWhereTheyBelong) {
    const std::vector<CZString> lines = {CZString(u"Version 5.2.1 (build 2208)"),
                                         CZString(u"Copyright 2004-2026 Zelor Corporation. All rights reserved. "
                                                  u"This notice runs long enough to wrap onto a second line."),
                                         CZString(u"Printer driver for Zelor office printers")};
    for (DWORD picture : {0u, 1u}) {
        SCOPED_TRACE(picture);
        _AboutBoxParameters parameters;
        parameters.title = CZString(u"Zelor Printer Driver");
        parameters.subtitle = CZString(u"PCL XL and PostScript");
        parameters.lines = &lines;
        parameters.picture = picture;
        Show(parameters, "picture-" + std::to_string(picture) + "-lines", [&](HWND dialog) {
            const RECT title = UnitsOf(dialog, 101);
            EXPECT_EQ(title.bottom, 98);
            EXPECT_EQ(title.left, 10);
            EXPECT_EQ(title.right - title.left, 310);
            // Ids from the last line up, each line directly above the next.
            const RECT last = UnitsOf(dialog, 102), middle = UnitsOf(dialog, 103), first = UnitsOf(dialog, 104);
            EXPECT_EQ(last.bottom, 187);
            EXPECT_EQ(middle.bottom, last.top);
            EXPECT_EQ(first.bottom, middle.top);
            EXPECT_GT(middle.bottom - middle.top, last.bottom - last.top);  // the long notice wraps
            const RECT subtitle = UnitsOf(dialog, 105);
            EXPECT_EQ(subtitle.top, 98 + (first.top - (subtitle.bottom - subtitle.top) - 98) / 2);
            EXPECT_EQ(GetDlgItem(dialog, 106), nullptr);
            EXPECT_TRUE(UIImageControl::IsValid(UIImageControl::PictureOf(GetDlgItem(dialog, 100))));
        });
    }
}

TEST(AboutBoxTest, WithoutLinesTheSubtitleIsCentredAndPictureTwoShowsNone) {
    for (DWORD picture : {0u, 1u, 2u}) {
        SCOPED_TRACE(picture);
        _AboutBoxParameters parameters;
        parameters.title = CZString(u"Zelor Startup Utility");
        parameters.subtitle = CZString(u"Version 3.0");
        parameters.picture = picture;
        Show(parameters, "picture-" + std::to_string(picture), [&](HWND dialog) {
            EXPECT_EQ(UnitsOf(dialog, 101).bottom, 98);
            const RECT subtitle = UnitsOf(dialog, 102);
            EXPECT_EQ(subtitle.top, 98 + (187 - (subtitle.bottom - subtitle.top) - 98) / 2);
            EXPECT_EQ(GetDlgItem(dialog, 103), nullptr);
            EXPECT_EQ(UIImageControl::IsValid(UIImageControl::PictureOf(GetDlgItem(dialog, 100))), picture < 2);
            // Creation order: the template's button, the picture, the texts.
            std::vector<int> ids;
            for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
                ids.push_back(GetDlgCtrlID(child));
            EXPECT_EQ(ids, (std::vector<int>{2, 100, 101, 102}));
        });
    }
}

TEST(AboutBoxTest, TheButtonAndClosingEndWithTwo) {
    UseTextTable("ENU", "458\tAbout\n207\tClose\n");
    _AboutBoxParameters parameters;
    parameters.title = CZString(u"Title");
    parameters.picture = 2;
    for (bool button : {true, false}) {
        SCOPED_TRACE(button ? "button" : "WM_CLOSE");
        PlatformScriptedUser user([&] {
            HWND dialog = PlatformWaitForWindow(nullptr, u"#32770", u"About", -1, kWait);
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(PlatformWaitForIdle(dialog, kWait));
            if (button) {
                EXPECT_TRUE(PlatformClickButton(GetDlgItem(dialog, 2)));
            } else {
                PostMessageW(dialog, WM_CLOSE, 0, 0);
            }
        });
        AboutBox box(nullptr);
        EXPECT_EQ(AboutBoxTestAccess::Run(box, parameters), 2);
        EXPECT_EQ(user.Finish(), "");
    }
}

class StripAboutTest : public kqguitest::LibraryRootsFixture {};

// The strip's About... of the document sheet, as a user clicks it, shows the
// about box titled by the product: on the production family the name of the
// queue's installed driver (read from the queue the sheet is of), on the
// others the model name; no error box.
TEST_F(StripAboutTest, TheStripsAboutShowsTheAboutBoxTitledByTheProduct) {
    const struct {
        const char* queue;
        const char16_t* title;
    } cases[] = {{"XALU", u"Zelor Universal"}, {"OBYC", u"Zelor Test Model"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.queue);
        UseTextTable("en-us", "");
        PlatformResetMessageBoxes();
        kqguitest::ShippedQueue queue(c.queue, UI_MODE_DOCUMENT, 1, 3);
        const std::string user = kqguitest::RunCommonSheetThenOk(
            {&queue.Manager(), &queue.Model(), &queue.Strings()}, [&](HWND sheet) {
                HWND about = nullptr;
                for (HWND button : kqguitest::VisibleDescendantsOfClass(sheet, u"Button"))
                    if (WindowText(button) == u"About...") about = button;
                ASSERT_NE(about, nullptr) << "no About... on the strip";
                PlatformClick(about);
                HWND box = PlatformWaitForWindow(nullptr, u"#32770", u"About", -1, kWait);
                ASSERT_NE(box, nullptr);
                ASSERT_TRUE(PlatformWaitForIdle(box, kWait));
                EXPECT_NE(GetDlgItem(box, 101), nullptr) << "no title";
                CaptureState(box, std::string("strip-about-") + c.queue);
                EXPECT_TRUE(PlatformClickButton(GetDlgItem(box, 2)));
                PlatformWaitForIdle(sheet, kWait);
            });
        EXPECT_EQ(user, "");
        // The title the box was shown with, as the sheet's event processor makes it.
        std::vector<CZString> lines;
        const _AboutBoxParameters shown = queue.Manager().getEventProcessor()->makeAboutBoxParameters(lines);
        EXPECT_EQ(Narrow(shown.title.c_str()), Narrow(c.title));
        EXPECT_EQ(Narrow(shown.subtitle.c_str()), std::string("Version ") + KQ_TEST_DRIVER_VERSION + " ");
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(Narrow(lines.front().c_str()), "Copyright 2001-2026 Zelor. All rights reserved.");
        EXPECT_TRUE(PlatformMessageBoxRecords().empty()) << Narrow(PlatformMessageBoxRecords().front().text);
    }
}

}  // namespace

}  // namespace about_box_test
