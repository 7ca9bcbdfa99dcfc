/*
 * Resolves the configuration policy for a model and a queue, reusing the result kept in the user's
 * registry when it still applies. GetCommonConfigurationData fetches the policy bytes, tries the
 * cache, and otherwise has ParseConfigurationFile turn the bytes into a DOM and pass it to
 * XMLConfigFileParser; the new result then replaces the cached one. m_cache can be null from the
 * start or become so through ClearCache, so it has to be checked before use. Parse failures come
 * back as false, with a message shown where the user's setting asks for one.
 */
#include "utilities/xmlparser/XMLConfigFileManager.h"

#include <memory>
#include "utilities/registry/DataCache.h"
#include "utilities/xmlparser/DefaultsConfigurationManager.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/xmlparser/MicrosoftXmlParser.h"
#include "utilities/registry/UserRegistryStore.h"
#include "utilities/utilitiesdll/ui/UserMessage.h"
#include "utilities/xmlparser/XMLConfigFileParser.h"
#include "utilities/ground/ZelorException.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/registry/WinRegistry.h"

namespace {

const WCHAR* const kCacheKey = u"XMLConfiguration";
const DWORD kCacheSeed = 0xFFFFFFFF;
const WCHAR* const kModelValue = u"Model";
const WCHAR* const kQueueValue = u"Queue";
const WCHAR* const kDataValue = u"Data";
const WCHAR* const kParserSystemId = u"xxx";
const WCHAR* const kErrorTitle = u"Configuration File Parse Error";
const WCHAR* const kUnknownErrorText = u"Unknown error parsing Configuration File";

}  // namespace

XMLConfigFileManager::XMLConfigFileManager() {
    try {
        m_cache = std::make_unique<DataCache>(HKEY_CURRENT_USER, CZString(kCacheKey), kCacheSeed, true);
    } catch (const ExceptionDataCacheFailure&) {
        // Without a cache every call resolves anew.
    }
}

// Defined here, where DataCache is a complete type, as unique_ptr needs that to delete it.
XMLConfigFileManager::~XMLConfigFileManager() = default;

bool XMLConfigFileManager::GetCommonConfigurationData(ByteBuffer& out, const CZString& modelName,
                                                      const CZString& queueName, bool checkForNewFile) {
    ByteBuffer policy;
    DefaultsConfigurationManager::CommonDefaultsSource source =
        DefaultsConfigurationManager().GetCommonFeatureDefaults(policy, checkForNewFile);
    if (source == DefaultsConfigurationManager::NoCommonDefaults) {
        ClearCache();
        return false;
    }
    // Only the registry copy of the policy may be answered from the cache; a policy from another
    // source is parsed afresh and its result overwrites the stored one.
    if (source == DefaultsConfigurationManager::CommonDefaultsFromRegistry && m_cache) {
        CZString cachedModel = m_cache->GetCachedStringValue(kModelValue, CZString());
        CZString cachedQueue = m_cache->GetCachedStringValue(kQueueValue, CZString());
        if (cachedModel == modelName && cachedQueue == queueName) {
            // Both names must agree: data stored for model M1 and queue Q1 is not used for M1 and
            // Q2. A hit without stored data returns false without parsing, which is how an earlier
            // empty result is remembered.
            m_cache->GetCachedBytesValue(kDataValue, out);
            return !out.empty();
        }
    }
    if (!ParseConfigurationFile(policy, out, modelName, queueName)) {
        // Drops the result of an earlier policy, so that it cannot be served after this one has
        // failed.
        ClearCache();
        return false;
    }
    if (m_cache) {
        StoreCachedName(kModelValue, modelName);
        StoreCachedName(kQueueValue, queueName);
        if (!out.empty()) {
            m_cache->SetCachedValue(kDataValue, out, false);
        } else {
            // Removes the data of the previous pair; left in place, it would be read as belonging
            // to the names just stored.
            m_cache->DeleteCache(kDataValue, false);
        }
    }
    return !out.empty();
}

bool XMLConfigFileManager::ParseConfigurationFile(const ByteBuffer& policy, ByteBuffer& out,
                                                  const CZString& modelName, const CZString& queueName) {
    try {
        MicrosoftXmlParser parser(kParserSystemId, false);
        // A copy, because parse takes a non-const pointer while policy is const.
        ByteBuffer bytes(policy);
        parser.parse(bytes.data(), static_cast<UINT>(bytes.size()));
        std::unique_ptr<XmlDomDocument> document = parser.getDocument();
        std::unique_ptr<XmlDomElement> rootElement = document->getDocumentElement();
        std::unique_ptr<XmlDomNode> root = rootElement->getAsDomNode();
        // The temporary parser keeps references to both names; they outlive it, since it is gone
        // at the end of this statement.
        XMLConfigFileParser(modelName, queueName).Parse(*root, out);
        return true;
    } catch (const ExceptionXMLConfigurationFileParseFailed& e) {
        if (ShouldPopMessageBoxOnException()) {
            // The grammar failures carry no text of their own: the identifier
            // tells support staff which rule the document broke.
            ShowParseError(e.GetExceptionMesage() + u"\r\n\r\n" + e.GetExceptionIdentifierForUserDisplay());
        }
        return false;
    } catch (...) {
        if (ShouldPopMessageBoxOnException()) ShowParseError(kUnknownErrorText);
        return false;
    }
}

// The key goes only once it is empty, so the names go with the data.
void XMLConfigFileManager::ClearCache() {
    if (!m_cache) return;
    m_cache->DeleteCache(kModelValue, false);
    m_cache->DeleteCache(kQueueValue, false);
    m_cache->DeleteCache(kDataValue, true);
    m_cache.reset();
}

// The cache stores no empty block: an empty name is kept as an absent
// value, which reads back as empty, instead of leaving the previous name.
void XMLConfigFileManager::StoreCachedName(const WCHAR* valueName, const CZString& name) {
    // Callers must have checked m_cache, which is used here without a test.
    if (name.IsEmpty()) {
        m_cache->DeleteCache(valueName, false);
    } else {
        m_cache->SetCachedValue(valueName, name, false);
    }
}

bool XMLConfigFileManager::ShouldPopMessageBoxOnException() {
    return UserRegistryStore(ZelorUtilities::GetRegistryHiveByContext(), u"PrinterDriver")
        .GetUserDataBooleanFromRegistry(u"Configuration", u"ShowParseErrors", false, true);
}

// Where nobody can answer a box (spooler, services) it must not wait for one.
void XMLConfigFileManager::ShowParseError(const CZString& message) {
    if (ZelorUtilities::MayBeANonInteractiveProcess()) {
        ZelorUtilities::NoHangDebugMessageBox(nullptr, message.c_str(), kErrorTitle, MB_OK | MB_ICONERROR);
        return;
    }
    UserMessage(CZString(kErrorTitle), message, MB_OK, UserMessage::SeverityError).Display();
}
