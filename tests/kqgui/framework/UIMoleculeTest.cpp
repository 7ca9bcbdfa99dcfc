// The molecule base: availability, owner-drawn list items in each state
// (long texts whole, images before the text), info and bitmap buttons at
// ids of 60000 and more, the info button's life, the messages it leaves to
// others; and a container of test molecules on a popup of template 101
// whose user drops an owner-drawn combo box and sees an info button come
// and go.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include "uicomponent/controls/InfoButton.h"
#include "uicomponent/controls/UIBitmapButtonControl.h"
#include "uicomponent/controls/UIComboBoxControl.h"
#include "uicomponent/ground/UIDllMain.h"
#include "uicomponent/framework/UIMoleculeContainer.h"
#include "uicomponent/ground/UIServices.h"
#include "uicomponent/controls/UIToolTips.h"
#include "constraintengine/state/IStateInfoManager.h"
#include "constraintengine/rules/features/InterpretedState.h"
#include "tests/kqcore/TestFeatureServices.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/MoleculeTestSupport.h"
#include "tests/kqgui/PageFixtures.h"
#include "platform/windows/WinDialog.h"
#include "platform/controls/WinListBox.h"
#include "platform/gdi/WinPaint.h"
#include "platform/gdi/WinUserDraw.h"
#include "datamodel/ground/FeatureIds.h"

namespace ui_molecule_test {

using kqguitest::MoleculeAt;
using kqguitest::TestMolecule;

namespace {

constexpr int kText = 16;
// The base of the combo ids: the combo of molecule index gets 1300 + 10 × index, so three
// molecules use 1300, 1310 and 1320, well below the 60000 where info button ids begin.
constexpr int kComboId = 1300;
const CZString kInfo(u"Stapling needs plain paper.");
const CZString kRestriction(u"Your administrator allows black and white only.");
// StateInfo answers every feature alike, so the choice of feature decides no message here; it only
// has to come back from the info button's getFeature().
const FeatureIdWithContext kFeature{FeatureId(FeatureIds::kSides)};

// The pages of tests/fixtures/pages/molecules.txt by id.
enum Page {
    kAvailabilityClasses = 1,
    kOneMolecule,
    kInfoButtonsFirstAndLast,
    kOneWithInfoButton,
    kInfoThenNone,
    kInfoThenDecoration,
};

// The records are read once, at the first call, and the definitions live in function statics until
// the program ends, so a returned reference stays valid in every test. Page numbers start at 1 and
// the vector at 0: kOneMolecule is 2 and reads element 1. A number without a page makes at()
// throw.
UIContainerData& MoleculePage(Page page) {
    static const UIRecordRoot root(kqguitest::FixturePages("molecules"), 1);
    static const std::vector<std::unique_ptr<UIContainerData>> pages = root.makePages();
    return *pages.at(page - 1);
}

// Feature services whose constraints give every feature one state.
class StateInfo : public IStateInfoManager {
public:
    std::shared_ptr<InterpretedState> GetInterpretedState(const FeatureIdWithContext&) const override {
        // A new copy is made at each query. A test that assigns to state therefore changes the
        // next answer, while an InterpretedState handed out earlier keeps its old messages.
        return std::make_shared<InterpretedState>(state);
    }
    std::shared_ptr<InterpretedState> GetUnspecifiedInterpretedState(const FeatureIdWithContext&) const override {
        return nullptr;
    }
    int GetOptionInterpretedStates(const FeatureIdWithContext&, const std::vector<ValueId>&,
                                   std::vector<InterpretedState>&, bool, CZString*, CZString*) const override {
        // Options are never constrained: the result vector and both strings are left as the caller
        // passed them.
        return InterpretedState::NOT_CONSTRAINED_PRIORITY;
    }
    void AddOptionLink(const FeatureIdWithContext&, const ValueId&, const FeatureIdWithContext&,
                       const ValueId&) override {}
    InterpretedState state{false, CZString(), CZString()};
};

class StatefulFeatureServices : public kqcoretest::TestFeatureServices {
public:
    // The pointer leads to a member, so it is good only while these services live. Tests change
    // the answers through the public member states, even after the container has been built.
    const IStateInfoManager* GetStateInfoManagerPtr() const override { return &states; }
    StateInfo states;
};

// Test molecules in one column of a container, their controls made on a
// dialog of template 101 by the container's initDialog.
class MoleculeFixture {
public:
    // Builds the molecules only, without a window or a control. Hooks such as GiveCombo's have to
    // be set between this constructor and WM_INITDIALOG, when Route lets the container make the
    // controls.
    explicit MoleculeFixture(Page page) {
        container = std::make_unique<UIMoleculeContainer>(&features, nullptr, nullptr, &services,
                                                          features.GetFeatures(), nullptr, 500);
        kqguitest::BuildFrom(*container, MoleculePage(page));
    }
    // Gives molecule index a combo box of these items at (10, 10 + 20 × index)
    // dialog units; records: one per item, a set flag disables it.
    void GiveCombo(size_t index, std::vector<std::u16string> items, std::vector<bool> disabled) {
        // Nothing is created yet: the hook runs when the container initializes its dialog. The
        // lists are captured by value because the caller's temporaries are gone by then. disabled
        // needs at least one flag for each item, as disabled[i] is read unchecked.
        MoleculeAt(*container, index).onInitialize = [this, index, items, disabled](TestMolecule& molecule,
                                                                                   HWND dialog, HFONT font) {
            auto combo = std::make_unique<UIComboBoxControl>(dialog, kComboId + 10 * static_cast<int>(index),
                                                             services, font,
                                                             POINT{10, 10 + 20 * static_cast<LONG>(index)},
                                                             SIZE{150, 80}, true);
            for (size_t i = 0; i < items.size(); ++i) {
                // The record is attached at the position addString returned and not at i, so text
                // and record stay together wherever the control puts the string.
                const int at = combo->addString(CZString(items[i].c_str()));
                // Each record has its own allocation: the combo box keeps its bare address as item
                // data, and that address must not move when the vector grows for the next item.
                records.push_back(std::make_unique<UIComboListItem>(UIComboListItem{static_cast<int>(i), disabled[i]}));
                combo->setItemData(at, records.back().get());
            }
            combo->setCurSel(0);
            // The molecule gets a plain pointer, while combos owns the control. This is why
            // Release has to drop the container first.
            molecule.mainControl = combo.get();
            combos.push_back(std::move(combo));
        };
    }
    // At WM_INITDIALOG: the conversion bound to the dialog, then the
    // container; later messages go to the molecules until one takes it.
    void Route(const _UIWindowsMessage& message) {
        // Messages still arrive after Release, for instance while the window is being destroyed,
        // and then there is no molecule left to take them.
        if (!container) return;
        if (message.message == WM_INITDIALOG) {
            // This has to come before initDialog, because the combo boxes made in there are placed
            // in dialog units, which depend on the dialog.
            services.getDialogConversion().initDialogConversions(message.hwnd);
            container->initDialog(message, 0);
            return;
        }
        for (UIMolecule* molecule : container->getMolecules()) {
            if (molecule->handleMessage(message)) return;
        }
    }
    TestMolecule& Molecule(size_t index) { return MoleculeAt(*container, index); }
    // The controls go before the dialog.
    void Release() {
        container.reset();
        combos.clear();
    }

