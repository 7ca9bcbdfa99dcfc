// The paper menu (type 40) on popups 5 and 6 of
// tests/fixtures/pages/paper-menus.txt, with trays written to
// "input-trays-col" while connected with data: one entry per loaded paper
// holding its trays, the trays left out, the texts with and without colour
// support, the current paper checked, the choice of a loaded paper and its
// effect on the advanced paper state, pre-punched paper's questions, and
// the removal event; a size submenu without entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/molecules/UIEditMolecule.h"
#include "uicomponent/paper/UIPaperMenuMolecule.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "tests/kqgui/paper/PaperMenuTestSupport.h"
#include "tests/support/TestSupport.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace ui_paper_menu_molecule_test {

using namespace DataModelIds;
using kqguitest::FrameMolecule;
using kqguitest::Numbered;
using kqguitest::Path;
using kqguitest::Value;

// Fills a list of input trays and checks the menu built from it, both by its entries and by what
// choosing one writes. A Tray describes a loaded paper and also serves for the job's own paper,
// where its name and level go unused. Tests add the trays, open a popup, launch the menu to get a
// record of its command ids, turn that record into text, and launch again with an id to choose an
// entry. The fixture's features object carries the state between these steps, so a changed setting
// shows in the next launch.
struct Tray {
    const char16_t* name;
    const char16_t* size;  // null: unspecified
    const char16_t* type;
    const char16_t* colour;
    // Trays with levels from 30 to 80 can appear in the menu, while tray-3 with 0 and tray-4 with
    // 101 are expected to be left out.
    int level;
};

