// The paper size menus (type 43) and the size setup molecule (type 3) on
// the popups of tests/fixtures/pages/paper-menus.txt: the groups and their
// order by the size units, the sorting within the inch and metric groups,
// the application's menu, where the unspecified entry stands, the custom
// size actions and their gate, asking before an unprintable size, the
// removal event, and scaling switched to manual by an edited percentage.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/paper/UIPaperSizeMenuMolecule.h"
#include "uicomponent/paper/UIPaperSizeSetupMolecule.h"
#include "uicomponent/controls/UIEditControl.h"
#include "uicomponent/molecules/UIEditMolecule.h"
#include "uicomponent/controls/UISpinControl.h"
#include "uicomponent/molecules/UISpinMolecule.h"
#include "platform/controls/WinEdit.h"
#include "platform/controls/WinUpDown.h"
#include "constraintengine/state/IStateInfoManager.h"
#include "constraintengine/rules/features/InterpretedState.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "tests/kqcore/MediaTestHost.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "tests/kqgui/NumberMoleculeTestSupport.h"
#include "tests/kqgui/paper/PaperMenuTestSupport.h"
#include "tests/support/TestSupport.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"
#include "datamodel/ground/FeatureIds.h"

namespace ui_paper_size_menu_molecule_test {

using namespace DataModelIds;
using kqguitest::FrameMolecule;
using kqguitest::Numbered;
using kqguitest::Path;
using kqguitest::Value;

// Turns a paper size keyword into the value of the size option feature. The constructor and the
// tests build their expectations through it, so a size is named by its keyword and not by a raw
// number.
ValueId Size(const char16_t* keyword) { return Value(u"zdrv-media-size-option", keyword); }

class UIPaperSizeMenuMoleculeTest : public kqguitest::PaperMenuPopupTest {
protected:
    // Sets up the shared model before a popup opens: first the dictionary's dimensions and texts,
    // then the sizes offered under five paths, then the starting size. The tests change features
    // from here on and open a menu again to see the effect.
    UIPaperSizeMenuMoleculeTest() {
        // Two inch sizes of one size whose texts reverse their values' order,
        // and texts that would put the folio first.
        const PageSizeDictionaryEntry& cover = host.Entry(u"na-letter-cover");
        // Executive takes the cover's width and length, so a sort that compared dimensions alone
        // could not tell the two apart and their order has to come from something else.
        host.dictionary.SetDimensions(host.Entry(u"executive"), cover.GetWidth(), cover.GetLength());
        const std::map<const char16_t*, const char16_t*> names{
            {u"executive", u"A Executive"}, {u"na-letter-cover", u"Z Cover"}, {u"na-legal", u"Legal"},
            {u"ledger", u"Ledger"},         {u"iso-a3", u"A3"},               {u"iso-a4-tab", u"A tab"},
            {u"iso-a4-wide", u"B wide"},    {u"metric-215x315-spanish-folio", u"AAA Folio"},
            {u"na-number-10-envelope", u"Env10"}};
        for (const auto& name : names) host.dictionary.SetMsFormName(host.Entry(name.first), CZString(name.second));
        // Rows 3 and 4 of the host's table supply the custom and the converted size. at() throws
        // if the table is shorter, so a changed table fails here and not later in a menu
        // comparison.
        custom = host.table.at(3)->GetValueId();
        converted = host.table.at(4)->GetValueId();
        // The sizes are offered in an order unlike that of the menu: executive comes first here
        // but last in the inch group. A menu that merely kept the offered order would therefore
        // fail the comparison.
        std::vector<ValueId> offered;
        for (const char16_t* keyword :
             {u"executive", u"na-letter-cover", u"ledger", u"na-legal", u"na-letter", u"iso-a4-wide",
              u"metric-215x315-spanish-folio", u"iso-a3", u"iso-a4-tab", u"iso-a4", u"na-number-10-envelope",
              u"Mixed_Sizes"}) {
            offered.push_back(Size(keyword));
        }
        // With these two added to the twelve keywords the menu has fourteen sizes to show, the
        // count that the application menu's test expects.
        offered.push_back(custom);
        offered.push_back(converted);
        for (std::vector<int> path : {std::vector<int>{477, 210, FeatureIds::kZdrvMediaSizeOption},
                                      {478, 210, FeatureIds::kZdrvMediaSizeOption},
                                      {210, FeatureIds::kZdrvMediaSizeOption},
                                      {332, 210, FeatureIds::kZdrvMediaSizeOption},
                                      {704, 210, FeatureIds::kZdrvMediaSizeOption}}) {
            // The same sizes go under the bare path and the four longer ones, so a menu that reads
            // its choices from one of these contexts finds the full list there.
            features.Offer(path, offered, true);
        }
        features.Support(FeatureIds::kZdrvMediaSizeOption);
        // Letter is the starting size: it is the entry that carries the check mark in the first
        // menu, and the size that a cancelled choice has to bring back.
        features.GetOptionFeature(EffectiveSize()).SetValue(Size(u"na-letter"));
        // Just the keywords of the local map are kept. They are pointers to string literals, so
        // they stay valid after the map is gone.
        for (const auto& name : names) shortNames[Size(name.first).GetValueEnum()] = name.first;
        shortNames[Size(u"na-letter").GetValueEnum()] = u"na-letter";
        shortNames[Size(u"iso-a4").GetValueEnum()] = u"iso-a4";
        shortNames[Size(u"Mixed_Sizes").GetValueEnum()] = u"mixed";
        // Describe prints this value by name because of this entry. Without it the line would read
        // "#5001", and the checks for a leading "unspecified" would no longer recognise it.
        shortNames[5001] = u"unspecified";
        shortNames[custom.GetValueEnum()] = u"custom";
        shortNames[converted.GetValueEnum()] = u"converted";
    }