    // features and services stand before the container because it is given pointers to both, and
    // members are destroyed from the last to the first.
    StatefulFeatureServices features;
    UIServices services;
    std::unique_ptr<UIMoleculeContainer> container;
    std::vector<std::unique_ptr<UIComboBoxControl>> combos;
    std::vector<std::unique_ptr<UIComboListItem>> records;
};

// A modeless popup whose messages the fixture routes.
class RoutingHandler : public UIMessageHandler {
public:
    explicit RoutingHandler(MoleculeFixture& fixture) : m_fixture(fixture) {}
    bool handleMessage(const _UIWindowsMessage& message) override {
        m_fixture.Route(message);
        // Whether a molecule took the message is not passed on: the answer is false in either
        // case.
        return false;
    }

private:
    MoleculeFixture& m_fixture;
};

// A test calls Make, then GiveCombo for the molecules that need a control, then Open. After Open
// the controls exist, and fixture.combos holds them in the order in which the molecules were
// initialized.
class UIMoleculeTest : public ::testing::Test {
protected:
    HWND Open(MoleculeFixture& fixture) {
        handler = std::make_unique<RoutingHandler>(fixture);
        // The handler is registered before the popup is created, since WM_INITDIALOG is sent
        // during creation and would otherwise miss the fixture. That message makes the combo
        // boxes, so tests can use them as soon as Open returns.
        manager.registerDialogHandler(handler.get());
        dialog = kqguitest::OpenPopup(block);
        return dialog;
    }
    MoleculeFixture& Make(Page page) {
        made = std::make_unique<MoleculeFixture>(page);
        return *made;
    }
    void TearDown() override {
        // Also runs after a failed ASSERT. Controls are released while their dialog still exists,
        // and the messages of DestroyWindow then find a fixture without a container.
        if (made) made->Release();
        if (dialog != nullptr) DestroyWindow(dialog);
    }

