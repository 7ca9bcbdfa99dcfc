/*
 * Holds the out-of-line destructors of the two service interfaces and turns three enumerations
 * into their names for debug output. Each display function pairs a static name table with its
 * first number and its length, and NameOr does the lookup.
 */
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"


namespace {
// The tables are positional: with first 201 and count 26, value 214 reads names[13], 226 reads the
// last entry, and 200 or 227 gives "UNKNOWN!". The count is not derived from the array, so a name
// added or removed must change it too, or the lookup misses an entry or reads past the end.
CZString NameOr(const char16_t* const* names, int first, int count, int value) {
    if (value < first || value >= first + count) return CZString(u"UNKNOWN!");
    return CZString(names[value - first]);
}
}  // namespace

DataModelObserverInterfaces::~DataModelObserverInterfaces() = default;

FeatureServices::~FeatureServices() = default;

CZString FeatureServices::GetDebugDisplayStringForParticipatingFeatures(int value) {
    static const char16_t* const names[] = {
        u"FPE_ALL_FEATURES", u"FPE_ALL_SAVED_SETTINGS_FEATURES", u"FPE_SAVED_SETTINGS_DOCUMENT_FEATURES",
        u"FPE_SAVED_SETTINGS_DEVICE_FEATURES", u"FPE_SAVED_SETTINGS_FEATURES", u"FPE_ALL_DEFAULT_SETTINGS_FEATURES",
        u"FPE_DEFAULT_SETTINGS_DOCUMENT_FEATURES", u"FPE_DEFAULT_SETTINGS_DEVICE_FEATURES",
        u"FPE_DEFAULT_SETTINGS_FEATURES", u"FPE_ALL_DRIVER_DEFAULTS_FEATURES", u"FPE_DRIVER_DEFAULTS_DOCUMENT_FEATURES",
        u"FPE_DRIVER_DEFAULTS_DEVICE_FEATURES", u"FPE_DRIVER_DEFAULTS_FEATURES", u"FPE_DEVMODE_FEATURES",
        u"FPE_ZPIF_FILE_FEATURES", u"FPE_ZPIF_PRINT_FEATURES", u"FPE_CBR_FEATURES", u"FPE_CUSTOM_FEATURES",
        u"FPE_USER_PREFERENCE_FEATURES", u"FPE_DEVICE_FEATURES", u"FPE_USER_STOCK_LIST_FEATURES",
        u"FPE_PRINTER_STOCK_LIST_FEATURES", u"FPE_SETTINGS_VALIDATION_FEATURES", u"FPE_USED_BACKGROUND_FORM_FEATURES",
        u"FPE_FAX_PRINT_FEATURES", u"FPE_DRIVER_VERSION_FEATURES"};
    return NameOr(names, 201, 26, value);
}

CZString FeatureServices::GetDebugDisplayStringForFilterMeaning(int value) {
    static const char16_t* const names[] = {u"IOEFE_INCLUSIVE", u"IOEFE_EXCLUSIVE"};
    return NameOr(names, 301, 2, value);
}

CZString FeatureServices::GetDebugDisplayStringForContextFilter(int value) {
    static const char16_t* const names[] = {u"IOECONTEXT_INCLUSIVE", u"IOECONTEXT_EXCLUSIVE"};
    return NameOr(names, 401, 2, value);
}
