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

// Events (EventId). 21013, 21032 and 21052 have no name; EVENT_NO_MORE_EVENTS
// ends the range. Names and numbers come from rows/Events.tsv.
enum EventEnum : int {
    EVENT_ANY = 21001,
    EVENT_DRIVER_UI_MAIN_OK = 21002,
    EVENT_DRIVER_UI_MAIN_CANCEL = 21003,
    EVENT_DRIVER_UI_MAIN_APPLY = 21004,
    EVENT_DRIVER_UI_DEFAULT = 21005,
    EVENT_DRIVER_UI_DEFAULT_ALL = 21006,
    EVENT_DRIVER_UI_ADD = 21007,
    EVENT_DRIVER_UI_REMOVE = 21008,
    EVENT_DRIVER_UI_REMOVE_ALL = 21009,
    EVENT_DRIVER_UI_MODIFY = 21010,
    EVENT_DRIVER_UI_LOAD = 21011,
    EVENT_DRIVER_UI_SAVE = 21012,
    EVENT_DRIVER_UI_INITIALIZE = 21014,
    EVENT_DRIVER_UI_SET_TO_UNSPECIFIED = 21015,
    EVENT_DRIVER_DEFAULT_ALL = 21016,
    EVENT_USER_CHANGED_DATA_MODEL = 21017,
    EVENT_SAVED_SETTINGS_LOADED = 21018,
    EVENT_SAVE_AS_APPLICATION_SETTINGS = 21019,
    EVENT_EXTERNAL_DATA_IMPORTED_AND_READY_FOR_UPGRADE = 21020,
    EVENT_DRIVER_UI_TAB_ACTIVATED = 21021,
    EVENT_DRIVER_UI_VALIDATE = 21022,
    EVENT_DRIVER_UI_VALIDATION_UPDATE = 21023,
    EVENT_DRIVER_UI_LAUNCH_MENU = 21024,
    EVENT_DRIVER_UI_CHECK_PAPER_SIZE = 21025,
    EVENT_COPY_CONTENTS_TO_CLIPBOARD = 21026,
    EVENT_DRIVER_UI_CUSTOM_SIZE_ADD_INIT = 21027,
    EVENT_DRIVER_UI_CUSTOM_SIZE_EDIT_INIT = 21028,
    EVENT_DRIVER_UI_CUSTOM_SIZE_SAVE_NEW = 21029,
    EVENT_DRIVER_UI_CUSTOM_SIZE_SAVE_MODIFIED = 21030,
    EVENT_DRIVER_UI_CUSTOM_SIZE_DELETE = 21031,
    EVENT_DRIVER_UI_NEXT = 21033,
    EVENT_DRIVER_UI_PREVIOUS = 21034,
    EVENT_CAN_UPDATE_CURRENT_SETTINGS_AFTER_DATA_MODEL_INIT = 21035,
    EVENT_CURRENT_SETTINGS_FULLY_INITIALIZED = 21036,
    EVENT_REGISTER_AS_STATUS_PROVIDER = 21037,
    EVENT_DEVICE_DATA_MODEL_UPDATE_COMPLETE = 21038,
    EVENT_UPDATE_DATA_MODEL_WITH_STATUS = 21039,
    EVENT_UPDATE_K52_CUSTOM_TYPE_DATA = 21040,
    EVENT_UPDATE_QUENTA_VCDS_DATA = 21041,
    EVENT_UPDATE_K52_COLOR_PIN_DATA = 21042,
    EVENT_UPDATE_JOB_STATUS_DATA = 21043,
    EVENT_UPDATE_K52_COLOR_PIN_SET_IN_UI = 21044,
    EVENT_SHUT_DOWN_THREADS = 21045,
    EVENT_UPDATE_AUTOCONFIG_DATA = 21046,
    EVENT_UPDATE_WSD_DATA = 21047,
    EVENT_OBTAIN_LANFAX_REGISTRY_VALUES = 21048,
    EVENT_BIDI_ATTEMPTS_FAILED = 21049,
    EVENT_DRIVER_UI_MOVE_UP = 21050,
    EVENT_DRIVER_UI_MOVE_DOWN = 21051,
    EVENT_DRIVER_UI_SPECIAL_PAGE_ADD = 21053,
    EVENT_DRIVER_UI_SPECIAL_PAGE_EDIT = 21054,
    EVENT_DRIVER_UI_SPECIAL_PAGE_DELETE = 21055,
    EVENT_DRIVER_UI_SPECIAL_PAGE_DELETE_ALL = 21056,
    EVENT_DRIVER_UI_MULTI_FINISHING = 21057,
    EVENT_DRIVER_UI_SINGLE_FINISHING = 21058,
    EVENT_DRIVER_UI_FINISHING_NONE = 21059,
    EVENT_DRIVER_UI_FINISHING_DEFAULT = 21060,
    EVENT_SETTINGS_UNDO_STATE_CHANGED = 21061,
    EVENT_SETTINGS_LIST_ITEMS_DELETED = 21062,
    EVENT_SETTINGS_LIST_ITEMS_REORDERED = 21063,
    EVENT_DRIVER_UI_HELP = 21064,
    EVENT_DRIVER_UI_UPDATE_MRU = 21065,
    EVENT_DRIVER_UI_UPDATE_MRU_MULTIPLE = 21066,
    EVENT_DRIVER_UI_UNSPECIFY = 21067,
    EVENT_DRIVER_UI_NAMED_PAPER_NEW = 21068,
    EVENT_DRIVER_UI_NAMED_PAPER_EDIT = 21069,
    EVENT_DRIVER_UI_NAMED_PAPER_COPY = 21070,
    EVENT_DRIVER_UI_NAMED_PAPER_DELETE = 21071,
    EVENT_DRIVER_UI_NAMED_PAPER_ADD_TO_MY_LIST = 21072,
    EVENT_DRIVER_UI_NAMED_PAPER_REFRESH = 21073,
    EVENT_DRIVER_UI_NAMED_PAPER_SELECT = 21074,
    EVENT_DRIVER_UI_NAMED_PAPER_PREFERENCES = 21075,
    EVENT_DRIVER_UI_LANFAX_ADD = 21076,
    EVENT_DRIVER_UI_LANFAX_REMOVE = 21077,
    EVENT_DRIVER_UI_LANFAX_MODIFY = 21078,
    EVENT_DRIVER_UI_LANFAX_ADD_RECIPIENT = 21079,
    EVENT_DRIVER_UI_LANFAX_ADD_FROM_PHONEBOOK = 21080,
    EVENT_DRIVER_UI_LANFAX_ADD_REC_FROM_PHONEBOOK = 21081,
    EVENT_DRIVER_UI_LANFAX_DETAILS_RECIPIENT = 21082,
    EVENT_DRIVER_UI_LANFAX_SAVE_RECIPIENT_AS_GROUP = 21083,
    EVENT_DRIVER_UI_LANFAX_SAVE_RECIPIENT_ENTRY = 21084,
    EVENT_DRIVER_UI_LANFAX_REMOVE_RECIPIENT = 21085,
    EVENT_DRIVER_UI_LANFAX_REMOVE_RECIPIENT2 = 21086,
    EVENT_DRIVER_UI_LANFAX_EDIT_BAD_RECIPIENT = 21087,
    EVENT_DRIVER_UI_LANFAX_REMOVE_BAD_RECIPIENT = 21088,
    EVENT_DRIVER_UI_SEARCH_PHONEBOOK = 21089,
    EVENT_DRIVER_UI_PHONEBOOK_RECIPIENT_PROPERTIES = 21090,
    EVENT_DRIVER_UI_LANFAX_RECIPIENT_PROPERTIES = 21091,
    EVENT_DRIVER_UI_LANFAX_RECIPIENT_PROPERTIES2 = 21092,
    EVENT_LANFAX_UPDATE_STATUS = 21093,
    EVENT_DRIVER_UI_LANFAX_SEL_PERSONAL_PHONEBOOK = 21094,
    EVENT_DRIVER_UI_LANFAX_OPEN_PERSONAL_PHONEBOOK = 21095,
    EVENT_DRIVER_UI_LANFAX_SEL_SHARED_PHONEBOOK = 21096,
    EVENT_DRIVER_UI_LANFAX_OPEN_SHARED_PHONEBOOK = 21097,
    EVENT_ENABLE_LANFAX_LDAP_COLLECTION = 21098,
    EVENT_DISABLE_LANFAX_LDAP_COLLECTION = 21099,
    EVENT_DRIVER_UI_LANFAX_LDAP_INFO_OPEN = 21100,
    EVENT_DRIVER_UI_LANFAX_REMOVE_ALL_BAD_RECIPIENTS = 21101,
    EVENT_DRIVER_UI_LANFAX_EDIT_GROUP_RECIPIENT = 21102,
    EVENT_DRIVER_UI_LANFAX_ADD_RECIPIENTS_TO_GROUP = 21103,
    EVENT_DRIVER_UI_LANFAX_REMOVE_GROUP_RECIPIENTS = 21104,
    EVENT_DRIVER_UI_LANFAX_UPDATE_PHONEBOOK_VIEW = 21105,
    EVENT_DRIVER_UI_EDITABLE_LIST_SPECIAL = 21106,
    EVENT_DRIVER_UI_UPDATE_PRINT_WITH_JOBS = 21107,
    EVENT_DRIVER_UI_USE_JOB_NAME = 21108,
    EVENT_DRIVER_UI_PASSWORD_CHANGE = 21109,
    EVENT_DRIVER_UI_SPECIAL_PAGE_UNDO = 21110,
    EVENT_DRIVER_UI_POPUP_PROPERTY_SHEET_OK = 21111,
    EVENT_DRIVER_UI_POPUP_PROPERTY_SHEET_CANCEL = 21112,
    EVENT_DRIVER_UI_REQUEST_DRAW_COVERSHEET_WATERMARK = 21113,
    EVENT_LOAD_NAMED_PAPER_FROM_DEVICE = 21114,
    EVENT_DRIVER_INVALID_COLOR_PIN = 21115,
    EVENT_DRIVER_UI_CHECK_TRAY_IN_USE = 21116,
    EVENT_JAVA_VIRTUAL_MACHINE_NOT_INSTALLED = 21117,
    EVENT_UPDATE_ZELOR_CUSTOM_COLOR = 21118,
    EVENT_PRE_IMPORT_ZPIF = 21119,
    EVENT_POST_IMPORT_ZPIF = 21120,
    EVENT_COLOR_RESTRICTED = 21121,
    EVENT_STAPLE_POSITION_CHANGED = 21122,
    EVENT_INCREMENT_FINISHING_SELECTION = 21123,
    EVENT_WORKFLOW_CHANGE_PRINTER = 21124,
    EVENT_WORKFLOW_UI_IN_INITDIALOG = 21125,
    EVENT_SPECIAL_FEATURE_SET_CODE = 21126,
    EVENT_SPECIAL_FEATURE_SETUP = 21127,
    EVENT_SPECIAL_FEATURE_DISABLE = 21128,
    EVENT_DRIVER_UI_SHARE_SAVED_SETTING = 21129,
    EVENT_DRIVER_UI_UNSHARE_SAVED_SETTING = 21130,
    EVENT_SHARE_SAVED_SETTING = 21131,
    EVENT_UNSHARE_SAVED_SETTING = 21132,
    EVENT_CHANGE_COLOR_MODE = 21133,
    EVENT_DRIVER_UI_VISIBLE = 21134,
    EVENT_DRIVER_UI_LAUNCH_FONT = 21135,
    EVENT_DRIVER_UI_LAUNCH_COLOR = 21136,
    EVENT_DRIVER_UI_LAUNCH_FILE_OPEN_DIALOG = 21137,
    EVENT_DRIVER_UI_CENTER = 21138,
    EVENT_DRIVER_UI_REQUEST_DRAW_WATERMARK = 21139,
    EVENT_DRIVER_UI_WM_ONOK = 21140,
    EVENT_UPDATE_WATERMARK_LIST_NEW = 21141,
    EVENT_UPDATE_WATERMARK_LIST_UPDATE = 21142,
    EVENT_DRIVER_UI_RUN_AS_DIALOG_OK = 21143,
    EVENT_DRIVER_UI_RUN_AS_DIALOG_CANCEL = 21144,
    EVENT_UPDATE_LANFAX_WATERMARK_LIST_NEW = 21145,
    EVENT_UPDATE_LANFAX_WATERMARK_LIST_UPDATE = 21146,
    EVENT_DRIVER_UI_LANFAX_PREFERENCES_OK = 21147,
    EVENT_DRIVER_UI_REFRESH_TREE_VIEW = 21148,
    EVENT_PRINTER_PAPER_IMPORT = 21149,
    EVENT_USER_PAPER_IMPORT = 21150,
    EVENT_POST_IMPORT_SAVED_SETTINGS_PRE_NOTIFICATION = 21151,
    EVENT_NLC_COLOR_CHANGE = 21152,
    EVENT_NO_MORE_EVENTS = 21153,
};

