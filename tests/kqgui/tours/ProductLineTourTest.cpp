// Every product line the package ships beside the families' own models, as
// an installed queue of the line's model has it (made from the line's
// shipped product cabinet): its document and printer sheets show every
// page with controls and no fault, each popup a page's button opens shows
// nothing wrong (the document sheet's of a line that offers more than its
// family's model), the engine gets the line's rows (those of the tables
// only product lines run, and those its family's tables gate on its
// product id or model name), each of those rows tests what the line's
// product data offers (so that it acts there), a fresh job carries each
// default of the line's product data as a value its rules allow, and the
// paper page shows the job's print quality and names the output bins apart.
#include <gtest/gtest.h>
#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/RootTourSupport.h"
#include "tests/kqgui/SheetTestSupport.h"
#include "tests/kqgui/datalayer/KeywordTextSupport.h"
#include "tests/kqgui/tours/TourSupport.h"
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

using tour_support::kTopAndBottomAreas;
using tour_support::PopupOwnedBy;

// Each line's rows, by member, as the rule tables give them: the members
// only product lines run (a line's own tables, some shared with another
// line: DWNY's are DRUN's) with the rows their gates leave for the line's
// shipped model, and the rows a family's table gates on the line's product
// id or model name (AddVantraConstraints' rows 11 to 15 for "1833",
// AddQuentaUIConstraints' rows 25 to 30 for "4423"). The queue has its
// family's model's facts (driver language, colour, engine), so a row gated
// on the driver language as well counts under the model's language alone
// (AddCommonOstrelConstraints' PostScript rows 6 and 7 for "DN28", not its
// PCL XL row 4 for "DR83").
const std::map<std::string, std::map<std::string, size_t>> kLineTables = {
    {"VBUE", {
         {"AddCaldrisControllerConstraintsAdvanced", 3}, {"AddCaldrisVBUEFinishingUIConstraints", 15},
         {"AddVBUEConstraintsFinishing", 18}, {"AddVBUEConstraintsInstallableOpt", 10},
         {"AddVBUEConstraintsOutputDestination", 14}, {"AddVBUEConstraintsTray", 7}}},
    {"VBUZ", {
         {"AddCaldrisConstraints", 1}, {"AddCaldrisControllerConstraintsResolution", 2},
         {"AddCaldrisUIConstraints", 1}, {"AddCaldrisVBUZFinishingUIConstraints", 5},
         {"AddVBUZConstraintsFinishing", 12}, {"AddVBUZConstraintsOutputDestination", 6},
         {"AddVBUZConstraintsTray", 8}}},
    {"BUFV", {
         {"AddCaldrisConstraints", 1}, {"AddCaldrisControllerConstraintsResolution", 2},
         {"AddCaldrisUIConstraints", 1}, {"AddCaldrisVBUZFinishingUIConstraints", 5},
         {"AddVBUZConstraintsFinishing", 12}, {"AddVBUZConstraintsOutputDestination", 6},
         {"AddVBUZConstraintsTray", 8}}},
    {"DQ83", {
         {"AddCaldrisControllerConstraintsResolution", 1}, {"AddCaldrisDQ83FinishingUIConstraints", 25},
         {"AddDQ83ConstraintsFinishing", 7}, {"AddDQ83ConstraintsInstallableOpt", 3},
         {"AddDQ83ConstraintsOutputDestination", 25}, {"AddDQ83ConstraintsTray", 8}}},
    {"PVUE", {
         {"AddFennicControllerConstraints", 1}, {"AddFennicControllerConstraintsBypassTrayFeedEdge", 1},
         {"AddFennicControllerConstraintsInstallableOpt", 6}, {"AddFennicControllerConstraintsTray", 2},
         {"AddFennicLinePVUEFinishingUIConstraints", 17},
         {"AddFennicLinePVUEOutputDestinationUIConstraints", 5}}},
    {"PJSY", {
         {"AddFennicControllerConstraints", 1}, {"AddFennicControllerConstraintsBypassTrayFeedEdge", 2},
         {"AddFennicControllerConstraintsFinishing", 2}, {"AddFennicControllerConstraintsInstallableOpt", 6},
         {"AddFennicControllerConstraintsOutputDestination", 1}, {"AddFennicControllerConstraintsTray", 2},
         {"AddFennicCoversUIConstraints", 1}, {"AddFennicLinePJSYOutputDestinationUIConstraints", 9},
         {"AddFennicPJSYFinishingUIConstraints", 40}, {"AddPaperInfoAndTrayUIConstraints", 2}}},
    {"PLUZ", {
         {"AddEnvelopeSizeTypeConstraintsBidirectional", 1}, {"AddFennicControllerConstraints", 2},
         {"AddFennicControllerConstraintsBypassTrayFeedEdge", 2},
         {"AddFennicControllerConstraintsFinishing", 8}, {"AddFennicControllerConstraintsInstallableOpt", 5},
         {"AddFennicCoversUIConstraints", 1}, {"AddFennicLinePLUZFinishingUIConstraints", 17},
         {"AddFennicLinePLUZOutputDestinationUIConstraints", 3}, {"AddPaperInfoAndTrayUIConstraints", 1}}},
    {"PNYB", {
         {"AddFennicControllerConstraints", 3}, {"AddFennicControllerConstraintsInstallableOpt", 3},
         {"AddFennicControllerConstraintsOutputDestination", 1}, {"AddFennicControllerConstraintsTray", 1},
         {"AddFennicCoversUIConstraints", 1}, {"AddFennicLinePNYBFinishingUIConstraints", 19},
         {"AddFennicLinePNYBOutputDestinationUIConstraints", 5}}},
    {"PDKL", {
         {"AddFennicControllerConstraints", 4}, {"AddFennicControllerConstraintsBypassTrayFeedEdge", 2},
         {"AddFennicControllerConstraintsFinishing", 8}, {"AddFennicControllerConstraintsInstallableOpt", 4},
         {"AddFennicControllerConstraintsOutputDestination", 6}, {"AddFennicCoversUIConstraints", 1},
         {"AddFennicLinePDKLOutputDestinationUIConstraints", 19}, {"AddFennicPDKLFinishingUIConstraints", 8},
         {"AddFennicPUKLFinishingUIConstraints", 44}, {"AddPUKLConstraintsTray", 14}}},
    {"PRZB", {
         {"AddFennicControllerConstraintsFinishing", 4}, {"AddFennicControllerConstraintsInstallableOpt", 3},
         {"AddFennicControllerConstraintsOutputDestination", 4}, {"AddFennicCoversUIConstraints", 2},
         {"AddFennicPRZBFinishingUIConstraints", 37}, {"AddFennicPRZBOutputDestinationUIConstraints", 5},
         {"AddPRZBConstraintsTray", 10}}},
    {"PRZK", {
         {"AddFennicControllerConstraints", 3}, {"AddFennicControllerConstraintsBypassTrayFeedEdge", 2},
         {"AddFennicControllerConstraintsFinishing", 8}, {"AddFennicControllerConstraintsInstallableOpt", 5},
         {"AddFennicControllerConstraintsOutputDestination", 3}, {"AddFennicCoversUIConstraints", 3},
         {"AddFennicLinePUKLOutputDestinationUIConstraints", 19}, {"AddFennicPRZKFinishingUIConstraints", 51},
         {"AddPRZKConstraintsTray", 13}}},
    {"DXUZ", {
         {"AddCommonOstrelConstraints3", 8}, {"AddOstrelCoversUIConstraints", 1},
         {"AddOstrelLineDXUZUIConstraints", 12}, {"AddOstrelUIConstraints", 1}}},
    {"DN28", {
         {"AddCommonOstrelConstraints", 2}, {"AddCommonOstrelConstraints2", 1},
         {"AddCommonOstrelConstraints3", 18}, {"AddDN28ConstraintsInstallableOpt", 1},
         {"AddDS48ConstraintsOutputDestination", 13}, {"AddDS48ConstraintsPageDelivery", 3},
         {"AddDS48ConstraintsTray", 9}, {"AddOstrelConstraintsInstallableOpt", 2},
         {"AddOstrelCoversUIConstraints", 3}, {"AddOstrelLineDS48UIConstraints", 28},
         {"AddOstrelUIConstraints", 5}, {"AddPaperInfoAndTrayUIConstraints", 1}}},
    {"DK48", {
         {"AddCommonOstrelConstraints2", 2}, {"AddCommonOstrelConstraints3", 1}, {"AddDK48Constraints", 1},
         {"AddDK48ConstraintsOutputDestination", 13}, {"AddMorlithBasedConstraints", 3},
         {"AddOstrelConstraintsInstallableOpt", 3}, {"AddOstrelCoversUIConstraints", 2},
         {"AddOstrelLineDK48UIConstraints", 15}, {"AddOstrelUIConstraints", 7}}},
    {"DS48", {
         {"AddCommonOstrelConstraints", 2}, {"AddCommonOstrelConstraints2", 3},
         {"AddCommonOstrelConstraints3", 17}, {"AddDS48ConstraintsInstallableOpt", 4},
         {"AddDS48ConstraintsOutputDestination", 13}, {"AddDS48ConstraintsPageDelivery", 3},
         {"AddDS48ConstraintsTray", 9}, {"AddOstrelConstraintsInstallableOpt", 2},
         {"AddOstrelCoversUIConstraints", 1}, {"AddOstrelLineDS48UIConstraints", 26},
         {"AddOstrelUIConstraints", 6}, {"AddPaperInfoAndTrayUIConstraints", 1}}},
    {"DNJB", {
         {"AddCommonOstrelConstraints2", 2}, {"AddCommonOstrelConstraints3", 1},
         {"AddDNJBConstraintsOutputDestination", 6}, {"AddMorlithBasedConstraints", 3},
         {"AddOstrelConstraints", 3}, {"AddOstrelConstraintsInstallableOpt", 1},
         {"AddOstrelCoversUIConstraints", 1}, {"AddOstrelLineDNJBUIConstraints", 23},
         {"AddOstrelUIConstraints", 10}}},
    {"DRUN", {
         {"AddCommonOstrelConstraints", 2}, {"AddCommonOstrelConstraints2", 1},
         {"AddDRUNConstraintsInstallableOpt", 1}, {"AddDRUNConstraintsOutputDestination", 7},
         {"AddDRUNConstraintsTray", 2}, {"AddOstrelConstraints", 6}, {"AddOstrelConstraintsInstallableOpt", 2},
         {"AddOstrelCoversUIConstraints", 2}, {"AddOstrelLineDRUNUIConstraints", 16},
         {"AddOstrelProductLineUIConstraints", 3}, {"AddOstrelUIConstraints", 6}}},
    {"DWNY", {
         {"AddCommonOstrelConstraints", 2}, {"AddCommonOstrelConstraints2", 1},
         {"AddCommonOstrelConstraints3", 2}, {"AddDRUNConstraintsInstallableOpt", 1},
         {"AddDRUNConstraintsOutputDestination", 7}, {"AddDRUNConstraintsTray", 2}, {"AddOstrelConstraints", 6},
         {"AddOstrelConstraintsInstallableOpt", 2}, {"AddOstrelCoversUIConstraints", 2},
         {"AddOstrelLineDRUNUIConstraints", 16}, {"AddOstrelProductLineUIConstraints", 3},
         {"AddOstrelUIConstraints", 6}}},
    {"DRUE", {
         {"AddCommonOstrelConstraints", 1}, {"AddDRUEConstriants", 28}, {"AddOstrelLineDRUEUIConstraints", 3}}},
    {"DEKV", {
         {"AddCommonOstrelConstraints", 1}, {"AddCommonOstrelConstraints2", 4},
         {"AddCommonOstrelConstraints3", 4}, {"AddDG48ConstraintsInstallableOpt", 2},
         {"AddDG48ConstraintsOutputDestination", 6}, {"AddDG48ConstraintsOutputDestination2", 1},
         {"AddDG48ConstraintsOutputDestination3", 10}, {"AddDG48ConstraintsTray", 1},
         {"AddOstrelConstraints", 3}, {"AddOstrelConstraintsInstallableOpt", 3},
         {"AddOstrelCoversUIConstraints", 4}, {"AddOstrelLineDG48UIConstraints", 17},
         {"AddOstrelUIConstraints", 14}, {"AddSolbrimBasedConstraints", 5}}},
    {"DR83", {
         {"AddCommonOstrelConstraints", 1}, {"AddCommonOstrelConstraints3", 10},
         {"AddOstrelCoversUIConstraints", 2}, {"AddOstrelLineDR83UIConstraints", 7}}},
    {"DS83", {
         {"AddCommonOstrelConstraints", 1}, {"AddCommonOstrelConstraints2", 2},
         {"AddCommonOstrelConstraints3", 1}, {"AddDS83ConstraintsOutputDestination", 8},
         {"AddDS83ConstraintsTray", 3}, {"AddMorlithBasedConstraints", 3}, {"AddOstrelConstraints", 2},
         {"AddOstrelConstraintsInstallableOpt", 2}, {"AddOstrelCoversUIConstraints", 2},
         {"AddOstrelLineDK48UIConstraints", 15}, {"AddOstrelLineDS83UIConstraints", 8},
         {"AddOstrelUIConstraints", 12}}},
    {"DWFY", {
         {"AddCommonOstrelConstraints", 1}, {"AddCommonOstrelConstraints2", 1},
         {"AddDS83ConstraintsOutputDestination", 8}, {"AddDS83ConstraintsTray", 3},
         {"AddMorlithBasedConstraints", 3}, {"AddOstrelConstraints", 2},
         {"AddOstrelConstraintsInstallableOpt", 2}, {"AddOstrelCoversUIConstraints", 2},
         {"AddOstrelLineDK48UIConstraints", 15}, {"AddOstrelLineDS83UIConstraints", 8},
         {"AddOstrelUIConstraints", 8}}},
    {"DRYW", {
         {"AddCommonOstrelConstraints", 2}, {"AddCommonOstrelConstraints3", 13}, {"AddDV98ConstraintsTray", 1},
         {"AddOstrelConstraintsInstallableOpt", 1}, {"AddOstrelCoversUIConstraints", 1},
         {"AddOstrelLineDR83UIConstraints", 7}}},
    {"DRKW", {
         {"AddCommonOstrelConstraints", 2}, {"AddCommonOstrelConstraints3", 13},
         {"AddOstrelConstraintsInstallableOpt", 1}, {"AddOstrelCoversUIConstraints", 2},
         {"AddOstrelLineDR83UIConstraints", 7}, {"AddOstrelLineDRKXUIConstraints", 5}}},
    {"DRKX", {
         {"AddCommonOstrelConstraints", 2}, {"AddCommonOstrelConstraints3", 4},
         {"AddOstrelConstraintsInstallableOpt", 1}, {"AddOstrelCoversUIConstraints", 1},
         {"AddOstrelLineDR83UIConstraints", 7}, {"AddOstrelLineDRKXUIConstraints", 5}}},
    {"9233", {
         {"Add9233ConstraintsInstallableOpt", 6}, {"Add9233ConstraintsMedia", 18},
         {"AddCommonOstrelConstraints", 1}, {"AddEnvelopeSizeTypeConstraintsBidirectional", 1}}},
    {"DV98", {
         {"AddCommonOstrelConstraints", 2}, {"AddCommonOstrelConstraints3", 13}, {"AddDV98ConstraintsTray", 1},
         {"AddOstrelConstraintsInstallableOpt", 1}, {"AddOstrelCoversUIConstraints", 2},
         {"AddOstrelLineDR83UIConstraints", 7}}},
    {"9933", {
         {"Add9933ConstraintsInstallableOpt", 1}, {"Add9933ConstraintsMedia", 15},
         {"AddCommonOstrelConstraints", 1}}},
    {"1833", {{"AddVantraConstraints", 9}}},
    {"1873", {{"AddVantraConstraints", 7}}},
    {"2583", {{"AddVantraConstraints", 8}}},
    {"2923", {{"AddVantraConstraints", 6}}},
    {"2983", {{"AddVantraConstraints", 4}}},
    {"4133", {{"AddQuentaUIConstraints", 3}, {"AddVantraConstraints", 12}}},
    {"4423", {
         {"AddQuentaUIConstraints", 6}, {"AddVantraConstraints", 5},
         {"AddVantraConstraintsOutputDestination", 1}}},
    {"4483", {
         {"AddQuentaUIConstraints", 3}, {"AddVantraConstraints", 10},
         {"AddVantraConstraintsOutputDestination", 1}}},
    {"5151", {{"AddVantraConstraints", 2}}},
    {"6133", {{"AddVantraConstraints", 8}}},
    {"6623", {{"AddVantraConstraints", 4}}},
    {"662X", {{"AddVantraConstraints", 4}}},
    {"6823", {{"AddVantraConstraints", 5}}},
    {"682X", {{"AddVantraConstraints", 4}}},
    {"6883", {{"AddVantraConstraints", 9}}},
    {"8833", {
         {"AddPaperInfoAndTrayUIConstraints", 1}, {"AddQuentaUIConstraints", 2}, {"AddVantraConstraints", 10},
         {"AddVantraConstraintsOutputDestination", 1}}},
    {"8883", {
         {"AddPaperInfoAndTrayUIConstraints", 1}, {"AddQuentaUIConstraints", 2}, {"AddVantraConstraints", 10},
         {"AddVantraConstraintsOutputDestination", 1}}},
    {"XWLA", {{"AddVantraConstraints", 10}}},
    {"WLAV", {{"AddVantraConstraints", 10}}},
    {"XFKY", {{"AddVantraConstraints", 17}}},
    {"YP9", {
         {"AddProductionConstraintsHalftone", 1}, {"AddProductionConstraintsOutputDestination", 3},
         {"AddQuillSPYp9UIConstraints", 3}}},
    {"YP9H", {{"AddProductionConstraintsOutputDestination", 3}, {"AddQuillSPYp9UIConstraints", 3}}},
    {"MTT", {
         {"AddProductionConstraints", 2}, {"AddProductionConstraintsHalftone", 2},
         {"AddQuillSPMttUIConstraints", 2}}},
    {"MTTH", {
         {"AddProductionConstraints", 2}, {"AddProductionConstraintsHalftone", 1},
         {"AddQuillSPMttUIConstraints", 2}}},
    {"JNR", {
         {"AddProductionConstraints", 3}, {"AddProductionConstraintsHalftone", 1},
         {"AddProductionConstraintsOutputDestination", 3}, {"AddQuillSPJnrUIConstraints", 10},
         {"AddQuillSPProductLineUIConstraints", 1}}},
    {"JNR5", {
         {"AddProductionConstraints", 1}, {"AddProductionConstraintsHalftone", 1},
         {"AddProductionConstraintsOutputDestination", 3}, {"AddQuillSPJnrUIConstraints", 10}}},
    {"RZKX", {
         {"AddProductionConstraints", 10}, {"AddProductionConstraintsHalftone", 1},
         {"AddProductionConstraintsOutputDestination", 4}, {"AddQuillSPCommonFinishingUIConstraints", 35},
         {"AddQuillSPRzkxUIConstraints", 43}, {"AddQuillSPUIConstraints", 4}}},
    {"RZKH", {
         {"AddProductionConstraints", 10}, {"AddProductionConstraintsOutputDestination", 4},
         {"AddQuillSPCommonFinishingUIConstraints", 35}, {"AddQuillSPRzkxUIConstraints", 43},
         {"AddQuillSPUIConstraints", 4}}},
    {"1773", {
         {"AddProductionConstraints", 9}, {"AddProductionConstraintsHalftone", 4},
         {"AddQuillSPCommonFinishingUIConstraints", 53}, {"AddQuillSPProductLineUIConstraints", 4},
         {"AddQuillSPUIConstraints", 4}}},
    {"177H", {
         {"AddProductionConstraints", 9}, {"AddProductionConstraintsHalftone", 4},
         {"AddQuillSPCommonFinishingUIConstraints", 53}, {"AddQuillSPProductLineUIConstraints", 4},
         {"AddQuillSPUIConstraints", 4}}},
    {"BOC", {
         {"AddProductionConstraints", 2}, {"AddProductionConstraintsHalftone", 1},
         {"AddProductionConstraintsOutputDestination", 13}, {"AddQuillSPBocUIConstraints", 81},
         {"AddQuillSPUIConstraints", 3}}},
    {"BOCH", {
         {"AddProductionConstraints", 2}, {"AddProductionConstraintsHalftone", 1},
         {"AddProductionConstraintsOutputDestination", 13}, {"AddQuillSPBocUIConstraints", 81},
         {"AddQuillSPUIConstraints", 3}}},
    {"BCH", {
         {"AddProductionConstraints", 2}, {"AddProductionConstraintsHalftone", 1},
         {"AddProductionConstraintsOutputDestination", 13}, {"AddQuillSPBocUIConstraints", 81},
         {"AddQuillSPUIConstraints", 3}}},
    {"XALH", {
         {"AddProductionConstraints", 11}, {"AddProductionConstraintsOutputDestination", 1},
         {"AddQuillSPCommonFinishingUIConstraints", 53}, {"AddQuillSPProductLineUIConstraints", 2},
         {"AddQuillSPXaluUIConstraints", 14}}},
    {"VR75", {
         {"AddProductionConstraintsHalftone", 1}, {"AddQuillSPUIConstraints", 2},
         {"AddQuillSPVr75UIConstraints", 4}}},
    {"763N", {
         {"AddProductionConstraintsHalftone", 1}, {"AddQuillSP763UIConstraints", 2},
         {"AddQuillSPBindStapleUIConstraints", 5}, {"AddQuillSPUIConstraints", 5}}},
    {"763H", {{"AddProductionConstraintsHalftone", 1}, {"AddQuillSP763UIConstraints", 2}}},
};

