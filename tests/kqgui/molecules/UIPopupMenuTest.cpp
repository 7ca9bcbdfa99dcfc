// The popup menus of the menu molecules on the popups of
// tests/fixtures/pages/menus.txt: what a build appends (separators,
// headers, hidden and gated items, offered values without items, pictures,
// check marks, the user-defined value last, submenus and their group keys),
// the plain form of the automation mode, and the menu molecule: opening on
// its launch event over the event's window, its caption, the choices it
// carries out and its owner-drawn item widths. The menus are tracked by the
// platform's scripted menu, the drawings written as PNGs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "uicomponent/controls/UIButtonControl.h"
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/controls/UIControlIdAllocator.h"
#include "uicomponent/controls/UIImageControl.h"
#include "uicomponent/molecules/UIMenuMolecule.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "uicomponent/molecules/UIPopupMenu.h"
#include "uicomponent/controls/UITextControl.h"
#include "constraintengine/state/IStateInfoManager.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "constraintengine/rules/features/InterpretedState.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"
#include "platform/gdi/WinGdi.h"
#include "platform/gdi/WinUserDraw.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace ui_popup_menu_test {

namespace {

using namespace DataModelIds;
using kqguitest::FrameMolecule;
using kqguitest::Numbered;
using kqguitest::Path;

constexpr DWORD kWait = 5000;
// Feature number that SetUp registers. Whether it has a value decides the check mark in mode 2.
constexpr int kCheckCondition = 2257;

// Cuts each UTF-16 unit down to one char, so the result is right only for ASCII text such as the
// labels compared here.
std::string Narrow(const CZString& text) {
    const std::u16string wide(text.c_str());
    return std::string(wide.begin(), wide.end());
}

ValueId V(int value) { return ValueId(static_cast<tagValueEnum>(value)); }

// States by feature number and by value; everything else enabled.
class MenuStates : public IStateInfoManager {
public:
    // Looks up by feature number alone and ignores the context. The answer is a copy, so a test
    // may add entries between two menus without touching states handed out earlier.
    std::shared_ptr<InterpretedState> GetInterpretedState(const FeatureIdWithContext& feature) const override {
        auto found = features.find(feature.GetFeatureId().GetFeatureEnum());
        return std::make_shared<InterpretedState>(found != features.end() ? found->second : enabled);
    }
    std::shared_ptr<InterpretedState> GetUnspecifiedInterpretedState(const FeatureIdWithContext&) const override {
        return nullptr;
    }
    // Appends one state per asked value, in the order asked, and does not clear found. States are
    // keyed by value only: a disabled long edge is disabled for whichever feature asks.
    int GetOptionInterpretedStates(const FeatureIdWithContext&, const std::vector<ValueId>& asked,
                                   std::vector<InterpretedState>& found, bool, CZString*, CZString*) const override {
        for (const ValueId& value : asked) {
            auto state = values.find(value.GetValueEnum());
            found.push_back(state != values.end() ? state->second : enabled);
        }
        return InterpretedState::NOT_CONSTRAINED_PRIORITY;
    }
    void AddOptionLink(const FeatureIdWithContext&, const ValueId&, const FeatureIdWithContext&,
                       const ValueId&) override {}
    static InterpretedState Disabled() { return InterpretedState(true, CZString(), CZString()); }
    static InterpretedState Hidden() { return InterpretedState(false, false, true, CZString(), CZString(), 0); }
    // Differs from Disabled in leaving the first flag false and carrying a text. The menus keep
    // such a value selectable and mark it, where a disabled one is greyed or left out.
    static InterpretedState Restricted() {
        return InterpretedState(false, CZString(), CZString(u"Your administrator restricts this value."));
    }
    const InterpretedState enabled{false, CZString(), CZString()};
    std::map<int, InterpretedState> features;
    std::map<int, InterpretedState> values;
};

// Read-only by feature number.
class ReadOnlyPolicies : public kqcoretest::NoCapabilityPolicies {
public:
    // Any context of the feature counts as read-only once its number is in the set; the second
    // argument has no influence.
    bool IsReadOnly(const FeatureIdWithContext& feature, bool) const override {
        return readOnly.count(feature.GetFeatureId().GetFeatureEnum()) != 0;
    }
    std::set<int> readOnly;
};

// Hands out its own states and policies by address, so what a test changes in them is seen by the
// next menu build without any further registration.
class MenuFeatureServices : public kqguitest::FrameFeatureServices {
public:
    const IStateInfoManager* GetStateInfoManagerPtr() const override { return &states; }
    const FeaturePolicies& GetFeaturePoliciesRef() const override { return menuPolicies; }
    MenuStates states;
    ReadOnlyPolicies menuPolicies;
};

// The menu of the paper and saved-settings subclasses: label, button and
// picture made through the molecule's own operations.
class ButtonedMenu : public UIMenuMolecule {
public:
    using UIMenuMolecule::UIMenuMolecule;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int) { return new ButtonedMenu(init); }
    // Makes the controls before the base class initializes. They take consecutive ids from 3000 in
    // definition order, and a control of another kind uses up no id.
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* tips) override {
        int id = 3000;
        for (const UIControlData* control : m_definition->getControls()) {
            if (control->getType() == 12) createLabelControl(*control, id++, dialog, font, boldFont);
            if (control->getType() == 14) createTextButton(*control, id++, dialog, font, tips);
            // Pictures are recognised by their definition class, whereas label and button go by
            // the type numbers 12 and 14.
            if (const auto* picture = dynamic_cast<const UIImageControlData*>(control)) {
                createPictureControl(*picture, id++, dialog, font, tips);
            }
        }
        UIMenuMolecule::initialize(dialog, font, boldFont, tips);
    }
};

