#pragma once
// AttributeTranslator: the base of the settings translators; for now the
// kinds of imported data and the list actions every import is given.
#include "datamodel/datamodeldll/KqCoreApi.h"

class KQCORE_API AttributeTranslator {
public:
    enum SourceOfTranslatorDataEnum : int { E_INTERNAL_DATA_CURRENT_VERSION = 5, E_EXTERNAL_DATA_MAY_BE_OLD_VERSION = 6 };
    enum ImportListOfValuesActionEnum : int { E_ACTION_REPLACE = 1, E_ACTION_ADD = 2, E_ACTION_MERGE = 3 };

    virtual ~AttributeTranslator();
};
