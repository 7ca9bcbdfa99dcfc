// The summary boxes of tests/fixtures/pages/summary-boxes.txt (popups 941
// and 942), made by the factory's row 15 and played by the scripted user:
// availability without own feature, the text following every change, the
// cleared own feature, single- and multi-line kinds, the places of label,
// push button, bitmap button and pictures, the clipboard and the actions
// of the button and the pictures.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <vector>
#include <string>
#include "uicomponent/controls/UIBitmapButtonControl.h"
#include "uicomponent/controls/UIEditControl.h"
#include "uicomponent/controls/UIImageControl.h"
#include "uicomponent/summaries/UISummaryMolecule.h"
#include "uicomponent/controls/UITextControl.h"
#include "datamodel/datamodeldll/events/FeatureChangeObserverManager.h"
#include "platform/windows/WinClipboard.h"
#include "platform/controls/WinEdit.h"
#include "platform/gdi/WinPicture.h"
#include "tests/support/DibWriter.h"
#include "uicomponent/ground/UIDllMain.h"
#include "platform/windows/WinResource.h"
#include "tests/kqgui/EditMoleculeTestSupport.h"
#include "tests/kqgui/NumberMoleculeTestSupport.h"
#include "tests/support/TestSupport.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace ui_summary_molecule_test {