    kqguitest::ScopedTestCreator text{kText};
    UIMessageManager manager;
    // The block keeps the address of manager, so manager has to be declared before it and be
    // destroyed after it.
    UIRoutingBlock block{&manager, 1};
    std::unique_ptr<RoutingHandler> handler;
    HWND dialog = nullptr;
    std::unique_ptr<MoleculeFixture> made;
};

// No dialog is opened: the availability is known from the definitions as soon as the container is
// built.
TEST_F(UIMoleculeTest, AvailabilityClassesZeroAndTwoGiveTwoOneGivesOne) {
    MoleculeFixture& fixture = Make(kAvailabilityClasses);
    ASSERT_EQ(fixture.container->getMolecules().size(), 3u);
    EXPECT_EQ(fixture.Molecule(0).getAvailability(), 2);
    EXPECT_EQ(fixture.Molecule(1).getAvailability(), 1);
    EXPECT_EQ(fixture.Molecule(2).getAvailability(), 2);
}

// A picture of one owner-drawn item drawn into a memory context.
struct DrawnItem {
    bool handled = false;
    LRESULT result = 0;
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;
    // Pixels lie row by row, so in a picture 150 wide the point (2, 2) is element 2 × 150 + 2 =
    // 302. The point is not checked against the picture's size.
    COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // Searches the columns from fromX to the right edge for exactly this colour; a blended pixel
    // at the edge of a letter does not count. With fromX at width or beyond there is nothing to
    // search and the answer is false.
    bool Has(COLORREF colour, int fromX = 0) const {
        for (int y = 0; y < height; ++y) {
            for (int x = fromX; x < width; ++x) {
                if (At(x, y) == colour) return true;
            }
        }
        return false;
    }
};

// Plays the WM_DRAWITEM that a dialog gets for its owner-drawn combo box, but hands it directly to
// the molecule and lets it draw into a bitmap. The colours can then be read back without regard to
// what is visible on the screen.
DrawnItem DrawItem(UIMolecule& molecule, UIComboBoxControl& combo, int index, UINT state, int width = 150,
                   UINT action = ODA_DRAWENTIRE) {
    DrawnItem drawn;
    drawn.width = width;
    drawn.height = 16;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // The bitmap is made for the screen and not for dc, because a new memory context holds a
    // monochrome bitmap of one pixel and a bitmap compatible with it would lose the colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, drawn.height);
    ReleaseDC(nullptr, screen);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    RECT all{0, 0, width, drawn.height};
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    // The white ground makes untouched pixels recognizable: the negative index case relies on the
    // whole picture still being white afterwards.
    FillRect(dc, &all, white);
    DeleteObject(white);
    // Black on white are the colours the "plain" case expects back, while the disabled cases
    // expect the system's window and grey text colours.
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    // The combo box's own font is selected, so that the widths ALongItemIsDrawnWhole measures with
    // that font hold for this picture too.
    SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(combo.UIControl::getHwnd(), WM_GETFONT, 0, 0)));
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_COMBOBOX;
    item.CtlID = static_cast<UINT>(combo.getId());
    item.itemID = static_cast<UINT>(index);
    item.itemAction = action;
    item.itemState = state;
    item.hwndItem = combo.UIControl::getHwnd();
    item.hDC = dc;
    item.rcItem = all;
    // The item data is the UIComboListItem that GiveCombo attached, with the item's disabled flag.
    // A negative index names no item and gets 0.
    item.itemData = index >= 0 ? reinterpret_cast<ULONG_PTR>(combo.getItemData(index)) : 0;
    const _UIWindowsMessage message{kDialogLevel, GetParent(combo.UIControl::getHwnd()), WM_DRAWITEM,
                                    static_cast<WPARAM>(combo.getId()), reinterpret_cast<LPARAM>(&item), 0};
    drawn.handled = molecule.handleCommonMessage(message, &combo);
    // The message is const, yet the handler's answer is read from it: result is the one part a
    // handler writes back.
    drawn.result = message.result;
    for (int y = 0; y < drawn.height; ++y) {
        for (int x = 0; x < width; ++x) drawn.pixels.push_back(GetPixel(dc, x, y));
    }
    // The bitmap has to leave the context before it is deleted, since GDI does not delete a bitmap
    // that is still selected.
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return drawn;
}

