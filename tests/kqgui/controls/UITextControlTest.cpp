// Labels, group boxes and the text wrappers on one popup: styles, bold text,
// and the popup as the user sees it enabled, disabled and focused.
#include <gtest/gtest.h>

#include <memory>
#include <vector>
#include "uicomponent/controls/UIEditControl.h"
#include "uicomponent/controls/UIGroupBoxControl.h"
#include "uicomponent/controls/UIHyperlinkTextControl.h"
#include "uicomponent/controls/UITextControl.h"
#include "tests/kqgui/ControlTestDialog.h"
#include "platform/windows/WinDialog.h"
#include "platform/controls/WinEdit.h"
#include "platform/windows/WinMenu.h"

namespace ui_text_control_test {

using kqguitest::ControlTestDialog;

namespace {

// Holds the controls of one popup and the bold font they share. Make has to run once the popup's
// window exists, and the other members count on it having run.
struct TextControlsPage {
    // The text wrappers on a popup: labels, a link, a group, edits.
    void Make(HWND dialog, UIServices& services) {
        // The popup's own font, borrowed for the controls.
        page = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
        // The bold font is a copy of the popup's font description with only the weight changed, so
        // face and size stay the same.
        LOGFONTW face{};
        GetObjectW(page, sizeof face, &face);
        face.lfWeight = 700;
        bold = CreateFontIndirectW(&face);
        group.reset(new UIGroupBoxControl(dialog, 1700, services, page, {6, 6}, {200, 120}, true));
        group->setCaption(CZString(u"Paper and finishing"));
        // The text controls get both fonts at the start and boldText later chooses between them.
        // The label stays in the normal one.
        label.reset(new UITextControl(dialog, 1710, services, page, bold, {14, 20}, {90, 10}, true, SS_LEFT));
        label->setCaption(CZString(u"Copies:"));
        heading.reset(new UITextControl(dialog, 1720, services, page, bold, {14, 76}, {180, 10}, true, SS_LEFT));
        heading->setCaption(CZString(u"Bold heading of the group"));
        heading->boldText(true);
        link.reset(new UIHyperlinkTextControl(dialog, 1730, services, page, bold, {14, 94}, {180, 10}, true, 0));
        link->setCaption(CZString(u"Open the support pages"));
        number.reset(new UIEditControl(dialog, 1740, services, page, {110, 18}, {80, 12}, true, 0,
                                       UIEditControl::kNumeric | UIEditControl::kTwoDecimals, 20, CZString(),
                                       true));
        number->setRange(0, 100000);
        // The number is given in hundredths because of the two decimals: 12345 shows as 123.45. It
        // lies within the range set just before.
        number->setNumericText(12345, true);
        password.reset(new UIEditControl(dialog, 1750, services, page, {110, 36}, {80, 12}, true, ES_PASSWORD, 0,
                                         20, CZString(), true));
        password->setText(CZString(u"secret"));
        readOnly.reset(new UIEditControl(dialog, 1760, services, page, {110, 54}, {80, 12}, true, ES_READONLY, 0, 20,
                                         CZString(), true));
        readOnly->setText(CZString(u"read only"));
    }
    void Enable(bool enable) {
        // Every pointer is used without a check, so this must not be called before Make.
        for (UIControl* control : std::vector<UIControl*>{group.get(), label.get(), heading.get(), link.get(),
                                                          number.get(), password.get(), readOnly.get()}) {
            control->setEnable(enable);
        }
    }
    // The controls' windows use the bold font, so all of them are gone before it is deleted. The
    // page font came from the popup and is left alone.
    ~TextControlsPage() {
        group.reset();
        label.reset();
        heading.reset();
        link.reset();
        number.reset();
        password.reset();
        readOnly.reset();
        if (bold != nullptr) DeleteObject(bold);
    }
    HFONT page = nullptr;
    HFONT bold = nullptr;
    std::unique_ptr<UIGroupBoxControl> group;
    std::unique_ptr<UITextControl> label, heading;
    std::unique_ptr<UIHyperlinkTextControl> link;
    std::unique_ptr<UIEditControl> number, password, readOnly;
};

// Draws the link when the popup asks.
std::function<bool(const _UIWindowsMessage&)> DrawsLink(TextControlsPage& page) {
    // The page is captured by reference and has to live as long as the handler is in use. Messages
    // that come before Make has created the link are left unanswered, as is everything but
    // WM_DRAWITEM.
    return [&page](const _UIWindowsMessage& message) {
        if (message.message != WM_DRAWITEM || page.link == nullptr) return false;
        page.link->draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(message.lParam));
        // Tells the system that the item has been drawn; returning true tells the harness that the
        // message was handled.
        message.result = TRUE;
        return true;
    };
}

}  // namespace