namespace {

using namespace DataModelIds;
using kqguitest::Numbered;

// Written as 0xRRGGBB. It is both the colour registered for picture 4634 and the colour that Ink()
// counts, so the two uses have to stay the same value.
constexpr unsigned kButtonInk = 0x8040A0;

// A window's rectangle in dialog units of the popup (2 pixels each way).
RECT Units(HWND window, HWND popup) {
    // GetWindowRect answers in screen pixels. Mapping from nullptr, the screen, converts both
    // corners to the popup's client area, and halving gives units, so a box 340 pixels wide counts
    // as 170. The division drops an odd pixel.
    RECT rect{};
    GetWindowRect(window, &rect);
    MapWindowPoints(nullptr, popup, reinterpret_cast<POINT*>(&rect), 2);
    return RECT{rect.left / 2, rect.top / 2, rect.right / 2, rect.bottom / 2};
}

// Inside the played scripts, molecules are reached and features are changed through OnUI, while
// window handles taken there are used outside it as well. After a change or a click,
// PlatformWaitForIdle lets the popup settle before the result is read.
class UISummaryMoleculeTest : public kqguitest::NumberPopupTest {
protected:
    // Sets the values the expected texts start from, copies 2 and one-sided. Support is left to
    // the tests, because which features are supported decides which molecules a popup gets.
    UISummaryMoleculeTest() : NumberPopupTest("summary-boxes") {
        kqguitest::RegisterPicture(4631, 0x2060C0, 16, 16);
        kqguitest::RegisterPicture(4632, 0xC06020, 16, 16);
        kqguitest::RegisterPicture(4633, 0x20C060, 16, 16);
        // The bitmap button's 10 x 31 units, 2 pixels each.
        kqguitest::RegisterPicture(4634, kButtonInk, 20, 62, true);
        // Has the size of 4634 but another colour, so counting kButtonInk tells which of the two
        // pictures the bitmap button is showing.
        kqguitest::RegisterPicture(4635, 0x303030, 20, 62, true);
        features.GetIntegerFeature(Numbered(FeatureIds::kCopies)).SetValue(2);
        Sides(ValueIds::kSides_OneSided);
    }
    // Changes only the value. The state of the feature is separate: tests put it in
    // features.states.state and make it known with Announce().
    void Sides(int value) {
        features.GetOptionFeature(Numbered(FeatureIds::kSides)).SetValue(ValueId(static_cast<tagValueEnum>(value)));
    }
    UISummaryMolecule& Summary(size_t index) { return MoleculeOf<UISummaryMolecule>(index); }
    static std::string Text(HWND box) { return kqtest::N(kqguitest::WindowText(box).c_str()); }
    static bool Has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }
    // Fetches the handle on the popup's side and hands it back, so that the script can go on using
    // the window without touching the molecule again.
    HWND Box(HWND popup, size_t index) {
        HWND box = nullptr;
        OnUI(popup, [&] { box = Summary(index).getTextBox()->getHwnd(); });
        return box;
    }
    // Reports that the state of a feature has changed. It carries no state itself, so
    // features.states.state must be set before the call; setting it alone sends no notification.
    void Announce(int feature) {
        // The clone gives up its pointer through release() and the new SettingPtr takes it over,
        // so there must be no second owner.
        FeatureChangeObserverManager::SettingPtr setting(Numbered(feature).Clone().release());
        features.changes.AddNotification(SettingsInstanceId(SETTINGS_CAPABILITIES), setting,
                                         FeatureChangeId(FEAT_CHANGE_STATE_CHANGED));
        // AddNotification only adds to the bundle; the observers hear of it with this call.
        // Several notifications can be added first and then delivered together.
        features.changes.NotifyObservers();
    }
    // ASSERT_TRUE returns from the function it stands in, which therefore has to be void. A
    // failure leaves this helper but not the test that called it.
    static void PutOnClipboard(const char16_t* text) {
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        // The length leaves out the terminating zero, which CF_UNICODETEXT requires, hence the 1:
        // "before" takes (6 + 1) * 2 = 14 bytes.
        const size_t bytes = (std::char_traits<char16_t>::length(text) + 1) * sizeof(char16_t);
        // The clipboard takes memory allocated as moveable, so it has to be locked to get a
        // pointer for the copy and unlocked before it is handed over.
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
        std::memcpy(GlobalLock(memory), text, bytes);
        GlobalUnlock(memory);
        // Once this succeeds the system owns the memory, so it must not be freed here.
        SetClipboardData(CF_UNICODETEXT, memory);
        CloseClipboard();
    }
    static std::string FromClipboard() {
        std::string text;
        // A clipboard that cannot be opened gives a text of its own, so a failed check shows the
        // difference from a clipboard without text, which gives an empty string.
        if (!OpenClipboard(nullptr)) return "(not opened)";
        HANDLE data = GetClipboardData(CF_UNICODETEXT);
        if (data != nullptr) {
            // The handle still belongs to the clipboard. The text is copied while the clipboard is
            // open, and the memory is unlocked but not freed.
            text = kqtest::N(static_cast<const WCHAR*>(GlobalLock(data)));
            GlobalUnlock(data);
        }
        CloseClipboard();
        return text;
    }
    // Clicks window and lets the user confirm the popup or sheet it opens.
    bool ClickOpens(HWND window, const char16_t* title) {
        // The result tells whether a window with this title turned up within kWait. A click that
        // opens nothing, or something with another title, gives false once the wait is over.
        PlatformClick(window);
        HWND opened = PlatformWaitForWindow(nullptr, nullptr, title, -1, kWait);
        if (opened == nullptr) return false;
        PlatformWaitForIdle(opened, kWait);
        // Posted, not sent, so the call returns at once and does not sit inside the handling of
        // IDOK. The wait on the clicked window's parent then gives the popup below time to settle.
        PostMessageW(opened, WM_COMMAND, IDOK, 0);
        PlatformWaitForIdle(GetParent(window), kWait);
        return true;
    }
};

// How many of window's pixels are of colour (0xRRGGBB).
int Ink(HWND window, unsigned rgb) {
    RECT client{};
    GetClientRect(window, &client);
    // COLORREF keeps red in the lowest byte, so the parts must be taken out and put together
    // again: 0x8040A0 becomes 0x00A04080.
    const COLORREF colour = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    int count = 0;
    HDC dc = GetDC(window);
    for (LONG y = 0; y < client.bottom; ++y) {
        // Only an exact match counts, so blended pixels are left out. GetPixel returns CLR_INVALID
        // for a pixel outside the clipping region, which does not match either.
        for (LONG x = 0; x < client.right; ++x) count += GetPixel(dc, x, y) == colour ? 1 : 0;
    }
    ReleaseDC(window, dc);
    return count;
}