class UIPaperMenuMoleculeTest : public kqguitest::PaperMenuPopupTest {
protected:
    UIPaperMenuMoleculeTest() {
        // Loaded papers are listed under this connection value; the first test later changes it
        // and expects them to vanish.
        features.SetOption(u"zdrv-device-connection", u"device-connection-connected-with-data");
        for (const char16_t* name : {u"input-trays-col", u"media-color", u"media-type", u"zdrv-media-size-option"}) {
            features.Support(name);
        }
        std::vector<ValueId> trays;
        for (const char16_t* name : {u"tray-1", u"tray-2", u"tray-3", u"tray-4", u"tray-5", u"tray-6", u"tray-7",
                                     u"tray-8", u"tray-9"}) {
            trays.push_back(Value(u"tray-name", name));
        }
        // The nine names are offered here because AddTray stores a tray's name as a value of this
        // feature.
        features.Offer({210, 193}, trays);
        std::vector<ValueId> types;
        for (const char16_t* type : {u"stationery", u"labels", u"transparency", u"stationery-pre-punched"}) {
            types.push_back(Value(u"media-type", type));
        }
        features.Offer({477, 210, 175}, types);
        // The empty base path addresses the job's own paper. It equals the paper of tray-1 and
        // tray-2, which is why their entry is the checked one.
        SetPaper(FeatureIdWithContext(), {nullptr, u"na-letter", u"stationery", u"white", 0});
        // Starts away from the normal state, so that a reset to it can be seen, and so can its
        // absence.
        features.GetOptionFeature(Numbered(FeatureIds::kZdrvPrivUiAdvancedPaperState))
            .SetValue(ValueId(ValueIds::kZdrvPrivUiAdvancedPaperState_ZdrvPrivUiApsForceNone));
    }
    // Takes just size, type and colour from the tray, below whichever base is given: the job, a
    // tray's entry in the list, or a cover.
    void SetPaper(const FeatureIdWithContext& base, const Tray& paper) {
        SetPaperAt(base, paper.size, paper.type, paper.colour);
    }
    void AddTray(const Tray& tray) {
        ListOfValuesRef list = features.GetListOfValues(Path({u"input-trays-col"}));
        // The index one past the last item addresses a new entry: with no trays yet that is 0,
        // with two it is 2. The count must therefore be read before the entry is written.
        const FeatureIdWithContext entry = list.GetListOfFeatures(list.GetNumItems()).GetFeatureIdWithContextRef();
        SetPaper(entry, tray);
        features.GetOptionFeature(UIData::makePathFeatureContext({710}, entry)).SetValue(Value(u"tray-name", tray.name));
        features.GetIntegerFeature(UIData::makePathFeatureContext({195}, entry)).SetValue(tray.level);
    }
    void AddTrays() {
        for (const Tray& tray : std::vector<Tray>{
                 {u"tray-1", u"na-letter", u"stationery", u"white", 50},
                 {u"tray-2", u"na-letter", u"stationery", u"white", 80},  // the same paper
                 {u"tray-3", u"iso-a4", u"labels", u"blue", 0},           // empty
                 {u"tray-4", u"iso-a4", u"labels", u"blue", 101},
                 {u"tray-5", u"iso-a4", u"labels", u"blue", 30},  // restricted
                 {u"tray-6", u"iso-a4", u"stationery", u"blue", 40},
                 {u"tray-7", nullptr, u"stationery", u"blue", 40},  // unknown size
                 {u"tray-8", u"iso-a4", u"stationery", u"white", 40},
                 {u"tray-9", u"iso-a4", u"stationery-pre-punched", u"blue", 40},
             }) {
            AddTray(tray);
        }
        // Apart from this restriction tray-5 looks like a usable tray, with a known size and a
        // level of 30, so its absence from the menu is due to this line.
        features.states.restricted.insert(Value(u"tray-name", u"tray-5").GetValueEnum());
    }
    // The entries: texts, "-" for separators, " checked" from the flags and
    // a loaded paper's trays in brackets.
    std::vector<std::string> Describe(const PlatformMenuRecord& record, const UIPopupMenu& menu) {
        std::vector<std::string> out;
        for (UINT id : record.commandIds) {
            // An id of 0 stands for a separator, which has no item to look up.
            if (id == 0) {
                out.push_back("-");
                continue;
            }
            UIPopupMenuItem* item = menu.findItemById(static_cast<int>(id));
            if (item == nullptr) {
                // An id without an item stays visible as a question mark, so the descriptions keep
                // the same positions as the command ids. Entry depends on that when it maps an
                // index back to an id.
                out.push_back("?");
                continue;
            }
            std::string text = kqtest::N(item->getText().c_str());
            // Entries such as Transparency are not tray items and get no brackets.
            if (const auto* tray = dynamic_cast<const UIPaperTrayMenuItem*>(item)) {
                text += " [";
                // Subtracting 7152 turns a tray's value into its digit, so 7153 gives 1, and trays
                // 1 and 2 read as "[12]". The digits need no separator because the fixture has
                // nine trays at most.
                for (int value : tray->getTrays()) text += std::to_string(value - 7152);
                text += "]";
            }
            // The mark comes from the item's flags and not from the drawn menu.
            if (item->getFlags() & MF_CHECKED) text += " checked";
            out.push_back(text);
        }
        return out;
    }
    // The command id of the entry described as text.
    UINT Entry(HWND popup, const PlatformMenuRecord& record, const std::string& text) {
        // Stays 0 when nothing matches. That is also the id of separators, so callers can test for
        // 0 before they choose.
        UINT found = 0;
        FrameMolecule::OnUIThread(popup, [&] {
            // The ids are looked up in the menu the molecule holds now, so the record has to come
            // from the latest launch.
            const std::vector<std::string> described =
                Describe(record, *Molecule<UIPaperMenuMolecule>(1).getMenu());
            for (size_t i = 0; i < described.size(); ++i) {
                // Matches at the start of the description, so callers can leave out the trays and
                // the checked mark: "Letter, Plain" finds "Letter, Plain [12]". If several entries
                // begin alike, the last one is returned.
                if (described[i].rfind(text, 0) == 0) found = record.commandIds[i];
            }
        });
        return found;
    }
    // Returns size, type and colour in that order, the order Of uses, so the two vectors compare
    // directly; tests also pick 0 for the size and 1 for the type.
    std::vector<int> Paper(HWND popup, const FeatureIdWithContext& base) {
        std::vector<int> paper;
        FrameMolecule::OnUIThread(popup, [&] {
            // The path to the colour is shorter than the other two: it does not begin with 477.
            for (std::vector<int> path : {std::vector<int>{477, 210, 168}, {477, 210, 175}, {210, 174}}) {
                ValueId value;
                features.GetOptionFeature(UIData::makePathFeatureContext(path, base))
                    .GetValue(value, FeatureRef::UFAE_NO_ASSERT);
                paper.push_back(value.GetValueEnum());
            }
        });
        return paper;
    }
    // The value is fetched on the popup's thread into a local, and the local is read after the
    // call has returned.
    int AdvancedPaperState(HWND popup) {
        ValueId value;
        FrameMolecule::OnUIThread(popup, [&] {
            features.GetOptionFeature(Numbered(FeatureIds::kZdrvPrivUiAdvancedPaperState))
                .GetValue(value, FeatureRef::UFAE_NO_ASSERT);
        });
        return value.GetValueEnum();
    }
    static std::vector<int> Of(const char16_t* size, const char16_t* type, const char16_t* colour) {
        return {Value(u"zdrv-media-size-option", size).GetValueEnum(), Value(u"media-type", type).GetValueEnum(),
                Value(u"media-color", colour).GetValueEnum()};
    }
};

