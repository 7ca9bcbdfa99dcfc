#pragma once
// TranslationKinds: how an import treats the data it reads, as the data
// model's own interfaces name it; AttributeTranslator (and so every
// translator) takes these as its own. ZcapKinds: what a capability
// document carries and how its import fills the settings (ZcapTranslator's).

struct TranslationKinds {
    enum ImportListOfValuesActionEnum : int { E_ACTION_REPLACE = 1, E_ACTION_ADD = 2, E_ACTION_MERGE = 3 };
    enum SourceOfTranslatorDataEnum : int { E_INTERNAL_DATA_CURRENT_VERSION = 5, E_EXTERNAL_DATA_MAY_BE_OLD_VERSION = 6 };

    // Nesting of lists inside lists that an attribute-bytes list import
    // accepts (AttributeBytesListTranslator::kMaxListDepth); real settings
    // trees stay far below it.
    static constexpr unsigned kMaxAttributeBytesListDepth = 32;
};

struct ZcapKinds {
    enum ZcapContentsOfInterestEnum : int {
        EZCAP_DRIVER = 1,
        EZCAP_PRINTER = 2,
        EZCAP_PRINTER_STOCKS = 3,
        EZCAP_USER_STOCKS = 4,
        EZCAP_ZSDF = 5,
    };
    enum ZcapFullyPopulateOnImportEnum : int {
        EZCAP_FULLY_POPULATE_ON_IMPORT = 20,
        EZCAP_DO_NOT_FULLY_POPULATE_ON_IMPORT = 21,
    };
};