struct ItemCase {
    const char* name;
    bool windowEnabled;
    bool clearOnDisable;
    int index;  // item 1 is disabled by its record
    UINT state;
    COLORREF background;
    COLORREF ink;  // the text's colour; the background's when no text shows
};

TEST_F(UIMoleculeTest, ListItemsAreDrawnInTheColoursOfTheirState) {
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    // The "disabled item" row passes ODS_SELECTED as well and still expects window colour and grey
    // text, so disabled wins over selected. In the last row ink and background are equal, which
    // stands for an item without any visible text.
    const std::vector<ItemCase> cases = {
        {"plain", true, false, 0, 0, RGB(255, 255, 255), RGB(0, 0, 0)},
        {"selected", true, false, 0, ODS_SELECTED, GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHTTEXT)},
        {"disabled item", true, false, 1, ODS_SELECTED, window, GetSysColor(COLOR_GRAYTEXT)},
        {"disabled combo", false, false, 0, 0, window, GetSysColor(COLOR_GRAYTEXT)},
        {"disabled combo clearing on disable", false, true, 0, 0, window, window},
    };
    MoleculeFixture& fixture = Make(kOneMolecule);
    fixture.GiveCombo(0, {u"Letter", u"Transparency"}, {false, true});
    ASSERT_NE(Open(fixture), nullptr);
    UIComboBoxControl& combo = *fixture.combos.at(0);
    for (const ItemCase& itemCase : cases) {
        SCOPED_TRACE(itemCase.name);
        // One combo box goes through all the rows, so both settings are written each time;
        // otherwise the "disabled combo" row would leave the window disabled for the row after it.
        combo.IComboListControl::setClearOnDisable(itemCase.clearOnDisable);
        EnableWindow(combo.UIControl::getHwnd(), itemCase.windowEnabled);
        const DrawnItem drawn = DrawItem(fixture.Molecule(0), combo, itemCase.index, itemCase.state);
        EXPECT_TRUE(drawn.handled);
        EXPECT_EQ(drawn.result, 1);
        // The top right corner is far from these short texts in a picture 150 pixels wide, so it
        // shows the bare background.
        EXPECT_EQ(drawn.At(drawn.width - 1, 0), itemCase.background);
        EXPECT_TRUE(drawn.Has(itemCase.ink));
        // Finding the ink colour proves nothing when it equals the background, so here each pixel
        // is compared and a single trace of text fails the case.
        if (itemCase.ink == itemCase.background) {
            for (COLORREF pixel : drawn.pixels) ASSERT_EQ(pixel, itemCase.background);
        }
    }
}

// The text is read at its own length: 2,000 characters are drawn to the end.
TEST_F(UIMoleculeTest, ALongItemIsDrawnWhole) {
    // 1,999 narrow letters and one "W" at the very end: a text cut off anywhere before its end
    // would lack the broad letter at the right.
    std::u16string longText(2000, u'i');
    longText.back() = u'W';
    MoleculeFixture& fixture = Make(kOneMolecule);
    fixture.GiveCombo(0, {longText}, {false});
    ASSERT_NE(Open(fixture), nullptr);
    UIComboBoxControl& combo = *fixture.combos.at(0);
    HDC dc = GetDC(combo.UIControl::getHwnd());
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(combo.UIControl::getHwnd(), WM_GETFONT, 0, 0)));
    SIZE extent{};
    GetTextExtentPoint32W(dc, longText.c_str(), static_cast<int>(longText.size()), &extent);
    SIZE wide{};
    GetTextExtentPoint32W(dc, u"W", 1, &wide);
    SelectObject(dc, old);
    ReleaseDC(combo.UIControl::getHwnd(), dc);
    // The picture is 40 pixels wider than the measured text, so the last letter still fits if the
    // drawing starts a little to the right of the edge.
    const DrawnItem drawn = DrawItem(fixture.Molecule(0), combo, 0, 0, extent.cx + 40);
    ASSERT_TRUE(drawn.handled);
    // The final "W" shows where it belongs.
    EXPECT_TRUE(drawn.Has(RGB(0, 0, 0), extent.cx - wide.cx + 2));
}