TEST_F(UIPaperMenuMoleculeTest, OneEntryPerLoadedPaperWithItsTraysAndTheCurrentPaperChecked) {
    AddTrays();
    Open(5, [&](HWND popup) {
        PlatformMenuRecord record = Launch(popup, FeatureIds::kMedia);
        SaveMenuDrawing("paper-menu.png");
        FrameMolecule::OnUIThread(popup, [&] {
            // The size's display name is taken from the media handler, so the expected text
            // follows whatever name that gives.
            const std::string a4 = kqtest::N(
                features.GetMediaHandlerRef().GetPageSize(Value(u"zdrv-media-size-option", u"iso-a4")).GetDisplayString().c_str());
            // Trays 1 and 2 hold the same paper and share an entry. Trays 6, 8 and 9 differ in
            // colour or type and get their own. Trays 3, 4, 5 and 7 are missing, for the reasons
            // noted in AddTrays.
            EXPECT_EQ(Describe(record, *Molecule<UIPaperMenuMolecule>(1).getMenu()),
                      (std::vector<std::string>{"Letter, White, Plain [12] checked", a4 + ", Blue, Plain [6]",
                                                a4 + ", White, Plain [8]", a4 + ", Blue, Punched [9]", "-",
                                                "Other size", "Transparency"}));
            // Without colour support colours neither show nor split entries.
            features.supported.erase(FeatureId(CZString(u"media-color")).GetFeatureEnum());
        });
        // Launched again because the earlier record describes the menu as it was before colour
        // support was removed.
        record = Launch(popup, FeatureIds::kMedia);
        FrameMolecule::OnUIThread(popup, [&] {
            const std::string a4 = kqtest::N(
                features.GetMediaHandlerRef().GetPageSize(Value(u"zdrv-media-size-option", u"iso-a4")).GetDisplayString().c_str());
            // Trays 6 and 8 differed in colour alone, so they now merge into "[68]". Tray 9 stays
            // apart because its type is pre-punched.
            EXPECT_EQ(Describe(record, *Molecule<UIPaperMenuMolecule>(1).getMenu()),
                      (std::vector<std::string>{"Letter, Plain [12] checked", a4 + ", Plain [68]",
                                                a4 + ", Punched [9]", "-", "Other size", "Transparency"}));
            features.SetOption(u"zdrv-device-connection", u"device-connection-connected");
        });
        record = Launch(popup, FeatureIds::kMedia);
        FrameMolecule::OnUIThread(popup, [&] {
            // The separator goes together with the loaded papers, so the menu starts at its fixed
            // entries.
            EXPECT_EQ(Describe(record, *Molecule<UIPaperMenuMolecule>(1).getMenu()),
                      (std::vector<std::string>{"Other size", "Transparency"}))
                << "no device data, no loaded papers";
        });
    });
}