// Kinds of feature change (FeatureChangeId). FEAT_CHANGE_ANY and
// FEAT_CHANGE_ANY_BUT_PARENT_SPECIFIED_OR_CREATED are the wildcards.
enum FeatureChangeEnum : int {
    FEAT_CHANGE_ANY = 22001,
    FEAT_CHANGE_STATE_CHANGED = 22002,
    FEAT_CHANGE_VALUE_CHANGED = 22003,
    FEAT_CHANGE_OPTIONS_STATE_CHANGED = 22004,
    FEAT_CHANGE_UNSPECIFIED_STATE_CHANGED = 22005,
    FEAT_CHANGE_FEATURE_IMPORTED = 22006,
    FEAT_CHANGE_SUPPORTED_CHANGED = 22007,
    FEAT_CHANGE_REQUIRED_CHANGED = 22008,
    FEAT_CHANGE_USER_DEFINABLE_CHANGED = 22009,
    FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED = 22010,
    FEAT_CHANGE_REQUIRED_FEATURES_CHANGED = 22011,
    FEAT_CHANGE_USER_DEFINABLE_FEATURES_CHANGED = 22012,
    FEAT_CHANGE_ANY_BUT_PARENT_SPECIFIED_OR_CREATED = 22013,
    FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED = 22014,
    FEAT_CHANGE_NO_MORE_FEAT_CHANGES = 22015,
};