TEST_F(UIMoleculeTest, TheImageComesBeforeTheTextAndANegativeIndexIsLeftAlone) {
    MoleculeFixture& fixture = Make(kOneMolecule);
    fixture.GiveCombo(0, {u"Tray 1"}, {false});
    ASSERT_NE(Open(fixture), nullptr);
    UIComboBoxControl& combo = *fixture.combos.at(0);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP image = CreateCompatibleBitmap(screen, 16, 16);
    ReleaseDC(nullptr, screen);
    HGDIOBJ previous = SelectObject(dc, image);
    RECT all{0, 0, 16, 16};
    HBRUSH red = CreateSolidBrush(RGB(200, 0, 0));
    FillRect(dc, &all, red);
    DeleteObject(red);
    // A bitmap can be selected into only one context at a time, so it has to leave this one before
    // the molecule can draw it into another.
    SelectObject(dc, previous);
    DeleteDC(dc);
    // The molecule only borrows the handle; the test deletes the image at its end, after the last
    // drawing.
    fixture.Molecule(0).itemImage = image;
    fixture.Molecule(0).itemImageSize = SIZE{16, 16};

    const DrawnItem drawn = DrawItem(fixture.Molecule(0), combo, 0, 0);
    ASSERT_TRUE(drawn.handled);
    // The first point lies near the image's top left corner, the second is its last pixel. Both
    // being red shows the image at its full 16 × 16 from the item's left edge, which fills the
    // item's height of 16.
    EXPECT_EQ(drawn.At(2, 2), RGB(200, 0, 0));
    EXPECT_EQ(drawn.At(15, 15), RGB(200, 0, 0));
    EXPECT_TRUE(drawn.Has(RGB(0, 0, 0), 16));  // the text after the image's room

    // An index of -1 becomes the item number Windows uses when there is no item, as with the focus
    // on an empty list. The message is not taken, and neither a background nor a focus rectangle
    // is drawn.
    const DrawnItem negative = DrawItem(fixture.Molecule(0), combo, -1, ODS_FOCUS, 150, ODA_DRAWENTIRE | ODA_FOCUS);
    EXPECT_FALSE(negative.handled);
    EXPECT_EQ(negative.result, 0);
    for (COLORREF pixel : negative.pixels) ASSERT_EQ(pixel, RGB(255, 255, 255));
    DeleteObject(image);
}

TEST_F(UIMoleculeTest, PaletteAndThemeChangesAreLeftToOthers) {
    MoleculeFixture& fixture = Make(kOneMolecule);
    ASSERT_NE(Open(fixture), nullptr);
    struct Case {
        UINT message;
        WPARAM wParam;
        bool handled;
    };
    // The third case names the molecule's own dialog in wParam as the window that changed the
    // palette, and is left alone too. WM_QUERYNEWPALETTE is taken, but its result of 0 says that
    // no palette was realized.
    for (const Case& c : {Case{WM_THEMECHANGED, 0, false}, Case{WM_PALETTECHANGED, 0, false},
                          Case{WM_PALETTECHANGED, reinterpret_cast<WPARAM>(dialog), false},
                          Case{WM_QUERYNEWPALETTE, 0, true}}) {
        const _UIWindowsMessage message{kDialogLevel, dialog, c.message, c.wParam, 0, 0};
        EXPECT_EQ(fixture.Molecule(0).handleCommonMessage(message, nullptr), c.handled) << c.message;
        EXPECT_EQ(message.result, 0) << c.message;
    }
}

