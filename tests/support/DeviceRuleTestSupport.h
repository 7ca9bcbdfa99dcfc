#pragma once
// Test support for the device rule members: an integrator that keeps what it
// is handed, gate facts that answer from fields and record every question,
// the runner's per-thread trace, and the committed data files' lines.
#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>
#include <memory>
#include "constraintengine/engines/ConstraintEngineMkII.h"
#include "deviceinterface/DeviceRuleRunner.h"
#include "deviceinterface/GateFacts.h"

namespace kqrules {

// A second-generation engine without a host that also keeps the rows in the
// order they are handed over.
class RecordingIntegrator : public ConstraintEngineMkII {
public:
    RecordingIntegrator() : ConstraintEngineMkII(std::shared_ptr<IConstraintEngineMkIIHost>()) {}
    void AddConstraintDefinition(ConstraintMkIIDefinitionSharedPtr& definition) override {
        definitions.push_back(definition);
        ConstraintEngineMkII::AddConstraintDefinition(definition);
    }
    std::vector<ConstraintMkIIDefinitionSharedPtr> definitions;
};

// Answers from its fields; "product" false stands for no product data.
class FakeGateFacts : public GateFacts {
public:
    bool product = true;
    std::string id, model;
    int family = 5001;
    std::uint64_t pdl = 0;
    std::set<std::vector<int>> supported;  // feature paths, outermost first
    std::set<int> required;
    bool hasInfo = false;
    std::string info;
    bool file = false, color = false, mk2 = false;
    // Handed to every media-size condition; none set: std::logic_error.
    MediaHandler* mediaHandler = nullptr;
    bool mono = true, colorChange = true;  // as without product data
    int defaultFamily = 5001;               // the UI dispatcher's family
    bool overrides = false;                 // page overrides supported

    // Every question, in order: "product", "pdl", "supported 36/37", "info KEY",
    // "media handler", "default family", "overrides", ...
    std::vector<std::string> queries;

