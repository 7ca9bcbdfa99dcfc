#pragma once
// One fuzz input through the automatic configuration: a mapping file and
// the device's answers, split at the first line "%%". Each answer line is
// "oid value": a value starting with '#' is an INTEGER, any other an OCTET
// STRING of the raw bytes (NULs included). The rules run against a scripted
// device that answers a GET with the first line of that OID and a walk with
// the lines under the column, in script order; their results and the cache
// blob must stay within bounds and pack back to themselves.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>
#include "deviceinterface/AutoConfig.h"

namespace autoconfigfuzz {

class ScriptedDevice : public AutoConfig::Device {
public:
    using Answers = std::vector<ComsDelayLoad::SnmpAnswer>;
    // Rows a walk gives at most, as the real walk caps them.
    static constexpr size_t kMaxRows = 1024;

    explicit ScriptedDevice(const Answers& answers) : m_answers(answers) {}
    bool Get(const CZString& oid, ComsDelayLoad::SnmpAnswer& answer) override {
        for (const ComsDelayLoad::SnmpAnswer& candidate : m_answers) {
            if (candidate.oid == oid) {
                answer = candidate;
                return true;
            }
        }
        return false;
    }
    void Walk(const CZString& column, const ComsDelayLoad::SnmpSession::AnswerVisitor& visit) override {
        const CZString prefix = column + u".";
        size_t rows = 0;
        for (const ComsDelayLoad::SnmpAnswer& row : m_answers) {
            if (row.oid.Left(prefix.GetLength()) != prefix) continue;
            if (++rows > kMaxRows || visit(row)) return;
        }
    }

private:
    Answers m_answers;
};

inline ScriptedDevice::Answers ParseAnswers(const std::string& text) {
    ScriptedDevice::Answers answers;
    size_t start = 0;
    while (start < text.size() && answers.size() < 4096) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        const size_t space = line.find(' ');
        if (space == std::string::npos) continue;
        ComsDelayLoad::SnmpAnswer answer;
        answer.oid = CZString(line.data(), static_cast<int>(space));
        const std::string value = line.substr(space + 1, 256);
        if (!value.empty() && value[0] == '#') {
            answer.type = 2;
            answer.intValue = static_cast<INT32>(std::strtol(value.c_str() + 1, nullptr, 10));
        } else {
            answer.type = 4;
            answer.length = static_cast<INT32>(value.size());
            for (unsigned char c : value) answer.value.push_back(c);
        }
        answers.push_back(answer);
    }
    return answers;
}

// The rules' results, or empty when the run failed.
inline AutoConfig::Rules Run(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find("\n%%\n");
    const std::string file = input.substr(0, split);
    const std::string answers = split == std::string::npos ? std::string() : input.substr(split + 4);
    const ByteBuffer bytes(reinterpret_cast<const unsigned char*>(file.data()), static_cast<unsigned long>(file.size()));
    AutoConfig::Rules rules = AutoConfig::ParseMappings(bytes, CZString(u"Zelor Velora 4500"), true);
    AutoConfig::Variables variables;
    ScriptedDevice device(ParseAnswers(answers));
    const bool success = AutoConfig::RunQueries(rules, variables, device, nullptr);
    if (rules.size() > 4096) std::abort();
    for (const AutoConfigInfo& rule : rules) {
        if (rule.ruleType > AutoConfigInfo::ACF_SEQUENCE_CONTAINS_PRIORITY_MATCH) std::abort();
        if (rule.matchLimit < -1 || (rule.matchLimit >= 0 && static_cast<size_t>(rule.matchLimit) >= rule.mapping.size()))
            std::abort();
    }
    // The blob of the results reads back as the same features and values.
    ByteBuffer blob;
    AutoConfig::PackRules(rules, blob);
    AutoConfig::Rules cached;
    if (!AutoConfig::UnpackRules(blob, cached)) std::abort();
    size_t kept = 0;
    for (const AutoConfigInfo& rule : rules) {
        if (rule.isVariable || rule.feature.GetLength() > 0x7FFF || rule.value.GetLength() > 0x7FFF) continue;
        if (kept >= cached.size() || cached[kept].feature != rule.feature || cached[kept].value != rule.value)
            std::abort();
        ++kept;
    }
    if (kept != cached.size()) std::abort();
    // The same bytes as a cache blob from the registry.
    AutoConfig::Rules hostile;
    AutoConfig::UnpackRules(ByteBuffer(data, static_cast<unsigned long>(size)), hostile);
    return success ? rules : AutoConfig::Rules();
}

}  // namespace autoconfigfuzz