// The info button: only where the definition allows it and tips exist, of
// the restriction kind when both messages are there, gone with the
// messages, and hidden with a hidden control.
TEST_F(UIMoleculeTest, TheInfoButtonFollowsTheMessagesWhereItIsAllowed) {
    MoleculeFixture& fixture = Make(kInfoButtonsFirstAndLast);
    fixture.GiveCombo(0, {u"Letter"}, {false});
    fixture.GiveCombo(1, {u"Letter"}, {false});
    fixture.GiveCombo(2, {u"Letter"}, {false});
    ASSERT_NE(Open(fixture), nullptr);
    TestMolecule& allowed = fixture.Molecule(0);
    TestMolecule& refused = fixture.Molecule(1);
    TestMolecule& hiddenOne = fixture.Molecule(2);
    const InterpretedState both(false, kInfo, kRestriction);
    const InterpretedState infoOnly(false, kInfo, CZString());
    const InterpretedState neither(false, CZString(), CZString());

    // Three reasons for no button are tried one at a time: a definition that does not allow it,
    // missing tool tips, and a state without messages. The tool tips are put back before the
    // third, so that only the messages are lacking there.
    refused.updateInfoButton(kFeature, both, refused.mainControl);
    EXPECT_EQ(refused.getInfoButton(), nullptr);
    allowed.setToolTips(nullptr);
    allowed.updateInfoButton(kFeature, both, allowed.mainControl);
    EXPECT_EQ(allowed.getInfoButton(), nullptr);
    allowed.setToolTips(fixture.container->getToolTips());
    allowed.updateInfoButton(kFeature, neither, allowed.mainControl);
    EXPECT_EQ(allowed.getInfoButton(), nullptr);

    const LONG comboLeft = allowed.mainControl->getLocationInPixels().x;
    allowed.updateInfoButton(kFeature, infoOnly, allowed.mainControl);
    ASSERT_NE(allowed.getInfoButton(), nullptr);
    EXPECT_EQ(allowed.getInfoButton()->getKind(), InfoButton::kInformation);
    EXPECT_GE(allowed.getInfoButton()->getId(), 60000);
    EXPECT_EQ(allowed.getInfoButton()->getFeature(), kFeature);
    // The button takes its place at the left: the control moves 18 pixels to the right, and back
    // again once the button is gone.
    EXPECT_EQ(allowed.mainControl->getLocationInPixels().x, comboLeft + 18);
    allowed.updateInfoButton(kFeature, both, allowed.mainControl);
    EXPECT_EQ(allowed.getInfoButton()->getKind(), InfoButton::kRestriction);
    // The handle is read after the change of kind, so the IsWindow check below is about the button
    // that was there last.
    HWND button = allowed.getInfoButton()->getHwnd();
    allowed.updateInfoButton(kFeature, neither, allowed.mainControl);
    EXPECT_EQ(allowed.getInfoButton(), nullptr);
    EXPECT_FALSE(IsWindow(button));
    EXPECT_EQ(allowed.mainControl->getLocationInPixels().x, comboLeft);

    // The button is created even though its control is hidden, but stays invisible. Showing the
    // molecule, not just the control, brings it into view.
    hiddenOne.mainControl->setShow(false);
    hiddenOne.updateInfoButton(kFeature, infoOnly, hiddenOne.mainControl);
    ASSERT_NE(hiddenOne.getInfoButton(), nullptr);
    EXPECT_FALSE(IsWindowVisible(hiddenOne.getInfoButton()->getHwnd()));
    hiddenOne.setShow(true);
    EXPECT_TRUE(IsWindowVisible(hiddenOne.getInfoButton()->getHwnd()));
}

// A press on the info button shows the feature's restriction message when
// it has one, else its information message.
TEST_F(UIMoleculeTest, APressOnTheInfoButtonShowsTheRestrictionBeforeTheInformation) {
    MoleculeFixture& fixture = Make(kOneWithInfoButton);
    fixture.GiveCombo(0, {u"Letter"}, {false});
    ASSERT_NE(Open(fixture), nullptr);
    TestMolecule& molecule = fixture.Molecule(0);
    fixture.features.states.state = InterpretedState(false, kInfo, kRestriction);
    molecule.updateInfoButton(kFeature, fixture.features.states.state, molecule.mainControl);
    InfoButton* button = molecule.getInfoButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(molecule.getInfoButtonMessage(button), kRestriction);
    // Only the services' state changes here, without another updateInfoButton. The different
    // answer shows that the message is looked up when asked for and not stored when the button was
    // made.
    fixture.features.states.state = InterpretedState(false, kInfo, CZString());
    EXPECT_EQ(molecule.getInfoButtonMessage(button), kInfo);

    const _UIWindowsMessage press{kDialogLevel, dialog, WM_COMMAND, MAKEWPARAM(button->getId(), BN_CLICKED),
                                  reinterpret_cast<LPARAM>(button->getHwnd()), 0};
    EXPECT_TRUE(molecule.handleCommonMessage(press, molecule.mainControl));
    EXPECT_TRUE(button->isMessageShown());
}

