#include "utilities/xmlparser/DefaultsConfigurationManager.h"

#include <ctime>
#include <utility>
#include "utilities/utilitiesdll/files/SimpleFile.h"
#include "utilities/registry/UserRegistryStore.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

namespace {

const WCHAR* const kApplication = u"PrinterDriver";
const WCHAR* const kConfigurationKey = u"Configuration";
const WCHAR* const kRepositoryPathValue = u"RepositoryUNCPath";
const WCHAR* const kCommonConfigFileValue = u"CommonConfigFile";
const WCHAR* const kLastUpdateValue = u"LastSuccessfulUpdate";
const WCHAR* const kExpirationValue = u"CacheExpirationInMinutes";
const LONG kDefaultExpirationMinutes = 1440;

// The store of the execution context: the machine's in the spooler, the
// current user's elsewhere.
UserRegistryStore ContextStore() {
    return UserRegistryStore(ZelorUtilities::GetRegistryHiveByContext(), kApplication);
}

// A name pasted into a file name in the repository folder must stay a
// plain file name: no separators, drive letters, ".." or characters
// Windows forbids in names.
bool IsPlainFileNamePart(const CZString& name) {
    if (name.Find(u"..") >= 0) return false;
    for (int i = 0; i < name.GetLength(); ++i) {
        WCHAR ch = name[i];
        if (ch < 0x20) return false;
        switch (ch) {
        case u'\\':
        case u'/':
        case u':':
        case u'*':
        case u'?':
        case u'"':
        case u'<':
        case u'>':
        case u'|':
            return false;
        default:
            break;
        }
    }
    return true;
}

// Reads folder + name + extension into bytes when the name is plain and the
// file exists; bytes is untouched otherwise and when reading fails.
bool ReadRepositoryFile(const CZString& folder, const CZString& name, const WCHAR* extension, ByteBuffer& bytes) {
    if (!IsPlainFileNamePart(name)) return false;
    CZString fileName = folder + name + extension;
    if (!SimpleFile::DoesFileExist(fileName)) return false;
    ByteBuffer content;
    SimpleFile(fileName, SimpleFile::RawBytes).ReadTheFile(content);
    bytes = std::move(content);
    return true;
}

}  // namespace

DefaultsConfigurationManager::CommonDefaultsSource DefaultsConfigurationManager::GetCommonFeatureDefaults(
    ByteBuffer& bytes, bool checkForNewFile) {
    UserRegistryStore store = ContextStore();
    if (checkForNewFile && IsTimeToCheckForNewConfigurationFile()) {
        CZString path = GetConfigurationFilePathFromRegistry();
        if (!path.IsEmpty() && SimpleFile::DoesFileExist(path)) {
            ByteBuffer content;
            SimpleFile(path, SimpleFile::RawBytes).ReadTheFile(content);
            bytes = std::move(content);
            store.StoreUserDataBytesInRegistry(kConfigurationKey, kCommonConfigFileValue, false, bytes, true);
            store.StoreUserDataBytesInRegistry(kConfigurationKey, kLastUpdateValue, false,
                                               ByteBuffer::createFromTime64Value(GetCurrentTimeInSeconds()), true);
            return CommonDefaultsFromRepository;
        }
        HandleNoXMLConfigurationFile();
        return NoCommonDefaults;
    }
    bytes = store.GetUserDataBytesFromRegistry(kConfigurationKey, kCommonConfigFileValue, ByteBuffer(), true);
    return bytes.empty() ? NoCommonDefaults : CommonDefaultsFromRegistry;
}

bool DefaultsConfigurationManager::GetFullFeatureSetDefaults(const CZString& configurationName,
                                                             const CZString& modelName, const CZString& queueName,
                                                             ByteBuffer& bytes) {
    CZString folder = GetConfigurationFilePathFromRegistry();
    if (folder.IsEmpty()) return false;
    folder += u"\\";
    if (ReadRepositoryFile(folder, queueName, u".que", bytes)) return true;
    if (modelName.IsEmpty()) return false;
    if (ReadRepositoryFile(folder, modelName, u".mdl", bytes)) return true;
    if (configurationName.IsEmpty()) return false;
    return ReadRepositoryFile(folder, configurationName, u".cfg", bytes);
}

// Inside the spooler the path decides for every user of the machine, so it
// comes from the machine hive there and never from the client's own hive.
CZString DefaultsConfigurationManager::GetConfigurationFilePathFromRegistry() {
    return ContextStore().GetUserDataStringFromRegistry(kConfigurationKey, kRepositoryPathValue, CZString(), true);
}

bool DefaultsConfigurationManager::IsTimeToCheckForNewConfigurationFile() {
    UserRegistryStore store = ContextStore();
    ByteBuffer stamp = store.GetUserDataBytesFromRegistry(kConfigurationKey, kLastUpdateValue, ByteBuffer(), true);
    // A stamp too short to hold a time counts as absent.
    if (stamp.size() < sizeof(__int64)) return true;
    const __int64 lastUpdate = stamp.getAsTime64Value();
    const LONG minutes = store.GetUserDataLongFromRegistry(kConfigurationKey, kExpirationValue,
                                                           kDefaultExpirationMinutes, true);
    // The interval is taken in 64 bits, so no count of minutes overflows (a
    // negative one makes every call due); a deadline beyond the range is never due.
    __int64 deadline = 0;
    if (__builtin_add_overflow(lastUpdate, static_cast<__int64>(minutes) * 60, &deadline)) return false;
    return GetCurrentTimeInSeconds() > deadline;
}

void DefaultsConfigurationManager::HandleNoXMLConfigurationFile() {
    UserRegistryStore store = ContextStore();
    store.StoreUserDataBytesInRegistry(kConfigurationKey, kLastUpdateValue, false,
                                       ByteBuffer::createFromTime64Value(GetCurrentTimeInSeconds()), true);
    store.StoreUserDataBytesInRegistry(kConfigurationKey, kCommonConfigFileValue, false, ByteBuffer(), true);
}

__int64 DefaultsConfigurationManager::GetCurrentTimeInSeconds() {
    return static_cast<__int64>(std::time(nullptr));
}