// Counts the texts a window is given.
struct SetTextCounter {
    // Stands in for the window's own procedure. It counts WM_SETTEXT whatever the text is, an
    // empty one included, and passes everything on so that the box still behaves as usual.
    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_SETTEXT) ++count;
        return CallWindowProcW(previous, window, message, wParam, lParam);
    }
    // Static, because a window procedure receives no object of ours. Only one window can be
    // counted at a time, and the count has to be set to 0 before each use.
    static inline int count = 0;
    static inline WNDPROC previous = nullptr;
};

// Of the first two molecules, only the one without a feature of its own survives as a summary when
// just sides is supported. The rest of the test follows its text and its state through changes of
// the watched features.
TEST_F(UISummaryMoleculeTest, ASummaryWithoutOwnFeatureShowsWhileOneWatchedFeatureIsSupported) {
    features.Support(FeatureIds::kSides);  // copies, the second molecule's own feature, is not
    Play(941, [&](HWND popup) {
        OnUI(popup, [&] {
            // The next two lines index the molecules directly, so a shorter list has to end the
            // lambda here.
            ASSERT_GE(container->getMolecules().size(), 2u);
            EXPECT_NE(dynamic_cast<UISummaryMolecule*>(container->getMolecules()[0]), nullptr);
            EXPECT_EQ(dynamic_cast<UISummaryMolecule*>(container->getMolecules()[1]), nullptr)
                << "an unsupported own feature drops the molecule";
        });
        HWND box = Box(popup, 0);
        EXPECT_TRUE(Has(Text(box), "Sides: One")) << Text(box);
        OnUI(popup, [&] { Sides(ValueIds::kSides_TwoSidedLongEdge); });
        PlatformWaitForIdle(popup, kWait);
        EXPECT_TRUE(Has(Text(box), "Sides: Two")) << Text(box);
        OnUI(popup, [&] {
            // The announced state belongs to a feature the summary merely watches. Box and
            // visibility are checked afterwards to show that the summary does not take that state
            // as its own.
            features.states.state = InterpretedState(true, CZString(), CZString());
            Announce(FeatureIds::kSides);
        });
        PlatformWaitForIdle(popup, kWait);
        EXPECT_NE(IsWindowEnabled(box), FALSE) << "without own feature the state never changes";
        EXPECT_NE(IsWindowVisible(box), FALSE);
        // Two changes in one bundle: two refreshes, each an empty text and the generated one.
        OnUI(popup, [&] {
            SetTextCounter::count = 0;
            // The old procedure is kept both for forwarding and for putting it back. Installing,
            // notifying and restoring happen in one OnUI call, so only texts set during that call
            // are counted.
            SetTextCounter::previous = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SetTextCounter::Procedure)));
            for (int feature : {FeatureIds::kCopies, FeatureIds::kSides}) {
                FeatureChangeObserverManager::SettingPtr setting(Numbered(feature).Clone().release());
                features.changes.AddNotification(SettingsInstanceId(SETTINGS_CURRENT), setting,
                                                 FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED));
            }
            features.changes.NotifyObservers();
            SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SetTextCounter::previous));
        });
        EXPECT_EQ(SetTextCounter::count, 4) << "two changes in one bundle generate twice";
    });
}