// The line's rows whose When the line's product data legitimately cannot
// offer, by line and traced row ("member row"), each with its reason: the
// family files of rows_that_cannot_act/ (line, row, reason).
std::map<std::string, std::map<std::string, std::string>> RowsListedAsUnableToAct() {
    std::map<std::string, std::map<std::string, std::string>> rows;
    const std::string folder = std::string(KQ_PRODUCT_TABLES) + "/../../tests/kqgui/tours/rows_that_cannot_act/";
    for (const char* family : {"caldris", "fennic", "ostrel", "quenta", "quillsp"}) {
        std::ifstream in(folder + family + ".tsv");
        if (!in) continue;
        for (std::string text; std::getline(in, text);) {
            if (text.empty() || text[0] == '#') continue;
            std::vector<std::string> cells;
            std::stringstream split(text);
            for (std::string cell; std::getline(split, cell, '\t');) cells.push_back(cell);
            if (cells.size() != 3 || cells[2].empty()) throw std::runtime_error(folder + family + ".tsv: not line, row, reason: " + text);
            rows[cells[0]][cells[1]] = cells[2];
        }
    }
    return rows;
}

// The rule members' data (deviceinterface/rules, uicomponent/rules): each
// member's gate definitions and the call rows that run it.
class RuleData {
public:
    RuleData() {
        const std::string root = std::string(KQ_PRODUCT_TABLES) + "/../../";
        for (const char* folder : {"deviceinterface/rules/", "uicomponent/rules/"}) {
            for (const std::vector<std::string>& row : Rows(root + folder + "gates.tsv"))
                if (row.size() >= 3) m_gates[row[0]][row[1]] = row[2];
            for (const std::vector<std::string>& row : Rows(root + folder + "members.tsv"))
                if (!row.empty()) m_members.push_back(row[0]);
        }
        for (const std::string& member : m_members)
            for (const kqrules::DataLine& line : kqrules::ReadDataFile(member))
                if (line.row == "call") {
                    const std::string callee = line.trigger.substr(1, line.trigger.find('`', 1) - 1);
                    m_callers[callee].push_back({member, Written(member, line.gate)});
                }
    }

