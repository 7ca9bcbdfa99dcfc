// Off-tab areas on sheets of the platform: which definitions become areas
// (mask, kind, content, the later size of a side, the printer display), the
// frame enlarged and its tab control and buttons moved (kept inside the work
// area), the frame's messages routed to the areas, no context menu, the
// frame as it was once the tab manager goes, and a tabbed popup's areas.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include "uicomponent/ground/UIConstants.h"
#include "uicomponent/framework/UIDialogProcedures.h"
#include "uicomponent/framework/UIOffTab.h"
#include "uicomponent/framework/UITabManager.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinMenu.h"
#include "platform/controls/WinPropSheet.h"
#include "platform/controls/WinTabControl.h"
#include "platform/gdi/WinUserDraw.h"

namespace ui_off_tab_test {

namespace {

using namespace DataModelIds;
using kqguitest::FrameFeatureServices;
using kqguitest::FrameMolecule;
using kqguitest::FrameMoleculeData;

constexpr DWORD kWait = 5000;
constexpr LONG kSlack = 3;  // pixels lost to dialog-unit rounding

// Client coordinates of parent keep the parts of a sheet comparable between two sheets, even when
// their frames stand at different places on the screen.
RECT WindowRectIn(HWND window, HWND parent) {
    RECT rect{};
    GetWindowRect(window, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Touching edges count as inside, so a rectangle lies inside itself.
bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// The frame and its parts as a test compares them.
struct FrameState {
    // The frame is kept in screen pixels and the other rectangles in the sheet's client pixels:
    // moving the frame alone changes only this one.
    RECT frame{};
    RECT tab{};
    RECT ok{};
    RECT cancel{};
    RECT apply{};
    LONG_PTR procedure = 0;
    LONG exStyle = 0;
    HANDLE offTab = nullptr;
};

FrameState StateOf(HWND sheet) {
    FrameState state;
    GetWindowRect(sheet, &state.frame);
    state.tab = WindowRectIn(GetDlgItem(sheet, kSheetTabControlId), sheet);
    state.ok = WindowRectIn(GetDlgItem(sheet, IDOK), sheet);
    state.cancel = WindowRectIn(GetDlgItem(sheet, IDCANCEL), sheet);
    state.apply = WindowRectIn(GetDlgItem(sheet, kSheetApplyId), sheet);
    state.procedure = GetWindowLongPtrW(sheet, GWLP_WNDPROC);
    state.exStyle = GetWindowLongW(sheet, GWL_EXSTYLE);
    // Null on a frame without areas; with areas the property holds the message manager's address.
    state.offTab = GetPropW(sheet, UIConstants::kOffTab.c_str());
    return state;
}

void ExpectSameRect(const RECT& actual, const RECT& expected, const char* what) {
    EXPECT_EQ(actual.left, expected.left) << what;
    EXPECT_EQ(actual.top, expected.top) << what;
    EXPECT_EQ(actual.right, expected.right) << what;
    EXPECT_EQ(actual.bottom, expected.bottom) << what;
}

// A test fills areas by way of Area and calls RunSheet, which makes the manager and shows the
// sheet. While the sheet initializes, the hooks set by DrawBox fill shown, and the test compares
// those boxes with the frame's parts.
class UIOffTabTest : public ::testing::Test {
protected:
    // Where an area's molecule made its controls: the window, and the box
    // it drew over the whole area, in the window's client pixels.
    struct Shown {
        HWND window = nullptr;
        HWND box = nullptr;
        RECT rect{};
    };

    void SetUp() override {
        PlatformResetMenus();
        pages = fixture.makePages();
    }

    // The fixture's area of the kind, size and content (availability 0:
    // shows nothing), whose molecule, when its controls are made, draws a box
    // named label over the area as the tab manager placed it.
    std::unique_ptr<UIContainerData> Area(int kind, int width, int height, const char16_t* label,
                                          int availability = 1) {
        // Looks for an area whose id is the kind, whose size matches exactly and whose molecule
        // has the wanted availability: Area(1, 100, 30, ...) takes only an area with id 1 and size
        // 100 × 30. The caller owns the one moved out. Without a match the test fails and null is
        // returned.
        for (std::unique_ptr<UIContainerData>& area : areaCatalogue.makeOffTabAreas()) {
            const UIMoleculeData& molecule = *area->getColumns().at(0)->getMolecules().at(0);
            const UIControlData* shape = kqguitest::TestShapeOf(&molecule);
            if (area->getId() != kind || area->getSize() != std::make_pair(width, height) || shape == nullptr ||
                shape->getKindWord2() != availability) {
                continue;
            }
            // The hook is set on the definition's molecule before any manager exists, so it is in
            // place when the controls are made later.
            kqguitest::FrameBehaviourOf(molecule).onInitialize = DrawBox(CZString(label));
            return std::move(area);
        }
        ADD_FAILURE() << "no fixture area of kind " << kind << ", " << width << " x " << height;
        return nullptr;
    }

    // Draws a box named name over the area of the molecule's container.
    std::function<void(FrameMolecule&)> DrawBox(const CZString& name) {
        // Runs when the area's controls are made and reads services only then, so a test can still
        // point services at another frame after the hook was set.
        return [this, name](FrameMolecule& made) {
            auto* owner = dynamic_cast<UIOffTab*>(made.container());
            ASSERT_NE(owner, nullptr);
            const auto at = owner->getOffset();
            const auto size = owner->getSize();
            // Offset and size are in dialog units: an offset of (60, 0) with a size of 100 × 30
            // gives the rectangle from (60, 0) to (160, 30), converted to pixels below.
            const RECT units{at.first, at.second, at.first + size.first, at.second + size.second};
            // Areas with the same label share one entry, and the one initialized last overwrites
            // it.
            Shown& shown = this->shown[name];
            shown.window = made.initializedOn;
            shown.rect = services->getDialogConversion().dialogUnitsToPixels(units);
            shown.box = CreateWindowExW(0, u"Button", name.c_str(), WS_CHILD | WS_VISIBLE | BS_GROUPBOX,
                                        shown.rect.left, shown.rect.top, shown.rect.right - shown.rect.left,
                                        shown.rect.bottom - shown.rect.top, made.initializedOn, nullptr, nullptr,
                                        nullptr);
            SendMessageW(shown.box, WM_SETFONT, SendMessageW(made.initializedOn, WM_GETFONT, 0, 0), FALSE);
        };
    }

    std::unique_ptr<UITabManager> MakeManager(unsigned long mask) {
        auto made = std::make_unique<UITabManager>(&frame.services, &frame.messages, GetUIDllModuleHandle(),
                                                   &features, &frame.strings, &frame.product, &frame.events,
                                                   UI_MODE_DOCUMENT, mask);
        // Registered before a sheet exists, so that messages sent while the pages are being
        // created already find the manager.
        frame.messages.registerPageHandler(made.get());
        return made;
    }

    // The sheet of the pages with the areas allowed by mask; modal while the
    // user's actions run, else modeless (the frame is answered).
    INT_PTR RunSheet(unsigned long mask, const std::function<void(HWND)>& actions, DWORD flags = 0,
                     HWND owner = nullptr) {
        // The new manager is made and registered before the assignment destroys the old one. Tests
        // with several sheets therefore reset manager in between.
        manager = MakeManager(mask);
        // The manager gets plain pointers to the definitions, which pages and areas keep. That is
        // why tests reset the manager before they clear areas, and why manager is declared after
        // both.
        std::vector<UIContainerData*> pageDefinitions, areaDefinitions;
        for (auto& page : pages) pageDefinitions.push_back(page.get());
        for (auto& area : areas) areaDefinitions.push_back(area.get());
        HPROPSHEETPAGE handles[8] = {};
        const int made = manager->createPropertySheetPages(handles, pageDefinitions, features.GetFeatures(), nullptr);
        manager->createOffTabs(areaDefinitions);
        PROPSHEETHEADERW header{};
        header.dwSize = sizeof header;
        header.dwFlags = flags;
        header.hwndParent = owner;
        // The caption depends on the mask, so that the user's script cannot take a sheet without
        // areas for one with them.
        const char16_t* caption = mask == 0 ? u"Without areas" : u"Areas";
        header.pszCaption = caption;
        header.nPages = static_cast<UINT>(made);
        header.phpage = handles;
        // Without actions nobody would close a modal sheet, so such callers pass PSH_MODELESS. The
        // result is then the sheet's window handle and comes back at once.
        if (!actions) return PropertySheetW(&header);
        // The script has to start first, because PropertySheetW blocks this thread until the sheet
        // is closed.
        PlatformScriptedUser user([&] {
            HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", caption, -1, kWait);
            ASSERT_NE(sheet, nullptr);
            PlatformWaitForIdle(sheet, kWait);
            actions(sheet);
        });
        const INT_PTR result = PropertySheetW(&header);
        EXPECT_EQ(user.Finish(), "");
        return result;
    }

    // The frame of the same pages without areas, shown and closed.
    FrameState PlainFrame(HWND owner = nullptr) {
        FrameState plain;
        RunSheet(
            0, [&](HWND sheet) {
                plain = StateOf(sheet);
                PlatformPressKey(sheet, VK_ESCAPE);
            },
            0, owner);
        manager.reset();
        return plain;
    }

    static HWND CurrentPage(HWND sheet) {
        return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    }

    // The current page lies inside the tab control's display area.
    static void ExpectPageInsideTab(HWND sheet) {
        HWND tab = GetDlgItem(sheet, kSheetTabControlId);
        RECT display = WindowRectIn(tab, sheet);
        // With FALSE the tab control turns its window rectangle into the display area that is left
        // below the tabs, inside the borders.
        SendMessageW(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
        EXPECT_TRUE(Inside(WindowRectIn(CurrentPage(sheet), sheet), display));
    }

    kqguitest::ScopedFrameCreator creator;
    kqguitest::RecordingFixtureRoot fixture{"off-tab"};
    const UIRecordRoot areaCatalogue{kqguitest::FixturePages("off-tab-areas"), 1};
    FrameFeatureServices features;
    kqguitest::Frame frame{features};
    std::vector<std::unique_ptr<UIContainerData>> pages;
    std::vector<std::unique_ptr<UIContainerData>> areas;
    std::unique_ptr<UITabManager> manager;
    std::map<CZString, Shown> shown;
    UIServices* services = &frame.services;  // of the UI showing the areas
};

TEST_F(UIOffTabTest, TheMaskTheKindAndTheContentDecideWhichAreasAreKept) {
    struct Case {
        const char* name;
        unsigned long mask;
        std::vector<int> kinds;  // negative: an area that shows nothing
        std::vector<int> kept;
    };
    // Kind k belongs to bit k - 1 of the mask: 2 | 8 has bits 1 and 3 set and keeps the kinds 2
    // and 4. 15 covers the kinds 1 to 4, so 0 and 5 are dropped even then.
    const Case cases[] = {
        {"mask 0", 0, {1, 2, 3, 4}, {}},
        {"each kind by its bit", 2 | 8, {1, 2, 3, 4}, {2, 4}},
        {"kinds outside 1 to 4", 15, {0, 5, 3}, {3}},
        {"without content", 15, {-1, 2}, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        areas.clear();
        // A negative number carries two things: -1 asks for an area of kind 1 with availability 0,
        // so it passes the mask and is dropped only for having no content.
        for (int kind : c.kinds) areas.push_back(Area(kind < 0 ? -kind : kind, 40, 20, u"Area", kind < 0 ? 0 : 1));
        manager = MakeManager(c.mask);
        std::vector<UIContainerData*> definitions;
        for (auto& area : areas) definitions.push_back(area.get());
        // The choice is made here already, so no sheet has to be shown.
        manager->createOffTabs(definitions);
        std::vector<int> kept;
        for (UIOffTab* area : manager->getOffTabs()) kept.push_back(area->getId());
        EXPECT_EQ(kept, c.kept);
        // Control ids of the n-th definition start at n thousand, dropped ones counted.
        for (UIOffTab* area : manager->getOffTabs()) {
            size_t place = 0;
            while (areas[place].get() != area->getDefinition()) ++place;
            // With mask 2 | 8 the kept area of kind 2 is definition 1 counted from 0, and its
            // first id is 50010 + 2000 = 52010; kind 4 is definition 3 and starts at 54010.
            // Counting only the kept areas would give 51010 and 52010.
            EXPECT_EQ(area->getControlIdAllocator()->allocateId(1, 1, -1, -1),
                      50010 + 1000 * static_cast<int>(place + 1));
        }
        manager.reset();
    }
}

TEST_F(UIOffTabTest, TheLaterAreaOfASideGivesItsSizeAndAPrinterDisplayMakesTheTopTaller) {
    struct Case {
        const char* name;
        bool display;
        int top;
        int bottom;
    };
    // The expected top is that of the second top area, 35, plus 18 dialog units for the display,
    // so 53. The bottom stays at 30 in both cases.
    const Case cases[] = {{"no display", false, 35, 30}, {"display", true, 35 + 18, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Support stays in features for the rest of the test, so the case with the display has to
        // be the last one.
        if (c.display) features.Support(u"zdrv-mpd-printer-display");
        areas.clear();
        areas.push_back(Area(1, 100, 20, u"First top"));
        // The bottom areas shrink from 45 to 30 while the top areas grow from 20 to 35. Together
        // they show that the later area counts, not the larger one; the left side, 25 and then 15,
        // agrees.
        areas.push_back(Area(2, 100, 45, u"First bottom"));
        areas.push_back(Area(1, 100, 35, u"Second top"));
        areas.push_back(Area(2, 100, 30, u"Second bottom"));
        areas.push_back(Area(3, 25, 10, u"Left"));
        areas.push_back(Area(3, 15, 10, u"Left"));
        // Boxes of the previous round would otherwise answer for areas that were not shown in this
        // one.
        shown.clear();
        RunSheet(15, [&](HWND sheet) {
            // The first area of a side gives no size, yet it is still shown on the sheet.
            for (const char16_t* both : {u"First top", u"Second top"}) {
                EXPECT_EQ(shown[CZString(both)].window, sheet) << CZString(both).c_str();
            }
            const RECT tab = WindowRectIn(GetDlgItem(sheet, kSheetTabControlId), sheet);
            // Only the bottom of the converted rectangle is used: the height of the top side in
            // pixels, which is where the tab control has to begin.
            const RECT top = frame.services.getDialogConversion().dialogUnitsToPixels(RECT{0, 0, 0, c.top});
            EXPECT_NEAR(tab.top, top.bottom, kSlack);
            PlatformPressKey(sheet, VK_ESCAPE);
        });
        // The sizes can still be asked for after the sheet has closed, as long as the manager
        // lives. No right area was defined, so that width is 0.
        EXPECT_EQ(manager->getTopAreaHeight(), c.top);
        EXPECT_EQ(manager->getBottomAreaHeight(), c.bottom);
        EXPECT_EQ(manager->getLeftAreaWidth(), 15);
        EXPECT_EQ(manager->getRightAreaWidth(), 0);
        manager.reset();
    }
}

TEST_F(UIOffTabTest, AreasOnFourSidesEnlargeTheFrameAroundTheMovedTabControl) {
    const FrameState plain = PlainFrame();
    areas.push_back(Area(1, 100, 30, u"Top"));
    areas.push_back(Area(2, 100, 42, u"Bottom"));
    areas.push_back(Area(3, 60, 10, u"Left"));
    areas.push_back(Area(4, 50, 10, u"Right"));
    // Made after the plain sheet has closed, so it records the event of the sheet with areas only.
    kqguitest::EventRecorder events(features, {EVENT_WORKFLOW_UI_IN_INITDIALOG});
    HWND firstPage = nullptr;
    bool routed = false;
    const INT_PTR result = RunSheet(15, [&](HWND sheet) {
        firstPage = CurrentPage(sheet);
        const FrameState grown = StateOf(sheet);
        RECT client{};
        GetClientRect(sheet, &client);
        // The frame grew from the same top-left corner.
        EXPECT_EQ(grown.frame.left, plain.frame.left);
        // There is room to the right and below here, so the frame does not have to move; the test
        // near the work area's corner covers the other case.
        EXPECT_EQ(grown.frame.top, plain.frame.top);
        EXPECT_GT(grown.frame.right - grown.frame.left, plain.frame.right - plain.frame.left);
        EXPECT_GT(grown.frame.bottom - grown.frame.top, plain.frame.bottom - plain.frame.top);
        // The areas surround the tab control and fill the client area's edges.
        const RECT top = shown[CZString(u"Top")].rect, bottom = shown[CZString(u"Bottom")].rect;
        const RECT left = shown[CZString(u"Left")].rect, right = shown[CZString(u"Right")].rect;
        for (const auto& one : shown) {
            EXPECT_EQ(one.second.window, sheet) << one.first.c_str();
            EXPECT_TRUE(Inside(one.second.rect, client)) << one.first.c_str();
        }
        EXPECT_NEAR(left.left, 0, kSlack);
        EXPECT_NEAR(left.right, grown.tab.left, kSlack);
        // The left area was defined as 60 × 10 and still reaches the bottom of the client area:
        // its length along the side comes from the frame and not from the definition.
        EXPECT_NEAR(left.bottom, client.bottom, kSlack);
        EXPECT_NEAR(right.left, grown.tab.right, kSlack);
        EXPECT_NEAR(right.right, client.right, kSlack);
        EXPECT_NEAR(top.top, 0, kSlack);
        EXPECT_NEAR(top.bottom, grown.tab.top, kSlack);
        EXPECT_NEAR(bottom.top, grown.tab.bottom, kSlack);
        // The top area stays between the tab control's edges, so it leaves the corners to the left
        // and right areas.
        EXPECT_GE(top.left, grown.tab.left);
        EXPECT_LE(top.right, grown.tab.right);
        // Tab control and buttons moved, not resized; the buttons by the same
        // distance to the right.
        EXPECT_EQ(grown.tab.right - grown.tab.left, plain.tab.right - plain.tab.left);
        EXPECT_EQ(grown.tab.bottom - grown.tab.top, plain.tab.bottom - plain.tab.top);
        for (const auto& pair : {std::make_pair(grown.ok, plain.ok), std::make_pair(grown.cancel, plain.cancel),
                                 std::make_pair(grown.apply, plain.apply)}) {
            EXPECT_EQ(pair.first.left - pair.second.left, grown.tab.left - plain.tab.left);
            EXPECT_GT(pair.first.top, grown.tab.bottom);
            EXPECT_TRUE(Inside(pair.first, client));
        }
        ExpectPageInsideTab(sheet);
        // The second page has not been shown before, so this checks the placing of a page that
        // appears after the tab control was moved.
        SendMessageW(sheet, PSM_SETCURSEL, 1, 0);
        PlatformWaitForIdle(sheet, kWait);
        ExpectPageInsideTab(sheet);
        // A message of the frame reaches the areas' molecules; the frame's own
        // messages still reach the sheet.
        FrameMolecule::OnUIThread(sheet, [&] { routed = true; });
        EXPECT_NE(CurrentPage(sheet), nullptr);
        EXPECT_NE(CurrentPage(sheet), firstPage);
        PlatformClickButton(GetDlgItem(sheet, IDOK));
    });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(routed);
    // Neither the areas nor the second page add an event of their own: there is one for the whole
    // sheet, and its parameter is the first page's window.
    ASSERT_EQ(events.seen.size(), 1u);
    EXPECT_EQ(events.params[0], firstPage);
}

TEST_F(UIOffTabTest, AGrowingFrameMovesUpAndLeftToStayInsideTheWorkArea) {
    // The sheet is centred on its owner, here near the bottom-right corner.
    HWND owner = CreateWindowExW(0, u"Static", u"Owner", WS_POPUP | WS_VISIBLE, 560, 380, 460, 380, nullptr, nullptr,
                                 nullptr, nullptr);
    // The owner spans 560 to 1020 across and 380 to 760 down, so a sheet centred on it has its
    // middle near (790, 570).
    ASSERT_NE(owner, nullptr);
    const FrameState plain = PlainFrame(owner);
    RECT work{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    // The plain frame has to fit into the work area, or a shift of the larger frame could not be
    // put down to its growth.
    ASSERT_LE(plain.frame.right, work.right);
    ASSERT_LE(plain.frame.bottom, work.bottom);
    // In the first case the frame still fits and moves back just until its right and bottom edges
    // touch the work area's. In the second it cannot fit, so the top left corner takes precedence
    // and the frame extends past the other edges.
    const struct {
        const char* name;
        int right;
        int bottom;
        bool larger;  // than the work area: it stops at the work area's top-left corner
    } cases[] = {{"near the corner", 120, 80, false}, {"larger than the work area", 700, 450, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        areas.clear();
        areas.push_back(Area(4, c.right, 10, u"Right"));
        areas.push_back(Area(2, 100, c.bottom, u"Bottom"));
        RunSheet(
            15,
            [&](HWND sheet) {
                RECT grown{};
                GetWindowRect(sheet, &grown);
                EXPECT_GT(grown.right - grown.left, plain.frame.right - plain.frame.left);
                EXPECT_GT(grown.bottom - grown.top, plain.frame.bottom - plain.frame.top);
                if (c.larger) {
                    EXPECT_EQ(grown.left, work.left);
                    EXPECT_EQ(grown.top, work.top);
                } else {
                    EXPECT_EQ(grown.right, work.right);
                    EXPECT_EQ(grown.bottom, work.bottom);
                    EXPECT_LT(grown.left, plain.frame.left);
                    EXPECT_LT(grown.top, plain.frame.top);
                }
                PlatformPressKey(sheet, VK_ESCAPE);
            },
            0, owner);
        manager.reset();
    }
    // Destroying an owner also destroys the windows it owns, so it goes after the last sheet.
    DestroyWindow(owner);
}

TEST_F(UIOffTabTest, ARightClickOnTheFrameShowsNoMenuWhileAreasAreThere) {
    areas.push_back(Area(1, 100, 30, u"Top"));
    // Mask 0 is the counter-check: the same click on a frame without kept areas opens one menu, so
    // a count of 0 with mask 15 is due to the areas and not to a click that missed.
    for (unsigned long mask : {0ul, 15ul}) {
        SCOPED_TRACE(mask);
        // The records add up, so they are cleared for each round and the count below belongs to a
        // single click.
        PlatformResetMenus();
        RunSheet(mask, [&](HWND sheet) {
            EXPECT_TRUE(PlatformRightClick(sheet, nullptr));
            PlatformWaitForIdle(sheet, kWait);
            PlatformPressKey(sheet, VK_ESCAPE);
        });
        EXPECT_EQ(PlatformMenuRecords().size(), mask == 0 ? 1u : 0u);
        manager.reset();
    }
}

TEST_F(UIOffTabTest, TheFrameIsAsItWasOnceTheTabManagerGoes) {
    HWND plainSheet = reinterpret_cast<HWND>(RunSheet(0, nullptr, PSH_MODELESS));
    ASSERT_TRUE(IsWindow(plainSheet));
    const FrameState plain = StateOf(plainSheet);
    EXPECT_EQ(plain.offTab, nullptr) << "without areas the frame is not touched";
    EXPECT_NE(plain.procedure, reinterpret_cast<LONG_PTR>(&OffTabDialogProcedure));
    // The plain sheet goes before its manager. Further down the order is reversed on purpose,
    // because the sheet has to outlive the manager to show what was restored.
    DestroyWindow(plainSheet);
    manager.reset();
    areas.push_back(Area(1, 100, 30, u"Top"));
    areas.push_back(Area(3, 70, 10, u"Left"));
    HWND sheet = reinterpret_cast<HWND>(RunSheet(15, nullptr, PSH_MODELESS));
    ASSERT_TRUE(IsWindow(sheet));
    // A modeless sheet has no message loop of its own, so the messages still waiting have to be
    // pumped here before the frame is measured.
    PlatformPumpMessagesUntilIdle(kWait);
    const FrameState subclassed = StateOf(sheet);
    EXPECT_EQ(subclassed.procedure, reinterpret_cast<LONG_PTR>(&OffTabDialogProcedure));
    EXPECT_EQ(subclassed.offTab, &frame.messages);
    EXPECT_EQ(subclassed.exStyle & WS_EX_CONTEXTHELP, 0);
    // The plain frame has the context help style, so its absence above comes from the areas, and
    // the comparison of the styles below shows that it was put back.
    ASSERT_NE(plain.exStyle & WS_EX_CONTEXTHELP, 0);
    manager.reset();
    const FrameState restored = StateOf(sheet);
    // Only width and height are compared for the frame, not its position on the screen; the tab
    // control and the buttons have to be back at their exact client positions.
    EXPECT_EQ(restored.frame.right - restored.frame.left, plain.frame.right - plain.frame.left);
    EXPECT_EQ(restored.frame.bottom - restored.frame.top, plain.frame.bottom - plain.frame.top);
    ExpectSameRect(restored.tab, plain.tab, "tab control");
    ExpectSameRect(restored.ok, plain.ok, "OK");
    ExpectSameRect(restored.cancel, plain.cancel, "Cancel");
    ExpectSameRect(restored.apply, plain.apply, "Apply");
    EXPECT_EQ(restored.procedure, plain.procedure);
    EXPECT_EQ(restored.exStyle, plain.exStyle);
    EXPECT_EQ(restored.offTab, nullptr);
    DestroyWindow(sheet);
}

TEST_F(UIOffTabTest, ATabbedPopupShowsItsAreas) {
    kqguitest::Frame popupFrame(features);
    // The popup is shown by a second frame with services of its own, so DrawBox must convert with
    // the units of that frame's dialog. This has to be set before the launch, during which the
    // hook runs.
    services = &popupFrame.services;
    // This sheet's areas come from the fixture and not from the member areas, so the hook is set
    // there directly.
    fixture.tabbedAreaBehaviour(37, 0).onInitialize = DrawBox(CZString(u"Left"));
    bool subclassed = false;
    PlatformScriptedUser user([&] {
        HWND sheet = PlatformWaitForWindow(nullptr, nullptr, u"Tabbed 37", -1, kWait);
        ASSERT_NE(sheet, nullptr);
        PlatformWaitForIdle(sheet, kWait);
        // Compares with the popup frame's own message manager: the property has to lead to the
        // frame that launched the sheet and not to the member frame.
        subclassed = GetPropW(sheet, UIConstants::kOffTab.c_str()) == &popupFrame.messages;
        EXPECT_EQ(shown[CZString(u"Left")].window, sheet);
        PlatformPressKey(sheet, VK_ESCAPE);
    });
    // Blocks until the script presses Escape, and the cancelled sheet gives false. subclassed is
    // read only after Finish, when the script has written it.
    EXPECT_FALSE(popupFrame.launcher.launchPropertySheet(37, features.GetFeatures(), nullptr, nullptr));
    EXPECT_EQ(user.Finish(), "");
    EXPECT_TRUE(subclassed);
}

}  // namespace

}  // namespace ui_off_tab_test