// Separates watching from listing: a notification for a watched feature that has no line must not
// touch the text, while a change of a listed one replaces it.
TEST_F(UISummaryMoleculeTest, TheJobTicketListingIsRebuiltOnlyWhenAFeatureItListsChanges) {
    features.Support(FeatureIds::kCopies);
    features.Support(FeatureIds::kFeedOrientation);
    // Besides the two Support calls, this test enters both names in the capabilities under an
    // empty context, which the other tests of the fixture do not do.
    for (const char16_t* member : {u"zdrv-print-zpif", u"copies"})
        features.GetCapabilitiesRef().AddSupportedFeature(FeatureIdWithContext(), FeatureId(CZString(member)), true);
    Play(945, [&](HWND popup) {
        HWND box = Box(popup, 0);
        EXPECT_TRUE(Has(Text(box), "Copies: 2")) << Text(box);
        // Returns how many texts the box was given while change ran. One rebuild counts as 2, the
        // clearing and the new text, so 0 means that the box was not even cleared.
        auto texts = [&](const std::function<void()>& change) {
            OnUI(popup, [&] {
                SetTextCounter::count = 0;
                SetTextCounter::previous = reinterpret_cast<WNDPROC>(
                    SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SetTextCounter::Procedure)));
                change();
                SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SetTextCounter::previous));
            });
            return SetTextCounter::count;
        };
        // The notification is made by hand and no value is altered. The 0 therefore comes from the
        // summary ignoring the feature, not from a text that happened to be equal.
        EXPECT_EQ(texts([&] {
                      FeatureChangeObserverManager::SettingPtr setting(
                          Numbered(FeatureIds::kFeedOrientation).Clone().release());
                      features.changes.AddNotification(SettingsInstanceId(SETTINGS_CURRENT), setting,
                                                       FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED));
                      features.changes.NotifyObservers();
                  }),
                  0)
            << "a watched feature the listing does not list leaves its text alone";
        EXPECT_TRUE(Has(Text(box), "Copies: 2")) << Text(box);
        // Setting the value is enough here, as it brings about the notification by itself. The
        // checks below look for the new line and for the absence of the old one, so a listing
        // appended to the old text would fail.
        EXPECT_EQ(texts([&] { features.GetIntegerFeature(Numbered(FeatureIds::kCopies)).SetValue(5); }), 2)
            << "a listed feature rebuilds the listing";
        EXPECT_TRUE(Has(Text(box), "Copies: 5")) << Text(box);
        EXPECT_FALSE(Has(Text(box), "Copies: 2")) << Text(box);
    });
}

// Compares positions as differences between windows, so the place of the whole molecule in the
// popup does not matter. Summary 0 has a label and a push button, summary 1 a bitmap button.
TEST_F(UISummaryMoleculeTest, LabelButtonsAndBoxesStandWhereTheirDefinitionsSay) {
    features.Support(FeatureIds::kSides);
    features.Support(FeatureIds::kCopies);
    Play(941, [&](HWND popup) {
        HWND box = Box(popup, 0), single = Box(popup, 1);
        HWND label = nullptr, button = nullptr, bitmap = nullptr;
        int height = 0, singleHeight = 0;
        OnUI(popup, [&] {
            label = Summary(0).getLabel()->getHwnd();
            button = Summary(0).getButton()->getHwnd();
            bitmap = Summary(1).getButton()->getHwnd();
            height = Summary(0).getHeight();
            singleHeight = Summary(1).getHeight();
        });
        const RECT l = Units(label, popup), b = Units(box, popup), p = Units(button, popup);
        const RECT s = Units(single, popup), m = Units(bitmap, popup);
        EXPECT_EQ(height, 27 + 9) << "a label makes the molecule 9 taller";
        EXPECT_EQ(singleHeight, 11);
        // The label is 8 units high and the box begins 9 below its top, which leaves a gap of one
        // unit.
        EXPECT_EQ(b.top - l.top, 9) << "the box stands 9 below the label";
        EXPECT_EQ(l.bottom - l.top, 8);
        EXPECT_EQ(p.top, b.top) << "the button too";
        EXPECT_EQ(b.right - b.left, 170) << "a column of 200 less the push button of 30";
        // Equal to the width of the box, so the button begins exactly where the box ends, and 170
        // + 30 fills the column of 200.
        EXPECT_EQ(p.left - b.left, 170);
        EXPECT_EQ(p.right - p.left, 30);
        // The button is 4 units larger than its picture each way: 10 + 4 = 14 here and 31 + 4 = 35
        // below. The single-line box gives up these 14 units of the column.
        EXPECT_EQ(m.right - m.left, 14) << "a 10 x 31 bitmap button";
        EXPECT_EQ(m.bottom - m.top, 35);
        EXPECT_EQ(s.right - s.left, 200 - 14);
        EXPECT_EQ(m.left - s.left, 200 - 14);
        EXPECT_NE(GetWindowLongPtrW(box, GWL_STYLE) & ES_MULTILINE, 0) << "kind 1 is multi-line";
        EXPECT_EQ(GetWindowLongPtrW(single, GWL_STYLE) & ES_MULTILINE, 0) << "kind 10 is single-line";
        EXPECT_NE(GetWindowLongPtrW(single, GWL_STYLE) & ES_READONLY, 0);
        EXPECT_EQ(kqguitest::WindowText(label), u"Copies and sides");
        // The picture has 20 * 62 = 1240 pixels, and more than 620 of them must have the ink
        // colour. Half is enough to recognise the picture without requiring every pixel of it to
        // be visible.
        EXPECT_GT(Ink(bitmap, kButtonInk), 20 * 62 / 2) << "the bitmap button shows its normal bitmap";
        EXPECT_EQ(Text(single), "One") << "the one value";
    });
}

