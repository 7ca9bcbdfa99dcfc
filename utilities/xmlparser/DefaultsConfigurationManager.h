#pragma once
// DefaultsConfigurationManager: default settings from the administrator's
// repository, a path kept in the registry value "RepositoryUNCPath" under
// the versioned "Configuration" key of "PrinterDriver".
//
// The common configuration file (the configuration policy) is the file the
// path names; a copy of its bytes is kept in the registry and the file is
// read again only after "CacheExpirationInMinutes" (default 1440). The
// full-feature-set defaults are "<queue>.que", "<model>.mdl" or
// "<configuration>.cfg" in the folder the path names, read on request.
//
// Every value, the repository path included, lives in the hive of the
// execution context: the machine's inside the print spooler, the current
// user's elsewhere, so a client can never point the spooler elsewhere.
// Names that could leave the repository folder are never probed.
//
// The class has no state; make one wherever it is needed. Registry writes
// that fail raise ExceptionUserFailure; files that exist but cannot be read
// raise the SimpleFile exceptions.
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/system/WinTypes.h"

class DefaultsConfigurationManager {
public:
    enum CommonDefaultsSource : int {
        NoCommonDefaults = 0,
        CommonDefaultsFromRepository = 1,  // read from the repository just now
        CommonDefaultsFromRegistry = 2,    // the copy kept in the registry
    };

    // checkForNewFile false: the repository is never consulted. bytes is
    // replaced, except that a due look-up that finds no file leaves it as it was.
    CommonDefaultsSource GetCommonFeatureDefaults(ByteBuffer& bytes, bool checkForNewFile);
    // The queue's file, else the model's, else the configuration's; an empty
    // model name stops after the queue's, an empty configuration name after
    // the model's. bytes is unchanged when the answer is false.
    bool GetFullFeatureSetDefaults(const CZString& configurationName, const CZString& modelName,
                                   const CZString& queueName, ByteBuffer& bytes);

protected:
    CZString GetConfigurationFilePathFromRegistry();
    bool IsTimeToCheckForNewConfigurationFile();
    // Stamps the look-up time and empties the registry copy.
    void HandleNoXMLConfigurationFile();
    // Seconds since 1970-01-01 00:00 UTC.
    __int64 GetCurrentTimeInSeconds();
};