TEST_F(UIPaperMenuMoleculeTest, ALoadedPaperSetsSizeTypeAndColourAndResetsTheJobsAdvancedPaperState) {
    AddTrays();
    Open(5, [&](HWND popup) {
        const PlatformMenuRecord record = Launch(popup, FeatureIds::kMedia);
        const UINT blue = Entry(popup, record, kqtest::N(features.GetMediaHandlerRef()
                                                             .GetPageSize(Value(u"zdrv-media-size-option", u"iso-a4"))
                                                             .GetDisplayString()
                                                             .c_str()) +
                                                   ", Blue, Plain");
        ASSERT_NE(blue, 0u);
        // The first launch just supplied the ids; this one passes the id, which chooses the entry.
        Launch(popup, FeatureIds::kMedia, blue);
        EXPECT_EQ(Paper(popup, FeatureIdWithContext()), Of(u"iso-a4", u"stationery", u"blue"));
        EXPECT_EQ(AdvancedPaperState(popup), ValueIds::kZdrvPrivUiAdvancedPaperState_ZdrvPrivUiApsNormal);
        // A value item of the type resets the state too.
        FrameMolecule::OnUIThread(popup, [&] {
            // The choice above has already reset the state, so it is moved away again; otherwise
            // the second check would pass without a reset.
            features.GetOptionFeature(Numbered(FeatureIds::kZdrvPrivUiAdvancedPaperState))
                .SetValue(ValueId(ValueIds::kZdrvPrivUiAdvancedPaperState_ZdrvPrivUiApsForceNone));
        });
        // A fresh record is taken for this entry, since Entry works on the menu the molecule holds
        // at that moment.
        const UINT transparency = Entry(popup, Launch(popup, FeatureIds::kMedia), "Transparency");
        Launch(popup, FeatureIds::kMedia, transparency);
        EXPECT_EQ(AdvancedPaperState(popup), ValueIds::kZdrvPrivUiAdvancedPaperState_ZdrvPrivUiApsNormal);
        EXPECT_EQ(Paper(popup, FeatureIdWithContext()).at(1), Value(u"media-type", u"transparency").GetValueEnum());
    });
}

TEST_F(UIPaperMenuMoleculeTest, PrePunchedPaperAsksFirstAndDecliningWritesNothing) {
    AddTrays();
    features.Support(u"zdrv-device-clips-punched-media");
    // An installed hole punch leads to dialog 239, which is answered both ways; without one,
    // dialog 238 appears and is cancelled.
    const struct {
        const char16_t* holePunch;
        const char16_t* dialog;
        int answer;
    } cases[] = {
        {u"optional-hole-punch-installed", u"Paper menus 239", IDCANCEL},
        {u"optional-hole-punch-installed", u"Paper menus 239", IDOK},
        {u"optional-hole-punch-not-installed", u"Paper menus 238", IDCANCEL},
    };
    for (const auto& c : cases) {
        // The accepted case leaves pre-punched A4 behind. Without this the cancelled case after it
        // would not start from the Letter paper it expects to keep.
        SetPaper(FeatureIdWithContext(), {nullptr, u"na-letter", u"stationery", u"white", 0});
        features.SetOption(u"zdrv-device-optional-hole-punch", c.holePunch);
        Open(5, [&](HWND popup) {
            const UINT punched = Entry(popup, Launch(popup, FeatureIds::kMedia),
                                       kqtest::N(features.GetMediaHandlerRef()
                                                     .GetPageSize(Value(u"zdrv-media-size-option", u"iso-a4"))
                                                     .GetDisplayString()
                                                     .c_str()) +
                                           ", Blue, Punched");
            ASSERT_NE(punched, 0u);
            EXPECT_TRUE(PickAnswering(popup, FeatureIds::kMedia, punched, c.dialog, c.answer)) << kqtest::N(c.dialog);
            // Cancel must leave size, type and colour as they were before the pick, while OK must
            // write the three of tray-9.
            EXPECT_EQ(Paper(popup, FeatureIdWithContext()),
                      c.answer == IDOK ? Of(u"iso-a4", u"stationery-pre-punched", u"blue")
                                       : Of(u"na-letter", u"stationery", u"white"))
                << kqtest::N(c.dialog);
            // Holds for a cancelled question as well: declining keeps the paper but does not bring
            // the earlier state back.
            EXPECT_EQ(AdvancedPaperState(popup), ValueIds::kZdrvPrivUiAdvancedPaperState_ZdrvPrivUiApsNormal)
                << "reset before the question";
        });
    }
}