TEST_F(UISummaryMoleculeTest, TheButtonSendsTheMenuEventAndTheBitmapButtonOpensItsPopup) {
    features.Support(FeatureIds::kSides);
    features.Support(FeatureIds::kCopies);
    // Created before the popup is played, so it is already listening when the button is clicked.
    kqguitest::EventRecorder menus{features, {EVENT_DRIVER_UI_LAUNCH_MENU}};
    Play(941, [&](HWND popup) {
        HWND button = nullptr, bitmap = nullptr;
        std::set<DialogId> dialogs, sheets;
        OnUI(popup, [&] {
            button = Summary(0).getButton()->getHwnd();
            bitmap = Summary(1).getButton()->getHwnd();
            SetOfSettingIds settings;
            // Fills all three sets, but only the dialogs are compared: the popup behind the bitmap
            // button has to be found from the molecule's data, before anyone clicks.
            Summary(1).collectSettingIds(settings, dialogs, sheets);
        });
        EXPECT_EQ(dialogs, std::set<DialogId>{949}) << "the bitmap button's popup is collected";
        PlatformClick(button);
        PlatformWaitForIdle(popup, kWait);
        // Has to be an ASSERT, because the next line takes back() of the recorded features, which
        // must not be empty.
        ASSERT_EQ(menus.Count(EVENT_DRIVER_UI_LAUNCH_MENU), 1);
        EXPECT_EQ(menus.features.back().GetFeatureId().GetFeatureEnum(), FeatureIds::kSides) << "the linked feature";
        EXPECT_TRUE(ClickOpens(bitmap, u"Numbers 949")) << "action 25 opens the dialog of word 6";
    });
}