// Member order matters: frame is built on features and is destroyed before it, and the creator and
// the fixture root are in place before either.
class UIPopupMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformResetMenus();
        // The row has to exist before any test addresses 2257 through Numbered or a menu reads its
        // value.
        kqguitest::RegisterFeatureRows({{kCheckCondition, u"zdrv-priv-ui-menu-check-condition", FeatureIds::kJobName}});
        // Each feature is entered twice, in the services' own supported set and in the
        // capabilities, so that both ways of asking give the same answer.
        for (int feature : {FeatureIds::kSides, FeatureIds::kCopies, FeatureIds::kZdrvLoginNameAsSenderName,
                            FeatureIds::kZdrvLoginNameAsRecipientName}) {
            features.Support(feature);
            features.GetCapabilitiesRef().AddSupportedFeature(FeatureIdWithContext(), Numbered(feature).GetFeatureId(),
                                                              true);
        }
        // These three are the offered values; a menu that adds offered values without items picks
        // from this list.
        features.GetCapabilitiesRef().SetSupportedValues(
            Numbered(FeatureIds::kSides),
            {V(ValueIds::kSides_OneSided), V(ValueIds::kSides_TwoSidedLongEdge), V(ValueIds::kSides_TwoSidedShortEdge)},
            false);
        features.GetCapabilitiesRef().AddUserDefinableFeature(FeatureIdWithContext(),
                                                              Numbered(FeatureIds::kSides).GetFeatureId(), true);
        // One-sided is the value in force at the start, which is why "One side checked" heads most
        // of the expected menus.
        features.GetOptionFeature(Numbered(FeatureIds::kSides)).SetValue(V(ValueIds::kSides_OneSided));
    }
    // Opens popup id ("Menus <id>") for act, then cancels it unless act
    // closed it; molecule(i) is the popup's molecule i meanwhile.
    bool Open(DialogId id, const std::function<void(HWND)>& act) {
        // Keeps a pointer into the open popup's container. It is good only while that popup lives,
        // so Menu() belongs inside the act function passed to Open.
        root.popupBehaviour(id).onInitialize = [this](FrameMolecule& frame) {
            molecules = &frame.container()->getMolecules();
        };
        CZString title;
        title.Format(u"Menus %d", id);
        return frame.play(id, features.GetFeatures(), title.c_str(), act, 15000);
    }
    // A wrong index or a molecule that is not a menu throws here, before a test can compare
    // against the wrong object.
    UIMenuMolecule& Menu(size_t index) const { return dynamic_cast<UIMenuMolecule&>(*molecules->at(index)); }
    // The event that opens the menu of launch over window, with a pick.
    PlatformMenuRecord Launch(HWND popup, int launch, HWND window, UINT pick = 0) {
        // Queued before the event goes out, because the menu is tracked while the notification
        // runs and takes its pick then. A pick of 0 queues nothing.
        if (pick != 0) PlatformQueueMenuPick(pick);
        const size_t before = PlatformMenuRecords().size();
        FrameMolecule::OnUIThread(popup, [&] {
            frame.events.notifyDataModel(EVENT_DRIVER_UI_LAUNCH_MENU, Numbered(launch), window);
        });
        const auto records = PlatformMenuRecords();
        // Exactly one menu may open per launch; two molecules answering the same feature would
        // fail here as well.
        EXPECT_EQ(records.size(), before + 1) << "no menu for " << launch;
        // Without a new record the answer is an empty one, not the previous menu's, so a caller
        // cannot check stale items by accident.
        return records.size() > before ? records.back() : PlatformMenuRecord{};
    }
    // The appended items of a record: texts, "-" for separators, "[sub]"
    // for submenus, with " grey" and " checked" from the item's flags.
    std::vector<std::string> Describe(const PlatformMenuRecord& record, const UIPopupMenu& menu) {
        // Ids are resolved against the menu's present items, so record should come from the latest
        // launch of that same menu.
        std::vector<std::string> out;
        for (UINT id : record.commandIds) {
            // Separators, submenus and headers have fixed ids and are told apart before the
            // lookup, which serves ordinary items only.
            if (id == 0) {
                out.push_back("-");
                continue;
            }
            if (id == static_cast<UINT>(-1)) {
                out.push_back("[sub]");
                continue;
            }
            if (id == 100000) {
                out.push_back("[header]");
                continue;
            }
            const UIPopupMenuItem* item = menu.findItemById(static_cast<int>(id));
            if (item == nullptr) {
                // An id the menu does not know stays visible as "?" and its number, so the
                // comparison fails with a readable list.
                out.push_back("?" + std::to_string(id));
                continue;
            }
            // The lookup on a const menu yields a const item while getText is not const; nothing
            // is changed through the cast.
            std::string text = Narrow(const_cast<UIPopupMenuItem*>(item)->getText());
            // Grey is added before checked, so an item with both flags reads "Long edge grey
            // checked".
            if (item->getFlags() & MF_GRAYED) text += " grey";
            if (item->getFlags() & MF_CHECKED) text += " checked";
            out.push_back(text);
        }
        return out;
    }
    static void SaveDrawing(const char* name) {
        const char* shots = std::getenv("KQ_SCREENSHOTS");
        // Writes nothing unless KQ_SCREENSHOTS names a folder and a menu has been drawn; ordinary
        // runs pass through silently.
        if (shots == nullptr || *shots == '\0' || PlatformLastMenuDC() == nullptr) return;
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        // The file lands in a folder per test, for example
        // UIPopupMenuTest.TheAutomationModeAppendsPlainTextItems under the screenshot folder.
        const std::string path = std::string(shots) + "/" + test->test_suite_name() + "." + test->name() + "/" + name;
        const std::u16string wide(path.begin(), path.end());
        EXPECT_TRUE(PlatformGdiWritePng(PlatformLastMenuDC(), wide.c_str()));
    }

    kqguitest::ScopedFrameCreator creator;
    kqguitest::RecordingFixtureRoot root{"menus"};
    MenuFeatureServices features;
    kqguitest::Frame frame{features};
    const std::vector<UIMolecule*>* molecules = nullptr;
};

