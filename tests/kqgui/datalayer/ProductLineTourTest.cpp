// Every product line the package ships beside the families' own models, as
// an installed queue of the line's model has it (made from the line's
// shipped product cabinet): its document and printer sheets show every
// page with controls and no fault, each popup a page's button opens shows
// nothing wrong (the document sheet's of a line that offers more than its
// family's model), the product-line tables its family's dispatchers give
// the line hand the engine the rows their gates leave for its model, a
// fresh job carries each default of the line's product data as a value its
// rules allow, and the paper page shows the job's print quality and names
// the output bins apart.
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/RootTourSupport.h"
#include "tests/kqgui/SheetTestSupport.h"
#include "tests/kqgui/datalayer/KeywordTextSupport.h"
#include "tests/support/ProductLineSweep.h"
#include "uicomponent/framework/UIManager.h"
#include "constraintengine/rules/features/InterpretedState.h"
#include "datamodel/datamodeldll/capabilities/OptionCapability.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"

namespace product_line_tour_test {

namespace {

using kqguitest::kUserWait;
using kqguitest::SeenPage;
using kqguitest::ShippedQueue;

// The top and bottom areas of the document sheet.
constexpr unsigned long kTopAndBottomAreas = 3;

// The rows each line's product-line tables hand over, by member: the
// tables its family's dispatchers give the line (some share another line's
// table, DWNY's is DRUN's), each with the rows its gates leave for the
// line's shipped model. A line missing here gets no product-line table.
const std::map<std::string, std::map<std::string, size_t>> kLineTables = {
    {"DXUZ", {{"AddOstrelLineDXUZUIConstraints", 12}}},
    {"DN28", {
         {"AddDN28ConstraintsInstallableOpt", 1}, {"AddDS48ConstraintsOutputDestination", 13},
         {"AddDS48ConstraintsPageDelivery", 3}, {"AddDS48ConstraintsTray", 9}, {"AddOstrelLineDS48UIConstraints", 28}}},
    {"DK48", {
         {"AddDK48Constraints", 1}, {"AddDK48ConstraintsOutputDestination", 13}, {"AddOstrelLineDK48UIConstraints", 15}}},
    {"DS48", {
         {"AddDS48ConstraintsInstallableOpt", 4}, {"AddDS48ConstraintsOutputDestination", 13},
         {"AddDS48ConstraintsPageDelivery", 3}, {"AddDS48ConstraintsTray", 9}, {"AddOstrelLineDS48UIConstraints", 26}}},
    {"DNJB", {{"AddDNJBConstraintsOutputDestination", 6}, {"AddOstrelLineDNJBUIConstraints", 23}}},
    {"DRUN", {
         {"AddDRUNConstraintsInstallableOpt", 1}, {"AddDRUNConstraintsOutputDestination", 7},
         {"AddDRUNConstraintsTray", 2}, {"AddOstrelLineDRUNUIConstraints", 16}}},
    {"DWNY", {
         {"AddDRUNConstraintsInstallableOpt", 1}, {"AddDRUNConstraintsOutputDestination", 7},
         {"AddDRUNConstraintsTray", 2}, {"AddOstrelLineDRUNUIConstraints", 16}}},
    {"DRUE", {{"AddOstrelLineDRUEUIConstraints", 3}}},
    {"DEKV", {
         {"AddDG48ConstraintsInstallableOpt", 2}, {"AddDG48ConstraintsOutputDestination", 6},
         {"AddDG48ConstraintsOutputDestination2", 1}, {"AddDG48ConstraintsOutputDestination3", 10},
         {"AddDG48ConstraintsTray", 1}, {"AddOstrelLineDG48UIConstraints", 17}}},
    {"DR83", {{"AddOstrelLineDR83UIConstraints", 7}}},
    {"DS83", {
         {"AddDS83ConstraintsOutputDestination", 8}, {"AddDS83ConstraintsTray", 3},
         {"AddOstrelLineDK48UIConstraints", 15}, {"AddOstrelLineDS83UIConstraints", 8}}},
    {"DWFY", {
         {"AddDS83ConstraintsOutputDestination", 8}, {"AddDS83ConstraintsTray", 3},
         {"AddOstrelLineDK48UIConstraints", 15}, {"AddOstrelLineDS83UIConstraints", 8}}},
    {"DRYW", {{"AddDV98ConstraintsTray", 1}, {"AddOstrelLineDR83UIConstraints", 7}}},
    {"DRKW", {{"AddOstrelLineDR83UIConstraints", 7}, {"AddOstrelLineDRKXUIConstraints", 5}}},
    {"DRKX", {{"AddOstrelLineDR83UIConstraints", 7}, {"AddOstrelLineDRKXUIConstraints", 5}}},
    {"9233", {{"Add9233ConstraintsInstallableOpt", 6}, {"Add9233ConstraintsMedia", 18}}},
    {"DV98", {{"AddDV98ConstraintsTray", 1}, {"AddOstrelLineDR83UIConstraints", 7}}},
    {"9933", {{"Add9933ConstraintsInstallableOpt", 1}, {"Add9933ConstraintsMedia", 15}}},
    {"YP9", {{"AddQuillSPYp9UIConstraints", 3}}},
    {"YP9H", {{"AddQuillSPYp9UIConstraints", 3}}},
    {"MTT", {{"AddQuillSPMttUIConstraints", 2}}},
    {"MTTH", {{"AddQuillSPMttUIConstraints", 2}}},
    {"JNR", {{"AddQuillSPJnrUIConstraints", 10}}},
    {"JNR5", {{"AddQuillSPJnrUIConstraints", 10}}},
    {"RZKX", {{"AddQuillSPRzkxUIConstraints", 43}}},
    {"RZKH", {{"AddQuillSPRzkxUIConstraints", 43}}},
    {"BOC", {{"AddQuillSPBocUIConstraints", 81}}},
    {"BOCH", {{"AddQuillSPBocUIConstraints", 81}}},
    {"BCH", {{"AddQuillSPBocUIConstraints", 81}}},
    {"XALH", {{"AddQuillSPXaluUIConstraints", 14}}},
    {"VR75", {{"AddQuillSPVr75UIConstraints", 4}}},
    {"PVUE", {{"AddFennicLinePVUEFinishingUIConstraints", 17}, {"AddFennicLinePVUEOutputDestinationUIConstraints", 5}}},
    {"PJSY", {{"AddFennicLinePJSYOutputDestinationUIConstraints", 9}, {"AddFennicPJSYFinishingUIConstraints", 40}}},
    {"PLUZ", {{"AddFennicLinePLUZFinishingUIConstraints", 17}, {"AddFennicLinePLUZOutputDestinationUIConstraints", 3}}},
    {"PNYB", {{"AddFennicLinePNYBFinishingUIConstraints", 19}, {"AddFennicLinePNYBOutputDestinationUIConstraints", 5}}},
    {"PDKL", {
         {"AddFennicLinePDKLOutputDestinationUIConstraints", 19}, {"AddFennicPDKLFinishingUIConstraints", 8},
         {"AddFennicPUKLFinishingUIConstraints", 44}, {"AddPUKLConstraintsTray", 14}}},
    {"PRZB", {
         {"AddFennicPRZBFinishingUIConstraints", 37}, {"AddFennicPRZBOutputDestinationUIConstraints", 5},
         {"AddPRZBConstraintsTray", 10}}},
    {"PRZK", {
         {"AddFennicLinePUKLOutputDestinationUIConstraints", 19}, {"AddFennicPRZKFinishingUIConstraints", 51},
         {"AddPRZKConstraintsTray", 13}}},
    {"VBUE", {
         {"AddCaldrisVBUEFinishingUIConstraints", 15}, {"AddVBUEConstraintsFinishing", 18},
         {"AddVBUEConstraintsInstallableOpt", 10}, {"AddVBUEConstraintsOutputDestination", 14},
         {"AddVBUEConstraintsTray", 7}}},
    {"VBUZ", {
         {"AddCaldrisVBUZFinishingUIConstraints", 5}, {"AddVBUZConstraintsFinishing", 12},
         {"AddVBUZConstraintsOutputDestination", 6}, {"AddVBUZConstraintsTray", 8}}},
    {"BUFV", {
         {"AddCaldrisVBUZFinishingUIConstraints", 5}, {"AddVBUZConstraintsFinishing", 12},
         {"AddVBUZConstraintsOutputDestination", 6}, {"AddVBUZConstraintsTray", 8}}},
    {"DQ83", {
         {"AddCaldrisDQ83FinishingUIConstraints", 25}, {"AddDQ83ConstraintsFinishing", 7},
         {"AddDQ83ConstraintsInstallableOpt", 3}, {"AddDQ83ConstraintsOutputDestination", 25},
         {"AddDQ83ConstraintsTray", 8}}},
};

// The members of a trace that are product-line tables: named after a line
// ("AddVBUEConstraintsTray", "AddFennicLinePVUEOutputDestinationUIConstraints",
// "AddQuillSPRzkxUIConstraints"), by their rows in the trace.
std::map<std::string, size_t> LineTableRows(const std::vector<std::string>& trace) {
    std::string ids;
    for (const std::string& id : kqrules::ShippedLineIds()) ids += (ids.empty() ? "" : "|") + id;
    for (const char* id : {"VSJG", "PUKL", "DG48", "OBYC", "XALU"}) ids += std::string("|") + id;
    const std::regex line("(Add|Line|Caldris|Fennic|QuillSP|Ostrel)(" + ids + ")(Constraints|UI|Finishing|Output)",
                          std::regex::icase);
    std::map<std::string, size_t> rows;
    for (const std::string& entry : trace) {
        const std::string member = entry.substr(0, entry.find(' '));
        if (std::regex_search(member, line)) ++rows[member];
    }
    return rows;
}

// The dialog the sheet's button opened, owned by the sheet; none when no
// such window shows.
HWND PopupOwnedBy(HWND sheet) {
    struct Search {
        HWND sheet;
        HWND found;
    } search{sheet, nullptr};
    EnumWindows(
        [](HWND window, LPARAM lParam) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lParam);
            WCHAR kind[16] = {};
            GetClassNameW(window, kind, 16);
            if (window == s->sheet || !IsWindowVisible(window) || CZString(kind).CompareNoCase(u"#32770") != 0)
                return TRUE;
            HWND owner = GetWindow(window, GW_OWNER);
            if (owner == nullptr || (owner != s->sheet && GetAncestor(owner, GA_ROOT) != s->sheet)) return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Each enabled push button of the sheet's current page clicked, as the user
// opens the page's popups: each popup once (a picture of it), what it shows
// wrong (TourFaults, nothing but its buttons), then cancelled; a "..."
// button that opens nothing is a fault. False when a popup did not close.
bool PopupFaultsOfThePage(HWND sheet, const std::string& page, const std::string& picture, size_t& opened,
                          std::string& faults) {
    std::vector<HWND> buttons;
    for (const kqguitest::ShownControl& control : kqguitest::ShownControls(kqguitest::CurrentPage(sheet))) {
        const bool push = kqguitest::IsButtonKind(control, BS_PUSHBUTTON) ||
                          kqguitest::IsButtonKind(control, BS_DEFPUSHBUTTON) ||
                          kqguitest::IsButtonKind(control, BS_OWNERDRAW);
        if (push && IsWindowEnabled(control.window)) buttons.push_back(control.window);
    }
    for (HWND button : buttons) {
        const std::string caption = kqguitest::Narrow(kqguitest::WindowText(button));
        const std::string where = "page '" + page + "', '" + caption + "'";
        PlatformClick(button);
        PlatformWaitForIdle(sheet, kUserWait);
        HWND popup = PopupOwnedBy(sheet);
        if (popup == nullptr) {
            if (caption.size() > 3 && caption.compare(caption.size() - 3, 3, "...") == 0)
                faults += where + " opens nothing\n";
            continue;
        }
        PlatformWaitForIdle(popup, kUserWait);
        ++opened;
        kqguitest::CaptureState(popup, picture + "-" + std::to_string(opened));
        const std::string shown = kqguitest::TourFaults(popup);
        if (!shown.empty()) faults += where + " opens a popup that shows: " + shown;
        if (kqguitest::HoldsOnlyItsButtons(popup)) faults += where + " opens a popup of nothing but its buttons\n";
        PostMessageW(popup, WM_COMMAND, IDCANCEL, 0);
        PlatformWaitForIdle(sheet, kUserWait);
        if (IsWindow(popup) && IsWindowVisible(popup)) {
            faults += where + ": its popup did not close\n";
            return false;
        }
    }
    return true;
}

// The keyword defaults of a capability document (scripts/make_product_data.py
// writes one element a line), by feature path; a list's default set is left
// out.
std::vector<std::pair<std::vector<std::string>, std::string>> DocumentDefaults(const std::string& document) {
    std::vector<std::pair<std::vector<std::string>, std::string>> defaults;
    const size_t start = document.find("<default-settings-attributes>");
    if (start == std::string::npos) return defaults;
    const std::regex opens("^\\s*<([^ >/]+) syntax=\"(collection|1setOf)\">\\s*$");
    const std::regex closes("^\\s*</([^ >]+)>\\s*$");
    const std::regex leaf("^\\s*<([^ >/]+) syntax=\"keyword\">([^<]*)</[^>]+>\\s*$");
    std::vector<std::string> path;
    std::vector<bool> lists;
    std::stringstream lines(document.substr(start));
    std::string opening;
    std::getline(lines, opening);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_match(line, match, opens)) {
            path.push_back(match[1]);
            lists.push_back(match[2] == "1setOf");
        } else if (std::regex_match(line, match, closes)) {
            if (path.empty()) break;
            path.pop_back();
            lists.pop_back();
        } else if (std::regex_match(line, match, leaf) &&
                   std::find(lists.begin(), lists.end(), true) == lists.end()) {
            std::vector<std::string> at = path;
            at.push_back(match[1]);
            defaults.emplace_back(at, match[2]);
        }
    }
    return defaults;
}

std::string Joined(const std::vector<std::string>& keywords) {
    std::string joined;
    for (const std::string& keyword : keywords) joined += (joined.empty() ? "" : "/") + keyword;
    return joined;
}

// The product data's defaults a fresh queue's job does not carry as a value
// its rules allow, one a line: a default the rules took out of the
// feature's values or disable, or one the engine moved the job away from.
// A feature the rules left unsupported (its control hidden) and a path
// inside a list (whose items the job has none of) do not count.
std::string DefaultsNotCarried(kqrules::DeviceRuleQueue& queue, const std::string& document) {
    std::string faults;
    for (const auto& [keywords, keyword] : DocumentDefaults(document)) {
        FeatureIdWithContext path;
        bool inList = false;
        for (const std::string& component : keywords) {
            const FeatureId feature{CZString(component.c_str())};
            inList = inList || (path.GetNumberOfComponents() + 1 < keywords.size() &&
                                feature.GetUniqueSyntax() == AttributeValue::AVTE_LISTOFVALUES);
            path.PushFeature(feature);
        }
        if (inList || !queue.Services().IsFeatureSupported(path, true)) continue;
        OptionFeatureRef ref = queue.Services().GetOptionFeature(path);
        std::vector<std::string> offered;
        if (std::unique_ptr<const OptionCapability> values = ref.GetOptionCapabilities()) {
            for (int i = 0; i < values->GetNumberOfValues(); ++i)
                offered.push_back(kqguitest::Narrow(values->GetOptionWithState(i).GetValueId().GetValueName().c_str()));
        }
        ValueId fallback;
        const std::string modelDefault = ref.GetDefaultValue(fallback, FeatureRef::UFAE_NO_ASSERT)
                                             ? kqguitest::Narrow(fallback.GetValueName().c_str())
                                             : std::string("unspecified");
        const std::string carried = queue.Option(path);
        std::string fault;
        if (std::find(offered.begin(), offered.end(), keyword) == offered.end())
            fault = "the rules leave it out of the values";
        else if (!queue.States(path, {keyword.c_str()}).disabled.empty())
            fault = "the rules disable it";
        else if (carried != "unspecified" && carried != keyword && carried != modelDefault)
            fault = "the job carries " + carried;
        if (!fault.empty()) faults += Joined(keywords) + " " + keyword + ": " + fault + "\n";
    }
    return faults;
}

// What the paper page of the fresh document sheet shows: the print quality
// (none when it does not show) and the entries of the output bins' list.
struct PaperSeen {
    bool shown = false;
    bool quality = false;
    std::string qualityShown;
    std::vector<std::string> bins;
};
PaperSeen SeePaperPage(HWND page) {
    PaperSeen seen;
    seen.shown = true;
    if (HWND quality = kqguitest::ControlBelow(page, u"Print quality:", u"ComboBox")) {
        seen.quality = true;
        seen.qualityShown = kqguitest::Narrow(kqguitest::ComboShown(quality));
    }
    if (HWND bins = kqguitest::ControlBelow(page, u"Output destination:", u"ComboBox")) {
        const LRESULT count = SendMessageW(bins, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) seen.bins.push_back(kqguitest::Narrow(kqguitest::ComboItemText(bins, i)));
    }
    return seen;
}

// The sheet of the queue's root played through every page once (a picture
// of each): what each page shows wrong (PageFaults, TourFaults) and, when
// asked, what the popups its buttons open show; then the frame's areas'
// keywords; the user cancels.
struct SheetSeen {
    std::vector<SeenPage> pages;
    std::string faults = "not shown";
    std::string popups = "not shown";
    size_t opened = 0;
    PaperSeen paper;  // before its popups opened
};
SheetSeen RunSheet(ShippedQueue& queue, const std::string& picture, bool popups) {
    kqguitest::CommonSheetRun run{&queue.Manager(), &queue.Model(), &queue.Strings()};
    SheetSeen seen;
    PlatformScriptedUser user([&] {
        HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", u"Printer Properties", -1, kUserWait);
        ASSERT_NE(sheet, nullptr);
        PlatformWaitForIdle(sheet, kUserWait);
        seen.faults.clear();
        seen.popups.clear();
        for (int tab = 0; tab < kqguitest::TabCount(sheet); ++tab) {
            PostMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(tab), 0);
            PlatformWaitForIdle(sheet, kUserWait);
            HWND page = kqguitest::CurrentPage(sheet);
            const std::u16string title = kqguitest::TabTitle(sheet, tab);
            seen.pages.push_back(SeenPage{title, kqguitest::VisibleControls(page), kqguitest::ControlsOutside(page), {}});
            kqguitest::CaptureState(sheet, picture + "-" + std::to_string(tab + 1));
            const std::string shown = kqguitest::PageFaults(page) + kqguitest::TourFaults(page);
            if (!shown.empty()) seen.faults += "page '" + kqguitest::Narrow(title) + "':\n" + shown;
            if (title == u"Paper") seen.paper = SeePaperPage(page);
            if (popups && !PopupFaultsOfThePage(sheet, kqguitest::Narrow(title), picture + "-popup", seen.opened,
                                                seen.popups))
                break;
        }
        // The off-tab areas' controls are the frame's own children.
        for (HWND child = GetWindow(sheet, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
            WCHAR kind[32] = {};
            GetClassNameW(child, kind, 32);
            if (CZString(kind).CompareNoCase(u"#32770") == 0 || !IsWindowVisible(child)) continue;
            std::string shown;
            kqguitest::CollectKeywordsShown(child, shown);
            shown += kqguitest::InternalControlsEditable(child) + kqguitest::BlankCaptions(child);
            if (!shown.empty()) seen.faults += "frame: " + shown + "\n";
        }
        PlatformClickButton(GetDlgItem(sheet, IDCANCEL));
    });
    DWORD result = 0;
    CommonPropertySheetUIW(nullptr, &kqguitest::CommonSheetPlugIn, reinterpret_cast<LPARAM>(&run), &result);
    EXPECT_EQ(user.Finish(), "");
    return seen;
}

void ExpectSound(const SheetSeen& seen, size_t atLeast, size_t popups) {
    EXPECT_GE(seen.pages.size(), atLeast);
    EXPECT_GE(seen.opened, popups) << "the popups the pages' buttons open";
    EXPECT_EQ(seen.popups, "");
    for (const SeenPage& page : seen.pages) {
        EXPECT_GT(page.controls, 0) << kqguitest::Narrow(page.title);
        EXPECT_EQ(page.outside, "") << kqguitest::Narrow(page.title);
    }
    EXPECT_EQ(seen.faults, "");
}

// The swept lines of the family (kqtest::SweptLineIds); a line whose cabinet does not read goes
// with the first family, where its test names the cause.
std::vector<std::string> LinesOf(int family) {
    std::vector<std::string> lines;
    for (const std::string& id : kqtest::SweptLineIds(KQ_PRODUCT_TABLES)) {
        int of = 8430;
        try {
            of = kqrules::ReadShippedLine(id).family;
        } catch (const std::exception&) {
        }
        if (of == family) lines.push_back(id);
    }
    return lines;
}

class ProductLineTour : public kqguitest::LibraryRootsFixture, public ::testing::WithParamInterface<std::string> {};

}  // namespace

