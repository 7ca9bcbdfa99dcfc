#pragma once
// One fuzz input through the configuration policy's reading: the first line
// is the printer model's name, the second the queue's (UTF-8), the rest the
// policy document as the defaults configuration hands it to
// XMLConfigFileManager, which parses it and resolves it for that model and
// queue. Whatever the manager resolves must read back as the cached
// resolution does (XMLConfigFileParser::ParseCachedData), one record a
// feature with a setting; else the run aborts. Needs a machine root (the
// manager's cache and its settings live in the registry).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>
#include "platform/system/WinString.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/CZString.h"
#include "utilities/xmlparser/MicrosoftXmlParser.h"
#include "utilities/xmlparser/XMLConfigFileManager.h"
#include "utilities/xmlparser/XMLConfigFileParser.h"

namespace configurationpolicyfuzz {

// The manager's own parse step, without the policy's look-up and the cache.
class Manager : public XMLConfigFileManager {
public:
    bool Resolve(const ByteBuffer& policy, ByteBuffer& out, const CZString& model, const CZString& queue) {
        return ParseConfigurationFile(policy, out, model, queue);
    }
};

inline CZString Utf8(const std::string& text) {
    if (text.empty()) return CZString();
    const int count = static_cast<int>(text.size());
    std::vector<WCHAR> wide(text.size() + 1, 0);
    const int made = MultiByteToWideChar(CP_UTF8, 0, text.data(), count, wide.data(), count);
    return made > 0 ? CZString(wide.data(), made) : CZString();
}

// The next line of bytes from at (without its "\n"); at moves past it.
inline std::string Line(const std::string& bytes, size_t& at) {
    const size_t end = bytes.find('\n', at);
    const std::string line = bytes.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? bytes.size() : end + 1;
    return line;
}

struct Outcome {
    bool resolved = false;                // the policy was read and resolved
    std::vector<ConfigDataStruct> records;  // the resolution, read back
};

inline Outcome Run(const uint8_t* data, size_t size) {
    static Manager* manager = new Manager();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    size_t at = 0;
    const CZString model = Utf8(Line(bytes, at));
    const CZString queue = Utf8(Line(bytes, at));
    const ByteBuffer policy(reinterpret_cast<const unsigned char*>(bytes.data() + at),
                            static_cast<unsigned long>(bytes.size() - at));
    Outcome outcome;
    ByteBuffer out;
    outcome.resolved = manager->Resolve(policy, out, model, queue);
    if (!outcome.resolved) {
        if (!out.empty()) std::abort();  // a refused policy resolves nothing
        return outcome;
    }
    if (out.empty()) return outcome;
    try {
        MicrosoftXmlParser parser(u"xxx", false);
        ByteBuffer copy(out);
        parser.parse(copy.data(), static_cast<UINT>(copy.size()));
        std::unique_ptr<XmlDomDocument> document = parser.getDocument();
        std::unique_ptr<XmlDomNode> root = document->getDocumentElement()->getAsDomNode();
        if (root->getNodeName() != CZString(u"ConfigurationPolicy")) std::abort();
        XMLConfigFileParser::ParseCachedData(*root, outcome.records);
    } catch (...) {
        std::abort();
    }
    if (outcome.records.empty()) std::abort();
    for (const ConfigDataStruct& record : outcome.records) {
        if (record.settingName.IsEmpty()) std::abort();
    }
    return outcome;
}

}  // namespace configurationpolicyfuzz
