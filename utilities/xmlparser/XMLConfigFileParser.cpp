/*
 * Turns a policy DOM into a shorter document with one chosen setting for each feature that
 * resolves, and reads such documents back. Parse walks the features, ParseFeatureData picks a
 * setting by means of Match and ExtractSettingAndBehavior and adds it to m_records, and
 * WriteOutput builds the result from those records once the walk is complete, so a grammar error
 * leaves the output untouched. m_records is filled and not emptied, so an object should serve one
 * policy. ParseCachedData fills the caller's vector instead.
 */
#include "utilities/xmlparser/XMLConfigFileParser.h"

#include <cstring>
#include <memory>
#include "utilities/xmlparser/MicrosoftXmlParser.h"
#include "utilities/ground/ThrowSupport.h"
#include "utilities/xmlparser/XmlOutputCallback.h"

namespace {

const WCHAR* const kFeature = u"Feature";
const WCHAR* const kQueue = u"Queue";
const WCHAR* const kModel = u"Model";
const WCHAR* const kSetting = u"Setting";
const WCHAR* const kName = u"Name";
const WCHAR* const kBehavior = u"Behavior";
const WCHAR* const kDefaultBehavior = u"Default";
const WCHAR* const kParserSystemId = u"xxx";

// Supplies the declaration and the empty root of the result; WriteOutput parses it and appends the
// features under that root.
const char kOutputTemplate[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ConfigurationPolicy>\r\n</ConfigurationPolicy>";

// Only elements take part: a comment, text or instruction of the same
// name is not one.
bool IsElementNamed(const XmlDomNode& node, const WCHAR* name) {
    return node.isElementNode() && node.getNodeName() == CZString(name);
}

// An empty setting marks a candidate that was not found; ParseFeatureData tests for that.
struct Candidate {
    CZString setting;
    CZString behavior;
};

}  // namespace

XMLConfigFileParser::XMLConfigFileParser(const CZString& modelName, const CZString& queueName)
    : m_modelName(modelName), m_queueName(queueName) {}

void XMLConfigFileParser::Parse(XmlDomNode& root, ByteBuffer& out) {
    // The walk ends on a null pointer as well as on a node that tests false. A child that is not a
    // Feature element raises instead of being skipped.
    for (std::unique_ptr<XmlDomNode> child = root.getFirstChild(); child && *child; child = child->getNextSibling()) {
        if (!IsElementNamed(*child, kFeature)) {
            ZLR_THROW(ExceptionXMLConfigurationFileParseFailed, u"configuration policy: <%s> where a <%s> is expected",
                      child->getNodeName().c_str(), kFeature);
        }
        CZString featureName;
        if (!child->GetAttribute(kName, featureName)) {
            ZLR_THROW(ExceptionXMLConfigurationFileParseFailed, u"configuration policy: a <%s> without %s", kFeature,
                      kName);
        }
        ParseFeatureData(*child, featureName);
    }
    WriteOutput(out);
}

void XMLConfigFileParser::ParseFeatureData(XmlDomNode& feature, const CZString& featureName) {
    // Four slots, so that priority between the kinds does not depend on document order. With a
    // Queue "*" giving A and a Model matching by name giving B, the result is A wherever the two
    // stand, because both queue slots are tried before the model ones.
    Candidate queueSpecific, queueWildcard, modelSpecific, modelWildcard;
    for (std::unique_ptr<XmlDomNode> child = feature.getFirstChild(); child && *child;
         child = child->getNextSibling()) {
        const bool isQueue = IsElementNamed(*child, kQueue);
        if (!isQueue && !IsElementNamed(*child, kModel)) {
            ZLR_THROW(ExceptionXMLConfigurationFileParseFailed,
                      u"configuration policy: <%s> in the <%s> \"%s\" where a <%s> or <%s> is expected",
                      child->getNodeName().c_str(), kFeature, featureName.c_str(), kQueue, kModel);
        }
        CZString pattern;
        if (!child->GetAttribute(kName, pattern)) {
            ZLR_THROW(ExceptionXMLConfigurationFileParseFailed,
                      u"configuration policy: a <%s> without %s in the <%s> \"%s\"", isQueue ? kQueue : kModel, kName,
                      kFeature, featureName.c_str());
        }
        Candidate& specific = isQueue ? queueSpecific : modelSpecific;
        Candidate& wildcard = isQueue ? queueWildcard : modelWildcard;
        // "*" is singled out before Match so that it fills the wildcard slot and not the specific
        // one. A later match overwrites the earlier one in its slot. The Setting of a child that
        // does not match is not looked at, so a grammar error inside it raises nothing.
        if (pattern == CZString(u"*")) {
            ExtractSettingAndBehavior(*child, wildcard.setting, wildcard.behavior);
        } else if (Match(isQueue ? m_queueName : m_modelName, pattern, true)) {
            ExtractSettingAndBehavior(*child, specific.setting, specific.behavior);
        }
    }
    for (const Candidate* chosen : {&queueSpecific, &queueWildcard, &modelSpecific, &modelWildcard}) {
        // A Setting whose Name is empty counts as not found, and the next slot is tried. The
        // return limits a feature to one record.
        if (!chosen->setting.IsEmpty()) {
            m_records.push_back(ConfigDataStruct{featureName, chosen->setting, chosen->behavior});
            return;
        }
    }
}

void XMLConfigFileParser::ExtractSettingAndBehavior(XmlDomNode& node, CZString& settingName, CZString& behavior) {
    // Just the first child is read; later siblings are ignored. node is a Queue or Model in a
    // policy and a Feature in cached data, hence its own name in the messages.
    std::unique_ptr<XmlDomNode> setting = node.getFirstChild();
    if (!setting || !*setting) {
        ZLR_THROW(ExceptionXMLConfigurationFileParseFailed, u"configuration policy: a <%s> without its <%s>",
                  node.getNodeName().c_str(), kSetting);
    }
    if (!IsElementNamed(*setting, kSetting)) {
        ZLR_THROW(ExceptionXMLConfigurationFileParseFailed,
                  u"configuration policy: <%s> in a <%s> where its <%s> is expected", setting->getNodeName().c_str(),
                  node.getNodeName().c_str(), kSetting);
    }
    if (!setting->GetAttribute(kName, settingName)) {
        ZLR_THROW(ExceptionXMLConfigurationFileParseFailed, u"configuration policy: a <%s> without %s", kSetting,
                  kName);
    }
    CZString value;
    behavior = setting->GetAttribute(kBehavior, value) ? value : CZString(kDefaultBehavior);
}

bool XMLConfigFileParser::Match(const CZString& name, const CZString& pattern, bool ignoreCase) {
    CZString subject = name;
    CZString mask = pattern;
    if (ignoreCase) {
        subject.MakeUpper();
        mask.MakeUpper();
    }
    if (mask.Find(u'*') < 0) return subject == mask;

    const std::vector<CZString> pieces = mask.Tokenize(u'*');
    // The first and last pieces anchor the two ends of the name; an empty one leaves its end open.
    const CZString& first = pieces.front();
    const CZString& last = pieces.back();
    if (!first.IsEmpty() && subject.Left(first.GetLength()) != first) return false;
    if (!last.IsEmpty() &&
        (subject.GetLength() < last.GetLength() || subject.Right(last.GetLength()) != last)) {
        return false;
    }
    // Pieces must follow one another without overlap. "LAB*-P" on "LAB7-P" finds LAB at 0 and -P
    // at 4 and matches; "AB*BC" on "ABC" passes both end tests, but the search for BC starts at 2
    // and fails.
    int position = 0;
    for (const CZString& piece : pieces) {
        if (piece.IsEmpty()) continue;
        int found = subject.Find(piece.c_str(), position);
        if (found < 0) return false;
        position = found + piece.GetLength();
    }
    return true;
}

void XMLConfigFileParser::WriteOutput(ByteBuffer& out) {
    if (m_records.empty()) return;
    try {
        MicrosoftXmlParser parser(kParserSystemId, false);
        // strlen leaves out the terminating zero, which is not part of the XML.
        ByteBuffer document(reinterpret_cast<const unsigned char*>(kOutputTemplate),
                            static_cast<unsigned long>(std::strlen(kOutputTemplate)));
        parser.parse(document.data(), static_cast<UINT>(document.size()));
        std::unique_ptr<XmlDomDocument> dom = parser.getDocument();
        std::unique_ptr<XmlDomElement> root = dom->getDocumentElement();
        for (const ConfigDataStruct& record : m_records) {
            std::unique_ptr<XmlDomElement> feature = dom->createElement(kFeature);
            feature->setAttribute(kName, record.featureName);
            std::unique_ptr<XmlDomElement> setting = dom->createElement(kSetting);
            setting->setAttribute(kName, record.settingName);
            setting->setAttribute(kBehavior, record.behavior);
            feature->appendChild(*setting);
            root->appendChild(*feature);
        }
        // Serialised apart, so a failure part-way leaves out as it was.
        ByteBuffer serialised;
        XmlOutputByteBufferCallback sink(serialised);
        parser.convertToXmlStream(sink);
        out.append(serialised);
    } catch (...) {
    }
}

void XMLConfigFileParser::ParseCachedData(XmlDomNode& root, std::vector<ConfigDataStruct>& records) {
    for (std::unique_ptr<XmlDomNode> child = root.getFirstChild(); child && *child; child = child->getNextSibling()) {
        if (!IsElementNamed(*child, kFeature)) {
            ZLR_THROW(ExceptionXMLConfigurationFileParseFailed,
                      u"cached configuration: <%s> where a <%s> is expected", child->getNodeName().c_str(), kFeature);
        }
        ConfigDataStruct record;
        if (!child->GetAttribute(kName, record.featureName)) {
            ZLR_THROW(ExceptionXMLConfigurationFileParseFailed, u"cached configuration: a <%s> without %s", kFeature,
                      kName);
        }
        ExtractSettingAndBehavior(*child, record.settingName, record.behavior);
        // Added one at a time, so the records before a faulty Feature stay in the vector when the
        // error is raised.
        records.push_back(record);
    }
}