TEST_F(UIPopupMenuTest, SeparatorsHeadersHiddenItemsTheUserValueLastAndSubmenus) {
    // Of the two disabled features, copies accounts for the grey "Gated" action and the recipient
    // name for its own toggle. Both are set before the popup opens so that the first build sees
    // them.
    features.states.features.emplace(FeatureIds::kCopies, MenuStates::Disabled());
    features.states.features.emplace(FeatureIds::kZdrvLoginNameAsRecipientName, MenuStates::Disabled());
    Open(1, [&](HWND popup) {
        const PlatformMenuRecord record = Launch(popup, FeatureIds::kSides, popup);
        SaveDrawing("menu-1.png");
        FrameMolecule::OnUIThread(popup, [&] {
            const UIPopupMenu& menu = *Menu(1).getMenu();
            // No separator before the first appended section; none for the
            // header whose items are hidden; an action greyed by its gate,
            // a toggle by its own feature.
            EXPECT_EQ(Describe(record, menu),
                      (std::vector<std::string>{"One side checked", "Long edge", "Custom", "-", "Defaults",
                                                "Gated grey", "Defaults again", "[header]", "Sender is me",
                                                "Recipient is me grey", "[sub]", "[sub]"}));
            // The header's id, in every menu; submenus keyed 1 and 2.
            EXPECT_EQ(record.commandIds.at(7), 100000u);
            std::vector<int> keys;
            for (const auto& item : menu.getItems()) {
                if (const auto* sub = dynamic_cast<const UIPopupMenuSubMenuItem*>(item.get())) {
                    keys.push_back(sub->getChild()->getGroupKey());
                    // A submenu's ids start at its key times 10000, so dividing drops the
                    // remainder and gives the key back: 14422 / 10000 is 1.
                    EXPECT_EQ(sub->getCommandId() / 10000, sub->getChild()->getGroupKey());
                }
            }
            EXPECT_EQ(keys, (std::vector<int>{1, 2}));
            // Two items of one action and parameter: the second takes an id
            // of its own, and each id answers for its own item.
            const int defaults = record.commandIds.at(4);
            // Indexes count every appended item, the separator at 3 included, which puts
            // "Defaults" at 4 and "Defaults again" at 6.
            EXPECT_NE(record.commandIds.at(6), record.commandIds.at(4));
            EXPECT_EQ(Narrow(menu.findItemDefinition(defaults)->getLabel()), "Defaults");
            EXPECT_EQ(Narrow(menu.findItemDefinition(static_cast<int>(record.commandIds.at(6)))->getLabel()),
                      "Defaults again");
            EXPECT_EQ(menu.findItemDefinition(100000)->getItemKind(), 7);
            // 14422 is 10000 for submenu 1 plus 4422 for the short edge, next to 4420 and 4421 for
            // the other two sides values.
            ASSERT_NE(menu.findItemById(14422), nullptr);
            EXPECT_EQ(Narrow(menu.findItemById(14422)->getText()), "Short edge");
            // findItemById also reaches into submenus, so ownership is what tells a submenu's id
            // from a top-level one such as defaults.
            EXPECT_TRUE(menu.submenuOwnsCommandId(14422));
            EXPECT_FALSE(menu.submenuOwnsCommandId(defaults));
        });
        // In the automation mode the texts are Windows' own: the header
        // shown is the one whose items are.
        features.Support(FeatureIds::kZdrvPrivUiAutomationMode);
        const PlatformMenuRecord plain = Launch(popup, FeatureIds::kSides, popup);
        // Separators hold a place among the texts too, so the positions match those of the first
        // record.
        EXPECT_EQ(plain.texts.at(6), u"Defaults again");
        EXPECT_EQ(plain.texts.at(7), u"Names");
        // Taken back so that the launches below build the ordinary owner-drawn menu again.
        features.supported.erase(FeatureIds::kZdrvPrivUiAutomationMode);
        // Choosing the header does nothing; choosing the unspecified toggle
        // sets it.
        Launch(popup, FeatureIds::kSides, popup, 100000);
        EXPECT_FALSE(features.Boolean(FeatureIds::kZdrvLoginNameAsSenderName));
        // A toggle's command id is its feature number, so the feature constant itself can serve as
        // the pick.
        Launch(popup, FeatureIds::kSides, popup, FeatureIds::kZdrvLoginNameAsSenderName);
        FrameMolecule::OnUIThread(popup,
                                  [&] { EXPECT_TRUE(features.Boolean(FeatureIds::kZdrvLoginNameAsSenderName)); });
    });
}