TEST_F(UISummaryMoleculeTest, PicturesFollowTheirKindsAndTheClearedOwnFeatureEmptiesOnlyTheText) {
    features.Support(FeatureIds::kSides);
    features.Support(FeatureIds::kCopies);
    Play(942, [&](HWND popup) {
        HWND box = Box(popup, 0), fixedBox = Box(popup, 1);
        std::vector<HWND> images;
        HWND fixed = nullptr;
        OnUI(popup, [&] {
            EXPECT_TRUE(Summary(0).hasSideImage());
            for (UIImageControl* image : Summary(0).getImages()) images.push_back(image->getHwnd());
            fixed = Summary(1).getImages().at(0)->getHwnd();
        });
        // The checks below use the indexes 0 to 2, so another number of images has to stop the
        // script here.
        ASSERT_EQ(images.size(), 3u);
        EXPECT_EQ(Units(box, popup).left - Units(images[0], popup).right, 4) << "4 left of the box";
        EXPECT_EQ(Units(images[0], popup).left - Units(images[1], popup).left, 16) << "image kind 20: 16 further left";
        EXPECT_EQ(Units(images[2], popup).left, Units(images[0], popup).left);
        EXPECT_EQ(Units(fixedBox, popup).left - Units(fixed, popup).right, 4);
        EXPECT_TRUE(UIImageControl::IsValid(UIImageControl::PictureOf(images[0]))) << "kind 0: the value's picture";
        EXPECT_TRUE(UIImageControl::IsValid(UIImageControl::PictureOf(fixed)))
            << "kind 3: the definition's own " << UIImageControl::PictureOf(fixed);
        // Only a non-null picture is asked for here, a weaker check than the IsValid used for the
        // two pictures above.
        for (size_t index : {size_t(1), size_t(2)}) {
            EXPECT_NE(UIImageControl::PictureOf(images[index]), nullptr) << "the image requester's answer shown";
        }
        // Kept only to compare the pointer later. A different pointer after the change means that
        // the image was given another picture.
        IPicture* one = UIImageControl::PictureOf(images[0]);
        OnUI(popup, [&] { Sides(ValueIds::kSides_TwoSidedLongEdge); });
        PlatformWaitForIdle(popup, kWait);
        EXPECT_NE(UIImageControl::PictureOf(images[0]), one) << "the value's picture follows";
        EXPECT_TRUE(Has(Text(box), "Sides: Two"));
        OnUI(popup, [&] {
            // This state stands for a cleared feature in the tests below too. It stays in
            // features.states.state until a test replaces it, which is why the value set further
            // down does not bring the text back.
            features.states.state = InterpretedState(false, true, false, CZString(), CZString(),
                                                     InterpretedState::NOT_CONSTRAINED_PRIORITY);
            Announce(FeatureIds::kSides);
        });
        PlatformWaitForIdle(popup, kWait);
        EXPECT_EQ(Text(box), "") << "a cleared own feature";
        IPicture* two = UIImageControl::PictureOf(images[0]);
        // A new value on a feature that is still cleared: the refresh has to change the picture
        // and yet leave the text empty, so the two are checked separately.
        OnUI(popup, [&] { Sides(ValueIds::kSides_OneSided); });
        PlatformWaitForIdle(popup, kWait);
        EXPECT_EQ(Text(box), "") << "stays empty after every refresh";
        EXPECT_NE(UIImageControl::PictureOf(images[0]), two) << "while the pictures still follow";
        kqguitest::CaptureState(popup, "pictures");
    });
}

// A heading with nothing under it is not shown, nor an empty frame: the
// heading and the box of a summary of text alone hide while the text is
// empty and come back with it.
TEST_F(UISummaryMoleculeTest, AHeadingOverAnEmptySummaryIsNotShown) {
    features.Support(FeatureIds::kSides);
    Play(944, [&](HWND popup) {
        HWND box = Box(popup, 0), heading = nullptr;
        // The handle of the heading stays in use while the window is hidden and shown again; the
        // test looks at the same window throughout.
        OnUI(popup, [&] { heading = Summary(0).getLabel()->getHwnd(); });
        EXPECT_EQ(Text(box), "One");
        EXPECT_NE(IsWindowVisible(heading), FALSE) << "over a text";
        OnUI(popup, [&] {
            features.states.state = InterpretedState(false, true, false, CZString(), CZString(),
                                                     InterpretedState::NOT_CONSTRAINED_PRIORITY);
            Announce(FeatureIds::kSides);
        });
        PlatformWaitForIdle(popup, kWait);
        EXPECT_EQ(Text(box), "");
        EXPECT_EQ(IsWindowVisible(heading), FALSE) << "over an empty summary";
        EXPECT_EQ(IsWindowVisible(box), FALSE) << "an empty frame";
        kqguitest::CaptureState(popup, "heading-hidden");
        OnUI(popup, [&] {
            // The ordinary state is announced first and the value changed after it, all in one
            // step. Expecting "Two" instead of the earlier "One" shows that the text was generated
            // anew and not merely made visible again.
            features.states.state = InterpretedState(false, CZString(), CZString());
            Announce(FeatureIds::kSides);
            Sides(ValueIds::kSides_TwoSidedLongEdge);
        });
        PlatformWaitForIdle(popup, kWait);
        EXPECT_EQ(Text(box), "Two");
        EXPECT_NE(IsWindowVisible(heading), FALSE) << "shown again with its text";
        EXPECT_NE(IsWindowVisible(box), FALSE) << "the box shown again with its text";
    });
}

