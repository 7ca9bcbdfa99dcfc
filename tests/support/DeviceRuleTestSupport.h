#pragma once
// Test support for the device rule members: an integrator that keeps what it
// is handed, gate facts that answer from fields and record every question,
// the runner's per-thread trace, and the committed data files' lines.
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>
#include <memory>
#include "constraintengine/ConstraintEngineMkII.h"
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

    // Every question, in order: "product", "pdl", "supported 36/37", "info KEY",
    // "media handler", ...
    std::vector<std::string> queries;

    Product GetProduct() override;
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
};

// The runner's rows on this thread, as "member row", while it lives.
class RecordingTrace : public DeviceRuleRunner::Trace {
public:
    RecordingTrace() { DeviceRuleRunner::SetThreadTrace(this); }
    ~RecordingTrace() override { DeviceRuleRunner::SetThreadTrace(nullptr); }
    void OnRow(const char16_t* member, int row) override;
    std::vector<std::string> rows;
};

struct DataLine {
    int line;
    std::string row, gate, trigger, target, options;
};
// The rows of deviceinterface/rules/<member>.tsv.
std::vector<DataLine> ReadDataFile(const std::string& member);

}  // namespace kqrules
