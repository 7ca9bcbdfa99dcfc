// The effect tour (EffectTour<Family>, EffectTourLine): it works every
// control of each shipped queue's sheets and finds each change in the job's
// own feature and in what the job gets, each popup's work inside the
// collection its launcher hands it and its Cancel undoing everything, and a
// new process showing every control as the confirmed sheet showed it. The
// tables here name what the tour leaves apart, each with its reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include "uicomponent/datalayer/UIContainerData.h"
#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/framework/UIEventProcessor.h"
#include "uicomponent/framework/UIManager.h"
#include "uicomponent/framework/UIPopupLauncher.h"
#include "uicomponent/framework/UITab.h"
#include "uicomponent/framework/UITabManager.h"
#include "uicomponent/molecules/UIPopupMenu.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "tests/kqgui/CancelTestSupport.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/HostDevModeSupport.h"
#include "tests/kqgui/datalayer/KeywordTextSupport.h"
#include "tests/kqgui/PickOneTestSupport.h"
#include "tests/kqgui/RootTourSupport.h"
#include "tests/kqgui/SheetTestSupport.h"
#include "tests/kqgui/UIRuleQueue.h"
#include "tests/support/ChildProcesses.h"
#include "tests/support/DeviceRuleTestSupport.h"
#include "tests/support/ProductLineSweep.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/PlatformTesting.h"
#include "platform/controls/WinListView.h"
#include "platform/controls/WinPropSheet.h"
#include "platform/windows/WinInput.h"
#include "uicomponent/summaries/UISpecialPagesSummaryMolecule.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"
#include "tests/kqgui/tours/TourSupport.h"