    // The gate cell with the member's named gates written out.
    std::string Written(const std::string& member, const std::string& gate) const {
        const auto named = m_gates.find(member);
        if (named == m_gates.end()) return gate;
        static const std::regex word("\\$?[A-Za-z_][A-Za-z0-9_]*|\"[^\"]*\"|`[^`]*`");
        std::string written;
        size_t at = 0;
        for (std::sregex_iterator it(gate.begin(), gate.end(), word), end; it != end; ++it) {
            written += gate.substr(at, it->position() - at);
            const auto found = named->second.find(it->str());
            written += found == named->second.end() ? it->str() : "(" + Written(member, found->second) + ")";
            at = it->position() + it->length();
        }
        return written + gate.substr(at);
    }

    // Whether a written gate tests the product id or model name for the
    // line (LINE null: for any line) other than under a "not".
    static bool NamesLine(const std::string& gate, const kqrules::ShippedLine* line) {
        static const std::regex test("(id|model) (=|in|has) (\"[^\"]*\"|\\{[^}]*\\})");
        for (std::sregex_iterator it(gate.begin(), gate.end(), test), end; it != end; ++it) {
            if (Negated(gate, it->position())) continue;
            if (line == nullptr) return true;
            const std::string what = (*it)[1], how = (*it)[2], listed = (*it)[3];
            const std::string& fact = what == "id" ? line->id : line->model;
            if (how == "has" ? fact.find(listed.substr(1, listed.size() - 2)) != std::string::npos
                             : listed.find("\"" + fact + "\"") != std::string::npos)
                return true;
        }
        return false;
    }

