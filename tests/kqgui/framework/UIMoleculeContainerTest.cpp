// The molecule container and its factory over test molecules on the pages
// of tests/fixtures/pages/container.txt: codes that make nothing,
// availability, the focus molecule, content, control ids, initialisation on
// a dialog with and without a font, and the settings it collects.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>
#include "uicomponent/controls/UIControlIdAllocator.h"
#include "uicomponent/ground/UIDllMain.h"
#include "uicomponent/framework/UIMoleculeContainer.h"
#include "uicomponent/controls/UIToolTips.h"
#include "datamodel/attributes/SetOfSettingIds.h"
#include "utilities/ground/ZelorException.h"
#include "tests/kqcore/TestFeatureServices.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/MoleculeTestSupport.h"
#include "tests/kqgui/PageFixtures.h"
#include "platform/gdi/WinGdi.h"
#include "datamodel/ground/FeatureIds.h"

namespace ui_molecule_container_test {

using kqguitest::MoleculeAt;
using kqguitest::ScopedTestCreator;

namespace {

constexpr int kText = 16;

// The fixture's pages by id.
enum Page {
    kCodes = 1,
    kTypeSixtyThree,
    kDecorations,
    kDecorationAndContent,
    kTwoFocusMolecules,
    kOneMolecule,
    kListedFeatures,
    kTwoMolecules,
};

class UIMoleculeContainerTest : public ::testing::Test {
protected:
    // Builds a fresh container for one fixture page on the shared model. Tests pass an idBase
    // other than 0 to get a popup's control id range.
    std::unique_ptr<UIMoleculeContainer> Build(Page page, int idBase = 0) {
        // Page ids start at 1 and the vector at 0, so kCodes (1) takes index 0 and kTwoMolecules
        // (8) index 7. The enum must therefore keep the order of the fixture's pages; at() throws
        // if a page is missing. The pointer stays in data, so a test can read the definitions or
        // build a second container from the same page, until the next Build replaces it.
        data = model.getContainers().at(page - 1);
        auto container = std::make_unique<UIMoleculeContainer>(&features, nullptr, nullptr, nullptr,
                                                               features.GetFeatures(), nullptr, idBase);
        kqguitest::BuildFrom(*container, *data);
        return container;
    }