TEST_F(UISummaryMoleculeTest, PictureClicksOpenPopupsAndSheetsOrSendTheFinishingEvent) {
    features.Support(FeatureIds::kSides);
    features.Support(FeatureIds::kCopies);
    kqguitest::EventRecorder finishing{features, {EVENT_INCREMENT_FINISHING_SELECTION}};
    Play(942, [&](HWND popup) {
        std::vector<HWND> pictures;
        HWND plain = nullptr;
        std::set<DialogId> dialogs, sheets;
        OnUI(popup, [&] {
            // Takes the first picture of each of the four summaries; the action expected of each
            // one is named in the messages below. The second picture of summary 0 serves as the
            // one that does nothing.
            for (size_t index = 0; index < 4; ++index) pictures.push_back(Summary(index).getImages().at(0)->getHwnd());
            plain = Summary(0).getImages().at(1)->getHwnd();
        });
        EXPECT_TRUE(ClickOpens(pictures[0], u"Numbers 949")) << "25";
        EXPECT_TRUE(ClickOpens(pictures[1], u"Numbers 949")) << "28";
        EXPECT_TRUE(ClickOpens(pictures[2], u"Tabbed 948")) << "35";
        // Clicked before the picture that sends the event, while the count must still be 0. In the
        // other order a wrongly sent event would be harder to tell from the expected one.
        PlatformClick(plain);
        PlatformWaitForIdle(popup, kWait);
        EXPECT_EQ(finishing.Count(EVENT_INCREMENT_FINISHING_SELECTION), 0) << "a picture without action";
        PlatformClick(pictures[3]);
        PlatformWaitForIdle(popup, kWait);
        EXPECT_EQ(finishing.Count(EVENT_INCREMENT_FINISHING_SELECTION), 1) << "13";
    });
}

TEST_F(UISummaryMoleculeTest, TheCopyEventPutsTheTextOnTheClipboardUnlessItIsEmpty) {
    features.Support(FeatureIds::kSides);
    // A known text to begin with. Had the empty summary been copied, the clipboard would no longer
    // read "before".
    PutOnClipboard(u"before");
    Play(942, [&](HWND popup) {
        HWND box = Box(popup, 0);
        OnUI(popup, [&] {
            features.states.state = InterpretedState(false, true, false, CZString(), CZString(),
                                                     InterpretedState::NOT_CONSTRAINED_PRIORITY);
            // The state has to arrive before the copy event on the next line, since the event
            // copies whatever text the summary holds at that moment.
            Announce(FeatureIds::kSides);
            frame.events.notifyDataModel(EVENT_COPY_CONTENTS_TO_CLIPBOARD, nullptr);
        });
        PlatformWaitForIdle(popup, kWait);
        EXPECT_EQ(FromClipboard(), "before") << "an empty summary leaves the clipboard as it was";
        OnUI(popup, [&] {
            features.states.state = InterpretedState(false, CZString(), CZString());
            Announce(FeatureIds::kSides);
            frame.events.notifyDataModel(EVENT_COPY_CONTENTS_TO_CLIPBOARD, nullptr);
        });
        PlatformWaitForIdle(popup, kWait);
        // Every summary of the popup copies; the last one's text stays.
        const std::string last = Text(Box(popup, 3));
        // Guards the comparison that follows: FromClipboard() also returns an empty string when
        // there is no text, so two empty strings would match without anything having been copied.
        EXPECT_FALSE(last.empty());
        EXPECT_EQ(FromClipboard(), last);
        EXPECT_TRUE(Has(Text(box), "Sides: One"));
    });
}

}  // namespace

}  // namespace ui_summary_molecule_test