    // Whether the member runs only through calls a product line's gate
    // holds: each of its call rows tests the product, or lies in such a
    // member.
    bool RunsForLinesOnly(const std::string& member) const {
        const auto found = m_callers.find(member);
        if (found == m_callers.end()) return false;
        for (const auto& [caller, gate] : found->second)
            if (!NamesLine(gate, nullptr) && (caller == member || !RunsForLinesOnly(caller))) return false;
        return true;
    }

private:
    static std::vector<std::vector<std::string>> Rows(const std::string& path) {
        std::ifstream in(path);
        if (!in) throw std::runtime_error("cannot read " + path);
        std::vector<std::vector<std::string>> rows;
        bool header = true;
        for (std::string text; std::getline(in, text);) {
            if (text.empty() || text[0] == '#') continue;
            if (header) {
                header = false;
                continue;
            }
            std::vector<std::string> cells;
            std::stringstream split(text);
            for (std::string cell; std::getline(split, cell, '\t');) cells.push_back(cell);
            rows.push_back(cells);
        }
        return rows;
    }
    // Whether the test at AT stands under an odd number of "not"s: right
    // after one, or inside brackets that follow one.
    static bool Negated(const std::string& gate, size_t at) {
        std::vector<bool> brackets;
        bool negated = false;
        for (size_t i = 0; i < at; ++i) {
            if (gate[i] == '(') {
                brackets.push_back(i >= 4 && gate.compare(i - 4, 4, "not ") == 0);
                if (brackets.back()) negated = !negated;
            } else if (gate[i] == ')' && !brackets.empty()) {
                if (brackets.back()) negated = !negated;
                brackets.pop_back();
            }
        }
        if (at >= 4 && gate.compare(at - 4, 4, "not ") == 0) negated = !negated;
        return negated;
    }

