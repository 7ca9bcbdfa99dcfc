// The edit field on a modal popup, played by the scripted user: the typing
// rules, the numeric text written and read back, the focus flags and the
// password field's paste.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "uicomponent/controls/UIEditControl.h"
#include "tests/kqgui/ControlTestDialog.h"
#include "tests/support/TestSupport.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinClipboard.h"
#include "platform/controls/WinEdit.h"
#include "platform/windows/WinInput.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/gdi/WinPaint.h"
#include "platform/gdi/WinPicture.h"

namespace ui_edit_control_test {

using kqguitest::ControlTestDialog;

namespace {

const int kEditId = 1500;
const char kNumberTexts[] = "311\t.\n10235\t,\n157\t%\n";

// The field of one case and the user's hands on it.
struct Play {
    HWND dialog;
    ControlTestDialog& harness;
    std::unique_ptr<UIEditControl>& edit;
    HWND Field() const { return edit->getHwnd(); }
    void Click() const { PlatformClick(Field()); }
    void Type(const char16_t* text) const { PlatformType(Field(), text); }
    void Left() const { PlatformPressKey(Field(), VK_LEFT); }
    void OnUi(std::function<void()> work) const {
        PlatformWaitForIdle(dialog, 5000);
        ControlTestDialog::OnUi(dialog, std::move(work));
    }
};

// Whether the field, painted now, shows a caret: a column of text-coloured
// pixels as tall as a line in a capture (the caret is drawn there only). On
// the UI thread.
bool ShowsCaret(HWND field) {
    UpdateWindow(field);
    HDC dc = GetDC(field);
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(field, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(field, dc);
    const std::string file = kqtest::MachineRoot() + "/caret.png";
    const std::u16string path(file.begin(), file.end());
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;
    if (!PlatformCaptureWindow(field, path.c_str()) || !PlatformGdiReadPng(path.c_str(), &width, &height, &pixels))
        return false;
    int longest = 0;
    for (int x = 0; x < width; ++x) {
        int run = 0;
        for (int y = 0; y < height; ++y)
            longest = std::max(longest, run = pixels[static_cast<size_t>(y) * width + x] == 0 ? run + 1 : 0);
    }
    return longest >= metrics.tmHeight;
}

struct EdgeCase {
    const char* name;
    DWORD flags;
    int minimum, maximum;
    LONG style;
    const char16_t* start;  // written before the user comes
    std::function<void(const Play&)> play;
    const char16_t* text;   // the field's text afterwards
    int caret;              // where the caret is afterwards; -1: not looked at
    int value, reason;      // what getValue(false) reads afterwards; reason -1: not read
    size_t refusals;        // Beep(1000, 200) calls
};

const DWORD kNumeric = UIEditControl::kNumeric;
const DWORD kHundredths = kNumeric | UIEditControl::kTwoDecimals;

std::vector<EdgeCase> EdgeCases() {
    auto nothing = [](const Play&) {};
    return {
        {"minus refused with range 0 to 100", kNumeric, 0, 100, 0, u"",
         [](const Play& p) { p.Click(); p.Type(u"12"); p.Left(); p.Type(u"-"); }, u"12", 1, 12, 0, 1},
        {"minus five accepted with range -50 to 50", kNumeric, -50, 50, 0, u"",
         [](const Play& p) { p.Click(); p.Type(u"-5"); }, u"-5", 2, -5, 0, 0},
        {"five then minus refused with range -50 to 50", kNumeric, -50, 50, 0, u"",
         [](const Play& p) { p.Click(); p.Type(u"5-"); }, u"5", 1, 5, 0, 1},
        {"second decimal point refused", kHundredths, INT_MIN, INT_MAX, 0, u"",
         [](const Play& p) { p.Click(); p.Type(u"1.2."); }, u"1.2", 3, 120, 0, 1},
        {"12.345 in hundredths reads 1234", kHundredths, INT_MIN, INT_MAX, 0, u"12.345", nothing, u"12.345", -1,
         1234, 0, 0},
        {"-0.5 in tenths reads -5", kNumeric | UIEditControl::kOneDecimal, INT_MIN, INT_MAX, 0, u"-0.5", nothing,
         u"-0.5", -1, -5, 0, 0},
        {"150 clamped to 100 with reason 2", kNumeric | UIEditControl::kReason2, 0, 100, 0, u"150", nothing, u"150",
         -1, 100, 2, 0},
        {"150 clamped to 100 without a reason flag", kNumeric, 0, 100, 0, u"150", nothing, u"150", -1, 100, 0, 0},
        {"beyond 32 bits reads the maximum, reason 0", kNumeric | UIEditControl::kReason2, 0, 100, 0,
         u"99999999999", nothing, u"99999999999", -1, 100, 0, 0},
        {"empty with range 5 to 10 reads 5", kNumeric, 5, 10, 0, u"", nothing, u"", -1, 5, 0, 0},
        {"empty with range -10 to -5 reads -5", kNumeric, -10, -5, 0, u"", nothing, u"", -1, -5, 0, 0},
        {"12345 in hundredths written as 123.45", kHundredths, INT_MIN, INT_MAX, 0, u"",
         [](const Play& p) { p.OnUi([&p] { p.edit->setNumericText(12345, false); }); }, u"123.45", -1, 12345, 0, 0},
        {"with the unit flag text 157 follows", kHundredths | UIEditControl::kUnit, INT_MIN, INT_MAX, 0, u"",
         [](const Play& p) { p.OnUi([&p] { p.edit->setNumericText(12345, false); }); }, u"123.45%", -1, 12345, 0,
         0},
        {"while the user types, an unforced write is left out", kNumeric, 0, 100, 0, u"",
         [](const Play& p) {
             p.Click();
             p.Type(u"5");
             p.OnUi([&p] {
                 p.edit->setNumericText(7, false);
                 EXPECT_TRUE(ShowsCaret(p.Field()));
             });
         },
         u"5", 1, 5, 0, 0},
        {"read-only field takes the focus without caret or typing flag", kNumeric, 0, 100, ES_READONLY, u"3",
         [](const Play& p) {
             auto setFocusNotes = [&p] {
                 const std::vector<WORD> notes = p.harness.NotesOf(kEditId);
                 return std::count(notes.begin(), notes.end(), EN_SETFOCUS);
             };
             const auto before = setFocusNotes();
             p.Click();
             p.OnUi([&p] {
                 EXPECT_EQ(GetFocus(), p.Field());
                 EXPECT_FALSE(ShowsCaret(p.Field()));
                 p.edit->setNumericText(7, false);  // written: the user is not typing
             });
             EXPECT_EQ(setFocusNotes(), before) << "the field took the focus as an editable one";
         },
         u"7", -1, 7, 0, 0},
        {"paste into a password field beeps and pastes nothing", 0, INT_MIN, INT_MAX, ES_PASSWORD, u"secret",
         [](const Play& p) {
             p.OnUi([&p] {
                 const std::u16string clip = u"pasted";
                 HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (clip.size() + 1) * sizeof(WCHAR));
                 std::copy(clip.begin(), clip.end() + 0, static_cast<WCHAR*>(GlobalLock(block)));
                 GlobalUnlock(block);
                 ASSERT_TRUE(OpenClipboard(p.dialog));
                 EmptyClipboard();
                 SetClipboardData(CF_UNICODETEXT, block);
                 CloseClipboard();
             });
             p.Click();
             PlatformPressKey(p.Field(), 'V', MOD_CONTROL);
             PlatformWaitForIdle(p.dialog, 5000);
             const std::vector<UINT> beeps = PlatformMessageBeeps();
             EXPECT_EQ(std::count(beeps.begin(), beeps.end(), static_cast<UINT>(MB_ICONWARNING)), 1);
         },
         u"secret", -1, 0, -1, 0},
    };
}

}  // namespace

TEST(UIEditControlTest, EdgeCasesOfTypingWritingAndReading) {
    kqguitest::UseTextTable("en-us", kNumberTexts);
    ControlTestDialog harness;
    std::unique_ptr<UIEditControl> edit;
    const std::vector<EdgeCase> cases = EdgeCases();
    const std::string failure = harness.Run(u"Edit field", [&](HWND dialog) {
        for (const EdgeCase& c : cases) {
            SCOPED_TRACE(c.name);
            PlatformResetMessageBoxes();
            ControlTestDialog::OnUi(dialog, [&] {
                harness.controls.clear();
                edit.reset(new UIEditControl(dialog, kEditId, harness.services,
                                             reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)),
                                             {10, 10}, {80, 12}, true, c.style, c.flags, 40, CZString(), true));
                harness.controls.push_back(edit.get());
                edit->setRange(c.minimum, c.maximum);
                edit->setText(CZString(c.start));
                SetFocus(dialog);
            });
            c.play(Play{dialog, harness, edit});
            PlatformWaitForIdle(dialog, 5000);
            ControlTestDialog::OnUi(dialog, [&] {
                EXPECT_EQ(std::u16string(edit->getText().c_str()), std::u16string(c.text));
                if (c.caret >= 0) {
                    DWORD start = 0, end = 0;
                    edit->getSelection(start, end);
                    EXPECT_EQ(start, static_cast<DWORD>(c.caret));
                    EXPECT_EQ(end, static_cast<DWORD>(c.caret));
                }
                if (c.reason >= 0) {
                    int reason = -1;
                    EXPECT_EQ(edit->getValue(false, &reason), c.value);
                    EXPECT_EQ(reason, c.reason);
                }
                size_t refusals = 0;
                for (const PlatformBeepRecord& beep : PlatformBeeps()) {
                    refusals += beep.frequency == 1000 && beep.duration == 200;
                }
                EXPECT_EQ(refusals, c.refusals);
            });
        }
        ControlTestDialog::OnUi(dialog, [&] {
            harness.controls.clear();
            edit.reset();
        });
    });
    EXPECT_EQ(failure, "");
}