// Settings instances (SettingsInstanceId); SETTINGS_ANY is the wildcard.
enum SettingsEnum : int {
    SETTINGS_ANY = 23001,
    SETTINGS_CURRENT = 23002,
    SETTINGS_DEFAULT = 23003,
    SETTINGS_CAPABILITIES = 23004,
    SETTINGS_SUPPLEMENTAL_DEFAULT = 23005,
    SETTINGS_PRINTER_DEFAULT = 23006,
    SETTINGS_CBRS = 23007,
    SETTINGS_TEMP = 23008,
};

// Observer priorities of feature-change registrations: lower numbers are
// served first; 0 (not a member) means at once. Numbers without a name here
// are valid priorities too.
enum ObserverPriorityEnum : int {
    OBSERVER_PRIORITY_LISTOFVALUES_FILTERING = 26001,
    OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC = 26002,
    OBSERVER_PRIORITY_VALUES_SUPPORTED_SYNC = 26003,
    OBSERVER_PRIORITY_REQUIRED_FEATURE_ENFORCEMENT = 26004,
    OBSERVER_PRIORITY_FEATURE_SYNC_HIGH = 26006,
    OBSERVER_PRIORITY_FEATURE_SYNC = 26007,
    OBSERVER_PRIORITY_FEATURE_SYNC_LOW = 26008,
    OBSERVER_PRIORITY_CONSTRAINTS_PRIVILEGED = 26011,
    OBSERVER_PRIORITY_CONSTRAINTS = 26012,
    OBSERVER_PRIORITY_CONSTRAINTS_LOW = 26013,
    OBSERVER_PRIORITY_CONSTRAINTS_DELAY_COLLECTIONS_ON_IMPORT = 26014,
    OBSERVER_PRIORITY_PRIVILEGED = 26016,
    OBSERVER_PRIORITY_DELAYED = 26018,
    OBSERVER_PRIORITY_FEATURE_READ_ONLY = 26020,
};