TEST_F(UIPopupMenuTest, OfferedValuesPicturesDisabledValuesAndCheckModes) {
    // The two states are told apart by the results: the restricted short edge is still offered,
    // the disabled long edge is dropped from the first menu and greyed in the second.
    features.states.values.emplace(ValueIds::kSides_TwoSidedShortEdge, MenuStates::Restricted());
    features.states.values.emplace(ValueIds::kSides_TwoSidedLongEdge, MenuStates::Disabled());
    Open(2, [&](HWND popup) {
        // Added after the defined ones, restriction-marked by the same
        // rule; the disabled kind-8 value is left out.
        PlatformMenuRecord record = Launch(popup, FeatureIds::kSides, popup);
        SaveDrawing("menu-added-values.png");
        FrameMolecule::OnUIThread(popup, [&] {
            const UIPopupMenu& menu = *Menu(1).getMenu();
            // The added value has no item and so no label; it appears under its keyword.
            EXPECT_EQ(Describe(record, menu), (std::vector<std::string>{"One side checked", "two-sided-short-edge"}));
            UIPopupMenuItem* added = menu.findItemById(static_cast<int>(record.commandIds.at(1)));
            ASSERT_NE(added, nullptr);
            EXPECT_NE(dynamic_cast<UIPopupMenuDynamicValueItem*>(added), nullptr);
            // The restricted value carries a 16 pixel wide picture, while the unrestricted "One
            // side" has a width of 0.
            EXPECT_EQ(added->getImageSize().cx, 16);
            EXPECT_NE(added->getImage(nullptr), nullptr);
            EXPECT_EQ(menu.findItemById(static_cast<int>(record.commandIds.at(0)))->getImageSize().cx, 0);
        });
        // A disabled kind-0 value is greyed.
        record = Launch(popup, FeatureIds::kCopies, popup);
        FrameMolecule::OnUIThread(popup, [&] {
            EXPECT_EQ(Describe(record, *Menu(2).getMenu()),
                      (std::vector<std::string>{"One side checked", "Long edge grey"}));
        });
        // Mode 1: no marks; mode 2: the mark only while 2257 is unspecified.
        record = Launch(popup, FeatureIds::kMediaType, popup);
        FrameMolecule::OnUIThread(popup, [&] {
            EXPECT_EQ(Describe(record, *Menu(3).getMenu()), (std::vector<std::string>{"One side"}));
        });
        record = Launch(popup, FeatureIds::kJobName, popup);
        FrameMolecule::OnUIThread(popup, [&] {
            EXPECT_EQ(Describe(record, *Menu(4).getMenu()), (std::vector<std::string>{"One side checked"}));
            // Set between two launches of the same menu: the mark must be decided anew at each
            // opening, not kept from the first.
            features.GetStringFeature(Numbered(kCheckCondition)).SetValue(CZString(u"set"));
        });
        record = Launch(popup, FeatureIds::kJobName, popup);
        FrameMolecule::OnUIThread(popup, [&] {
            EXPECT_EQ(Describe(record, *Menu(4).getMenu()), (std::vector<std::string>{"One side"}));
        });
    });
}