TEST_P(ProductLineTour, ItsSheetsShowAndItsTablesReachTheEngine) {
    const std::string id = GetParam();
    const std::string name = "line:" + id;
    kqguitest::UseTextTable("en-us", "");
    {
        ShippedQueue queue(name.c_str(), UI_MODE_DOCUMENT, 1, kTopAndBottomAreas);
        const kqrules::ShippedLine& line = kqrules::ReadShippedLine(id);
        ProductData& product = queue.queue.Queue().Product();
        EXPECT_EQ(kqguitest::Narrow(product.GetPrinterProductUniqueId().c_str()), id);
        EXPECT_EQ(kqguitest::Narrow(product.GetModelName().c_str()), line.model);
        const std::map<std::string, size_t> rows = LineTableRows(queue.queue.Queue().trace);
        const auto wanted = kLineTables.find(id);
        std::string got;
        for (const auto& [member, count] : rows) got += "{\"" + member + "\", " + std::to_string(count) + "}, ";
        const std::map<std::string, size_t> none;
        EXPECT_EQ(rows, wanted == kLineTables.end() ? none : wanted->second) << got;
        kqrules::DeviceRuleQueue& model = queue.queue.Queue();
        EXPECT_EQ(DefaultsNotCarried(model, line.document), "") << "the document sheet's model";
        const FeatureIdWithContext quality(FeatureId(CZString(u"print-quality-level")));
        const bool qualityOffered = model.Services().IsFeatureSupported(quality, true);
        const std::string qualityCarried = model.Option(quality);
        const std::shared_ptr<InterpretedState> bin =
            model.States().GetInterpretedState(FeatureIdWithContext(FeatureId(CZString(u"output-bin"))));
        const bool binHidden = bin && bin->IsHidden();
        // The document sheet's popups show what the line offers: those of a
        // line that offers what its family's model does are the page tour's.
        const bool offersMore = line.document != kqrules::FamilyProductDocument(line.family);
        const SheetSeen seen = RunSheet(queue, id + "-document", offersMore);
        ExpectSound(seen, 3, offersMore ? 1 : 0);
        // The fresh job's print quality, shown where the rules leave the
        // feature supported, and its output bins, each named apart.
        ASSERT_TRUE(seen.paper.shown) << "no paper page";
        EXPECT_EQ(seen.paper.quality, qualityOffered) << "the print quality's list";
        if (qualityOffered) {
            EXPECT_NE(qualityCarried, "unspecified") << "the job's print quality";
            EXPECT_NE(seen.paper.qualityShown, "") << "the print quality " << qualityCarried;
        }
        EXPECT_EQ(seen.paper.bins.empty(), binHidden) << "the output bins' list";
        std::map<std::string, int> words;
        for (const std::string& text : seen.paper.bins) ++words[text];
        for (const auto& [text, count] : words) {
            EXPECT_NE(text, "") << "an output bin without words";
            EXPECT_EQ(count, 1) << "output bins that read \"" << text << "\"";
        }
    }
    {
        ShippedQueue queue(name.c_str(), UI_MODE_PRINTER);
        EXPECT_EQ(DefaultsNotCarried(queue.queue.Queue(), kqrules::ReadShippedLine(id).document), "")
            << "the printer sheet's model";
        ExpectSound(RunSheet(queue, id + "-printer", true), 2, 3);
    }
}

const auto kName = [](const ::testing::TestParamInfo<std::string>& info) { return "Line" + info.param; };
INSTANTIATE_TEST_SUITE_P(Quenta, ProductLineTour, ::testing::ValuesIn(LinesOf(8430)), kName);
INSTANTIATE_TEST_SUITE_P(Ostrel, ProductLineTour, ::testing::ValuesIn(LinesOf(8431)), kName);
INSTANTIATE_TEST_SUITE_P(QuillSP, ProductLineTour, ::testing::ValuesIn(LinesOf(8432)), kName);
INSTANTIATE_TEST_SUITE_P(Fennic, ProductLineTour, ::testing::ValuesIn(LinesOf(8433)), kName);
INSTANTIATE_TEST_SUITE_P(Caldris, ProductLineTour, ::testing::ValuesIn(LinesOf(8434)), kName);

}  // namespace product_line_tour_test