// A button of 60000 or more that is not a molecule's info button (a
// computed id can reach there) is not drawn as one: its own molecule draws
// it, and a press on it shows no other molecule's message.
TEST_F(UIMoleculeTest, AButtonAtSixtyThousandThatIsNoInfoButtonIsDrawnByItsOwnMolecule) {
    MoleculeFixture& fixture = Make(kInfoThenNone);
    fixture.GiveCombo(0, {u"Letter"}, {false});
    ASSERT_NE(Open(fixture), nullptr);
    TestMolecule& withInfo = fixture.Molecule(0);
    TestMolecule& owner = fixture.Molecule(1);
    withInfo.updateInfoButton(kFeature, InterpretedState(false, kInfo, CZString()), withInfo.mainControl);
    ASSERT_NE(withInfo.getInfoButton(), nullptr);
    // The id lies in the range of the info buttons, so the id alone cannot tell the two kinds
    // apart.
    UIBitmapButtonControl bitmapButton(dialog, 60010, fixture.services,
                                       reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)), 0, 0,
                                       POINT{10, 60}, SIZE{20, 14}, true);
    owner.mainControl = &bitmapButton;

    HDC dc = GetDC(bitmapButton.getHwnd());
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = 60010;
    item.itemAction = ODA_DRAWENTIRE;
    item.hwndItem = bitmapButton.getHwnd();
    item.hDC = dc;
    GetClientRect(bitmapButton.getHwnd(), &item.rcItem);
    const _UIWindowsMessage draw{kDialogLevel, dialog, WM_DRAWITEM, 60010, reinterpret_cast<LPARAM>(&item), 0};
    // The molecule with the info button is asked first, as in Route, where index 0 comes before 1.
    // It has to refuse and leave result at 0, otherwise the owner would never get the message.
    EXPECT_FALSE(withInfo.handleCommonMessage(draw, withInfo.mainControl));
    EXPECT_EQ(draw.result, 0);
    EXPECT_TRUE(owner.handleCommonMessage(draw, owner.mainControl));
    EXPECT_EQ(draw.result, TRUE);
    ReleaseDC(bitmapButton.getHwnd(), dc);

    const _UIWindowsMessage press{kDialogLevel, dialog, WM_COMMAND, MAKEWPARAM(60010, BN_CLICKED),
                                  reinterpret_cast<LPARAM>(bitmapButton.getHwnd()), 0};
    EXPECT_FALSE(withInfo.handleCommonMessage(press, withInfo.mainControl));
    EXPECT_FALSE(withInfo.getInfoButton()->isMessageShown());
    // bitmapButton is a local of this test, while the molecule lives until TearDown, so the
    // pointer must be cleared before the control goes.
    owner.mainControl = nullptr;
}

}  // namespace

namespace {

// The popup run modally for a user played from a second thread.
class ModalMolecules : public UIMessageHandler {
public:
    static constexpr UINT kRunOnUIThread = WM_APP + 61;
    static constexpr DWORD kWait = 5000;

