/*
 * Answers device-rule queries from preset values and checks the constraint definitions that rules
 * produce against tab-separated rule tables. FakeGateFacts logs each query before it answers, so a
 * test can compare the order of queries as well as the results. RecordingTrace notes fired rows as
 * "member row"; FindTracedLine splits that text again, loads the member's table through
 * ReadDataFile and finds the row, whose cells are parsed and compared with the recorded
 * definition. The remaining readers load end-to-end cases, product documents, pictures and the
 * contents of cabinets. Tables and shipped lines are cached in function-local statics, so
 * references to them stay good for the whole run.
 */
#include "tests/support/DeviceRuleTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <gtest/gtest.h>
#include "constraintengine/rules/constraints/ConstraintMkIIDefinition.h"
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/attributes/SettingIdWithContextIterator.h"
#include "tests/support/DefinitionText.h"
#include "tests/support/RowReader.h"

namespace kqrules {
namespace {

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that contains the searched text
    // is not expanded again: replacing "a" by "aa" in "a" gives "aa" and stops. The searched text
    // must not be empty, because an empty one is found at every position and the loop would not
    // end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

GateFacts::Product FakeGateFacts::GetProduct() {
    queries.push_back("product");
    // Without a product the id and model are empty and the family is 5001, whatever the preset
    // members hold.
    if (!product) return {CZString(), CZString(), DataModelIds::tagValueEnum(5001)};
    return {CZString(id.c_str()), CZString(model.c_str()), DataModelIds::tagValueEnum(family)};
}

CZString FakeGateFacts::GetProductModel() {
    queries.push_back("model");
    return product ? CZString(model.c_str()) : CZString();
}

std::uint64_t FakeGateFacts::GetDriverPdlBits() {
    queries.push_back("pdl");
    return pdl;
}

// Turns the path into a list of numbers and looks that list up as a whole: a supported prefix or a
// longer supported path does not count as a match.
bool FakeGateFacts::IsFeatureSupported(const FeatureIdWithContext& path) {
    std::vector<int> features;
    for (SettingIdWithContextIterator it = path.GetIterator(); it.MoreAttributeIds();) {
        const AttributeId& id = it.GetNext();
        // Features give their enum value and list items give minus the index minus one, so item 0
        // becomes -1 and item 2 becomes -3. The shift by one keeps item 0 apart from a feature
        // numbered 0.
        if (const auto* feature = dynamic_cast<const FeatureId*>(&id))
            features.push_back(feature->GetFeatureEnum());
        else if (const auto* item = dynamic_cast<const ListOfValuesItemId*>(&id))
            features.push_back(-static_cast<int>(item->GetItemIndex()) - 1);  // as the rule streams write it
    }
    std::string text = "supported";
    // The first number follows a space and later ones a slash: feature 12 with list item 0 is
    // logged as "supported 12/-1".
    for (size_t i = 0; i < features.size(); ++i) text += (i ? "/" : " ") + std::to_string(features[i]);
    queries.push_back(text);
    return supported.count(features) != 0;
}

bool FakeGateFacts::IsFeatureRequired(const FeatureId& feature) {
    queries.push_back("required " + std::to_string(feature.GetFeatureEnum()));
    return required.count(feature.GetFeatureEnum()) != 0;
}

bool FakeGateFacts::GetInfo(const CZString& key, CZString& value) {
    queries.push_back("info " + Narrow(key));
    // On failure the caller's value is left as it was. On success the same preset text is returned
    // for whatever key was asked; the key shows up only in the query log.
    if (!product || !hasInfo) return false;
    value = CZString(info.c_str());
    return true;
}

bool FakeGateFacts::HasProductFile(const CZString& key) {
    queries.push_back("file " + Narrow(key));
    return product && file;
}

MediaHandler& FakeGateFacts::GetMediaHandler() {
    queries.push_back("media handler");
    // The query is logged before the throw, so the log still shows that the handler was asked for.
    if (!mediaHandler) throw std::logic_error("the fake gate facts have no media handler");
    return *mediaHandler;
}

bool FakeGateFacts::IsColorDevice() {
    queries.push_back("color");
    return color;
}

bool FakeGateFacts::IsMkIIEngineInUse() {
    queries.push_back("mk2");
    return mk2;
}

bool FakeGateFacts::AllowMonochromeDevmode() {
    queries.push_back("mono");
    // Without a product the answer is true, unlike the color, mk2 and overrides queries, which
    // return their preset whether or not there is a product. AllowColorChangeOnDoc follows the
    // same rule.
    return !product || mono;
}

bool FakeGateFacts::AllowColorChangeOnDoc() {
    queries.push_back("colorchange");
    return !product || colorChange;
}

DataModelIds::tagValueEnum FakeGateFacts::GetDefaultFamily() {
    queries.push_back("default family");
    return DataModelIds::tagValueEnum(defaultFamily);
}

bool FakeGateFacts::IsPageOverridesSupported() {
    queries.push_back("overrides");
    return overrides;
}

void RecordingTrace::OnRow(const char16_t* member, int row) {
    std::string name;
    // Keeps only the low byte of each code unit, so member names must be ASCII to match the table
    // file names later built from them.
    for (const char16_t* c = member; *c; ++c) name += static_cast<char>(*c);
    rows.push_back(name + " " + std::to_string(row));
}

namespace {
// The product data's name of the controller family.
std::string FamilyName(int family) {
    static const std::map<int, const char*> names = {
        {8430, "quenta"}, {8431, "ostrel"}, {8432, "quillsp"}, {8433, "fennic"}, {8434, "caldris"}};
    const auto name = names.find(family);
    // An unknown family stops the test here with its number, rather than later with a path that
    // cannot be opened.
    if (name == names.end()) throw std::runtime_error("no product data of family " + std::to_string(family));
    return name->second;
}

std::string FileBytes(const std::string& path) {
    // Binary mode keeps the bytes exact, with no line-end translation; pictures and cabinets
    // depend on that. An empty file gives an empty string and no error.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
}  // namespace

std::string FamilyProductDocument(int family) {
    return FileBytes(std::string(KQ_PRODUCT_DATA_DIR) + "/" + FamilyName(family) + ".xml");
}

std::vector<std::pair<std::string, std::string>> FamilyPrinterPictures(int family) {
    const std::filesystem::path folder = std::filesystem::path(KQ_PRODUCT_DATA_DIR) / FamilyName(family);
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.emplace_back(entry.path().filename().string(), FileBytes(entry.path().string()));
    // Directory iteration has no specified order, so sorting by file name makes the result
    // repeatable.
    std::sort(files.begin(), files.end());
    if (files.empty()) throw std::runtime_error("no printer picture in " + folder.string());
    return files;
}

namespace {
// The entries of a cabinet stored without compression in one folder, as
// the shipped ones are; empty when the bytes are no such cabinet.
std::vector<std::pair<std::string, std::string>> StoredEntries(const std::string& cabinet) {
    // Reads a little-endian number: the bytes 0x2C 0x01 give 300. It does no range check of its
    // own, so the offsets must be checked before it is called.
    const auto number = [&](std::size_t at, std::size_t size) {
        std::size_t value = 0;
        for (std::size_t i = 0; i < size; ++i)
            value |= static_cast<std::size_t>(static_cast<unsigned char>(cabinet[at + i])) << (8 * i);
        return value;
    };
    // The size test comes first because the later tests read up to byte 43. They require the
    // cabinet signature, exactly one folder and compression type 0, which means stored.
    if (cabinet.size() < 44 || cabinet.compare(0, 4, "MSCF") != 0 || number(26, 2) != 1 || number(42, 2) != 0)
        return {};
    std::string payload;
    // Joins the folder's data blocks into one payload, since a file may span several of them. Each
    // block has an 8-byte header with its data length at offset 4: a block at 100 holding 50 bytes
    // supplies bytes 108 to 157, and the next one starts at 158.
    for (std::size_t at = number(36, 4), blocks = number(40, 2); blocks > 0; --blocks) {
        if (at + 8 > cabinet.size() || at + 8 + number(at + 4, 2) > cabinet.size()) return {};
        payload += cabinet.substr(at + 8, number(at + 4, 2));
        at += 8 + number(at + 4, 2);
    }
    std::vector<std::pair<std::string, std::string>> entries;
    // Each file entry has 16 fixed bytes, with the size at 0 and the payload offset at 4, followed
    // by a name that ends in a zero byte. Names vary in length, so the next entry is found only by
    // way of that zero byte.
    for (std::size_t at = number(16, 4), i = 0, count = number(28, 2); i < count; ++i) {
        const std::size_t end = at + 16 <= cabinet.size() ? cabinet.find('\0', at + 16) : std::string::npos;
        // The name's end is tested first: finding it proves that the fixed bytes are inside the
        // cabinet and can be read. One bad entry discards the whole result, so callers never get a
        // partial list.
        if (end == std::string::npos || number(at + 4, 4) + number(at, 4) > payload.size()) return {};
        entries.emplace_back(cabinet.substr(at + 16, end - at - 16), payload.substr(number(at + 4, 4), number(at, 4)));
        at = end + 1;
    }
    return entries;
}

ShippedLine ReadLine(const std::string& id) {
    const std::string path = std::string(KQ_PRODUCT_DATA_DIR) + "/cabinets/kq" + id + "QD.cab";
    ShippedLine line;
    line.id = id;
    const std::string folder = "V5.0\\" + id + "\\";
    for (const auto& [name, bytes] : StoredEntries(FileBytes(path))) {
        // The capability document also begins with the folder prefix, so its exact name has to be
        // tested before the prefix; otherwise it would land among the plain files. Those files are
        // stored without the prefix.
        if (name == "V5.0\\models.map")
            line.modelsMap = bytes;
        else if (name == folder + "zcap.xml")
            line.document = bytes;
        else if (name.rfind(folder, 0) == 0)
            line.files.emplace_back(name.substr(folder.size()), bytes);
    }
    static const std::map<std::string, int> families = {
        {"M", 8430}, {"E", 8431}, {"D", 8432}, {"G", 8433}, {"Y", 8434}};
    std::istringstream mapping(line.modelsMap);
    for (std::string entry; std::getline(mapping, entry);) {
        // Lines may end in CR LF and getline removes only the LF. A CR left in place would make a
        // family letter such as "M" miss the lookup.
        if (!entry.empty() && entry.back() == '\r') entry.pop_back();
        // "Model:" is 6 characters long, so "Model:ABC,1" has its comma at 9 and yields the 3
        // characters "ABC". Without a comma the rest of the line is taken. If several lines match,
        // the last one wins.
        if (entry.rfind("Model:", 0) == 0) line.model = entry.substr(6, entry.find(',') - 6);
        if (entry.rfind("CONTROLLERFAMILY:", 0) == 0 && families.count(entry.substr(17)))
            line.family = families.at(entry.substr(17));
    }
    // Also catches a file that is no readable cabinet: StoredEntries then returns nothing, so the
    // document and model are still empty here.
    if (line.document.empty() || line.model.empty() || line.family == 5001)
        throw std::runtime_error(path + " holds no model mapping of a family and capability document");
    std::sort(line.files.begin(), line.files.end());
    return line;
}

// The table of a device member: deviceinterface/rules/<family>/<member>.tsv
// (the folder's own files are the index: members, gates, cases).
std::string DeviceRuleFile(const std::string& member) {
    const std::filesystem::path rules(KQ_DEVICE_RULES_DIR);
    const std::string name = member + ".tsv";
    // With the error code, a rules folder that cannot be opened gives an empty iteration instead
    // of an exception, and the fallback path below is returned. That path need not exist;
    // ReadDataFile tests it by opening it.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(rules, error)) {
        std::error_code missing;
        if (entry.is_directory(missing) && std::filesystem::exists(entry.path() / name, missing))
            return (entry.path() / name).string();
    }
    return (rules / name).string();
}
}  // namespace

const std::vector<DataLine>& ReadDataFile(const std::string& member) {
    static std::map<std::string, std::vector<DataLine>> files;
    const auto known = files.find(member);
    // A map's elements do not move when others are inserted, so this reference, and the DataLine
    // pointers taken from it, survive later loads. A failed read throws before anything is cached.
    if (known != files.end()) return known->second;
    // A device member (in its family's folder), else one of the UI's.
    std::string path = DeviceRuleFile(member);
    std::ifstream in(path);
    if (!in) {
        path = std::string(KQ_UI_RULES_DIR) + "/" + member + ".tsv";
        // A successful open clears the failure state left by the first attempt, so the same stream
        // can be reused.
        in.open(path);
    }
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<DataLine> lines;
    std::string text;
    bool header = false;
    // Counts each physical line, including comments, blanks and the header, so the stored number
    // is the one an editor shows for the table.
    for (int number = 1; std::getline(in, text); ++number) {
        if (text.empty() || text[0] == '#') continue;
        // The first line that is neither blank nor a comment holds the column names and is
        // dropped.
        if (!header) {
            header = true;
            continue;
        }
        std::vector<std::string> cells;
        std::stringstream split(text);
        for (std::string cell; std::getline(split, cell, '\t');) cells.push_back(cell);
        // Empty cells in the middle are kept, but getline yields nothing after a final tab, so a
        // line whose fifth cell is empty counts as four and is rejected.
        if (cells.size() != 5) throw std::runtime_error(path + ": a line without five cells");
        lines.push_back({number, cells[0], cells[1], cells[2], cells[3], cells[4]});
    }
    return files.emplace(member, std::move(lines)).first->second;
}

const DataLine* FindTracedLine(const std::string& traced) {
    // Splits at the first space: "member 12" looks up row "12" in the table of "member".
    const std::size_t space = traced.find(' ');
    return FindDataLine(ReadDataFile(traced.substr(0, space)), traced.substr(space + 1));
}

std::vector<int> Path(std::initializer_list<const char*> keywords) {
    std::vector<int> path;
    for (const char* k : keywords) path.push_back(FeatureId(CZString(k)).GetFeatureEnum());
    return path;
}

// The result points into the given lines, so they must outlive it. A missing row records a
// non-fatal test failure and returns null, which the caller has to check.
const DataLine* FindDataLine(const std::vector<DataLine>& lines, const std::string& row) {
    auto line = std::find_if(lines.begin(), lines.end(), [&](const DataLine& l) { return l.row == row; });
    if (line != lines.end()) return &*line;
    ADD_FAILURE() << "no data line of row " << row;
    return nullptr;
}

// Expands the tables' shorthand before parsing. With exceptions, "$Sides" becomes "`Job` |
// `AnyException`", without them just "`Job`". No expansion contains another shorthand, so the
// order of the replacements does not matter.
std::string WithLocalSets(const std::string& cell, bool exceptions) {
    std::string text = Replace(cell, "$Media", exceptions ? "`JobEffectiveMediaCol` | `AnyExceptionEffectiveMediaCol`"
                                                          : "`JobEffectiveMediaCol`");
    text = Replace(text, "$Sides", exceptions ? "`Job` | `AnyException`" : "`Job`");
    return Replace(text, "$Eff", "[`zdrv-effective-col`, `zdrv-application-col`]");
}

int MediaSizeConditions(const DataLine& line) {
    int count = 0;
    // The trailing space is part of the searched text, so a longer word that merely starts with
    // "media-size" is not counted.
    for (const std::string* cell : {&line.trigger, &line.target})
        for (std::size_t at = cell->find("media-size "); at != std::string::npos; at = cell->find("media-size ", at + 1))
            ++count;
    return count;
}

// Parses the cells and prints them again instead of using the raw text, so that the result has the
// same notation as the text of a made definition and the two can be compared directly.
std::string DataLineText(const DataLine& line, bool exceptions) {
    const Condition trigger = kqrows::RowReader::ReadCondition(WithLocalSets(line.trigger, exceptions));
    const Condition target = kqrows::RowReader::ReadCondition(WithLocalSets(line.target, exceptions));
    return DefinitionText(*trigger.GetConditionMkII(), *target.GetConditionMkII(),
                          kqrows::RowReader::ReadOptions(line.options));
}

void ExpectDefinitionIsTheDataLine(const DataLine& line, const ConstraintMkIIDefinition& made, bool exceptions) {
    const Condition trigger = kqrows::RowReader::ReadCondition(WithLocalSets(line.trigger, exceptions));
    const Condition target = kqrows::RowReader::ReadCondition(WithLocalSets(line.target, exceptions));
    EXPECT_TRUE(trigger.GetConditionMkII()->IsEqual(made.GetTriggerCondition()));
    EXPECT_TRUE(target.GetConditionMkII()->IsEqual(made.GetTargetCondition()));
    EXPECT_TRUE(kqrows::RowReader::ReadOptions(line.options) == made.GetOptions());
    // Repeats the comparison as text so that a mismatch prints both definitions. These are EXPECT
    // checks, so one run reports each part that differs.
    EXPECT_EQ(DataLineText(line, exceptions), DefinitionText(made));
}

// Pairs rows and definitions by position, so the trace and the integrator must have recorded the
// same run, one row for each definition and in the same order. A failed ASSERT leaves the function
// at once, and covered then holds only the rows before it.
void ExpectRowsAreTheirDataLines(const RecordingTrace& trace, const RecordingIntegrator& integrator,
                                 std::set<std::string>& covered) {
    ASSERT_EQ(trace.rows.size(), integrator.definitions.size());
    for (size_t i = 0; i < trace.rows.size(); ++i) {
        const DataLine* line = FindTracedLine(trace.rows[i]);
        ASSERT_NE(line, nullptr) << trace.rows[i];
        // Adds the table and line, such as "member.tsv:17", to failures reported while this row is
        // checked.
        SCOPED_TRACE(trace.rows[i].substr(0, trace.rows[i].find(' ')) + ".tsv:" + std::to_string(line->line));
        ExpectDefinitionIsTheDataLine(*line, *integrator.definitions[i]);
        covered.insert(trace.rows[i]);
    }
}

std::string EndToEndRow::Traced() const {
    // Keeps only the leading digits of the row, so "12b" is looked up as "12", in the form
    // RecordingTrace writes. A row of digits alone is kept whole.
    return member + " " + row.substr(0, row.find_first_not_of("0123456789"));
}

namespace {
EndToEndCase ReadCase(const std::string& name, const std::string& path);
}

EndToEndCase ReadEndToEndCase(const std::string& name) { return ReadCase(name, KQ_DEVICE_RULE_END_TO_END); }

EndToEndCase ReadUIEndToEndCase(const std::string& name) { return ReadCase(name, KQ_UI_RULE_END_TO_END); }

std::string WithBindings(std::string cell, const std::vector<std::string>& bindings) {
    // Bindings are applied in order, so a later one also acts on text that an earlier one
    // inserted. Each is split at its first equals sign: "$A=x=1" replaces "$A" by "x=1".
    for (const std::string& binding : bindings) {
        const std::size_t equals = binding.find('=');
        cell = Replace(cell, binding.substr(0, equals), binding.substr(equals + 1));
    }
    return cell;
}

namespace {
// Scans for the named case and fills the result until its "end" line. Lines of other cases are
// skipped without being interpreted, and keys that the case does not mention keep the defaults of
// EndToEndCase.
EndToEndCase ReadCase(const std::string& name, const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::string text;
    EndToEndCase found;
    bool inCase = false;
    while (std::getline(in, text)) {
        if (text.empty() || text[0] == '#') continue;
        std::vector<std::string> cells;
        std::stringstream split(text);
        for (std::string cell; std::getline(split, cell, '\t');) cells.push_back(cell);
        const std::string& key = cells[0];
        if (key == "case") {
            inCase = cells.size() > 1 && cells[1] == name;
            if (inCase) found.name = name;
            continue;
        }
        if (!inCase) continue;
        if (key == "end") return found;
        // Reads "12/-1" as 12 and -1, the same encoding that FakeGateFacts::IsFeatureSupported
        // builds for feature 12 with list item 0.
        auto features = [](const std::string& cell) {
            std::vector<int> features;
            std::stringstream parts(cell);
            for (std::string part; std::getline(parts, part, '/');) features.push_back(std::stoi(part));
            return features;
        };
        const std::string value = cells.size() > 1 ? cells[1] : std::string();
        // A key that is unknown or has the wrong number of cells falls through to the throw at the
        // end of the chain, so a misspelt line cannot be ignored unnoticed. An "info" line needs
        // exactly three cells and a "row" line at least four; further row cells are kept as a
        // list.
        if (key == "product") found.product = value == "1";
        else if (key == "id") found.id = value;
        else if (key == "model") found.model = value;
        else if (key == "family") found.family = std::stoi(value);
        else if (key == "pdl") found.pdl = std::stoull(value);
        else if (key == "info" && cells.size() == 3) found.info.emplace_back(value, cells[2]);
        else if (key == "file") found.files.push_back(value);
        else if (key == "color") found.color = value == "1";
        else if (key == "mk2") found.mk2 = value == "1";
        else if (key == "mono") found.mono = value == "1";
        else if (key == "colorchange") found.colorChange = value == "1";
        else if (key == "defaultfamily") found.defaultFamily = std::stoi(value);
        else if (key == "overrides") found.overrides = value == "1";
        else if (key == "supported") found.supported.push_back(features(value));
        else if (key == "required") found.required.push_back(features(value));
        else if (key == "members") {
            std::stringstream names(value);
            for (std::string member; std::getline(names, member, ',');) found.members.push_back(member);
        } else if (key == "row" && cells.size() >= 4)
            found.rows.push_back({cells[1], cells[2], cells[3], std::vector<std::string>(cells.begin() + 4, cells.end())});
        else throw std::runtime_error(path + ": cannot read \"" + text + "\"");
    }
    // Reached when the name was not found, and also when its case had no "end" before the next
    // case or the end of the file.
    throw std::runtime_error(path + " holds no whole case " + name + " (the rules' endtoend.tsv)");
}
}  // namespace

void ExpectSameLines(const std::vector<std::string>& got, const std::vector<std::string>& wanted) {
    std::size_t at = 0;
    while (at < got.size() && at < wanted.size() && got[at] == wanted[at]) ++at;
    // Both lists must be used up: if one is only the beginning of the other, the difference lies
    // at the shorter one's length.
    if (at == got.size() && at == wanted.size()) return;
    auto around = [at](const std::vector<std::string>& lines) {
        std::string text;
        const std::size_t from = at < 3 ? 0 : at - 3;
        for (std::size_t i = from; i < lines.size() && i < at + 4; ++i)
            text += (i == at ? "  > " : "    ") + std::to_string(i) + ": " + lines[i] + "\n";
        return text.empty() ? std::string("    (nothing)\n") : text;
    };
    ADD_FAILURE() << "the lines differ first at line " << at << " (" << got.size() << " lines, " << wanted.size()
                  << " wanted)\ngot:\n"
                  << around(got) << "wanted:\n"
                  << around(wanted);
}

const ShippedLine& ReadShippedLine(const std::string& id) {
    static std::map<std::string, ShippedLine> read;
    const auto found = read.find(id);
    if (found != read.end()) return found->second;
    // ReadLine throws before anything is inserted, so a cabinet that failed to load is tried again
    // on the next call.
    return read.emplace(id, ReadLine(id)).first->second;
}

std::vector<std::string> ShippedLineIds() {
    std::ifstream in(std::string(KQ_PRODUCT_TABLES) + "/lines/lines.tsv");
    if (!in) throw std::runtime_error("cannot read the product lines' table");
    std::vector<std::string> ids;
    bool header = true;
    for (std::string row; std::getline(in, row);) {
        if (row.empty() || row[0] == '#') continue;
        // The first line that is not blank or a comment is the header; after it, the text before
        // the first tab is the id.
        if (!header) ids.push_back(row.substr(0, row.find('\t')));
        header = false;
    }
    return ids;
}

}  // namespace kqrules