TEST(UIEditControlTest, ReadingWithReformatWritesTheClampedValueBack) {
    kqguitest::UseTextTable("en-us", kNumberTexts);
    ControlTestDialog harness;
    const std::string failure = harness.Run(u"Edit reformat", [&](HWND dialog) {
        ControlTestDialog::OnUi(dialog, [&] {
            UIEditControl edit(dialog, kEditId, harness.services, nullptr, {10, 10}, {80, 12}, true, 0,
                               UIEditControl::kNumeric | UIEditControl::kThousands | UIEditControl::kOneDecimal |
                                   UIEditControl::kReason4 | UIEditControl::kReason1,
                               40, CZString(), true);
            edit.setRange(-20000, 20000);
            edit.setText(CZString(u"1,500.25"));
            int reason = -1;
            EXPECT_EQ(edit.getValue(true, &reason), 15002);
            EXPECT_EQ(reason, 0);
            EXPECT_EQ(edit.getText(), CZString(u"1,500.2"));
            edit.setText(CZString(u"-3,000"));
            EXPECT_EQ(edit.getValue(true, &reason), -20000);
            EXPECT_EQ(reason, 4);  // the highest reason flag wins
            EXPECT_EQ(edit.getText(), CZString(u"-2,000.0"));
            // Style: the standard bits and the limit.
            const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(edit.getHwnd(), GWL_STYLE));
            EXPECT_EQ(style & 0x40810040u, 0x40810040u);
            EXPECT_EQ(SendMessageW(edit.getHwnd(), EM_GETLIMITTEXT, 0, 0), 40);
            edit.setRequired(true);
            EXPECT_FALSE(edit.isEmptyAllowed());
            edit.setRequired(false);
            EXPECT_TRUE(edit.isEmptyAllowed());
        });
    });
    EXPECT_EQ(failure, "");
}

