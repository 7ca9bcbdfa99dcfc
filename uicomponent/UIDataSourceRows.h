#pragma once
// The UI data source's declarations as constant rows (generated from
// uicomponent/rows/UIPrivate*.tsv): its private features in the order it
// reaches them, their option values, and the job's lists of its features.
#include <cstddef>
#include "datamodel/attributes/AttributeValue.h"
#include "datamodel/datamodeldll/DataModelIds.h"
#include "uicomponent/KqGuiApi.h"

namespace UIDataSourceRows {

enum Form : int { kStateInList, kStateSingly, kFull };
enum DefaultKind : int { kDefaultNone, kDefaultFalse, kDefaultTrue, kDefaultInteger, kDefaultText, kDefaultValue, kDefaultByCode };
enum Trait : unsigned {
    kCodeDriven = 1u,
    kAlwaysRequired = 2u,
    kDriverDefaults = 4u,
    kDeviceOption = 8u,  // may be immutable, device mode
    kSharesPaperSourceValues = 16u,
};
enum ListKind : int { kSupported, kRequired, kUserDefinable };

struct FeatureRow {
    int number;
    const char16_t* keyword;
    Form form;
    DataModelIds::DataModelModeEnum mode;
    bool job;  // a state feature the job supports
    AttributeValue::AttributeValueEnum syntax;
    DefaultKind defaultKind;
    int defaultNumber;  // kDefaultInteger, kDefaultValue
    const char16_t* defaultText;  // kDefaultText
    unsigned traits;
};

struct ValueRow {
    int feature;
    int number;
    const char16_t* keyword;
};

struct ListRow {
    ListKind list;
    int feature;
    bool colorAccessOnly;
};

extern KQGUI_API const FeatureRow kFeatures[];
extern KQGUI_API const std::size_t kFeatureCount;
extern KQGUI_API const ValueRow kValues[];
extern KQGUI_API const std::size_t kValueCount;
extern KQGUI_API const ListRow kLists[];
extern KQGUI_API const std::size_t kListCount;

}  // namespace UIDataSourceRows
