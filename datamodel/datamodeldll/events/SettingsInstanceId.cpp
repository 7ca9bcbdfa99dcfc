#include "datamodel/datamodeldll/events/SettingsInstanceId.h"

CZString SettingsInstanceId::GetDebugDisplayString(DataModelIds::SettingsEnum settings) {
    static const char* const kNames[] = {"SETTINGS_ANY",
                                         "SETTINGS_CURRENT",
                                         "SETTINGS_DEFAULT",
                                         "SETTINGS_CAPABILITIES",
                                         "SETTINGS_SUPPLEMENTAL_DEFAULT",
                                         "SETTINGS_PRINTER_DEFAULT",
                                         "SETTINGS_CBRS",
                                         "SETTINGS_TEMP"};
    const int index = settings - DataModelIds::SETTINGS_ANY;
    if (index < 0 || index >= static_cast<int>(sizeof(kNames) / sizeof(kNames[0]))) return CZString("UNKNOWN!");
    return CZString(kNames[index]);
}