TEST(UIEditControlTest, EnterSelectAllAndCharacterSets) {
    ControlTestDialog harness;
    std::unique_ptr<UIEditControl> enter, named;
    int enterFrom = 0;
    harness.onMessage = [&](const _UIWindowsMessage& message) {
        if (message.message != UIEditControl::kEnterMessage) return false;
        enterFrom = static_cast<int>(message.wParam);
        return true;
    };
    harness.onInit = [&](HWND dialog) {
        // Multi-line and wanting Return, so that a dialog hands the key to it.
        enter.reset(new UIEditControl(dialog, 1510, harness.services, nullptr, {10, 10}, {80, 12}, true,
                                      ES_MULTILINE | ES_WANTRETURN,
                                      UIEditControl::kEnterNotifies | UIEditControl::kSelectAllOnFocus, 40,
                                      CZString(), true));
        named.reset(new UIEditControl(dialog, 1520, harness.services, nullptr, {10, 30}, {80, 12}, true, 0,
                                      UIEditControl::kForbiddenSet, 40, CZString(u"\\/:*?"), true));
        harness.controls = {enter.get(), named.get()};
        enter->setText(CZString(u"all of it"));
    };
    const std::string failure = harness.Run(u"Edit keys", [&](HWND dialog) {
        ControlTestDialog::OnUi(dialog, [&] {
            SetFocus(enter->getHwnd());
            DWORD start = 1, end = 0;
            enter->getSelection(start, end);
            EXPECT_EQ(start, 0u);
            EXPECT_EQ(end, 9u);
        });
        PlatformType(enter->getHwnd(), u"\n");
        PlatformClick(named->getHwnd());
        PlatformType(named->getHwnd(), u"a/b");
        PlatformWaitForIdle(dialog, 5000);
        ControlTestDialog::OnUi(dialog, [&] {
            EXPECT_EQ(std::u16string(enter->getText().c_str()), u"all of it");  // Enter typed nothing
            EXPECT_EQ(std::u16string(named->getText().c_str()), u"ab");
        });
    });
    EXPECT_EQ(failure, "");
    EXPECT_EQ(enterFrom, 1510);
    EXPECT_EQ(named->getLastAcceptedText(), CZString(u"ab"));
}

}  // namespace ui_edit_control_test