    // The size the job ends up with. Effective reads this path, the tests set it directly, and the
    // removal events name it as their feature.
    static FeatureIdWithContext EffectiveSize() {
        return Path({u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"});
    }
    // The appended entries: the sizes by short name, "-" for separators,
    // the actions by label, " grey" and " checked" from the flags.
    std::vector<std::string> Describe(const PlatformMenuRecord& record, const UIPopupMenu& menu) {
        // The record gives the command ids in menu order and the menu gives the item behind an id,
        // so both must come from the same launch. The callers run this inside OnUIThread.
        std::vector<std::string> out;
        for (UINT id : record.commandIds) {
            if (id == 0) {
                out.push_back("-");
                continue;
            }
            const UIPopupMenuItem* item = menu.findItemById(static_cast<int>(id));
            if (item == nullptr || item->getDefinition() == nullptr) {
                // An id without an item is written out and not skipped, so a mismatch between
                // record and menu shows up as a difference in the compared lists.
                out.push_back("?" + std::to_string(id));
                continue;
            }
            const UIMenuItemBaseData& definition = *item->getDefinition();
            std::string text;
            if (definition.getItemKind() == 1) {
                text = kqtest::N(definition.getLabel().c_str());
            } else {
                // Entries of other kinds are looked up by value, because their texts were altered
                // by the constructor. A value missing from the map appears as its number, for
                // example "#77".
                auto found = shortNames.find(definition.getValue());
                text = found != shortNames.end() ? kqtest::N(found->second) : "#" + std::to_string(definition.getValue());
            }
            // The flags are appended in a fixed order, so an entry with both would read "name grey
            // checked", and expected strings have to be written that way.
            if (item->getFlags() & MF_GRAYED) text += " grey";
            if (item->getFlags() & MF_CHECKED) text += " checked";
            out.push_back(text);
        }
        return out;
    }
    // Read on popup's UI thread.
    ValueId Effective(HWND popup) {
        ValueId value;
        // The lambda fills the local through a reference, so the call has to finish on the UI
        // thread before the value is returned. If the feature has no value, the default ValueId
        // comes back.
        FrameMolecule::OnUIThread(popup, [&] {
            features.GetOptionFeature(EffectiveSize()).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
        });
        return value;
    }
    // Reads the flag that opening the menu brings up to date. Call Launch after changing the size
    // and before calling this, or the answer belongs to the former size.
    bool CustomFlag(HWND popup) {
        bool value = false;
        FrameMolecule::OnUIThread(popup,
                                  [&] { value = features.Boolean(FeatureIds::kZdrvPrivUiIsCustomEffectiveSize); });
        return value;
    }

    ValueId custom, converted;
    // Maps a size's enum value to the name the expected lists use. Filled once by the constructor
    // and read by Describe.
    std::map<int, const char16_t*> shortNames;
};

TEST_F(UIPaperSizeMenuMoleculeTest, GroupsFollowTheUnitsAndSortWithinThemselves) {
    features.states.disabled.insert(FeatureIds::kMediaType);
    // By keyword; their texts put "Z Cover" before "A Executive" and the
    // folio ("AAA Folio") first by text.
    const std::vector<std::string> inches{"na-letter checked", "na-legal", "ledger", "na-letter-cover", "executive"};
    // The folio stands last although its text "AAA Folio" would sort first, which shows that this
    // group is not ordered by text.
    const std::vector<std::string> metric{"iso-a4", "iso-a3", "iso-a4-tab", "iso-a4-wide",
                                          "metric-215x315-spanish-folio"};
    // What follows the two groups whatever the units: the envelope, which belongs to neither
    // group, then mixed sizes between separators, the custom size with its three actions, and the
    // converted size.
    const std::vector<std::string> rest{"na-number-10-envelope", "-", "mixed", "-", "custom", "New size",
                                        "Edit size grey", "Delete size grey", "-", "converted"};
    // Takes the first group by value and grows it into the result. Five inch sizes, a separator,
    // five metric sizes, a separator and the ten trailing entries make 22 lines.
    const auto joined = [](std::vector<std::string> a, const std::vector<std::string>& b,
                           const std::vector<std::string>& c) {
        a.push_back("-");
        a.insert(a.end(), b.begin(), b.end());
        a.push_back("-");
        a.insert(a.end(), c.begin(), c.end());
        return a;
    };
    Open(1, [&](HWND popup) {
        PlatformMenuRecord record = Launch(popup, FeatureIds::kZdrvMediaSizeOption);
        SaveMenuDrawing("size-menu.png");
        FrameMolecule::OnUIThread(popup, [&] {
            // The job's output size: no unspecified entry.
            EXPECT_EQ(Describe(record, *Molecule<UIPaperSizeMenuMolecule>(1).getMenu()),
                      joined(inches, metric, rest));
            // The units change while the popup stays open, so the next launch has to work out the
            // order of the groups again. Keeping the first menu would leave the inches on top.
            features.GetOptionFeature(Path({u"media-col", u"zdrv-media-size-units"}))
                .SetValue(Value(u"zdrv-media-size-units", u"drv-units-millimeters"));
        });
        record = Launch(popup, FeatureIds::kZdrvMediaSizeOption);
        FrameMolecule::OnUIThread(popup, [&] {
            EXPECT_EQ(Describe(record, *Molecule<UIPaperSizeMenuMolecule>(1).getMenu()),
                      joined(metric, inches, rest))
                << "millimetres put the metric group first";
        });
    });
}

TEST_F(UIPaperSizeMenuMoleculeTest, TheApplicationsMenuNamesMixedSizesAndEveryEntryAsksDialog228) {
    Open(2, [&](HWND popup) {
        const PlatformMenuRecord record = Launch(popup, FeatureIds::kZdrvMediaSizeOption);
        UINT a4 = 0;
        FrameMolecule::OnUIThread(popup, [&] {
            const UIPopupMenu& menu = *Molecule<UIPaperSizeMenuMolecule>(1).getMenu();
            int entries = 0;
            for (UINT id : record.commandIds) {
                const UIPopupMenuItem* item = id != 0 ? menu.findItemById(static_cast<int>(id)) : nullptr;
                // Separators and items of another kind, such as the custom size actions, are
                // passed over. The null test comes first because the second half reads the item's
                // definition.
                if (item == nullptr || item->getDefinition()->getItemKind() != 0) continue;
                ++entries;
                EXPECT_EQ(item->getDefinition()->getActionCode(), 27) << id;
                EXPECT_EQ(item->getDefinition()->getActionParameter(), 228) << id;
                // Mixed sizes take their text from a string resource, while the constructor gave
                // many of the other sizes theirs through the dictionary.
                if (item->getDefinition()->getValue() == Size(u"Mixed_Sizes").GetValueEnum()) {
                    EXPECT_EQ(kqtest::N(const_cast<UIPopupMenuItem*>(item)->getText().c_str()),
                              kqtest::N(TextResourceLoader::LoadStringW(31584).c_str()));
                }
                if (item->getDefinition()->getValue() == Size(u"iso-a4").GetValueEnum()) a4 = id;
            }
            // Twelve keywords plus the custom and the converted size. An unspecified entry would
            // make this fifteen.
            EXPECT_EQ(entries, 14) << "every size, no unspecified entry";
        });
        ASSERT_NE(a4, 0u);
        EXPECT_TRUE(PickAnswering(popup, FeatureIds::kZdrvMediaSizeOption, a4, u"Paper menus 228", IDOK))
            << "dialog 228 after the choice";
        // The second menu omits mixed sizes.
        const PlatformMenuRecord omitted = Launch(popup, FeatureIds::kCopies);
        FrameMolecule::OnUIThread(popup, [&] {
            const std::vector<std::string> described =
                Describe(omitted, *Molecule<UIPaperSizeMenuMolecule>(2).getMenu());
            EXPECT_EQ(std::count(described.begin(), described.end(), "mixed"), 0);
            // Comparing the whole length with the first menu's catches a separator left behind:
            // dropping the entry alone would shorten the list by one and not by two.
            EXPECT_EQ(described.size() + 0, record.commandIds.size() - 2) << "the entry and its separator";
        });
    });
}

TEST_F(UIPaperSizeMenuMoleculeTest, TheUnspecifiedEntryStandsOnlyForAnOptionalSizeOutsideTheJobsPaperAndFaxOrMark) {
    Open(3, [&](HWND popup) {
        // Opens the menu of one control and returns its first line. The launch id and the
        // molecule's index must belong to the same menu, since one opens it and the other is read.
        const auto first = [&](int launch, size_t molecule) {
            const PlatformMenuRecord record = Launch(popup, launch);
            std::string text;
            FrameMolecule::OnUIThread(popup, [&] {
                text = Describe(record, *Molecule<UIPaperSizeMenuMolecule>(molecule).getMenu()).at(0);
            });
            return text;
        };
        EXPECT_EQ(first(FeatureIds::kZdrvMediaSizeOption, 1), "unspecified checked") << "a media size of no collection";
        EXPECT_EQ(first(FeatureIds::kCopies, 2), "na-letter") << "a fax's size";
        EXPECT_EQ(first(FeatureIds::kSides, 3), "na-letter") << "a watermark's size";
        // Set between two launches of an open popup, so the same menu that began with the
        // unspecified entry now has to begin with letter.
        features.paperPolicies.sizeRequired = true;
        EXPECT_EQ(first(FeatureIds::kZdrvMediaSizeOption, 1), "na-letter") << "a required size";
    });
    // The job's output size and the application's: popups 1 and 2.
    for (DialogId id : {DialogId(1), DialogId(2)}) {
        Open(id, [&](HWND popup) {
            const PlatformMenuRecord record = Launch(popup, FeatureIds::kZdrvMediaSizeOption);
            FrameMolecule::OnUIThread(popup, [&] {
                // rfind with position 0 returns 0 just when the text begins with "unspec", so the
                // check covers the entry with and without its check mark.
                EXPECT_NE(Describe(record, *Molecule<UIPaperSizeMenuMolecule>(1).getMenu()).at(0).rfind("unspec", 0), 0u)
                    << id;
            });
        });
    }
}

TEST_F(UIPaperSizeMenuMoleculeTest, AnUnprintableSizeAsksDialog232AndCancellingRestoresTheSize) {
    // An envelope the printer's media sizes do not list is out of range.
    const ValueId envelope = Size(u"na-number-10-envelope");
    // This is the path without a surrounding collection. Taking the envelope out here leaves it in
    // the menu, which still offers it, but puts it outside what the printer can print.
    const FeatureIdWithContext printable =
        UIData::makePathFeatureContext({210, FeatureIds::kZdrvMediaSizeOption}, FeatureIdWithContext());
    features.GetCapabilitiesRef().RemoveSupportedValues(printable, {envelope});
    // Derives the command id from the size's value: a value of 7012 gives 7012 % 3000 + 2000 =
    // 3012. The ids run from 2000 to 4999, and two values 3000 apart would share one.
    const UINT envelopeId = static_cast<UINT>(envelope.GetValueEnum() % 3000 + 2000);
    Open(1, [&](HWND popup) {
        EXPECT_TRUE(PickAnswering(popup, FeatureIds::kZdrvMediaSizeOption, envelopeId, u"Paper menus 232", IDCANCEL));
        EXPECT_EQ(Effective(popup), Size(u"na-letter")) << "cancelling undoes the choice";
        EXPECT_TRUE(PickAnswering(popup, FeatureIds::kZdrvMediaSizeOption, envelopeId, u"Paper menus 232", IDOK));
        EXPECT_EQ(Effective(popup), envelope);
        FrameMolecule::OnUIThread(popup, [&] {
            // Letter has to be restored first. Otherwise the size would already be the envelope
            // and the last check would pass without a choice having been made.
            features.GetOptionFeature(EffectiveSize()).SetValue(Size(u"na-letter"));
            features.GetCapabilitiesRef().SetSupportedValues(printable, {envelope}, false);
        });
        // The title is that of the question, but no question may come: the pick reports false and
        // the envelope is still applied.
        EXPECT_FALSE(PickAnswering(popup, FeatureIds::kZdrvMediaSizeOption, envelopeId, u"Paper menus 232", 0))
            << "a printable size";
        EXPECT_EQ(Effective(popup), envelope);
    });
}

TEST_F(UIPaperSizeMenuMoleculeTest, TheMenuMarksWhetherTheCurrentSizeIsCustom) {
    Open(1, [&](HWND popup) {
        // The record is not needed; the menu is launched for its effect on the flag.
        Launch(popup, FeatureIds::kZdrvMediaSizeOption);
        EXPECT_FALSE(CustomFlag(popup));
        FrameMolecule::OnUIThread(popup, [&] { features.GetOptionFeature(EffectiveSize()).SetValue(custom); });
        Launch(popup, FeatureIds::kZdrvMediaSizeOption);
        EXPECT_TRUE(CustomFlag(popup));
    });
}

TEST_F(UIPaperSizeMenuMoleculeTest, OnlyItsOwnRemovalOfTheSizeBecomesACustomSizeDeletion) {
    kqguitest::EventRecorder events(features, {EVENT_DRIVER_UI_CUSTOM_SIZE_DELETE});
    Open(1, [&](HWND popup) {
        FrameMolecule::OnUIThread(popup, [&] {
            // The address of a local serves as the sender's identity. Both notifications carry the
            // same event and feature, so the sender is the one thing that can tell them apart.
            int other = 0;
            frame.events.notifyDataModel(EVENT_DRIVER_UI_REMOVE, EffectiveSize(), &other);
            EXPECT_EQ(events.Count(EVENT_DRIVER_UI_CUSTOM_SIZE_DELETE), 0) << "another molecule's";
            frame.events.notifyDataModel(EVENT_DRIVER_UI_REMOVE, EffectiveSize(), &Molecule<UIMolecule>(1));
            EXPECT_EQ(events.Count(EVENT_DRIVER_UI_CUSTOM_SIZE_DELETE), 1);
            EXPECT_EQ(events.features.back(), EffectiveSize());
            // The deletion names the size but passes no sender on, unlike the removal it was made
            // from.
            EXPECT_EQ(events.params.back(), nullptr);
        });
    });
}

TEST_F(UIPaperSizeMenuMoleculeTest, AnEditedPercentageTurnsAutomaticScalingManual) {
    // Typed text of length zero means the box is not touched at all. Automatic scaling is the one
    // mode an edit changes; no scaling and manual scaling stay as they were.
    const struct {
        const char16_t* mode;
        const char16_t* typed;
        const char16_t* after;
    } cases[] = {
        {u"auto-scale", u"150", u"manual-scale"},
        {u"auto-scale", u"", u"auto-scale"},  // left unchanged
        {u"no-scale", u"150", u"no-scale"},
        {u"manual-scale", u"150", u"manual-scale"},
    };
    for (const auto& c : cases) {
        features.Support(u"zdrv-scaling-fit-to");
        // Reset for each case, as the case before may have left 150 behind. Starting from 100
        // makes the typed 150 a real change.
        features.GetIntegerFeature(Path({u"zdrv-scaling-fit-to"})).SetValue(100);
        features.SetOption(u"zdrv-fit-force-to-page", c.mode);
        Open(4, [&](HWND popup) {
            HWND box = nullptr;
            // The percentage's box is its arrows' buddy; the job name's box
            // is the next molecule's.
            FrameMolecule::OnUIThread(popup, [&] {
                auto& setup = Molecule<UIPaperSizeSetupMolecule>(1);
                // With no children or a first child of another type the handle stays null, and the
                // assertion after the lambda ends the case before a window is used.
                if (auto* spin = setup.getChildren().empty() ? nullptr
                                                             : dynamic_cast<UISpinMolecule*>(setup.getChildren()[0])) {
                    box = reinterpret_cast<HWND>(
                        SendMessageW(spin->getMainControl()->getHwnd(), UDM_GETBUDDY, 0, 0));
                }
            });
            ASSERT_NE(box, nullptr);
            // The user's text in the box, then the box losing the focus as
            // the page hands it to the setup molecule.
            FrameMolecule::OnUIThread(popup, [&] {
                if (*c.typed != 0) SetWindowTextW(box, c.typed);
                // A notification as Windows sends it: the control's id in the low word and the
                // code in the high word, with the box's handle as the other parameter.
                const WPARAM command = MAKEWPARAM(GetDlgCtrlID(box), EN_KILLFOCUS);
                Molecule<UIPaperSizeSetupMolecule>(1).handleMessage(
                    _UIWindowsMessage{2, popup, WM_COMMAND, command, reinterpret_cast<LPARAM>(box), 0});
            });
            ValueId mode;
            FrameMolecule::OnUIThread(popup, [&] {
                features.GetOptionFeature(Path({u"zdrv-fit-force-to-page"})).GetValue(mode, FeatureRef::UFAE_NO_ASSERT);
            });
            EXPECT_EQ(mode, Value(u"zdrv-fit-force-to-page", c.after)) << kqtest::N(c.mode) << " " << kqtest::N(c.typed);
        });
    }
}

}  // namespace ui_paper_size_menu_molecule_test