// Comparisons of constraint conditions.
enum tagComparisonEnum : int {
    EQUAL_TO = 27001,
    NOT_EQUAL_TO = 27002,
    LESS_THAN = 27003,
    GREATER_THAN = 27004,
    LESS_THAN_OR_EQUAL_TO = 27005,
    GREATER_THAN_OR_EQUAL_TO = 27006,
    EQUAL_TO_INVERSE_OF = 27007,
    NOT_EQUAL_TO_INVERSE_OF = 27008,
    CONTAINS = 27009,
    DOES_NOT_CONTAIN = 27010,
};

// Whether a constraint operand means the member contexts of its set or every
// other context.
enum tagSetIncludeOrExcludeEnum : int { SET_INCLUDE = 28001, SET_EXCLUDE = 28002 };

// Where a feature takes part in one constraint.
enum FeatureParticipationInConstraintEnum : int { FPC_IN_TRIGGER = 0, FPC_IN_TARGET = 1, FPC_NOT_PARTICIPATING = 2 };

// How a restriction constraint disables its target (read by the feature
// state records).
enum ConstraintDisableTypeEnum : int { CDT_DISABLE_NOTHING = 0, CDT_DISABLE_CONTROLS = 1, CDT_DISABLE_VALUES = 2 };

// States of a constraint condition.
enum ConditionStateEnum : int {
    CONDITION_FALSE = 0,
    CONDITION_FALSE_FIXED = 1,
    CONDITION_TRUE = 2,
    CONDITION_TRUE_FIXED = 3,
    CONDITION_TRUE_BY_JOB_LEVEL_VALUE = 4,
    CONDITION_RELEASE = 5,
};