TEST(UITextControlTest, StylesFontsAndTexts) {
    ControlTestDialog harness;
    // Declared after the harness and so destroyed before it: the controls were made with the
    // harness's services, which are still there when they go.
    TextControlsPage page;
    harness.onInit = [&](HWND dialog) { page.Make(dialog, harness.services); };
    harness.onMessage = DrawsLink(page);
    const std::string failure = harness.Run(u"Text controls styles", [&](HWND dialog) {
        ControlTestDialog::OnUi(dialog, [&] {
            auto style = [](UIControl& control) {
                return static_cast<DWORD>(GetWindowLongPtrW(control.getHwnd(), GWL_STYLE));
            };
            // The mask leaves the child bit and the low four bits, which hold the button type, so
            // visibility and other bits do not affect the result.
            EXPECT_EQ(style(*page.group) & 0x4000000Fu, 0x40000007u);
            // SS_LEFT is zero, so on the type bits this checks that no other kind of label was
            // set.
            EXPECT_EQ(style(*page.label) & (WS_CHILD | WS_VISIBLE | SS_TYPEMASK), WS_CHILD | WS_VISIBLE | SS_LEFT);
            EXPECT_TRUE(page.label->getIsVisable());
            auto font = [](UIControl& control) {
                return reinterpret_cast<HFONT>(SendMessageW(control.getHwnd(), WM_GETFONT, 0, 0));
            };
            // The very handle is compared, not the look: boldText has to hand over the font it was
            // given and not make one of its own.
            EXPECT_EQ(font(*page.heading), page.bold);
            // The heading goes from bold back to normal and the link the other way, so both
            // directions are covered.
            page.heading->boldText(false);
            EXPECT_EQ(font(*page.heading), page.page);
            page.link->boldText(true);
            EXPECT_EQ(font(*page.link), page.bold);
            page.label->clearText();
            EXPECT_TRUE(page.label->UIControl::getText().IsEmpty());
            EXPECT_EQ(page.number->getText(), CZString(u"123.45"));
            // A hidden label is made without WS_VISIBLE and shown by its owner.
            UITextControl hidden(dialog, 1790, harness.services, page.page, page.bold, {14, 110}, {40, 10}, false, 0);
            // The label is a local of this function, so its window is gone again before the popup
            // ends.
            EXPECT_FALSE(IsWindowVisible(hidden.getHwnd()));
            EXPECT_FALSE(hidden.getIsVisable());
        });
    });
    EXPECT_EQ(failure, "");
}

// The screenshots of this popup: enabled, disabled and with the focus in
// the number field.
TEST(UITextControlTest, PopupEnabledDisabledAndFocused) {
    // One look of the popup. The caption serves as the window's title as well, so each run has its
    // own.
    struct Look {
        const char16_t* caption;
        bool enabled;
        bool focused;
    };
    // Each look gets a fresh popup and fresh controls, so nothing carries over from the one
    // before.
    for (const Look& look : {Look{u"Text controls enabled", true, false}, Look{u"Text controls disabled", false, false},
                             Look{u"Text controls focused", true, true}}) {
        ControlTestDialog harness;
        TextControlsPage page;
        harness.onInit = [&](HWND dialog) {
            page.Make(dialog, harness.services);
            // Comes before the focus is set, since a disabled window cannot take it; the focused
            // look is an enabled one.
            page.Enable(look.enabled);
            if (look.focused) {
                SetFocus(page.number->getHwnd());
                // From 0 to -1 selects the whole text in an edit field, so the picture shows the
                // selection too.
                page.number->setSelection(0, -1);
            }
        };
        harness.onMessage = DrawsLink(page);
        const std::string failure = harness.Run(look.caption, [&](HWND dialog) {
            ControlTestDialog::OnUi(dialog, [&] {
                EXPECT_EQ(IsWindowEnabled(page.number->getHwnd()) != FALSE, look.enabled);
                if (look.focused) {
                    // GetFocus knows only the windows of the calling thread, so this check has to
                    // run on the popup's own thread, through OnUi.
                    EXPECT_EQ(GetFocus(), page.number->getHwnd());
                }
            });
        });
        EXPECT_EQ(failure, "");
    }
}

}  // namespace ui_text_control_test
