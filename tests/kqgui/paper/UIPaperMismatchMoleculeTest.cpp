// The paper mismatch warnings on popups 8 (type 42) and 9 (type 41) of
// tests/fixtures/pages/paper-menus.txt, as tables of the job's paper and the
// trays of "input-trays-col": which lines show, the heading, the
// description and its closing, and the resolution choice of a type
// mismatch.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>
#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/paper/UIPaperMismatchMolecule.h"
#include "uicomponent/controls/UITextControl.h"
#include "datamodel/attributes/CapabilityId.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "tests/kqgui/paper/PaperMenuTestSupport.h"
#include "tests/support/TestSupport.h"

namespace ui_paper_mismatch_molecule_test {

using namespace DataModelIds;
using kqguitest::FrameMolecule;
using kqguitest::Path;
using kqguitest::Value;

// One sheet description, used both for the job's paper and for a tray's. A null member is written
// as an unspecified value by SetPaper, so it replaces what an earlier step left there.
struct Paper {
    const char16_t* size;  // null: unspecified
    const char16_t* type;
    const char16_t* colour;
};

// Each test gets its own instance, so trays and paper set in one test do not reach the next.
// Within a test they persist from one Look to the next, and several steps rely on that.
class UIPaperMismatchMoleculeTest : public kqguitest::PaperMenuPopupTest {
protected:
    // The features have to be supported before a test fills the trays or opens a popup, which is
    // why this is done in the constructor.
    UIPaperMismatchMoleculeTest() {
        for (const char16_t* name : {u"media-type", u"media-color", u"zdrv-media-size-option", u"input-tray",
                                     u"tray-name", u"input-trays-col"}) {
            features.Support(name);
        }
        // The type mismatch's resolution choice.
        CapabilityId::EnsureCapabilityIdsExistForFeature(FeatureId(tagFeatureEnum(2323)));
        features.Offer({2323}, {ValueId(tagValueEnum(20316)), ValueId(tagValueEnum(20317))});
    }
    // Writes all three values below base. An empty context addresses the job's paper, while the
    // context of an "input-trays-col" entry addresses that tray's paper, so the job and the trays
    // go through the same paths. Size and type lie below 477 and 210, the colour directly below
    // 210.
    void SetPaper(const FeatureIdWithContext& base, const Paper& paper) {
        // A null keyword still causes a write, of value 5001. Skipping it would let the previous
        // case's size, type or colour take part in the next comparison.
        const auto set = [&](std::vector<int> path, const char16_t* feature, const char16_t* keyword) {
            features.GetOptionFeature(UIData::makePathFeatureContext(path, base))
                .SetValue(keyword != nullptr ? Value(feature, keyword) : ValueId(tagValueEnum(5001)));
        };
        set({477, 210, 168}, u"zdrv-media-size-option", paper.size);
        set({477, 210, 175}, u"media-type", paper.type);
        set({210, 174}, u"media-color", paper.colour);
    }
    // Replaces the whole tray list, so an empty vector leaves no trays. The tests call it before
    // Open, or inside a change handed to Look once the popup is up.
    void SetTrays(const std::vector<std::pair<const char16_t*, Paper>>& trays) {
        ListOfValuesRef list = features.GetListOfValues(Path({u"input-trays-col"}));
        list.DeleteAllItems();
        for (const auto& tray : trays) {
            // The index is the current count, one past the last entry: 0 for the first tray, 1 for
            // the second. This relies on the count growing with each tray filled; were it to stand
            // still, the second tray would overwrite the first.
            const FeatureIdWithContext entry = list.GetListOfFeatures(list.GetNumItems()).GetFeatureIdWithContextRef();
            SetPaper(entry, tray.second);
            // The popup 9 tests put this same name into media-col/input-tray to choose the tray.
            features.GetOptionFeature(UIData::makePathFeatureContext({710}, entry))
                .SetValue(Value(u"tray-name", tray.first));
        }
    }
    // The shown lines by index, with the texts of the shown ones.
    struct Shown {
        std::vector<size_t> lines;
        std::vector<std::string> texts;
        // Whether the "Ask me" button is visible, standing for the whole choice.
        bool resolution = false;
        // Hidden lines are included here with their state, to make a failed expectation readable.
        std::string all;
    };
    // Applies change on the popup's UI thread, lets its notifications run out and then reads the
    // result there too. The three steps are separate calls, because the molecule refreshes between
    // the change and the reading. The state left by change stays in force for the next Look.
    Shown Look(HWND popup, const std::function<void()>& change) {
        Shown shown;
        // The popup settles (its molecules made their lines) first.
        for (int i = 0; i < 200; ++i) {
            bool made = false;
            // A first line that is not null is taken as the sign that the molecule is ready. The
            // wait is bounded: 200 tries of 10 milliseconds, about 2 seconds, after which the
            // function goes on.
            FrameMolecule::OnUIThread(popup,
                                      [&] { made = Molecule<UIPaperMismatchMolecule>(1).getText(0) != nullptr; });
            if (made) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        FrameMolecule::OnUIThread(popup, [&] {
            // An exception becomes a test failure here instead of leaving the callback on the UI
            // thread, and the reading below still takes place.
            try {
                change();
            } catch (const std::exception& e) {
                ADD_FAILURE() << "the change threw " << e.what();
            }
        });
        // The change's notifications refresh the molecule.
        PlatformWaitForIdle(popup, kWait);
        FrameMolecule::OnUIThread(popup, [&] {
            const auto& molecule = Molecule<UIPaperMismatchMolecule>(1);
            // The number of lines is not known here; the first null marks the end.
            for (size_t i = 0; molecule.getText(i) != nullptr; ++i) {
                // Tests the window's own style bit. IsWindowVisible would also depend on the
                // parents being visible.
                const bool visible = (GetWindowLongW(molecule.getText(i)->getHwnd(), GWL_STYLE) & WS_VISIBLE) != 0;
                const std::string text = kqtest::N(molecule.getText(i)->ITextControl::getText().c_str());
                shown.all += std::to_string(i) + (visible ? ":shown '" : ":hidden '") + text + "' ";
                if (!visible) continue;
                shown.lines.push_back(i);
                shown.texts.push_back(text);
            }
            // Searches the popup's direct children by class and caption. A button that does not
            // exist counts as not shown, just like a hidden one.
            HWND choice = FindWindowExW(popup, nullptr, u"Button", u"Ask me");
            shown.resolution = choice != nullptr && (GetWindowLongW(choice, GWL_STYLE) & WS_VISIBLE) != 0;
        });
        return shown;
    }
    // Loads the expected text by number, so that a comparison holds whatever wording the resources
    // carry.
    static std::string Text(int number) { return kqtest::N(TextResourceLoader::LoadStringW(number).c_str()); }
    // Not static like TypeText, because the page size's name comes from the media handler of this
    // test's features.
    std::string SizeText(const char16_t* keyword) {
        const ValueId size = Value(u"zdrv-media-size-option", keyword);
        return kqtest::N(features.GetMediaHandlerRef().GetPageSize(size).GetDisplayString().c_str());
    }
    static std::string TypeText(const char16_t* keyword) {
        return kqtest::N(Value(u"media-type", keyword).GetDisplayString().c_str());
    }
};

TEST_F(UIPaperMismatchMoleculeTest, AnyTrayWithTheJobsPaperOrWarnsByColourTooUnlessDefaulted) {
    const std::string closing = "is not loaded in any tray.";
    const std::string labels = TypeText(u"labels");
    // The trays below are letter/stationery/white and A4/labels/blue. A4/labels/red warns because
    // tray-2 differs in colour alone. Letter/labels/white warns although each value occurs in some
    // tray, since no single tray has all three. The default colour, the default type and mixed
    // sizes do not cause a warning.
    const struct {
        Paper job;
        bool warns;
        // An empty text means that the wording is not compared for this row.
        std::string text;  // of the warning
    } cases[] = {
        {{u"iso-a4", u"labels", u"blue"}, false, ""},
        {{u"iso-a4", u"labels", u"red"}, true, ""},
        {{u"iso-a4", u"labels", u"device-default-color"}, false, ""},
        {{u"na-letter", u"system-default", u"white"}, false, ""},
        {{u"Mixed_Sizes", u"stationery", u"white"}, false, ""},
        {{u"na-letter", u"labels", u"white"}, true, ""},
        // Without a size the description starts with the type.
        {{nullptr, u"stationery", u"blue"}, true, "Plain, Blue " + closing},
    };
    SetTrays({{u"tray-1", {u"na-letter", u"stationery", u"white"}}, {u"tray-2", {u"iso-a4", u"labels", u"blue"}}});
    Open(8, [&](HWND popup) {
        for (const auto& c : cases) {
            const Shown shown = Look(popup, [&] { SetPaper(FeatureIdWithContext(), c.job); });
            // Just the size is guarded against null, so a new row needs a type and a colour, or
            // the same guard for them.
            const std::string name = kqtest::N(c.job.size ? c.job.size : u"-") + " " + kqtest::N(c.job.type) + " " +
                                     kqtest::N(c.job.colour);
            EXPECT_EQ(shown.lines, (c.warns ? std::vector<size_t>{0, 1} : std::vector<size_t>{}))
                << name << " " << shown.all;
            // The size is checked first because the expectation above does not stop the test, and
            // texts[1] may not exist after it failed.
            if (!c.text.empty() && shown.texts.size() == 2) {
                EXPECT_EQ(shown.texts[1], c.text) << name;
            }
        }
        const Shown full = Look(popup, [&] { SetPaper(FeatureIdWithContext(), {u"na-letter", u"labels", u"white"}); });
        // Guards the two index accesses below. A failed ASSERT leaves this lambda, not the whole
        // test.
        ASSERT_EQ(full.texts.size(), 2u);
        EXPECT_EQ(full.texts[0], "Paper mismatch");
        // Size, type and colour are joined by commas, but the closing follows the colour after a
        // plain space.
        EXPECT_EQ(full.texts[1], SizeText(u"na-letter") + ", " + labels + ", " +
                                     kqtest::N(Value(u"media-color", u"white").GetDisplayString().c_str()) + " " +
                                     closing);
        kqguitest::CaptureState(popup, "any-tray");
        // No tray at all: nothing can match.
        const Shown none = Look(popup, [&] {
            // The same job paper matched tray-2 in the table's first row, so the warning comes
            // from the empty list.
            SetTrays({});
            SetPaper(FeatureIdWithContext(), {u"iso-a4", u"labels", u"blue"});
        });
        EXPECT_EQ(none.lines, (std::vector<size_t>{0, 1}));
    });
}

// Popup 9 compares the job with the one tray chosen by name. The trays cover a known paper, an
// unspecified size and an unspecified type, and the shown line tells which kind of mismatch was
// found.
TEST_F(UIPaperMismatchMoleculeTest, TheChosenTraysUnknownTypeOnlyAndSizeMismatchesTellThemselvesApart) {
    SetTrays({{u"tray-1", {u"na-letter", u"stationery", u"white"}}, {u"tray-2", {nullptr, u"stationery", u"white"}},
              {u"tray-3", {u"na-letter", nullptr, u"white"}}});
    const std::string letter = SizeText(u"na-letter"), a4 = SizeText(u"iso-a4");
    const std::string labels = "Labels";  // the summary definition's text
    const auto tray = [&](const char16_t* name) {
        features.GetOptionFeature(Path({u"media-col", u"input-tray"})).SetValue(Value(u"input-tray", name));
    };
    Open(9, [&](HWND popup) {
        // Unknown paper: text 2 under heading 11020, no choice.
        Shown shown = Look(popup, [&] {
            // The job equals tray-1's paper, so the warning is owed to tray-2's missing size and
            // not to two differing papers.
            tray(u"tray-2");
            SetPaper(FeatureIdWithContext(), {u"na-letter", u"stationery", nullptr});
        });
        EXPECT_EQ(shown.lines, (std::vector<size_t>{0, 2}));
        ASSERT_EQ(shown.texts.size(), 2u);
        EXPECT_EQ(shown.texts[0], Text(11020));
        EXPECT_FALSE(shown.resolution);
        // Changes the tray alone; the job's letter/stationery stays from the step before.
        shown = Look(popup, [&] { tray(u"tray-3"); });
        EXPECT_EQ(shown.lines, (std::vector<size_t>{0, 2})) << "an unknown type is unknown paper too";
        kqguitest::CaptureState(popup, "unknown");
        // The type alone: text 1 with the choice.
        shown = Look(popup, [&] {
            // Tray-1 holds letter/stationery: the size agrees and just the type differs.
            tray(u"tray-1");
            SetPaper(FeatureIdWithContext(), {u"na-letter", u"labels", nullptr});
        });
        EXPECT_EQ(shown.lines, (std::vector<size_t>{0, 1}));
        ASSERT_EQ(shown.texts.size(), 2u);
        EXPECT_EQ(shown.texts[0], Text(40288));
        EXPECT_EQ(shown.texts[1], letter + ", " + labels + " is loaded in another type.");
        EXPECT_TRUE(shown.resolution);
        kqguitest::CaptureState(popup, "type-only");
        // Size and type: text 3 closing with text 40303.
        shown = Look(popup, [&] { SetPaper(FeatureIdWithContext(), {u"iso-a4", u"labels", nullptr}); });
        EXPECT_EQ(shown.lines, (std::vector<size_t>{0, 3}));
        ASSERT_EQ(shown.texts.size(), 2u);
        EXPECT_EQ(shown.texts[1], a4 + ", " + labels + " " + Text(40303));
        EXPECT_FALSE(shown.resolution);
        kqguitest::CaptureState(popup, "size-and-type");
        // The size alone: the kind-30 text closes it.
        shown = Look(popup, [&] { SetPaper(FeatureIdWithContext(), {u"iso-a4", u"stationery", nullptr}); });
        EXPECT_EQ(shown.lines, (std::vector<size_t>{0, 3}));
        ASSERT_EQ(shown.texts.size(), 2u);
        // A result of 0 from rfind with start 0 means that the text begins with this prefix.
        EXPECT_EQ(shown.texts[1].rfind(a4 + ", Plain ", 0), 0u) << shown.texts[1];
        EXPECT_EQ(shown.texts[1].find(Text(40303)), std::string::npos);
        // The right paper: nothing.
        shown = Look(popup, [&] { SetPaper(FeatureIdWithContext(), {u"na-letter", u"stationery", nullptr}); });
        EXPECT_TRUE(shown.lines.empty());
        // A tray the device does not report: nothing.
        shown = Look(popup, [&] {
            tray(u"tray-9");
            SetPaper(FeatureIdWithContext(), {u"iso-a4", u"labels", nullptr});
        });
        EXPECT_TRUE(shown.lines.empty());
    });
}

// With "automatic" any tray may serve, but size and type must be found together in one of them.
TEST_F(UIPaperMismatchMoleculeTest, TheAutomaticTrayWarnsOnlyWhenNoTrayHoldsTheSizeAndType) {
    SetTrays({{u"tray-1", {u"na-letter", u"stationery", u"white"}}, {u"tray-2", {u"iso-a4", u"labels", u"blue"}}});
    Open(9, [&](HWND popup) {
        const auto automatic = [&] {
            features.GetOptionFeature(Path({u"media-col", u"input-tray"})).SetValue(Value(u"input-tray", u"automatic"));
        };
        Shown shown = Look(popup, [&] {
            automatic();
            // Tray-2 has A4/labels in blue, the job asks for white.
            SetPaper(FeatureIdWithContext(), {u"iso-a4", u"labels", u"white"});
        });
        EXPECT_TRUE(shown.lines.empty()) << "the colour is not compared";
        // A4 is in tray-2 and stationery in tray-1, but no tray has both. The automatic tray stays
        // chosen from the first step.
        shown = Look(popup, [&] { SetPaper(FeatureIdWithContext(), {u"iso-a4", u"stationery", nullptr}); });
        EXPECT_EQ(shown.lines, (std::vector<size_t>{0, 3}));
        ASSERT_EQ(shown.texts.size(), 2u);
        EXPECT_EQ(shown.texts[1], SizeText(u"iso-a4") + ", Plain is not loaded.");
        kqguitest::CaptureState(popup, "automatic");
        // An unspecified size leaves the type to decide, and tray-2 has labels.
        shown = Look(popup, [&] { SetPaper(FeatureIdWithContext(), {nullptr, u"labels", nullptr}); });
        EXPECT_TRUE(shown.lines.empty()) << "any size";
    });
}

}  // namespace ui_paper_mismatch_molecule_test