namespace effect_tour_test {

using namespace tour_support;

namespace {

// The family of each shipped queue.
std::string FamilyOf(const std::string& queue) {
    static const std::map<std::string, std::string> families = {
        {"OBYC", "Quenta"}, {"DG48", "Ostrel"}, {"XALU", "QuillSP"}, {"PUKL", "Fennic"}, {"VSJG", "Caldris"}};
    static const std::map<int, std::string> byNumber = {
        {8430, "Quenta"}, {8431, "Ostrel"}, {8432, "QuillSP"}, {8433, "Fennic"}, {8434, "Caldris"}};
    if (queue.rfind("line:", 0) == 0) {
        const auto family = byNumber.find(kqrules::ReadShippedLine(queue.substr(5)).family);
        return family != byNumber.end() ? family->second : queue;
    }
    const auto found = families.find(queue);
    return found != families.end() ? found->second : queue;
}

// The swept product lines (kqtest::SweptLineIds) of a family (8430 to 8434).
std::vector<std::string> SweptLinesOf(int family) {
    std::vector<std::string> lines;
    for (const std::string& id : kqtest::SweptLineIds(KQ_PRODUCT_TABLES))
        if (kqrules::ReadShippedLine(id).family == family) lines.push_back(id);
    return lines;
}

constexpr const char* kNoColourOptions =
    "the UI's colour options and their summary are removed on this colour product: the Color page's Color choice "
    "stays hidden";

// Popups a control opens that the tour does not reach on the family's
// shipped queue, or on one product line's ("line:<id>"): no shown, enabled
// control opens them, with what was found.
const struct {
    const char* family;  // or a line
    DialogId key;
    const char* reason;
} kUnreached[] = {
    {"Quenta", 42, "the Paper page's opener of another family's paper popup stays hidden"},
    {"Quenta", 116, "the Layout page's Booklet options... opens 219; the opener of 116 stays hidden"},
    {"Ostrel", 44, "the Paper page's opener of another family's paper popup stays hidden"},
    {"Ostrel", 116, "the Layout page's Booklet options... opens 219; the opener of 116 stays hidden"},
    {"Ostrel", 128, "Special Pages' Covers... opens 130; the opener of 128 stays hidden"},
    {"Ostrel", 134, "Special Pages' Inserts... opens 137; the opener of 134 stays hidden"},
    {"QuillSP", 116, "the Layout page's Booklet options... opens 219; the opener of 116 stays hidden"},
    {"QuillSP", 128, "Special Pages' Covers... opens 132; the opener of 128 stays hidden"},
    {"QuillSP", 140, "the exceptions' Add... opens the tabbed popup 28 of the same title, \"Add Page Exception\""},
    {"Fennic", 46, "the Paper page's opener of another family's paper popup stays hidden"},
    {"Fennic", 116, "the Layout page's Booklet options... opens 219; the opener of 116 stays hidden"},
    {"Fennic", 128, "Special Pages' Covers... opens 130; the opener of 128 stays hidden"},
    {"Fennic", 134, "Special Pages' Inserts... opens 137; the opener of 134 stays hidden"},
    {"Fennic", 187, "the Color page's Color adjustments... stays hidden and disabled on the shipped queue"},
    {"Caldris", 44, "the Paper page's opener of another family's paper popup stays hidden"},
    {"Caldris", 116, "the opener of 116 stays hidden"},
    {"Caldris", 128, "Special Pages' Covers... opens 249; the opener of 128 stays hidden"},
    {"Caldris", 134, "Special Pages' Inserts... opens 137; the opener of 134 stays hidden"},
    {"Caldris", 186, "the Color page's colour options button stays hidden (no colour choice on the PCL XL model)"},
    {"Caldris", 219, "the Layout page's Booklet options... stays disabled on the shipped queue"},
    {"line:2583", 186, kNoColourOptions},
    {"line:4483", 186, kNoColourOptions},
    {"line:5151", 186, kNoColourOptions},
    {"line:6133", 186, kNoColourOptions},
};

bool Unreached(const std::string& family, const std::string& queue, DialogId key) {
    for (const auto& row : kUnreached)
        if ((family == row.family || queue == row.family) && key == row.key) return true;
    return false;
}

// Controls a user works whose choice is kept in the user interface
// alone (the job carries none of it), and why.
const NamedControl kWithoutEffect[] = {
    {"*", "", "Show the preview", "shows or hides the colour preview on the page; the job carries no such choice"},
    {"*", "Watermark", "Center", "puts the watermark in the middle of the page, where it stands until moved"},
    {"*", "", "...", "opens the recent-names menu, whose last entry stands for a name of the user's own and "
                     "leaves the box to be typed in"},
    {"Fennic", "> Covers", "Back cover tray", "with the back cover off, the box stays enabled on this model and its "
                                              "tray names no cover the job has"},
    {"QuillSP", "=Paper", "Paper weight (g/m\xB2):", "on a line without the productivity pack each weight group holds "
                                                     "one weight: a weight typed one more or less stays in its group"},
    {"*", "=Advanced", "Restore defaults", "on the settings as shipped, which are the defaults, it changes no job "
                                           "feature; the saved settings' name is marked changed, as after any change"},
};

// Popups that end Cancel, Escape and the close box as OK (the choice
// is kept) and keeps OK disabled until the popup holds a usable choice, by
// title.
const NamedControl kCancelKeeps[] = {
    {"QuillSP", "", "Named Paper List", "the named paper list: its OK waits for a usable paper chosen, its Cancel "
                                        "keeps the list chosen"},
};

// Controls that show something other than the value chosen once it
// is kept (the check of what they show after the work, and in a new process,
// does not apply; their effect on the job still does).
const NamedControl kShownApart[] = {
    {"*", "Custom Paper Type", "Paper type", "the box shows the effective paper type, which a typed name the printer "
                                             "does not list leaves unspecified; the job's own type keeps the name"},
    {"QuillSP", "New Named Paper", "", "the dialog edits a buffer emptied once the paper is saved in the user's "
                                       "list, where a new process finds it"},
};

// Controls that show a message box as what they do.
const NamedControl kShowsAMessage[] = {
    {"", "", "", ""},  // none yet
};

// What a popup changes besides the collection it edits, by that
// collection: the settings and why.
const BesideItsCollection kBesidesItsCollection[] = {
    {"/cover-front", "/zdrv-cover-options", "the covers popups set which covers the job has, kept in step with both"},
    {"/cover-front", "/cover-back", "the covers popups edit the back cover beside the front cover they are handed"},
};

// ---- What the job gets ----

// ---- The message boxes ----

// ---- Where a control stands ----

// ---- The controls ----

// ---- The collection a popup edits ----

// ---- The tour ----

// ---- What a sheet shows again ----

// ---- What the tour found ----

// What the worked controls and met popups show wrong; empty when every
// control reached its feature and the job, or is named apart. confirmed:
// what the sheet showed when it was confirmed, again: what a new process
// showed, by Readable::key.
std::string EffectFaults(const Tour& tour, const std::map<std::string, std::string>& confirmed,
                         const std::map<std::string, std::string>& again) {
    std::string faults;
    for (const std::string& error : tour.errors) faults += error + "\n";
    for (const Worked& worked : tour.worked) {
        const std::string here =
            (worked.fresh ? "[fresh sheet] " : "") + worked.where + " / " + worked.kind + " '" + worked.label + "'";
        if (Named(std::begin(kWithoutEffect), std::end(kWithoutEffect), worked.family, worked.where, worked.label))
            continue;
        if (worked.difference.empty()) {
            faults += here + ": no effect (shows '" + worked.shownBefore + "', then '" + worked.shownAfter + "')\n";
            continue;
        }
        if (!worked.keyword.empty() && !DifferenceNames(worked.difference, worked.keyword))
            faults += here + ": changed, but not its feature " + worked.keyword + ":\n" + worked.difference;
        const bool shownApart =
            Named(std::begin(kShownApart), std::end(kShownApart), worked.family, worked.where, worked.label) != nullptr;
        if (!shownApart && !worked.chosen.empty() && worked.shownAfter != "(not shown)" &&
            !ShowsChosen(worked.kind, worked.chosen, worked.shownAfter))
            faults += here + ": shows '" + worked.shownAfter + "' once '" + worked.chosen + "' was chosen:\n" +
                      worked.difference;
        if (!worked.uiOwnOnly && !worked.reachesTheJob)
            faults += here + ": reaches neither the settings file, the ticket, the printer's settings, the "
                             "preferences nor the watermark store:\n" +
                      worked.difference;
        if (worked.fresh) continue;
        const Readable readable{worked.route, worked.id, worked.kind, worked.label};
        const auto before = confirmed.find(readable.key());
        const auto after = again.find(readable.key());
        const bool readBack = worked.id != 0 && before != confirmed.end() && after != again.end();
        if (worked.uiOwnOnly && !readBack)
            faults += here + ": sets only the UI's own features and no job feature, and a new process cannot show "
                             "it again:\n" +
                      worked.difference;
        if (readBack && !shownApart && before->second.compare(0, 1, "(") != 0 && before->second != after->second)
            faults += here + ": a new process shows '" + after->second + "', the confirmed sheet showed '" +
                      before->second + "'" + (worked.uiOwnOnly ? " (the UI's own features alone changed:\n" +
                                                                     worked.difference + ")"
                                                               : std::string()) +
                      "\n";
    }
    for (const MetThroughOpener& met : tour.popups) {
        const std::string here = (met.fresh ? "[fresh sheet] " : "") + met.where + " (" + std::to_string(met.key) + ")";
        if (!met.handed.empty()) faults += here + ": " + met.handed;
        const bool cancelKeeps =
            Named(std::begin(kCancelKeeps), std::end(kCancelKeeps), tour.family, "", met.title) != nullptr;
        if (!met.leftByCancel.empty() && !cancelKeeps) faults += here + ": Cancel left:\n" + met.leftByCancel;
        if (!met.closedByOk && !cancelKeeps) faults += here + ": OK did not close it\n";
        if (!met.lostByOk.empty()) faults += here + ": " + met.lostByOk;
        if (!met.outside.empty())
            faults += here + ": changed outside its collection " + met.collection + ":\n" + met.outside;
        if (!met.watermarks.empty()) faults += here + ": " + met.watermarks;
    }
    return faults;
}

// The queue's sheet in the UI mode toured: every control worked, every
// popup met through its opener and confirmed, one sheet for the strip and
// one for each page, each on a queue made anew so that each page starts as
// shipped; the sheet's OK, and a new process reads back what was kept and
// shows every worked control again as the confirmed sheet showed it. Then
// one more sheet on which every popup met is opened again first thing,
// worked and cancelled.
void TourEffects(const char* queueName, UIMode mode) {
    const auto started = std::chrono::steady_clock::now();
    kqguitest::RegisterPrivateFeatures();
    kqguitest::UseTextTable("en-us", "");
    Tour all;
    all.family = FamilyOf(queueName);
    int pages = 0;
    std::string listing, found;
    std::vector<Opener> openers;
    for (int page = -1; page <= pages; ++page) {
        const bool fresh = page == pages;
        const std::string sheetName = fresh ? std::string("the fresh sheet")
                                            : page < 0 ? std::string("the strip") : "page " + std::to_string(page + 1);
        SCOPED_TRACE(sheetName);
        ForgetWatermarkStores();
        ShippedQueue queue(queueName, mode, 1, mode == UI_MODE_DOCUMENT ? kTopAndBottomAreas : 0);
        Tour tour;
        tour.family = all.family;
        tour.reasons = {{std::begin(kShowsAMessage), std::end(kShowsAMessage)},
                        {std::begin(kBesidesItsCollection), std::end(kBesidesItsCollection)}};
        tour.model = &queue.Model();
        tour.manager = &queue.Manager();
        tour.fresh = fresh;
        PlatformResetMessageBoxes();
        const JobState shipped = WhatTheJobGets(queue.Model());
        JobState opened;  // as the fresh sheet showed itself
        std::map<std::string, std::string> confirmed;
        std::vector<Readable> readables;
        kqguitest::CommonSheetRun run = kqguitest::CommonSheetOf(queue);
        const std::string user = kqguitest::RunCommonSheetThenOk(run, [&](HWND sheet) {
            tour.launcher = queue.Manager().getPopupLauncher();
            kqguitest::UIThreadCall::Run(sheet, [&] {
                for (DialogId key : TabbedKeys(*queue.Manager().getPageModel()))
                    tour.tabbedTitles[Narrow(queue.Manager().getPageModel()->getTabbedPopupTitle(key).c_str())] = key;
            });
            NoteBoxes(tour, "opening the sheet");
            if (fresh) {
                opened = JobStateOf(sheet, queue.Model());
                TourTheOpenersAgain(tour, sheet, openers);
                return;
            }
            Step at;
            at.number = page;
            tour.route = {at};
            if (page < 0) {
                pages = kqguitest::TabCount(sheet);
                all.withOpeners = PopupsWithOpeners(queue.Manager(), sheet, queue.Model(), all.openedFrom);
                kqguitest::UIThreadCall::Run(sheet, [&] {
                    const UIData& model = *queue.Manager().getPageModel();
                    for (DialogId key : all.withOpeners) {
                        const std::unique_ptr<UIContainerData> popup(model.findPopupContainer(key));
                        all.titles[key] = popup ? kqguitest::SnapshotText(popup->getTitle())
                                                : kqguitest::SnapshotText(model.getTabbedPopupTitle(key));
                    }
                });
                TourWindow(tour, sheet, sheet, "Strip", 0);
            } else {
                PostMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(page), 0);
                PlatformWaitForIdle(sheet, kUserWait);
                TourWindow(tour, kqguitest::CurrentPage(sheet), sheet, Narrow(kqguitest::TabTitle(sheet, page)), 0);
            }
            // What the sheet shows as it is confirmed, read again as a new process reads it.
            readables = ReadablesOf(tour);
            confirmed = ReadTheSheet(sheet, readables);
            NoteBoxes(tour, "the sheet read again");
        });
        EXPECT_EQ(user, "");
        NoteBoxes(tour, "the sheet's OK");
        const JobState kept = WhatTheJobGets(queue.Model());
        std::map<std::string, std::string> again;
        std::string lostLines;
        if (fresh) {
            // Every popup was cancelled: the sheet's OK keeps what the sheet
            // showed when it opened (told here when no popup's Cancel told it).
            bool told = false;
            for (const MetThroughOpener& met : tour.popups)
                told = told || !met.leftByCancel.empty() ||
                       Named(std::begin(kCancelKeeps), std::end(kCancelKeeps), tour.family, "", met.title);
            const std::string left = LeftByCancel(opened, kept);
            if (!left.empty() && !told)
                tour.errors.push_back("[fresh sheet] the sheet's OK after only cancelled popups left:\n" + left);
        } else {
            std::vector<std::string> changed;
            const std::set<std::string> before(shipped.settings.begin(), shipped.settings.end());
            const std::vector<std::string> unspecified = UnspecifiedCollections(kept.settings);
            for (const std::string& line : kept.settings)
                if (before.count(line) == 0 && !InsideOneOf(line, unspecified)) changed.push_back(line);
            const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
            std::string file = std::string(test->test_suite_name()) + "." + test->name();
            std::replace(file.begin(), file.end(), '/', '-');
            const std::string name = (std::filesystem::temp_directory_path() / file).string();
            const std::vector<int> answers = kqtest::RunInChildren(1, [&](int) {
                return ReadBackTheJob(queueName, mode, kept, changed, readables, name + "-lost.txt", name + "-shown.txt");
            });
            lostLines = Written(name + "-lost.txt");
            again = ShownInTheNewProcess(name + "-shown.txt");
            if (answers != std::vector<int>{0})
                tour.errors.push_back(sheetName + ": a new process answers " +
                                      std::to_string(answers.empty() ? -1 : answers.front()) + "; lost:\n" + lostLines);
            const auto scripted = again.find("(the scripted user)");
            if (scripted != again.end()) tour.errors.push_back(sheetName + ": the new process's sheet: " + scripted->second);
            std::filesystem::remove(name + "-lost.txt");
            std::filesystem::remove(name + "-shown.txt");
        }
        const std::string faults = EffectFaults(tour, confirmed, again);
        if (!faults.empty()) found += "-- " + sheetName + ":\n" + faults;
        for (const Worked& worked : tour.worked) {
            if (worked.fresh) continue;
            const Readable readable{worked.route, worked.id, worked.kind, worked.label};
            const auto shownAgain = again.find(readable.key());
            listing += worked.where + " / " + worked.kind + " '" + worked.label + "' [" + worked.keyword + "]" +
                       (worked.difference.empty() ? " no change"
                                                  : " '" + worked.shownBefore + "' -> '" + worked.shownAfter + "'") +
                       (shownAgain != again.end() ? ", again '" + shownAgain->second + "'" : std::string()) + "\n";
        }
        for (const std::string& action : tour.actions) listing += "button: " + action + "\n";
        for (const std::string& left : tour.left) listing += "not clicked: " + left + "\n";
        for (const MetThroughOpener& met : tour.popups)
            listing += std::string(met.fresh ? "fresh " : "") + "popup " + std::to_string(met.key) + ": " + met.where +
                       (met.collection.empty() ? "" : " [" + met.collection + "]") +
                       (met.written.empty() ? "" : ", wrote the watermark " + met.written) + "\n";
        if (!fresh) openers.insert(openers.end(), tour.openers.begin(), tour.openers.end());
        all.worked.insert(all.worked.end(), tour.worked.begin(), tour.worked.end());
        all.openedKeys.insert(tour.openedKeys.begin(), tour.openedKeys.end());
    }
    std::cout << listing;
    std::cout << "the strict tour of " << all.family << " (" << queueName << ") finds:\n"
              << (found.empty() ? std::string("nothing\n") : found);
    EXPECT_EQ(found, "") << "the strict tour's faults of " << all.family;
    EXPECT_GT(all.worked.size(), 0u);
    std::string unopened;
    for (DialogId key : all.withOpeners)
        if (all.openedKeys.count(key) == 0 && !Unreached(all.family, queueName, key))
            unopened += std::to_string(key) + " '" + all.titles[key] + "' (from " + all.openedFrom[key] + "); ";
    EXPECT_EQ(unopened, "") << "popups a control opens that the tour did not open through it";
    std::cout << "effect tour of " << queueName << ": "
              << std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count()
              << " s\n";
}

class EffectTour : public kqguitest::LibraryRootsFixture {};
class EffectTourQuenta : public EffectTour {};
class EffectTourOstrel : public EffectTour {};
class EffectTourQuillSP : public EffectTour {};
class EffectTourFennic : public EffectTour {};
class EffectTourCaldris : public EffectTour {};
class EffectTourQuentaPrinter : public EffectTour {};
class EffectTourOstrelPrinter : public EffectTour {};
class EffectTourQuillSPPrinter : public EffectTour {};
class EffectTourFennicPrinter : public EffectTour {};
class EffectTourCaldrisPrinter : public EffectTour {};
// The document sheet of a product line's queue, made from the line's own
// product cabinet: of each family the line whose own data adds most, every
// line with ./test.sh --all-lines.
class EffectTourLine : public EffectTour, public ::testing::WithParamInterface<std::string> {};

}  // namespace