TEST_F(UIPopupMenuTest, TheAutomationModeAppendsPlainTextItems) {
    features.Support(FeatureIds::kZdrvPrivUiAutomationMode);
    features.states.values.emplace(ValueIds::kSides_TwoSidedShortEdge, MenuStates::Restricted());
    Open(2, [&](HWND popup) {
        const PlatformMenuRecord record = Launch(popup, FeatureIds::kSides, popup);
        // Long edge is enabled here, unlike in the previous test, so all three values appear, the
        // restricted one with no picture.
        EXPECT_EQ(record.texts, (std::vector<std::u16string>{u"One side", u"Long edge", u"two-sided-short-edge"}));
        FrameMolecule::OnUIThread(popup, [&] {
            const UIPopupMenu& menu = *Menu(1).getMenu();
            for (UINT id : record.commandIds) {
                UIPopupMenuItem* item = menu.findItemById(static_cast<int>(id));
                ASSERT_NE(item, nullptr);
                EXPECT_EQ(item->getImage(nullptr), nullptr);
                // Asks the real menu handle by command id. An id missing from it gives -1, which
                // has the owner-draw bit set and so fails too.
                EXPECT_EQ(GetMenuState(menu.getMenu(), id, MF_BYCOMMAND) & MF_OWNERDRAW, 0u);
            }
        });
    });
}