    std::map<std::string, std::map<std::string, std::string>> m_gates;  // by member: name, definition
    std::vector<std::string> m_members;
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> m_callers;  // caller, written gate
};

// The line's rows of a trace, by member: those of members that run only
// for product lines (a line's own tables, "AddVBUEConstraintsTray",
// "AddQuillSP763UIConstraints") and those a family's table gates on the
// line's product id or model name (AddQuentaUIConstraints' rows for
// "4423").
std::map<std::string, size_t> LineRows(const std::vector<std::string>& trace, const kqrules::ShippedLine& line) {
    static const RuleData data;
    std::map<std::string, size_t> rows;
    for (const std::string& entry : trace) {
        const std::string member = entry.substr(0, entry.find(' '));
        if (data.RunsForLinesOnly(member)) {
            ++rows[member];
            continue;
        }
        const kqrules::DataLine* row = nullptr;
        try {
            row = kqrules::FindTracedLine(entry);
        } catch (const std::exception&) {
            continue;  // rows of the finishing helpers, which no product gates
        }
        if (row != nullptr && RuleData::NamesLine(data.Written(member, row->gate), &line)) ++rows[member];
    }
    return rows;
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

// What a line's row tests (its When) that the shipped queue does not offer,
// so that the row cannot act there: a feature the queue does not support,
// or none of the values an EQUAL_TO compares it with, among the queue's or
// the line's product data's ("unspecified" always counts, and so does a
// feature the driver makes itself, which no product data names). A condition
// that holds on an unsupported feature, a local set's value, a truth value
// and a number only need the feature; a feature in media collections
// (a media context, the local set $Media) counts where the job's media
// collections offer it, one in $Eff where the job's effective collection does.
std::vector<std::string> SplitConditions(const std::string& when) {
    std::vector<std::string> parts;
    int depth = 0;
    bool quoted = false;
    size_t start = 0;
    for (size_t i = 0; i < when.size(); ++i) {
        const char c = when[i];
        if (c == '`') quoted = !quoted;
        if (quoted) continue;
        if (c == '(' || c == '{') ++depth;
        if (c == ')' || c == '}') --depth;
        if (depth == 0 && when.compare(i, 5, " and ") == 0) {
            parts.push_back(when.substr(start, i - start));
            start = i + 5;
        }
    }
    parts.push_back(when.substr(start));
    return parts;
}

// The keywords the package's shipped product data names (the capability
// documents of the families' models and of every shipped line): a feature
// none of them names is made by the driver itself (the finishing managers'
// zdrv-ui-finshing- features, the driver's own language, the UI's private
// features), so that no product data offers it by design.
const std::set<std::string>& NamedByProductData() {
    static const std::set<std::string> named = [] {
        std::vector<std::string> documents;
        for (int family = 8430; family <= 8434; ++family) documents.push_back(kqrules::FamilyProductDocument(family));
        for (const std::string& id : kqrules::ShippedLineIds())
            documents.push_back(kqrules::ReadShippedLine(id).document);
        static const std::regex word("[a-z0-9][a-z0-9+._-]*");
        static const std::string kSupported = "-supported";
        std::set<std::string> words;
        for (const std::string& document : documents) {
            for (std::sregex_iterator it(document.begin(), document.end(), word), end; it != end; ++it) {
                const std::string found = it->str();
                words.insert(found);
                if (found.size() > kSupported.size() &&
                    found.compare(found.size() - kSupported.size(), kSupported.size(), kSupported) == 0)
                    words.insert(found.substr(0, found.size() - kSupported.size()));
            }
        }
        return words;
    }();
    return named;
}

// The values a capability document lists as supported for a feature path
// (its "<feature>-supported" inside the path's collections), or for the
// path's most general context that it lists (media-col/input-tray for
// zdrv-effective-col/media-col/input-tray).
std::vector<std::string> DocumentValues(const std::string& document, std::vector<std::string> path) {
    const std::string capabilities = document.substr(0, document.find("<default-settings-attributes>"));
    const std::regex opens("^\\s*<([^ >/]+) syntax=\"(collection|1setOf)\">\\s*$");
    const std::regex closes("^\\s*</([^ >]+)>\\s*$");
    const std::regex value("^\\s*<value syntax=\"keyword\">([^<]*)</value>\\s*$");
    for (; !path.empty(); path.erase(path.begin())) {
        std::vector<std::string> at, values;
        const std::vector<std::string> parent(path.begin(), path.end() - 1);
        const std::string wanted = path.back() + "-supported";
        std::stringstream lines(capabilities);
        for (std::string line; std::getline(lines, line);) {
            std::smatch match;
            if (std::regex_match(line, match, opens)) {
                at.push_back(match[1]);
            } else if (std::regex_match(line, match, closes)) {
                if (!at.empty()) at.pop_back();
            } else if (std::regex_match(line, match, value) && !at.empty() && at.back() == wanted &&
                       std::vector<std::string>(at.begin(), at.end() - 1) == parent) {
                values.push_back(match[1]);
            }
        }
        if (!values.empty()) return values;
    }
    return {};
}

std::string NotOfferedBy(kqrules::DeviceRuleQueue& queue, const std::string& document, const std::string& when) {
    static const std::regex op("`(EQUAL_TO|NOT_EQUAL_TO|GREATER_THAN|GREATER_THAN_OR_EQUAL_TO|LESS_THAN|LESS_THAN_OR_EQUAL_TO)`");
    // A keyword may hold capitals after its first character (`taiwan-16K-194x267`).
    static const std::regex keyword("`([a-z0-9][A-Za-z0-9+._-]*)`");
    static const std::regex context(" in `?([$A-Za-z]+)`?");
    std::string missing;
    for (const std::string& condition : SplitConditions(when)) {
        if (condition.find("CONDITION_TRUE_IF_FEATURE_UNSUPPORTED") != std::string::npos) continue;
        std::smatch comparison;
        if (!std::regex_search(condition, comparison, op)) continue;
        std::string operand = comparison.prefix().str();
        const std::string compared = comparison.suffix().str();
        const std::string how = comparison[1];
        std::string within;
        std::smatch in;
        if (std::regex_search(operand, in, context)) {
            within = in[1];
            operand = in.prefix().str();
        }
        std::vector<std::string> keywords;
        for (std::sregex_iterator it(operand.begin(), operand.end(), keyword), end; it != end; ++it)
            keywords.push_back((*it)[1]);
        if (keywords.empty() || NamedByProductData().count(keywords.back()) == 0) continue;
        // Where the feature stands at the job level: as written, or inside
        // the job's (effective) media collection.
        std::vector<std::vector<std::string>> candidates;
        if (within.find("MediaCol") != std::string::npos || within == "$Media") {
            std::vector<std::string> media = {"media-col"}, effective = {"zdrv-effective-col", "media-col"};
            media.insert(media.end(), keywords.begin(), keywords.end());
            effective.insert(effective.end(), keywords.begin(), keywords.end());
            candidates = {effective, media};
        }
        if (within == "$Eff") {
            std::vector<std::string> effective = {"zdrv-effective-col"};
            effective.insert(effective.end(), keywords.begin(), keywords.end());
            candidates.push_back(effective);
        }
        candidates.push_back(keywords);
        FeatureIdWithContext found;
        std::vector<std::string> foundPath;
        bool supported = false;
        for (const std::vector<std::string>& candidate : candidates) {
            FeatureIdWithContext path;
            try {
                for (const std::string& component : candidate) path.PushFeature(FeatureId(CZString(component.c_str())));
            } catch (const std::exception&) {
                continue;
            }
            if (queue.Services().IsFeatureSupported(path, true)) {
                found = path;
                foundPath = candidate;
                supported = true;
                break;
            }
        }
        if (!supported) {
            missing += "`" + Joined(keywords) + "`; ";
            continue;
        }
        // The values an EQUAL_TO names (not another feature's, not a local set's),
        // up to the condition's options: a value's number "(6810)" is not one.
        if (how != "EQUAL_TO" || compared.find("feature `") != std::string::npos) continue;
        static const std::regex options(" \\((?![0-9])");
        std::smatch optionsAt;
        const std::string values =
            std::regex_search(compared, optionsAt, options) ? optionsAt.prefix().str() : compared;
        std::vector<std::string> named;
        for (std::sregex_iterator it(values.begin(), values.end(), keyword), end; it != end; ++it)
            named.push_back((*it)[1]);
        if (named.empty() || std::find(named.begin(), named.end(), "unspecified") != named.end()) continue;
        if (found.GetFeatureId().GetUniqueSyntax() != AttributeValue::AVTE_OPTION) continue;  // `true`, a number
        OptionFeatureRef ref = queue.Services().GetOptionFeature(found);
        std::unique_ptr<const OptionCapability> offered = ref.GetOptionCapabilities();
        if (!offered) continue;
        bool any = false;
        for (int i = 0; i < offered->GetNumberOfValues() && !any; ++i) {
            const std::string value = kqguitest::Narrow(offered->GetOptionWithState(i).GetValueId().GetValueName().c_str());
            any = std::find(named.begin(), named.end(), value) != named.end();
        }
        // A value the rules took out of the queue's values under the fresh
        // job's settings (tray 6 without the high-capacity feeder) is still
        // the product data's, and the row acts once the settings allow it.
        if (!any) {
            const std::vector<std::string> listed = DocumentValues(document, foundPath);
            any = std::find_first_of(listed.begin(), listed.end(), named.begin(), named.end()) != listed.end();
        }
        if (!any) {
            std::string list;
            for (const std::string& value : named) list += (list.empty() ? "`" : ", `") + value + "`";
            missing += "`" + Joined(keywords) + "` " + list + "; ";
        }
    }
    return missing;
}

// Each of the line's rows of the trace (as LineRows takes them) whose When
// the queue does not offer, "member row: what", one a line.
std::map<std::string, std::string> RowsThatCannotAct(kqrules::DeviceRuleQueue& queue, const kqrules::ShippedLine& line) {
    static const RuleData data;
    std::map<std::string, std::string> rows;
    for (const std::string& entry : queue.trace) {
        const std::string member = entry.substr(0, entry.find(' '));
        const kqrules::DataLine* row = nullptr;
        try {
            row = kqrules::FindTracedLine(entry);
        } catch (const std::exception&) {
            continue;  // rows of the finishing helpers, which test no product data
        }
        if (row == nullptr ||
            !(data.RunsForLinesOnly(member) || RuleData::NamesLine(data.Written(member, row->gate), &line)))
            continue;
        const std::string missing = NotOfferedBy(queue, line.document, row->trigger);
        if (!missing.empty()) rows[entry] = missing;
    }
    return rows;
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
        const std::map<std::string, size_t> rows = LineRows(queue.queue.Queue().trace, line);
        const auto wanted = kLineTables.find(id);
        std::string got;
        for (const auto& [member, count] : rows) got += "{\"" + member + "\", " + std::to_string(count) + "}, ";
        const std::map<std::string, size_t> none;
        EXPECT_EQ(rows, wanted == kLineTables.end() ? none : wanted->second) << got;
        kqrules::DeviceRuleQueue& model = queue.queue.Queue();
        // Each of those rows tests what the line's product data offers, so
        // that it acts on the shipped queue, but those listed with their
        // reason.
        std::map<std::string, std::string> cannotAct = RowsThatCannotAct(model, line);
        static const std::map<std::string, std::map<std::string, std::string>> listed = RowsListedAsUnableToAct();
        const auto known = listed.find(id);
        if (known != listed.end()) {
            for (const auto& [row, reason] : known->second)
                EXPECT_EQ(cannotAct.erase(row), 1u) << row << " acts now (" << reason << "): take it out of the exceptions";
        }
        std::string unlisted;
        for (const auto& [row, what] : cannotAct) unlisted += row + ": " + what + "\n";
        EXPECT_TRUE(cannotAct.empty()) << "the line's rows that test what its product data does not offer:\n"
                                       << unlisted;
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