    // Members are constructed in the order written, so the test creator and the fixture root are
    // in place before the model is constructed, and they outlive it on teardown.
    ScopedTestCreator text{kText};
    kqcoretest::TestFeatureServices features;
    kqguitest::ScopedFixtureRoot root{"container"};
    UIData model{UI_MODE_DOCUMENT, 8434, 0};
    UIContainerData* data = nullptr;
};

TEST_F(UIMoleculeContainerTest, CodesWithoutAClassAddNothingAndLeaveTheNextMoleculesAlone) {
    auto container = Build(kCodes);
    const auto& definitions = data->getColumns()[0]->getMolecules();
    ASSERT_EQ(container->getMolecules().size(), 2u);
    EXPECT_EQ(&container->getMolecules()[0]->getDefinition(), definitions[0]);
    // Definitions 1 to 4 produce no molecule, so molecule 1 belongs to definition 5. An index into
    // the molecules is not an index into the definitions.
    EXPECT_EQ(&container->getMolecules()[1]->getDefinition(), definitions[5]);
    EXPECT_EQ(container->getColumns()[0]->getMolecules(), container->getMolecules());
    // 28 and 31 make nothing by the table.
    EXPECT_EQ(UIMoleculeContainer::findFactoryRow(28)->creator, nullptr);
    // A code outside the table has no row at all, while 28 has a row with a null creator. Code
    // that looks up a creator has to check for both. The upper edge lies between 87, which is
    // found, and 88, which is not.
    EXPECT_EQ(UIMoleculeContainer::findFactoryRow(0), nullptr);
    EXPECT_EQ(UIMoleculeContainer::findFactoryRow(88), nullptr);
    EXPECT_EQ(UIMoleculeContainer::findFactoryRow(87)->type, 87);
}

// Type 63 asks the container; a container of custom molecules answers.
class CustomContainer : public UIMoleculeContainer {
public:
    using UIMoleculeContainer::UIMoleculeContainer;
    UIMolecule* createCustomMolecule(const _UIMoleculeInitStruct& init) override {
        return new kqguitest::TestMolecule(init);
    }
};

TEST_F(UIMoleculeContainerTest, TypeSixtyThreeAddsOnlyWhereTheContainerMakesCustomMolecules) {
    auto plain = Build(kTypeSixtyThree);
    EXPECT_EQ(plain->getMolecules().size(), 1u);
    CustomContainer custom(&features, nullptr, nullptr, nullptr, features.GetFeatures(), nullptr, 0);
    // data still points at the page that Build chose for plain, so both containers see the same
    // definitions and the extra molecule can come only from createCustomMolecule.
    kqguitest::BuildFrom(custom, *data);
    EXPECT_EQ(custom.getMolecules().size(), 2u);
}

// Shared by CreateCounted and the test that installs it. The exact counts expected there rely on
// nothing else raising it.
int destroyedMolecules = 0;

UIMolecule* CreateCounted(const _UIMoleculeInitStruct& init, int) {
    auto* molecule = new kqguitest::TestMolecule(init);
    molecule->onDestroy = [](kqguitest::TestMolecule*) { ++destroyedMolecules; };
    return molecule;
}

TEST_F(UIMoleculeContainerTest, AvailabilityZeroDeletesTheMoleculeAndContentNeedsAOne) {
    // Takes the place of the creator that the fixture's text member installed. It is put back at
    // the end of the test, before that member is destroyed.
    UIMoleculeCreator previous = UIMoleculeContainer::replaceCreator(kText, &CreateCounted);
    {
        auto decorations = Build(kDecorations);
        // The molecule is deleted during the build, while the container itself is still alive.
        EXPECT_EQ(destroyedMolecules, 1);
        EXPECT_EQ(decorations->getMolecules().size(), 2u);
        // Two molecules are left, yet the page has no content: having molecules is not enough.
        EXPECT_FALSE(decorations->hasContent());
        auto content = Build(kDecorationAndContent);
        EXPECT_TRUE(content->hasContent());
    }
    // The inner block ends first so that both containers are gone and the molecules they still
    // held are counted. One was deleted while the first page was built, and four more by the end
    // of the block.
    EXPECT_EQ(destroyedMolecules, 5);
    UIMoleculeContainer::replaceCreator(kText, previous);
}

TEST_F(UIMoleculeContainerTest, OfTwoFocusMoleculesTheLaterOneTakesTheFocus) {
    auto container = Build(kTwoFocusMolecules);
    EXPECT_EQ(container->getFocusMolecule(), container->getMolecules()[2]);
    // Registers the molecules and then gives the focus to the focus molecule, which is why
    // setFocus follows register in the calls of molecule 2 and is absent from those of molecule 0.
    container->registerMolecules();
    EXPECT_EQ(MoleculeAt(*container, 0).calls, std::vector<std::string>({"register"}));
    EXPECT_EQ(MoleculeAt(*container, 2).calls, std::vector<std::string>({"register", "setFocus"}));
}

TEST_F(UIMoleculeContainerTest, ControlIdsWithoutAFeatureStartAboveTheBaseOfPageOrPopup) {
    auto page = Build(kOneMolecule);
    auto popup = Build(kOneMolecule, 500);
    // The base is added to 50000: base 0 gives ids above 50000, base 500 ids above 50500. The
    // upper limit checked for the page keeps its id out of the popup's range. Asking again with
    // the same arguments gives a new id, 10 higher, not the earlier one.
    const int pageId = page->getControlIdAllocator()->allocateId(2400, kText, 0, 0);
    const int popupId = popup->getControlIdAllocator()->allocateId(2400, kText, 0, 0);
    EXPECT_GT(pageId, 50000);
    EXPECT_LT(pageId, 50500);
    EXPECT_GT(popupId, 50500);
    // Molecules get the container's allocator.
    EXPECT_EQ(popup->getControlIdAllocator()->allocateId(2400, kText, 0, 0), popupId + 10);
}

TEST_F(UIMoleculeContainerTest, InitDialogWithAnotherIdChangesNothing) {
    auto container = Build(kOneMolecule);
    // A real window without WS_VISIBLE, so nothing appears on the screen.
    HWND window = CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    const _UIWindowsMessage message{kDialogLevel, window, WM_INITDIALOG, 0, 0, 0};
    // The second argument must match the container's dialog id. A mismatch is refused before any
    // state is set, so the dialog, the tool tips and the molecules stay untouched.
    EXPECT_FALSE(container->initDialog(message, 7));
    EXPECT_EQ(container->getDialog(), nullptr);
    EXPECT_EQ(container->getToolTips(), nullptr);
    EXPECT_TRUE(MoleculeAt(*container, 0).calls.empty());
    DestroyWindow(window);
}

// A window that never got a font: the system font and a bold copy of it;
// each molecule is told the theme and the tips, then initialised.
TEST_F(UIMoleculeContainerTest, ADialogWithoutAFontGetsTheSystemFontAndABoldOne) {
    auto container = Build(kTwoMolecules);
    HWND window = CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    // Precondition of the test: 0 from WM_GETFONT means that no font was set, which forces the
    // container to fall back.
    ASSERT_EQ(SendMessageW(window, WM_GETFONT, 0, 0), 0);
    const _UIWindowsMessage message{kDialogLevel, window, WM_INITDIALOG, 0, 0, 0};
    ASSERT_TRUE(container->initDialog(message, 0));
    // This is the stock object's own handle, not a copy of it.
    EXPECT_EQ(container->getFont(), static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    LOGFONTW plain{}, bold{};
    // GetObjectW returns 0 on failure. Stopping here keeps the comparisons below from passing on
    // two structures that are both still zeroed.
    ASSERT_NE(GetObjectW(container->getFont(), sizeof plain, &plain), 0);
    ASSERT_NE(GetObjectW(container->getBoldFont(), sizeof bold, &bold), 0);
    EXPECT_EQ(bold.lfWeight, FW_BOLD);
    EXPECT_EQ(bold.lfHeight, plain.lfHeight);
    EXPECT_EQ(std::u16string(bold.lfFaceName), std::u16string(plain.lfFaceName));
    for (size_t i = 0; i < 2; ++i) {
        const kqguitest::TestMolecule& molecule = MoleculeAt(*container, i);
        // Comparing the whole list checks the order and also that no other call was made.
        EXPECT_EQ(molecule.calls, std::vector<std::string>({"setThemeEnabled", "setToolTips", "initialize"}));
        EXPECT_EQ(molecule.initializedOn, window);
        EXPECT_EQ(molecule.fonts, std::make_pair(container->getFont(), container->getBoldFont()));
        EXPECT_EQ(molecule.initializedTips, container->getToolTips());
    }
    // The container goes before the window it was initialised on, so its teardown still finds a
    // live window.
    container.reset();
    DestroyWindow(window);
}

// The molecules' settings and the listed features (a media member inside
// "media-col", a path as spelt), less what lies below the wildcard feature.
TEST_F(UIMoleculeContainerTest, CollectsTheMoleculesSettingsAndTheListedFeatures) {
    auto container = Build(kListedFeatures);
    const FeatureIdWithContext copies{FeatureId(FeatureIds::kZdrvJob)};
    const FeatureIdWithContext none{FeatureId(DataModelIds::FEATURE_ANY)};
    // The two dialog sets are left empty, so the collection needs no popup launcher and can
    // finish.
    MoleculeAt(*container, 0).onCollect = [&](SetOfSettingIds& settings, std::set<DialogId>&, std::set<DialogId>&) {
        settings.InsertSetting(copies);
        settings.InsertSetting(none);
    };
    SetOfSettingIds settings;
    container->collectAllSettingIds(settings);
    // A path is built from the outside in: first the collection, then the member pushed below it.
    // PushFeature can be chained, as for the three-level path that follows.
    FeatureIdWithContext mediaSize{FeatureId(FeatureIds::kMediaCol)};
    mediaSize.PushFeature(FeatureId(FeatureIds::kMediaSize));
    FeatureIdWithContext effectiveType{FeatureId(FeatureIds::kZdrvEffectiveCol)};
    effectiveType.PushFeature(FeatureId(FeatureIds::kMediaCol)).PushFeature(FeatureId(FeatureIds::kMediaType));
    // The four are copies from the molecule, and mediaSize, effectiveType and kSides from the
    // page's feature list. The molecule inserted none as well, but it is dropped from the result.
    EXPECT_EQ(settings.GetSize(), 4u);
    EXPECT_TRUE(settings.Contains(effectiveType));
    EXPECT_TRUE(settings.Contains(copies));
    EXPECT_TRUE(settings.Contains(mediaSize));
    EXPECT_TRUE(settings.Contains(FeatureIdWithContext{FeatureId(FeatureIds::kSides)}));
    EXPECT_FALSE(settings.Contains(none));
}

// Dialogs a molecule can open are expanded by the popup launcher; without
// one the collection fails instead of leaving them out.
TEST_F(UIMoleculeContainerTest, RecordedDialogsWithoutAPopupLauncherAreAnError) {
    auto container = Build(kOneMolecule);
    MoleculeAt(*container, 0).onCollect = [](SetOfSettingIds&, std::set<DialogId>& dialogs, std::set<DialogId>&) {
        // One recorded dialog id is enough to make the collection fail, even though the molecule
        // adds no settings.
        dialogs.insert(33);
    };
    SetOfSettingIds settings;
    EXPECT_THROW(container->collectAllSettingIds(settings), ZelorException);
}

}  // namespace

}  // namespace ui_molecule_container_test
