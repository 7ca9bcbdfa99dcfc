#include "tests/support/DeviceRuleTestSupport.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/attributes/SettingIdWithContextIterator.h"

namespace kqrules {
namespace {

std::string Narrow(const CZString& text) {
    std::string out;
    for (int i = 0; i < text.GetLength(); ++i) out += static_cast<char>(text[i]);
    return out;
}

}  // namespace

GateFacts::Product FakeGateFacts::GetProduct() {
    queries.push_back("product");
    if (!product) return {CZString(), CZString(), DataModelIds::tagValueEnum(5001)};
    return {CZString(id.c_str()), CZString(model.c_str()), DataModelIds::tagValueEnum(family)};
}

std::uint64_t FakeGateFacts::GetDriverPdlBits() {
    queries.push_back("pdl");
    return pdl;
}

bool FakeGateFacts::IsFeatureSupported(const FeatureIdWithContext& path) {
    std::vector<int> features;
    for (SettingIdWithContextIterator it = path.GetIterator(); it.MoreAttributeIds();) {
        const AttributeId& id = it.GetNext();
        if (const auto* feature = dynamic_cast<const FeatureId*>(&id))
            features.push_back(feature->GetFeatureEnum());
        else if (const auto* item = dynamic_cast<const ListOfValuesItemId*>(&id))
            features.push_back(-static_cast<int>(item->GetItemIndex()) - 1);  // as the rule streams write it
    }
    std::string text = "supported";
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
    return !product || mono;
}

bool FakeGateFacts::AllowColorChangeOnDoc() {
    queries.push_back("colorchange");
    return !product || colorChange;
}

void RecordingTrace::OnRow(const char16_t* member, int row) {
    std::string name;
    for (const char16_t* c = member; *c; ++c) name += static_cast<char>(*c);
    rows.push_back(name + " " + std::to_string(row));
}

std::vector<DataLine> ReadDataFile(const std::string& member) {
    const std::string path = std::string(KQ_DEVICE_RULES_DIR) + "/" + member + ".tsv";
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<DataLine> lines;
    std::string text;
    bool header = false;
    for (int number = 1; std::getline(in, text); ++number) {
        if (text.empty() || text[0] == '#') continue;
        if (!header) {
            header = true;
            continue;
        }
        std::vector<std::string> cells;
        std::stringstream split(text);
        for (std::string cell; std::getline(split, cell, '\t');) cells.push_back(cell);
        if (cells.size() != 5) throw std::runtime_error(path + ": a line without five cells");
        lines.push_back({number, cells[0], cells[1], cells[2], cells[3], cells[4]});
    }
    return lines;
}

}  // namespace kqrules