// Builds molecules of type 23 as ButtonedMenu while a test runs. The swap precedes any popup,
// since popups open only in the test bodies.
class UIMenuMoleculeTest : public UIPopupMenuTest {
protected:
    UIMenuMoleculeTest() : m_previous(UIMoleculeContainer::replaceCreator(23, &ButtonedMenu::Create)) {}
    ~UIMenuMoleculeTest() override { UIMoleculeContainer::replaceCreator(23, m_previous); }
    static std::u16string Caption(HWND button) {
        // Holds 63 characters and the terminator; the zeroed buffer gives an empty caption if
        // nothing is read.
        WCHAR text[64] = {};
        GetWindowTextW(button, text, 64);
        return text;
    }
    UIMoleculeCreator m_previous;
};

TEST_F(UIMenuMoleculeTest, TheLaunchEventOpensOnlyItsOwnMenuOverTheEventsWindow) {
    Open(1, [&](HWND popup) {
        const size_t before = PlatformMenuRecords().size();
        FrameMolecule::OnUIThread(popup, [&] {
            frame.events.notifyDataModel(EVENT_DRIVER_UI_LAUNCH_MENU, Numbered(FeatureIds::kCopies), popup);
        });
        // The menu of popup 1 listens for the sides feature, so the event for copies must leave
        // the number of records unchanged.
        EXPECT_EQ(PlatformMenuRecords().size(), before);
        // Over another window of the UI thread: the popup's frame molecule's
        // own window stands in.
        HWND other = GetDlgItem(popup, IDCANCEL) != nullptr ? GetDlgItem(popup, IDCANCEL) : popup;
        // The menu's owner must be the window the event carried. The Cancel button plays that
        // part, or the popup itself if it has none.
        EXPECT_EQ(Launch(popup, FeatureIds::kSides, other).owner, other);
    });
}

TEST_F(UIMenuMoleculeTest, TheCaptionFollowsTheShownValueAndAChoiceSetsAndActsInOneTransaction) {
    kqguitest::EventRecorder events(features, {static_cast<EventEnum>(21052)});
    int valueAtEvent = 0;
    // Runs while the event is being delivered, so it captures the sides value at that very moment,
    // not the one left at the end.
    events.onEvent = [&](EventEnum) {
        ValueId value;
        // The flag lets the read pass without an assertion if sides has no value; the enum then
        // comes from the default ValueId.
        features.GetOptionFeature(Numbered(FeatureIds::kSides)).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
        valueAtEvent = value.GetValueEnum();
    };
    EXPECT_TRUE(Open(3, [&](HWND popup) {
        HWND button = PlatformWaitForWindow(popup, u"Button", u"One side", -1, kWait);
        ASSERT_NE(button, nullptr);
        FrameMolecule::OnUIThread(popup, [&] { features.SetOption(u"sides", u"two-sided-long-edge"); });
        EXPECT_EQ(Caption(button), u"Long edge");
        // A value without an item keeps the caption.
        FrameMolecule::OnUIThread(popup, [&] { features.SetOption(u"sides", u"two-sided-short-edge"); });
        EXPECT_EQ(Caption(button), u"Long edge");
        // The user clicks the button and picks the value with an action.
        PlatformQueueMenuPick(4421);
        // The pick was queued first, as the click opens the menu. At this point sides is the short
        // edge, so the long edge seen at the event can only come from the pick.
        EXPECT_TRUE(PlatformClickButton(button));
        PlatformWaitForIdle(popup, kWait);
        SaveDrawing("menu-3.png");
        EXPECT_EQ(events.Count(static_cast<EventEnum>(21052)), 1);
        // Posted so that act returns before the popup closes; OK is what makes Open answer true.
        PostMessageW(popup, WM_COMMAND, IDOK, 0);
    }));
    EXPECT_EQ(valueAtEvent, ValueIds::kSides_TwoSidedLongEdge);
    EXPECT_EQ(features.GetOptionFeature(Numbered(FeatureIds::kSides)).GetValue(), V(ValueIds::kSides_TwoSidedLongEdge));
}