// Result of comparing a range A with a range B (RangeOfInteger::Compare,
// RangeOfDimension::Compare).
enum RangeCompareEnum : int {
    RANGE_COMPARE_EQUAL = 0,          // both bounds equal
    RANGE_COMPARE_A_COVERS_B = 1,     // A starts no later and ends no earlier
    RANGE_COMPARE_A_INSIDE_B = 2,     // A starts later and ends no later
    RANGE_COMPARE_A_BEFORE_B = 3,     // A starts no later and ends earlier
    RANGE_COMPARE_A_AFTER_B = 4,      // A starts later and ends later
    RANGE_COMPARE_NO_OVERLAP = 5,     // no common value, or bounds that cannot be ordered
};

// Whether the features, and the contexts, given to an attribute filter are
// the ones it admits or the ones it leaves out.
enum IncludeOrExcludeFeaturesEnum : int { IOEFE_INCLUSIVE = 301, IOEFE_EXCLUSIVE = 302 };

// The purposes a settings translator's filter is made for.
enum FeaturesParticipatingInFormatEnum : int {
    FPE_ALL_FEATURES = 201,
    FPE_ALL_SAVED_SETTINGS_FEATURES = 202,
    FPE_SAVED_SETTINGS_DOCUMENT_FEATURES = 203,
    FPE_SAVED_SETTINGS_DEVICE_FEATURES = 204,
    FPE_SAVED_SETTINGS_FEATURES = 205,
    FPE_ALL_DEFAULT_SETTINGS_FEATURES = 206,
    FPE_DEFAULT_SETTINGS_DOCUMENT_FEATURES = 207,
    FPE_DEFAULT_SETTINGS_DEVICE_FEATURES = 208,
    FPE_DEFAULT_SETTINGS_FEATURES = 209,
    FPE_ALL_DRIVER_DEFAULTS_FEATURES = 210,
    FPE_DRIVER_DEFAULTS_DOCUMENT_FEATURES = 211,
    FPE_DRIVER_DEFAULTS_DEVICE_FEATURES = 212,
    FPE_DRIVER_DEFAULTS_FEATURES = 213,
    FPE_DEVMODE_FEATURES = 214,
    FPE_ZPIF_FILE_FEATURES = 215,
    FPE_ZPIF_PRINT_FEATURES = 216,
    FPE_CBR_FEATURES = 217,
    FPE_CUSTOM_FEATURES = 218,
    FPE_USER_PREFERENCE_FEATURES = 219,
    FPE_DEVICE_FEATURES = 220,
    FPE_USER_STOCK_LIST_FEATURES = 221,
    FPE_PRINTER_STOCK_LIST_FEATURES = 222,
    FPE_SETTINGS_VALIDATION_FEATURES = 223,
    FPE_USED_BACKGROUND_FORM_FEATURES = 224,
    FPE_FAX_PRINT_FEATURES = 225,
    FPE_DRIVER_VERSION_FEATURES = 226,
};
enum IncludeOrExcludeContextsEnum : int { IOECONTEXT_INCLUSIVE = 401, IOECONTEXT_EXCLUSIVE = 402 };

