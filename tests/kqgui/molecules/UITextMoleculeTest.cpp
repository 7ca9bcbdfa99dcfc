// The text, hyperlink, web-link and tree-view molecules on the pages of
// tests/fixtures/pages/texts.txt: a text following its string feature, the
// read-only rule and its flag, a link whose shown text follows the feature
// while its URL stays, a link to the default address of the text table,
// clicks that reach the browser only for web addresses, web links without
// their link, and the tree view's place.
#include <gtest/gtest.h>

#include "uicomponent/controls/InfoButton.h"
#include "uicomponent/controls/UIControlIdAllocator.h"
#include "uicomponent/controls/UIHyperlinkTextControl.h"
#include "uicomponent/controls/UITextControl.h"
#include "uicomponent/molecules/UITextMolecule.h"
#include "uicomponent/molecules/UITreeViewMolecule.h"
#include "uicomponent/molecules/UIWebLinkMolecule.h"
#include "tests/kqgui/StandardMoleculeTestSupport.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/controls/WinCommonControls.h"
#include "datamodel/ground/FeatureIds.h"

namespace ui_text_molecule_test {

namespace {

using kqguitest::MoleculeFeatureServices;
using kqguitest::MoleculePage;

const CZString kAddress(u"https://printer.example/system");

// Fetches a molecule by its place in the container. A bad index or another type throws, so a test
// stops there instead of working on the wrong object. The reference is valid only as long as the
// container keeps the molecule.
template <typename T>
T& Molecule(UIMoleculeContainer& container, size_t index) {
    return dynamic_cast<T&>(*container.getMolecules().at(index));
}

// On the link's text: the link narrows itself to its text under the mouse.
const POINT kOnText{4, 4};

// Reads at most 259 characters, as the buffer also holds the terminator; longer text is cut. A
// window without text gives an empty string.
CZString TextOf(HWND window) {
    WCHAR text[260] = {};
    GetWindowTextW(window, text, 260);
    return CZString(text);
}

class UITextMoleculeTest : public ::testing::Test {
protected:
    // The records of opened addresses are kept outside the fixture, so they are emptied before
    // each test. The exact counts below rely on it.
    void SetUp() override { PlatformResetHelpAndShellRecords(); }
    void SetString(int feature, const CZString& text) {
        features.GetStringFeature(kqguitest::Numbered(feature)).SetValue(text);
    }
    // Shared by all pages a test builds. As a member it outlives the pages, which are locals of
    // the test bodies.
    MoleculeFeatureServices features;
};

TEST_F(UITextMoleculeTest, AnEmptyLabelFollowsItsStringFeatureAndALabelNeverChanges) {
    features.Support(FeatureIds::kJobName);
    // Set before the page is built, so the text is there when the popup first shows.
    SetString(FeatureIds::kJobName, CZString(u"Quarterly report"));
    MoleculePage page(features, "texts", 1, u"Texts");
    UIMoleculeContainer& container = page.Build();
    ASSERT_EQ(container.getMolecules().size(), 2u);
    auto& follows = Molecule<UITextMolecule>(container, 0);
    auto& fixed = Molecule<UITextMolecule>(container, 1);
    EXPECT_EQ(follows.getHeight(), 8);
    page.Run([&](HWND popup) {
        HWND shown = follows.getControl()->UIControl::getHwnd();
        HWND label = fixed.getControl()->UIControl::getHwnd();
        EXPECT_EQ(TextOf(shown), CZString(u"Quarterly report"));
        EXPECT_EQ(TextOf(label), CZString(u"Job name"));
        // The texts are read straight after this call without waiting for idle, so the control
        // must take over the new value while the feature is being set.
        MoleculePage::OnUIThread(popup, [&] { SetString(FeatureIds::kJobName, CZString(u"Invoices")); });
        EXPECT_EQ(TextOf(shown), CZString(u"Invoices"));
        EXPECT_EQ(TextOf(label), CZString(u"Job name"));
        ASSERT_TRUE(PlatformWaitForIdle(popup, MoleculePage::kWait));
        kqguitest::CaptureState(popup, "texts");
    });

    // A feature the model does not support shows no text.
    features.supported.clear();
    // A fresh page, since support is looked at when the molecules are built. Both are dropped,
    // including the one with a fixed label.
    MoleculePage unsupported(features, "texts", 1, u"Texts");
    EXPECT_TRUE(unsupported.Build().getMolecules().empty());
}

TEST_F(UITextMoleculeTest, FlagBitZeroKeepsATextEnabledWhileItsFeatureIsReadOnly) {
    features.Support(FeatureIds::kJobName);
    // Must be in place before the page opens, as the first checks expect the read-only state
    // without any announcement.
    features.chosen.readOnly.insert(FeatureIds::kJobName);
    MoleculePage page(features, "texts", 2, u"Read-only");
    UIMoleculeContainer& container = page.Build();
    auto& kept = Molecule<UITextMolecule>(container, 0);
    auto& follows = Molecule<UITextMolecule>(container, 1);
    page.Run([&](HWND popup) {
        // Both molecules hang on the same read-only feature, so the difference between them comes
        // from their definitions alone.
        EXPECT_TRUE(IsWindowEnabled(kept.getControl()->UIControl::getHwnd()));
        EXPECT_FALSE(IsWindowEnabled(follows.getControl()->UIControl::getHwnd()));
        kqguitest::CaptureState(popup, "read-only");
        // A disabled feature disables both.
        MoleculePage::OnUIThread(popup, [&] {
            features.SetState(FeatureIds::kJobName, true);
            // Changing the state and announcing it are two steps, and the state comes first so
            // that whoever is notified finds the new one.
            features.AnnounceState(FeatureIds::kJobName);
        });
        // Only the first text is tested again; the other was already disabled by the read-only
        // rule.
        EXPECT_FALSE(IsWindowEnabled(kept.getControl()->UIControl::getHwnd()));
    });
}

TEST_F(UITextMoleculeTest, AnInformationMessageOfTheFeatureShowsAnInfoButtonBeforeTheText) {
    features.Support(FeatureIds::kJobName);
    MoleculePage page(features, "texts", 1, u"Texts");
    auto& label = Molecule<UITextMolecule>(page.Build(), 1);
    page.Run([&](HWND popup) {
        HWND text = label.getControl()->UIControl::getHwnd();
        // Taken before the message arrives, to show afterwards that the text has moved right and
        // made room for the button.
        const RECT before = kqguitest::UnitsOf(text);
        EXPECT_EQ(label.getInfoButton(), nullptr);
        MoleculePage::OnUIThread(popup, [&] {
            // The three false values leave the feature enabled and visible, so the message is the
            // only thing that changes.
            features.SetState(FeatureIds::kJobName, false, false, false,
                              CZString(u"The printer names its jobs itself."));
            features.AnnounceState(FeatureIds::kJobName);
        });
        ASSERT_TRUE(PlatformWaitForIdle(popup, MoleculePage::kWait));
        // Guards the dereference further down, where the button's window is asked for its
        // rectangle.
        ASSERT_NE(label.getInfoButton(), nullptr);
        EXPECT_GT(kqguitest::UnitsOf(text).left, before.left);
        // The button is drawn: its face differs from the page around it.
        const kqguitest::Picture shown = kqguitest::CaptureState(popup, "info-button");
        RECT button{};
        GetWindowRect(label.getInfoButton()->getHwnd(), &button);
        // From screen to the popup's client coordinates, so that the rectangle can index the
        // captured picture.
        MapWindowPoints(nullptr, popup, reinterpret_cast<POINT*>(&button), 2);
        bool drawn = false;
        for (int x = button.left; x < button.right; ++x) {
            // The page colour is sampled near the lower left corner, away from the button. One
            // differing pixel inside the button's rectangle is enough.
            for (int y = button.top; y < button.bottom; ++y) drawn = drawn || shown.At(x, y) != shown.At(1, shown.height - 2);
        }
        EXPECT_TRUE(drawn);
        // A hidden feature hides the text.
        MoleculePage::OnUIThread(popup, [&] {
            // The fourth argument hides the feature. The message is not passed this time.
            features.SetState(FeatureIds::kJobName, false, false, true);
            features.AnnounceState(FeatureIds::kJobName);
        });
        EXPECT_FALSE(IsWindowVisible(text));
    });
}

TEST_F(UITextMoleculeTest, TheLinkOpensTheAddressItWasMadeWithOnceForEachClick) {
    features.Support(FeatureIds::kWebLinkSystem);
    // The address has to be set before Build, because the link keeps the one it finds when it is
    // made.
    SetString(FeatureIds::kWebLinkSystem, kAddress);
    MoleculePage page(features, "texts", 3, u"Web link");
    UIMoleculeContainer& container = page.Build();
    ASSERT_EQ(container.getMolecules().size(), 1u);
    auto& web = Molecule<UIWebLinkMolecule>(container, 0);
    ASSERT_NE(web.getLink(), nullptr);
    ASSERT_NE(web.getText(), nullptr);
    // The link's 8 units, the text's 8 and a gap of 1, together 17. The text's top at 9 below
    // follows from the same sum: 8 for the link and 1 for the gap.
    EXPECT_EQ(web.getHeight(), 8 + 8 + 1);
    EXPECT_EQ(web.getAvailability(), 1);
    page.Run([&](HWND popup) {
        HWND link = web.getLink()->getControl()->UIControl::getHwnd();
        EXPECT_EQ(TextOf(link), kAddress);
        EXPECT_TRUE(IsWindowEnabled(link));
        EXPECT_EQ(kqguitest::UnitsOf(web.getText()->getControl()->UIControl::getHwnd()).top, 9);
        kqguitest::CaptureState(popup, "web-link");

        // A new value changes what the link shows, not where it leads.
        MoleculePage::OnUIThread(
            popup, [&] { SetString(FeatureIds::kWebLinkSystem, CZString(u"https://elsewhere.example/")); });
        // From here on the shown text and the kept address differ, so the clicks below tell which
        // of the two is opened.
        EXPECT_EQ(TextOf(link), CZString(u"https://elsewhere.example/"));
        ASSERT_TRUE(PlatformClick(link, &kOnText));
        ASSERT_TRUE(PlatformWaitForIdle(popup, MoleculePage::kWait));
        ASSERT_EQ(PlatformShellOpenRecords().size(), 1u);
        // A double click adds one record, not two, which makes two in all with the single click
        // before.
        ASSERT_TRUE(PlatformDoubleClick(link, &kOnText));
        ASSERT_TRUE(PlatformWaitForIdle(popup, MoleculePage::kWait));
    });
    const auto opened = PlatformShellOpenRecords();
    ASSERT_EQ(opened.size(), 2u);
    // Both records hold the first address although the link was showing the other one when it was
    // clicked.
    for (const auto& record : opened) EXPECT_EQ(CZString(record.url.c_str()), kAddress);
}

TEST_F(UITextMoleculeTest, ALinkOfAddressSourceZeroOpensTheDefaultAddressOfTheTextTable) {
    features.Support(FeatureIds::kWebLinkSystem);
    // Loaded here separately from the molecule, so the opened address can be compared with the
    // table's entry without repeating it in the test.
    const CZString address = TextResourceLoader::LoadStringW(40007);
    ASSERT_FALSE(address.IsEmpty()) << "the English text table holds the default link address";
    MoleculePage page(features, "texts", 5, u"Default link");
    auto& web = Molecule<UIWebLinkMolecule>(page.Build(), 0);
    ASSERT_NE(web.getLink(), nullptr);
    page.Run([&](HWND popup) {
        HWND link = web.getLink()->getControl()->UIControl::getHwnd();
        // The link shows a caption and not its address, so the address can only be seen in the
        // record of the click.
        EXPECT_EQ(TextOf(link), CZString(u"Zelor on the web"));
        EXPECT_TRUE(IsWindowEnabled(link));
        kqguitest::CaptureState(popup, "default-link");
        ASSERT_TRUE(PlatformClick(link, &kOnText));
        ASSERT_TRUE(PlatformWaitForIdle(popup, MoleculePage::kWait));
    });
    const auto opened = PlatformShellOpenRecords();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(CZString(opened[0].url.c_str()), address);
}

TEST_F(UITextMoleculeTest, AFileOrProgramAddressOpensNothing) {
    features.Support(FeatureIds::kWebLinkSystem);
    // One address with a file scheme and one plain path, both naming a program.
    for (const char16_t* address : {u"file:///C:/Windows/notepad.exe", u"C:\\Windows\\notepad.exe"}) {
        SetString(FeatureIds::kWebLinkSystem, CZString(address));
        // Built anew in each round, since a link does not change its address after it is made.
        MoleculePage page(features, "texts", 3, u"Web link");
        auto& web = Molecule<UIWebLinkMolecule>(page.Build(), 0);
        page.Run([&](HWND popup) {
            ASSERT_TRUE(PlatformClick(web.getLink()->getControl()->UIControl::getHwnd(), &kOnText));
            ASSERT_TRUE(PlatformWaitForIdle(popup, MoleculePage::kWait));
        });
    }
    // Tested once after both rounds; nothing clears the records in between, so an opening in
    // either round would show up here.
    EXPECT_TRUE(PlatformShellOpenRecords().empty());
}

TEST_F(UITextMoleculeTest, AWebLinkWithoutItsLinkIsDiscardedAndALinkAloneHasNoHeight) {
    // No feature is supported yet at this point, so the link is not made and the text beside it
    // goes too.
    MoleculePage without(features, "texts", 3, u"Web link");
    EXPECT_TRUE(without.Build().getMolecules().empty());

    features.Support(FeatureIds::kWebLinkSystem);
    SetString(FeatureIds::kWebLinkSystem, kAddress);
    MoleculePage alone(features, "texts", 4, u"Tree view");
    auto& web = Molecule<UIWebLinkMolecule>(alone.Build(), 0);
    ASSERT_NE(web.getLink(), nullptr);
    EXPECT_EQ(web.getText(), nullptr);
    // Without a text there is nothing to add up, and the link's own 8 units do not count either.
    EXPECT_EQ(web.getHeight(), 0);

    // An empty address leaves the link disabled.
    SetString(FeatureIds::kWebLinkSystem, CZString());
    // A new page is needed for the empty address to take effect, as the link takes its address
    // when built.
    MoleculePage empty(features, "texts", 3, u"Web link");
    auto& disabled = Molecule<UIWebLinkMolecule>(empty.Build(), 0);
    empty.Run([&](HWND popup) {
        EXPECT_FALSE(IsWindowEnabled(disabled.getLink()->getControl()->UIControl::getHwnd()));
        kqguitest::CaptureState(popup, "no-address");
    });
}

TEST_F(UITextMoleculeTest, TheTreeViewTakesTheMoleculesWidthNineUnitsBelowItsLabel) {
    static const UIRecordRoot root(kqguitest::FixturePages("texts"), 1);
    std::vector<std::unique_ptr<UIContainerData>> pages = root.makePages();
    // Indexes count from zero: the fourth page, its first column and the second molecule there.
    // The pointer is not owned, so pages must stay alive as long as the molecule uses it.
    UIMoleculeData* definition = pages.at(3)->getColumns().at(0)->getMolecules().at(1);
    kqguitest::Frame frame(features);
    UIControlIdAllocator ids(0);
    // Declared outside the callback that fills the popup, so that the script can reach the
    // molecule and it lasts until the popup has closed.
    std::unique_ptr<UITreeViewMolecule> molecule;
    HWND tree = nullptr;
    kqguitest::ModalPopup popup(u"Tree view");
    popup.fill = [&](HWND dialog) {
        // Comes first because the molecule is measured and placed in dialog units, and their size
        // depends on this dialog.
        frame.services.getDialogConversion().initDialogConversions(dialog);
        // The size and place given here are temporary; the script below finds the tree where the
        // molecule has put it.
        tree = CreateWindowExW(0, u"SysTreeView32", u"", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0, 10, 10, dialog,
                               nullptr, nullptr, nullptr);
        const _UIMoleculeInitStruct init{definition, &ids, &frame.events, &frame.services, nullptr, &features,
                                         &frame.strings, &frame.product, features.GetFeatures(), nullptr};
        molecule = std::make_unique<UITreeViewMolecule>(init, tree);
        // -1 stands for no width of its own; the width handed to place, 190, is the one the tree
        // gets.
        EXPECT_EQ(molecule->getWidth(), -1);
        // The label's 8 units, a gap of 1 and the tree's 100, together 109.
        EXPECT_EQ(molecule->getHeight(), 8 + 1 + 100);
        // Left 5, top 10, width 190. The label keeps the top at 10 and the tree starts at 10 + 8 +
        // 1 = 19. Placing comes before initialize, which receives the dialog and its font.
        molecule->place(5, 10, 190);
        molecule->initialize(dialog, reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)), nullptr,
                             nullptr);
    };
    // The user is started before popup.Run, since Run does not return until the script has closed
    // the dialog.
    PlatformScriptedUser user([&] {
        HWND dialog = popup.Wait();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(PlatformWaitForIdle(dialog, kqguitest::ModalPopup::kWait));
        const RECT placed = kqguitest::UnitsOf(tree);
        EXPECT_EQ(placed.left, 5);
        EXPECT_EQ(placed.top, 19);
        EXPECT_EQ(placed.right - placed.left, 190);
        EXPECT_EQ(placed.bottom - placed.top, 100);
        EXPECT_EQ(kqguitest::UnitsOf(molecule->getLabel()->UIControl::getHwnd()).top, 10);
        kqguitest::CaptureState(dialog, "tree-view");
        kqguitest::ModalPopup::Close(dialog);
    });
    popup.Run();
    // An empty text means the script finished without a complaint; it is asked for only after the
    // popup is closed.
    EXPECT_EQ(user.Finish(), "");
    // Released while the frame, the ids and the definition it was given pointers to are still in
    // scope.
    molecule.reset();
}

}  // namespace

}  // namespace ui_text_molecule_test