    Product GetProduct() override;
    CZString GetProductModel() override;  // "model"
    std::uint64_t GetDriverPdlBits() override;
    bool IsFeatureSupported(const FeatureIdWithContext& path) override;
    bool IsFeatureRequired(const FeatureId& feature) override;
    bool GetInfo(const CZString& key, CZString& value) override;
    bool HasProductFile(const CZString& key) override;
    bool IsColorDevice() override;
    bool IsMkIIEngineInUse() override;
    MediaHandler& GetMediaHandler() override;
    bool AllowMonochromeDevmode() override;
    bool AllowColorChangeOnDoc() override;
    DataModelIds::tagValueEnum GetDefaultFamily() override;
    bool IsPageOverridesSupported() override;
};

// The runner's rows on this thread, as "member row", while it lives.
class RecordingTrace : public DeviceRuleRunner::Trace {
public:
    RecordingTrace() { DeviceRuleRunner::SetThreadTrace(this); }
    ~RecordingTrace() override { DeviceRuleRunner::SetThreadTrace(nullptr); }
    void OnRow(const char16_t* member, int row) override;
    std::vector<std::string> rows;
};

// The feature numbers of a path of keywords, outermost first.
std::vector<int> Path(std::initializer_list<const char*> keywords);

struct DataLine {
    int line;
    std::string row, gate, trigger, target, options;
};
// The rows of deviceinterface/rules/<family>/<member>.tsv (else uicomponent/rules/),
// read once per process.
const std::vector<DataLine>& ReadDataFile(const std::string& member);

// The line of a member's table (ReadDataFile) whose row is ROW ("12",
// "10a"); a failure and null when there is none.
const DataLine* FindDataLine(const std::vector<DataLine>& lines, const std::string& row);
// The same for a traced row, "member row".
const DataLine* FindTracedLine(const std::string& traced);

// The cell with the local sets written out as the sets they stand for: $Media
// and $Sides with the page exceptions or the job alone, and $Eff.
std::string WithLocalSets(const std::string& cell, bool exceptions);

// The media-size conditions of the line's trigger and target.
int MediaSizeConditions(const DataLine& line);

// The canonical text of the row reader's reading of the data line.
std::string DataLineText(const DataLine& line, bool exceptions = false);

// Expects the definition to be the row reader's reading of the data line
// (local sets as WithLocalSets gives them): equal conditions and options,
// and the same canonical text (DefinitionText.h), which a failure prints.
void ExpectDefinitionIsTheDataLine(const DataLine& line, const ConstraintMkIIDefinition& made,
                                   bool exceptions = false);

// Expects every row the trace saw to be the definition the row reader makes
// of its data line (trigger, target and options); adds "member row" of each
// to covered.
void ExpectRowsAreTheirDataLines(const RecordingTrace& trace, const RecordingIntegrator& integrator,
                                 std::set<std::string>& covered);

// One end-to-end case of deviceinterface/rules/endtoend.tsv, as the generator
// writes it into the build tree: a queue's facts, numbers resolved, and every
// row its entry members hand over, in order.
struct EndToEndRow {
    std::string member;
    std::string row;    // the data file's row ("12", "10a")
    std::string local;  // the member's local sets: "exceptions", "job", or "-" without them
    std::vector<std::string> bindings;  // the member's locals as chosen: "$A=`cover-none`"
    // As the runner's trace gives it: "member 10" for row 10a.
    std::string Traced() const;
};
struct EndToEndCase {
    std::string name;
    bool product = true;  // false: no product data
    std::string id, model;
    int family = 5001;
    std::uint64_t pdl = 0;
    std::vector<std::pair<std::string, std::string>> info;  // product key, value
    std::vector<std::string> files;                          // product keys with a file
    bool color = false, mk2 = false, mono = true, colorChange = true;
    int defaultFamily = 5001;  // the UI cases': the family the UI dispatcher is given
    bool overrides = false;
    std::vector<std::vector<int>> supported, required;       // feature paths (-(i + 1): list item i)
    std::vector<std::string> members;                        // the entry members, in order
    std::vector<EndToEndRow> rows;
};
// Throws std::runtime_error for a case the file does not hold.
EndToEndCase ReadEndToEndCase(const std::string& name);
// The same of the UI rows' cases (uicomponent/rules/endtoend.tsv).
EndToEndCase ReadUIEndToEndCase(const std::string& name);
// The cell with the row's bindings written out ("$A" as `cover-none`).
std::string WithBindings(std::string cell, const std::vector<std::string>& bindings);

// The capability document ("ZCAP") of the product data of a printer of the
// controller family (8430 to 8434), made from resources/products by
// scripts/make_product_data.py; throws std::runtime_error for another family.
std::string FamilyProductDocument(int family);
// The files of the printer picture in the same product data, by name (the
// mimic mapping file "printer.pmm" and its pictures), as the family's
// product cabinet carries them in its product folder
// (scripts/make_printer_pictures.py); throws std::runtime_error for
// another family.
std::vector<std::pair<std::string, std::string>> FamilyPrinterPictures(int family);

// A product line's model as the package ships it, read from its product
// cabinet (kq<id>QD.cab, scripts/make_product_cabinets.py): its mapping
// file, capability document and the product folder's other files (the
// printer picture) by name, with the model name and controller family
// (8430 to 8434) the mapping gives.
struct ShippedLine {
    std::string id, model;
    int family = 5001;
    std::string modelsMap, document;
    std::vector<std::pair<std::string, std::string>> files;
};
// Throws std::runtime_error when no shipped cabinet of that id reads.
const ShippedLine& ReadShippedLine(const std::string& id);
// The ids of the shipped product lines beside the families' own models
// (those of resources/products/lines/lines.tsv), in that table's order.
std::vector<std::string> ShippedLineIds();

// Expects GOT (e.g. a trace) to be WANTED line for line; a failure names the
// first difference with a few lines around it and both counts.
void ExpectSameLines(const std::vector<std::string>& got, const std::vector<std::string>& wanted);

}  // namespace kqrules