TEST_F(EffectTourQuenta, DocumentSheet) { TourEffects("OBYC", UI_MODE_DOCUMENT); }
TEST_F(EffectTourOstrel, DocumentSheet) { TourEffects("DG48", UI_MODE_DOCUMENT); }
TEST_F(EffectTourQuillSP, DocumentSheet) { TourEffects("XALU", UI_MODE_DOCUMENT); }
TEST_F(EffectTourFennic, DocumentSheet) { TourEffects("PUKL", UI_MODE_DOCUMENT); }
TEST_F(EffectTourCaldris, DocumentSheet) { TourEffects("VSJG", UI_MODE_DOCUMENT); }

TEST_F(EffectTourQuentaPrinter, PrinterSheet) { TourEffects("OBYC", UI_MODE_PRINTER); }
TEST_F(EffectTourOstrelPrinter, PrinterSheet) { TourEffects("DG48", UI_MODE_PRINTER); }
TEST_F(EffectTourQuillSPPrinter, PrinterSheet) { TourEffects("XALU", UI_MODE_PRINTER); }
TEST_F(EffectTourFennicPrinter, PrinterSheet) { TourEffects("PUKL", UI_MODE_PRINTER); }
TEST_F(EffectTourCaldrisPrinter, PrinterSheet) { TourEffects("VSJG", UI_MODE_PRINTER); }

TEST_P(EffectTourLine, DocumentSheet) { TourEffects(("line:" + GetParam()).c_str(), UI_MODE_DOCUMENT); }
const auto kLineName = [](const ::testing::TestParamInfo<std::string>& info) { return "Line" + info.param; };
INSTANTIATE_TEST_SUITE_P(Quenta, EffectTourLine, ::testing::ValuesIn(SweptLinesOf(8430)), kLineName);
INSTANTIATE_TEST_SUITE_P(Ostrel, EffectTourLine, ::testing::ValuesIn(SweptLinesOf(8431)), kLineName);
INSTANTIATE_TEST_SUITE_P(QuillSP, EffectTourLine, ::testing::ValuesIn(SweptLinesOf(8432)), kLineName);
INSTANTIATE_TEST_SUITE_P(Fennic, EffectTourLine, ::testing::ValuesIn(SweptLinesOf(8433)), kLineName);
INSTANTIATE_TEST_SUITE_P(Caldris, EffectTourLine, ::testing::ValuesIn(SweptLinesOf(8434)), kLineName);

}  // namespace effect_tour_test
