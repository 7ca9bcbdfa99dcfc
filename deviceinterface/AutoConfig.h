#pragma once
// AutoConfig: the printer's installable options (trays, finishers, memory,
// hard disk, ...) set from what the device reports over SNMP. What to ask
// and how to read the answers comes from the model's automatic-configuration
// mapping file (product data kind "AUTO"): rules, each naming a feature (or
// a variable), an OID or subtree, a way to compare the answers and a table
// from answer texts to values. Variable rules compute texts (for instance
// the row index where an option was found) that later rules put into their
// OIDs.
//
// Mapping file: 8-bit text in the system code page, lines cut at line
// feeds, trailing white space removed; empty lines and lines starting
// "comment;" are skipped wherever they stand. A rule is a head line
// "type;feature;oid;" then mapping lines ("default;value",
// "model-default;product;value", honoured on a first run only, or
// "key;value") and a line "end". A head line with a type keyword none of the
// six know is skipped with its mapping lines. Walks go through SnmpWalk
// (arc by arc, strictly increasing, a row cap).
//
// Cache blob ("ZAutoConfig"): a 32-bit count, then per non-variable rule
// its feature and value, each a 16-bit byte length and UTF-16LE text. A
// download whose blob differs from the stored one clears the printer's
// merged-settings cache.
#include <functional>
#include <map>
#include <utility>
#include <vector>
#include "deviceinterface/ComsDelayLoad.h"
#include "deviceinterface/ThreadedBidi.h"

class FeatureServices;

// One rule of the mapping file.
struct AutoConfigInfo {
    enum RuleType : UINT32 {
        ACF_VALUE_EQUALS_MAP = 0,                 // one GET, answer equals key
        ACF_VALUE_CONTAINS_MAP = 1,               // one GET, answer contains key
        ACF_SEQUENCE_EQUALS = 2,                  // walk, each answer equals key
        ACF_SEQUENCE_CONTAINS = 3,                // walk, each answer contains key
        ACF_SEQUENCE_CONTAINS_OID = 4,            // walk, each returned OID contains key, with priority
        ACF_SEQUENCE_CONTAINS_PRIORITY_MATCH = 5, // walk, each answer contains key, with priority
        RULE_TYPE_UNSET = 0xFFFFFFFFu,            // the head line's keyword is none of the six
    };

    CZString objectIdentifier;  // may hold one variable reference "*VAR...*"
    CZString feature;           // a feature keyword, or a variable name (contains "*VAR")
    std::vector<std::pair<CZString, CZString>> mapping;  // key, value; in file order
    UINT32 ruleType = RULE_TYPE_UNSET;
    INT32 matchLimit = -1;      // types 4 and 5: index of the best pair matched so far
    CZString value;             // the default from the file, then the result
    bool isVariable = false;
};

class AutoConfig : public ThreadedBidi {
public:
    using Rules = std::vector<AutoConfigInfo>;
    using Variables = std::map<CZString, CZString>;

    // The device as the queries see it: one GET, and a bounded walk.
    class Device {
    public:
        virtual ~Device();
        virtual bool Get(const CZString& oid, ComsDelayLoad::SnmpAnswer& answer) = 0;
        // The rows of the walk from column, in order, until visit answers true.
        virtual void Walk(const CZString& column, const ComsDelayLoad::SnmpSession::AnswerVisitor& visit) = 0;
    };

    // The probe every download starts with.
    static const WCHAR* const kProbeOid;

    explicit AutoConfig(const CZString& community);
    ~AutoConfig() override;

    // Appends the feature and value of every non-variable rule of the
    // current download whose value is not empty, in rule order.
    void GetFeatureValuePairs(std::vector<CZString>& features, std::vector<CZString>& values);
    // Loads and parses the mapping file and applies the rules' defaults (no query).
    void SetDefaults(const ProductData* productData, FeatureServices* featureServices);

    bool AllowEmptyPortCaseToExecute() override;
    bool CreateGreatestAccessHandleIfPossible(const ProductData& productData) override;

    // The rules of a mapping file, in file order. productName is the product
    // data's model name; firstRun makes its "model-default" lines count.
    static Rules ParseMappings(const ByteBuffer& file, const CZString& productName, bool firstRun);
    // The probe, then the rules in order against device: results into the
    // rules' values, variables into the table. False when the probe fails
    // or the stop event (may be null) is set before a rule or after a row.
    static bool RunQueries(Rules& rules, Variables& variables, Device& device, HANDLE stopEvent);
    // An answer as text: INTEGER as a number, a text without NULs as
    // itself, otherwise its units in hexadecimal ("%02lX ", trailing blank removed).
    static CZString AnswerText(const ComsDelayLoad::SnmpAnswer& answer);
    // Sets each non-variable rule's non-empty value in the data model
    // inside one mass set; unknown keywords raise.
    static void ApplyRules(const Rules& rules, FeatureServices& featureServices);
    // The cache blob of the rules, and back (feature and value only);
    // false, nothing appended, for a malformed blob.
    static void PackRules(const Rules& rules, ByteBuffer& blob);
    static bool UnpackRules(const ByteBuffer& blob, Rules& rules);

    // State, for tests and the device interface.
    Rules GetCurrentRules();
    const Rules& GetCachedRules() const { return m_cachedRules; }
    bool IsFirstRun() const { return m_bFirstRun; }

protected:
    HANDLE RunDownloadThread() override;
    bool UpdateDataModelWithBidiInfo() override;
    bool UpdateDataModelWithCachedBidiInfo() override;
    bool ProvideCacheDataBytes(ByteBuffer& bytes) override;
    bool UnpackCachedDataBytes(const ByteBuffer& bytes) override;

private:
    static DWORD DownloadThread(LPVOID parameter);
    void Download();
    bool GetAutoFile();
    void ParseAutoConfigMappings();
    void ExecuteQueries();
    void UpdateDataModel_Internal(const Rules& rules, FeatureServices& featureServices);
    // The printer can be opened and has no "AutoConfigHasRun" yet.
    bool IsFirstRunOfPrinter();
    bool IsAlwaysFirstRunProduct();

    Rules m_rules;
    Rules m_cachedRules;
    Variables m_variables;
    ByteBuffer m_mappingFile;
    CZString m_community;
    bool m_bFirstRun;
};