TEST_F(UIMenuMoleculeTest, AReadOnlyShownFeatureDisablesButtonLabelAndPicture) {
    // A status feature: read-only whatever its state says.
    features.Support(u"printer-state");
    // MenuStates has no entry for this feature and reports it enabled, so the disabled controls
    // can come only from the policy.
    features.menuPolicies.readOnly.insert(FeatureId(CZString(u"printer-state")).GetFeatureEnum());
    Open(4, [&](HWND popup) {
        FrameMolecule::OnUIThread(popup, [&] {
            UIMenuMolecule& menu = Menu(1);
            EXPECT_FALSE(IsWindowEnabled(menu.getTextButton()->getHwnd()));
            EXPECT_FALSE(IsWindowEnabled(menu.getLabel()->getHwnd()));
            EXPECT_FALSE(IsWindowEnabled(menu.getPicture()->getHwnd()));
        });
    });
}

TEST_F(UIMenuMoleculeTest, TopItemsAreAtLeastTheButtonLessTheMarginsAndSubmenuItemsTheirOwnWidth) {
    Open(3, [&](HWND popup) {
        FrameMolecule::OnUIThread(popup, [&] {
            UIMenuMolecule& molecule = Menu(1);
            // Built directly instead of launched: the items are needed for measuring, but no menu
            // has to be tracked.
            molecule.getMenu()->build();
            const UIPopupMenu& menu = *molecule.getMenu();
            const int check = GetSystemMetrics(SM_CXMENUCHECK);
            // The margins are a check mark's width plus 9 on one side and plus 10 on the other.
            // With a check of 15 pixels and a button of 149, the minimum is 149 - 24 - 25 = 100.
            const int minimum = molecule.getTextButton()->getDimensionInPixels().cx - (check + 9) - (check + 10);
            struct Case {
                int id;
                bool own;
            };
            // "One side" at the top; "A" (action 30, 21005) in submenu 1.
            for (const Case& c : {Case{4420, false}, Case{10000 + 6505, true}}) {
                UIPopupMenuItem* item = menu.findItemById(c.id);
                ASSERT_NE(item, nullptr) << c.id;
                UIPopupMenuItemRecord record{};
                record.item = item;
                // The handler finds the item through the record in itemData. Width and height
                // start at 0, so what is read afterwards was written by it.
                MEASUREITEMSTRUCT measure{ODT_MENU, 0, static_cast<UINT>(c.id), 0, 0,
                                          reinterpret_cast<ULONG_PTR>(&record)};
                // SendMessage returns only after handling, so the record and the structure on the
                // stack outlive their use.
                SendMessageW(popup, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
                const int own = item->measureWidth(popup);
                // The item's own width has to be below the minimum, or the next check could not
                // tell a widened top item from one left at its own size.
                EXPECT_LT(own, minimum) << c.id;
                EXPECT_EQ(static_cast<int>(measure.itemWidth), c.own ? own : minimum) << c.id;
                EXPECT_GT(measure.itemHeight, 0u);
            }
        });
    });
}

}  // namespace

}  // namespace ui_popup_menu_test