// Kinds of paper size (PageSizeDictionaryEntry::GetType).
enum PageSizeTypeEnum : int {
    PST_STANDARD = 25001,              // built-in sheet size
    PST_ENVELOPE = 25002,              // built-in envelope
    PST_CUSTOM = 25003,                // added from a name and dimensions
    PST_CUSTOM_OTHER = 25005,
    PST_DEFAULT_CUSTOM = 25006,        // the one default custom size, "ZelorCustom"
    PST_STANDARD_MADE_CUSTOM = 25007,  // a built-in size the media handler made a custom form
    PST_ANY_CUSTOM_FORM = 25009,       // in media-size-type conditions: 25003 and 25007
};

// Special pages: the features and values of covers, page exceptions and
// inserts, and the few job features their print adjustments read.
namespace SpecialPageIds {
constexpr tagFeatureEnum kCoverType = static_cast<tagFeatureEnum>(186);
constexpr tagFeatureEnum kPages = static_cast<tagFeatureEnum>(188);
constexpr tagFeatureEnum kInsertAfterPageNumber = static_cast<tagFeatureEnum>(189);
constexpr tagFeatureEnum kInsertCount = static_cast<tagFeatureEnum>(190);
constexpr tagFeatureEnum kCoverFront = static_cast<tagFeatureEnum>(197);
constexpr tagFeatureEnum kCoverBack = static_cast<tagFeatureEnum>(198);
constexpr tagFeatureEnum kPageOverrides = static_cast<tagFeatureEnum>(199);
constexpr tagFeatureEnum kInsertSheet = static_cast<tagFeatureEnum>(200);
constexpr tagFeatureEnum kCoverOptions = static_cast<tagFeatureEnum>(272);
constexpr tagFeatureEnum kOneOrMoreExceptions = static_cast<tagFeatureEnum>(416);
constexpr tagFeatureEnum kOneOrMoreInserts = static_cast<tagFeatureEnum>(417);
constexpr tagFeatureEnum kExceptionTempCol = static_cast<tagFeatureEnum>(804);
constexpr tagFeatureEnum kInsertTempCol = static_cast<tagFeatureEnum>(805);
constexpr tagFeatureEnum kInsertPagesCol = static_cast<tagFeatureEnum>(808);
constexpr tagFeatureEnum kInsertAfterIndex = static_cast<tagFeatureEnum>(810);
constexpr tagFeatureEnum kFinishings = static_cast<tagFeatureEnum>(144);
constexpr tagFeatureEnum kMedia = static_cast<tagFeatureEnum>(162);
constexpr tagFeatureEnum kMediaSize = static_cast<tagFeatureEnum>(164);
constexpr tagFeatureEnum kMediaSizeOption = static_cast<tagFeatureEnum>(168);
constexpr tagFeatureEnum kXDimension = static_cast<tagFeatureEnum>(172);
constexpr tagFeatureEnum kYDimension = static_cast<tagFeatureEnum>(173);
constexpr tagFeatureEnum kMediaCol = static_cast<tagFeatureEnum>(210);
constexpr tagFeatureEnum kBooklet = static_cast<tagFeatureEnum>(216);
constexpr tagFeatureEnum kFitForceToPage = static_cast<tagFeatureEnum>(219);
constexpr tagFeatureEnum kControllerFamily = static_cast<tagFeatureEnum>(285);
constexpr tagFeatureEnum kEffectiveCol = static_cast<tagFeatureEnum>(477);
constexpr tagValueEnum kPrintNone = static_cast<tagValueEnum>(5950);
constexpr tagValueEnum kFinishingsBooklet110 = static_cast<tagValueEnum>(6277);
constexpr tagValueEnum kFinishingsBooklet111 = static_cast<tagValueEnum>(6278);
constexpr tagValueEnum kMixedSizes = static_cast<tagValueEnum>(6732);
constexpr tagValueEnum kAutoScale = static_cast<tagValueEnum>(7260);
constexpr tagValueEnum kCoverNone = static_cast<tagValueEnum>(7760);
constexpr tagValueEnum kCoverFrontOnly = static_cast<tagValueEnum>(7761);
constexpr tagValueEnum kCoverBackOnly = static_cast<tagValueEnum>(7762);
constexpr tagValueEnum kCoverBothSame = static_cast<tagValueEnum>(7763);
constexpr tagValueEnum kCoverBothDifferent = static_cast<tagValueEnum>(7764);
constexpr tagValueEnum kOstrel = static_cast<tagValueEnum>(8431);
}  // namespace SpecialPageIds

}  // namespace DataModelIds
