#pragma once
// XMLConfigFileParser: resolves a configuration policy for one printer
// model and one queue into the resolved-policy document, one setting per
// feature, and reads resolved-policy documents back into records.
//
// Policy (names compare exactly):
//   <AnyRoot>
//     <Feature Name="f">            only Feature children
//       <Queue Name="pattern">      Queue and Model children, any order
//         <Setting Name="s" Behavior="b"/>   first child; Behavior defaults to "Default"
//       </Queue>
//       <Model Name="pattern">...</Model>
//     </Feature>
//   </AnyRoot>
// A Name of exactly "*" is the wildcard of its kind; other names are
// patterns with "*" for any run of characters, compared ignoring case.
// Per feature the first setting found in this order wins: matching queue,
// wildcard queue, matching model, wildcard model; within each kind the last
// match in document order. Features without any are left out.
//
// Resolved policy, UTF-8 with an XML declaration:
//   <ConfigurationPolicy><Feature Name="f"><Setting Name="s" Behavior="b"/></Feature>...</ConfigurationPolicy>
//
// A document that breaks the grammar raises
// ExceptionXMLConfigurationFileParseFailed with an empty message.
#include <vector>
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/CZString.h"
#include "utilities/xmlparser/XmlDom.h"

// One resolved feature.
struct ConfigDataStruct {
    CZString featureName;
    CZString settingName;
    CZString behavior;
};

class XMLConfigFileParser {
public:
    // Keeps references: both strings must outlive the parser.
    XMLConfigFileParser(const CZString& modelName, const CZString& queueName);
    XMLConfigFileParser(const XMLConfigFileParser& other) = default;
    XMLConfigFileParser& operator=(const XMLConfigFileParser&) = delete;

    // Resolves the policy below root and appends the resolved document to
    // out; nothing is appended when no feature resolves.
    void Parse(XmlDomNode& root, ByteBuffer& out);
    // Appends one record per Feature of a resolved-policy document.
    static void ParseCachedData(XmlDomNode& root, std::vector<ConfigDataStruct>& records);

protected:
    void ParseFeatureData(XmlDomNode& feature, const CZString& featureName);
    static void ExtractSettingAndBehavior(XmlDomNode& node, CZString& settingName, CZString& behavior);
    // Ordinal, "*" the only wildcard; ignoreCase compares upper-cased copies.
    bool Match(const CZString& name, const CZString& pattern, bool ignoreCase);
    // Any failure is swallowed; out then keeps what it had.
    void WriteOutput(ByteBuffer& out);

private:
    const CZString& m_modelName;
    const CZString& m_queueName;
    std::vector<ConfigDataStruct> m_records;
};