    explicit ModalMolecules(MoleculeFixture& fixture) : m_fixture(fixture) { m_manager.registerDialogHandler(this); }
    bool handleMessage(const _UIWindowsMessage& message) override {
        if (message.message == WM_INITDIALOG) SetWindowTextW(message.hwnd, u"Molecules");
        if (message.message == kRunOnUIThread) {
            (*reinterpret_cast<const std::function<void()>*>(message.lParam))();
            return true;
        }
        // WM_DESTROY reaches the dialog before its child windows are destroyed, so the controls
        // are released while their windows still exist. Route then finds no container and returns.
        if (message.message == WM_DESTROY) m_fixture.Release();
        m_fixture.Route(message);
        return false;
    }
    INT_PTR Run() {
        // Blocks the test's thread until EndDialog. The routing block travels as the creation
        // parameter, which is how the dialog's messages find m_manager and this handler.
        return DialogBoxParamW(GetUIDllModuleHandle(), MAKEINTRESOURCEW(101), nullptr, &DialogProcedure,
                               reinterpret_cast<LPARAM>(&m_block));
    }
    static HWND Wait() { return PlatformWaitForWindow(nullptr, u"#32770", u"Molecules", -1, kWait); }
    // Runs work on the thread that owns the dialog. Only the address of work is sent, which is
    // enough because SendMessageW returns after the handler has run it; a posted message could
    // outlive the function object.
    static void OnUIThread(HWND dialog, const std::function<void()>& work) {
        SendMessageW(dialog, kRunOnUIThread, 0, reinterpret_cast<LPARAM>(&work));
    }

private:
    MoleculeFixture& m_fixture;
    UIMessageManager m_manager;
    UIRoutingBlock m_block{&m_manager, 1};
};

// The window's place in its parent's client pixels. A RECT is mapped as two points, hence the 2.
// Places taken before and after a change can be compared wherever the dialog stands on the screen.
RECT PlacedAt(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

bool Shows(const kqguitest::Picture& picture, COLORREF colour) {
    for (COLORREF pixel : picture.pixels) {
        if (pixel == colour) return true;
    }
    return false;
}

// The user drops the owner-drawn combo box (its disabled item grey),
// chooses an item, and sees an info button appear before it and go again.
TEST(UIMoleculeOnAPopupTest, TheUserDropsAnOwnerDrawnComboAndSeesAnInfoButtonComeAndGo) {
    kqguitest::ScopedTestCreator text(kText);
    MoleculeFixture fixture(kInfoThenDecoration);
    fixture.GiveCombo(0, {u"Plain", u"Transparency", u"Labels"}, {false, true, false});
    ModalMolecules popup(fixture);
    // The script starts on its own thread before the popup exists, so its first step is to wait
    // for it. What it captures by reference stays alive, since this function goes on to Run and
    // Finish.
    PlatformScriptedUser user([&] {
        HWND dialog = ModalMolecules::Wait();
        ASSERT_NE(dialog, nullptr);
        // The molecule and its control are read from this thread only once the dialog is idle,
        // after WM_INITDIALOG has made them.
        ASSERT_TRUE(PlatformWaitForIdle(dialog, ModalMolecules::kWait));
        TestMolecule& molecule = fixture.Molecule(0);
        HWND combo = molecule.mainControl->getHwnd();
        kqguitest::CaptureState(dialog, "combo");

        ASSERT_TRUE(PlatformClick(combo));
        // The dropped list is a window of its own with the class ComboLBox and not a child of the
        // dialog, so it is searched for among the top-level windows.
        HWND list = PlatformWaitForWindow(nullptr, u"ComboLBox", nullptr, -1, ModalMolecules::kWait);
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(PlatformWaitForIdle(dialog, ModalMolecules::kWait));
        const kqguitest::Picture dropped = kqguitest::CaptureState(list, "combo-dropped");
        EXPECT_TRUE(Shows(dropped, GetSysColor(COLOR_GRAYTEXT)));     // "Transparency"
        EXPECT_TRUE(Shows(dropped, GetSysColor(COLOR_HIGHLIGHT)));    // the selected "Plain"
        ASSERT_TRUE(PlatformPressKey(combo, VK_ESCAPE));
        ASSERT_TRUE(PlatformWaitForIdle(dialog, ModalMolecules::kWait));
        ASSERT_TRUE(PlatformChooseItem(combo, 2));
        ASSERT_TRUE(PlatformWaitForIdle(dialog, ModalMolecules::kWait));
        EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2);

        const RECT before = PlacedAt(combo);
        // A window belongs to the thread that creates it, so the info button has to be made and
        // removed on the dialog's thread and not on the user's.
        ModalMolecules::OnUIThread(dialog, [&] {
            molecule.updateInfoButton(kFeature, InterpretedState(false, kInfo, kRestriction), molecule.mainControl);
        });
        ASSERT_NE(molecule.getInfoButton(), nullptr);
        HWND button = molecule.getInfoButton()->getHwnd();
        ASSERT_TRUE(PlatformWaitForIdle(dialog, ModalMolecules::kWait));
        EXPECT_EQ(PlacedAt(button).left, before.left);
        EXPECT_EQ(PlacedAt(combo).left, before.left + 18);
        EXPECT_EQ(molecule.getInfoButton()->getKind(), InfoButton::kRestriction);
        const kqguitest::Picture shown = kqguitest::CaptureState(dialog, "info-button");
        // Compares a point inside the button with one 22 pixels further down in the same column;
        // different colours show that the button was painted and not merely created.
        EXPECT_NE(shown.At(PlacedAt(button).left + 8, PlacedAt(button).top + 8),
                  shown.At(PlacedAt(button).left + 8, PlacedAt(button).top + 30));

        ModalMolecules::OnUIThread(dialog, [&] {
            molecule.updateInfoButton(kFeature, InterpretedState(false, CZString(), CZString()),
                                      molecule.mainControl);
        });
        ASSERT_TRUE(PlatformWaitForIdle(dialog, ModalMolecules::kWait));
        EXPECT_EQ(molecule.getInfoButton(), nullptr);
        EXPECT_FALSE(IsWindow(button));
        EXPECT_EQ(PlacedAt(combo).left, before.left);
        kqguitest::CaptureState(dialog, "info-button-removed");
        ModalMolecules::OnUIThread(dialog, [dialog] { EndDialog(dialog, IDOK); });
    });
    // Run returns the value the script gave to EndDialog. Finish comes after it because the script
    // needs the running popup to get to its end; an empty text means that it had nothing to
    // report.
    EXPECT_EQ(popup.Run(), IDOK);
    EXPECT_EQ(user.Finish(), "");
}

}  // namespace

}  // namespace ui_molecule_test