TEST_F(UIPaperMenuMoleculeTest, ASpecialPagesMenuLeavesTheAdvancedPaperState) {
    AddTrays();
    // Removed before the popup opens, so the entries read "Letter, Plain" without a colour.
    features.supported.erase(FeatureId(CZString(u"media-color")).GetFeatureEnum());
    Open(6, [&](HWND popup) {
        const PlatformMenuRecord record = Launch(popup, FeatureIds::kMedia);
        FrameMolecule::OnUIThread(popup, [&] {
            const std::vector<std::string> described =
                Describe(record, *Molecule<UIPaperMenuMolecule>(1).getMenu());
            ASSERT_FALSE(described.empty());
            // The job's paper is the same Letter, yet no checked mark is expected, because this
            // menu compares with the paper below cover-front.
            EXPECT_EQ(described.front(), "Letter, Plain [12]") << "the cover's paper is not the job's";
        });
        Launch(popup, FeatureIds::kMedia, Entry(popup, record, "Letter, Plain"));
        // Size and type are checked below cover-front, the base this menu writes to; colour is
        // left out because it is unsupported here.
        EXPECT_EQ(Paper(popup, Path({u"cover-front"})).at(0), Value(u"zdrv-media-size-option", u"na-letter").GetValueEnum());
        EXPECT_EQ(Paper(popup, Path({u"cover-front"})).at(1), Value(u"media-type", u"stationery").GetValueEnum());
        // Still the value set by the fixture's constructor, unlike after a choice in the job's
        // menu on popup 5.
        EXPECT_EQ(AdvancedPaperState(popup), ValueIds::kZdrvPrivUiAdvancedPaperState_ZdrvPrivUiApsForceNone);
    });
}

TEST_F(UIPaperMenuMoleculeTest, ASizeSubmenuWithoutSectionsIsAnEmptySubmenuAndThePageIsMade) {
    features.Support(u"job-name");
    Open(11, [&](HWND popup) {
        // A third molecule shows that building the page went on past the menu with the empty
        // submenu.
        ASSERT_EQ(molecules->size(), 3u) << "the molecule after the menu is made";
        EXPECT_NE(dynamic_cast<UIEditMolecule*>(molecules->at(2)), nullptr);
        const PlatformMenuRecord record = Launch(popup, FeatureIds::kMedia);
        ASSERT_EQ(record.commandIds.size(), 2u);
        // A submenu has no command id of its own, and -1 is what the menu functions report in its
        // place.
        EXPECT_EQ(record.commandIds[0], static_cast<UINT>(-1)) << "the size submenu";
        FrameMolecule::OnUIThread(popup, [&] {
            UIPopupMenu& menu = *Molecule<UIPaperMenuMolecule>(1).getMenu();
            EXPECT_EQ(Describe(record, menu).at(1), "Other size");
            const UIPopupMenuSubMenuSizeItem* size = nullptr;
            // The submenu is found by its type, as its recorded id of -1 does not identify an
            // item.
            for (const auto& item : menu.getItems()) {
                if (auto* found = dynamic_cast<const UIPopupMenuSubMenuSizeItem*>(item.get())) size = found;
            }
            ASSERT_NE(size, nullptr);
            EXPECT_NE(size->getFlags() & MF_GRAYED, 0u) << "an empty submenu is greyed";
            // GetMenuItemCount returns -1 on failure, so 0 also shows that the submenu's menu
            // exists.
            EXPECT_EQ(GetMenuItemCount(size->getChild()->getMenu()), 0);
        });
    });
}

TEST_F(UIPaperMenuMoleculeTest, OnlyItsOwnRemovalOfTheSizeBecomesACustomSizeDeletion) {
    // Recording starts before the popup opens and covers just the deletion event, so the counts
    // below leave out the removal events sent by the test itself.
    kqguitest::EventRecorder events(features, {EVENT_DRIVER_UI_CUSTOM_SIZE_DELETE});
    Open(5, [&](HWND popup) {
        FrameMolecule::OnUIThread(popup, [&] {
            const FeatureIdWithContext size = Path({u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"});
            // Its address serves as a sender that cannot be the molecule's.
            int other = 0;
            frame.events.notifyDataModel(EVENT_DRIVER_UI_REMOVE, size, &other);
            EXPECT_EQ(events.Count(EVENT_DRIVER_UI_CUSTOM_SIZE_DELETE), 0) << "another molecule's";
            // The same event and path as before with the molecule as sender, so the sender alone
            // makes the difference between a count of 0 and 1.
            frame.events.notifyDataModel(EVENT_DRIVER_UI_REMOVE, size, &Molecule<UIMolecule>(1));
            EXPECT_EQ(events.Count(EVENT_DRIVER_UI_CUSTOM_SIZE_DELETE), 1);
            // The deletion carries on the full path of the removed size, so its receivers can tell
            // which one was meant.
            EXPECT_EQ(events.features.back(), size);
        });
    });
}

}  // namespace ui_paper_menu_molecule_test
