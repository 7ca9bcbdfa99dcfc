#pragma once
// The records the configuration's ModelSection and FilesSection give the
// installer's data module, and the elements the pages choose from them.
#include <vector>

#include "communications/commdll/ModelsToDiscover.h"
#include "installer/installer2/records/InstallKinds.h"
#include "utilities/ground/CZString.h"

// One TargetEnv with the pack it names.
struct TargetEnvironment {
    CZString inf;
    CZString cdPath;
    CZString webPath;
    CZString webInstallPath;
    CZString tempPath;
    bool isFolderOnCD = true;
    bool runAsExe = false;
    CZString osList;
};

// One Driver of a printer or scanner group, or one Software.
struct DriverEntry {
    CZString name;
    CZString regKey;
    int kind = DriverKind::PrintDriver;
    int driverType = DriverType::PostScript;
    std::vector<_ModelToDiscover> models;
    std::vector<TargetEnvironment> targets;
};

struct SetDataItem {
    CZString oid;
    CZString stringValue;
    int intValue = 0;
    int valueLength = 1;
    int valueType = 2;  // 2 integer, 6 object identifier
};

struct InfoForwardingData {
    CZString getOid;
    std::vector<std::vector<SetDataItem>> sets;
};

// One model name with its ModelInfo block.
struct ModelDescription {
    CZString modelName;
    CZString sysObjectIds;
    CZString projectModel;
    CZString fullModel;
    CZString fullUrlModel;
    CZString shortcutsModel;
    CZString fileDownloadModel;
    CZString registrationModel;
    CZString webInstallCookieModel;
    CZString failedUrl;
    CZString succeededUrl;
    InfoForwardingData infoForwarding;
};

struct ShortcutDefinition {
    CZString name;
    CZString path;
    CZString url;
    int type = 0;
    bool usesIp = false;
};

// DriverType and SoftwareType words (case-sensitive); 0 for any other.
int DriverTypeFromString(const CZString& word);
// The report's word of a driver type; empty for an unknown number.
CZString DriverTypeToString(int type);
