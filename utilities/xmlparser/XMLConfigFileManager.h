#pragma once
// XMLConfigFileManager: the configuration policy resolved for one printer
// model and queue. The policy's bytes come from DefaultsConfigurationManager;
// the last resolution is kept in the current user's registry cache
// "XMLConfiguration" (values "Model", "Queue", "Data") and reused while the
// policy is the registry copy and model and queue are the same.
//
// Parse errors are shown to the user only when "ShowParseErrors" is set;
// the box never blocks a spooler or service thread.
#include <memory>
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/CZString.h"

class DataCache;

class XMLConfigFileManager {
public:
    // Without a cache when the cache cannot be opened.
    XMLConfigFileManager();
    ~XMLConfigFileManager();
    XMLConfigFileManager(const XMLConfigFileManager&) = delete;
    XMLConfigFileManager& operator=(const XMLConfigFileManager&) = delete;

    // True when out is not empty afterwards. A fresh resolution appends to
    // out, a cached one replaces it: pass an empty buffer.
    bool GetCommonConfigurationData(ByteBuffer& out, const CZString& modelName, const CZString& queueName,
                                    bool checkForNewFile);

protected:
    // Appends the resolved document to out; false when the policy is not
    // well-formed or breaks the grammar.
    bool ParseConfigurationFile(const ByteBuffer& policy, ByteBuffer& out, const CZString& modelName,
                                const CZString& queueName);
    // Removes the cached values and their key; the manager then works
    // without a cache for the rest of its life.
    void ClearCache();
    bool ShouldPopMessageBoxOnException();

private:
    void StoreCachedName(const WCHAR* valueName, const CZString& name);
    void ShowParseError(const CZString& message);

    std::unique_ptr<DataCache> m_cache;
};
