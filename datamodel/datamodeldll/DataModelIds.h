#pragma once
// The numbered enumerations of the data model. Only the constants the
// identities and values use so far are named; the full feature and value
// numbers come with the dictionaries. Every enumeration is a 32-bit int, and
// numbers outside the named ones are legal (features and values created at
// run time, rows of later tables).

namespace DataModelIds {

enum tagFeatureEnum : int {
    FEATURE_ANY = 1,        // the wildcard feature
    FEATURE_JOB_LEVEL = 2,  // the job, root of every settings tree
};

enum tagValueEnum : int {
    VALUE_ANY = 5001,  // the wildcard ("unspecified") value
    // "zdrv-custom-vcd-1" to "zdrv-custom-vcd-20": the slots of a device's
    // custom colour modes, consecutive in slot order.
    VALUE_CUSTOM_VCD_1 = 6021,
    VALUE_CUSTOM_VCD_20 = 6040,
};

enum CapabilityTypeEnum : int {
    CAPTYPE_ANY = 24001,
    CAPTYPE_INT_RANGE = 24002,
    CAPTYPE_DIMENSION_RANGE = 24003,
    CAPTYPE_SUPPORTED_FEATURES = 24004,
    CAPTYPE_SUPPORTED_VALUES = 24005,
    CAPTYPE_SUPPORTED_CHARS = 24006,
    CAPTYPE_REQUIRED_FEATURES = 24007,
    CAPTYPE_USER_DEFINABLE = 24008,
    CAPTYPE_IS_SUPPORTED = 24009,
    CAPTYPE_LIST_OF_RANGES = 24010,
    CAPTYPE_FEATURE_STATE = 24011,
    CAPTYPE_OPTION_STATE = 24012,
    CAPTYPE_UNSPECIFIED_STATE = 24013,
};

enum SpecScopeEnum : int {
    ESS_CPSS_DEFINED = 161,
    ESS_DRIVER_DEFINED = 162,
};

// The twenty properties of a feature row, in row order.
enum DataModelModeEnum : int { DM_MODE_DOCUMENT = 1, DM_MODE_DEVICE = 2, DM_MODE_DOC_AND_DEVICE = 3 };
enum CapabilitySourceEnum : int { E_CAPSOURCE_DEVICE = 110, E_CAPSOURCE_OTHER = 111 };
enum RequiredEnum : int { RE_ALWAYS_REQUIRED = 21, RE_NEVER_REQUIRED = 22, RE_MAY_BE_REQUIRED = 23 };
enum MutabilityEnum : int { ME_ALWAYS_MUTABLE = 11, ME_ALWAYS_IMMUTABLE = 12, ME_MAY_BE_IMMUTABLE = 13 };
enum StatusEnum : int { SE_IS_STATUS = 31, SE_NOT_STATUS = 32 };
enum ZpifCapableEnum : int {
    ZCE_ZPIF_NONE = 41,
    ZCE_ZPIF_PRINT_ONLY = 42,
    ZCE_ZPIF_EXPORT_ONLY = 43,
    ZCE_ZPIF_IMPORT_ONLY = 44,
    ZCE_ZPIF_PRINT_AND_EXPORT = 45,
    ZCE_ZPIF_PRINT_AND_IMPORT = 46,
    ZCE_ZPIF_EXPORT_AND_IMPORT = 47,
    ZCE_ZPIF_ALL = 48,
};
enum CodeDrivenEnum : int { CDE_IS_CODE_DRIVEN = 51, CDE_NOT_CODE_DRIVEN = 52 };
enum SaveInDevModeEnum : int { SIDE_SAVE_IN_DEVMODE = 61, SIDE_OMIT_FROM_DEVMODE = 62 };
enum LoadDevModeEnum : int { LDE_LOAD_DEVMODE_AFFECTS = 71, LDE_LOAD_DEVMODE_IGNORES = 72 };
enum SavedSettingsSupportEnum : int { SSSE_ADD_TO_SAVED_SETTINGS = 81, SSSE_OMIT_FROM_SAVED_SETTINGS = 82 };
enum LoadSettingsSupportEnum : int { LSSE_LOAD_SETTINGS_AFFECTS = 91, LSSE_LOAD_SETTINGS_IGNORES = 92 };
enum SaveDefaultsSupportEnum : int { SDSE_ADD_TO_DEFAULT_SETTINGS = 141, SDSE_OMIT_FROM_DEFAULT_SETTINGS = 142 };
enum LoadDefaultsSupportEnum : int {
    LDSE_LOAD_DEFAULT_SETTINGS_AFFECTS = 151,
    LDSE_LOAD_DEFAULT_SETTINGS_IGNORES = 152,
};
enum DriverDefaultsSupportEnum : int { DDSE_DRIVER_DEFAULTS_AFFECTS = 171, DDSE_DRIVER_DEFAULTS_IGNORES = 172 };
enum StockListParticipateEnum : int {
    SLPE_NOT_IN_STOCK_LIST = 181,
    SLPE_IN_STOCK_LIST_USER = 182,
    SLPE_IN_STOCK_LIST_PRINTER = 183,
    SLPE_IN_STOCK_LIST_ANY = 184,
    SLPE_IN_STOCK_LIST_ANY_IF_PARENT = 185,
    SLPE_IN_STOCK_LIST_PRINTER_OR_ANY_IF_PARENT = 186,
};
enum ValidateCapabilitiesEnum : int {
    VCE_NOT_VALIDATED = 191,
    VCE_FULLY_VALIDATED = 192,
    VCE_FULLY_VALIDATE_IF_IN_EFFECTIVE_COL = 193,
    VCE_VALIDATE_ONLY_CHILDREN = 194,
    VCE_DO_NOT_VALIDATE_VALUE = 195,
};
enum KindOfFeatureEnum : int { KFE_NORMAL = 101, KFE_IS_UNKNOWN = 102, KFE_STATE_ONLY = 103 };
enum ParentFeatureEnum : int {
    PFE_NOT_A_PARENT = 131,
    PFE_IMPLIED_PARENT = 132,
    PFE_CONTEXT_PARENT = 133,
    PFE_CPSS_CONTEXT_PARENT = 134,
};
enum ManagedParentEnum : int { MPE_NOT_A_PARENT = 211, MPE_UNMANAGED_PARENT = 212, MPE_MANAGED_PARENT = 213 };
enum DefaultNameEnum : int { DNE_NO_DEFAULT_NAME = 221, DNE_XXX_DEFAULT_NAME = 222 };

}  // namespace DataModelIds
