#pragma once
// The UI data source's declarations as constant rows (generated from
// uicomponent/rows/UIPrivate*.tsv): its private features in the order it
// reaches them, their option values, and the job's lists of its features;
// and the LAN-fax features it declares once the job type offers fax.
#include <cstddef>
#include "datamodel/attributes/AttributeValue.h"
#include "datamodel/ground/DataModelIds.h"
#include "uicomponent/ground/KqGuiApi.h"

namespace UIDataSourceRows {

enum Form : int { kStateInList, kStateSingly, kFull };
enum DefaultKind : int { kDefaultNone, kDefaultFalse, kDefaultTrue, kDefaultInteger, kDefaultText, kDefaultValue, kDefaultByCode };
enum Trait : unsigned {
    kCodeDriven = 1u,
    kAlwaysRequired = 2u,
    kDriverDefaults = 4u,
    kDeviceOption = 8u,  // may be immutable, device mode
    kSharesPaperSourceValues = 16u,
    kCollection = 32u,  // a context parent of its members, unmanaged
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

// A feature of a parent's supported or required features.
struct ParentListRow {
    ListKind list;
    int parent;
    int feature;
};

// A default of a feature of the job (parent 0) or of a collection's member;
// kDefaultText stores the empty text.
struct DefaultRow {
    int parent;
    int feature;
    DefaultKind kind;
    int number;
};

extern const FeatureRow kFeatures[];
extern const std::size_t kFeatureCount;
extern const ValueRow kValues[];
extern const std::size_t kValueCount;
extern const ListRow kLists[];
extern const std::size_t kListCount;

// The LAN-fax features, values, places and defaults.
extern const FeatureRow kLanFaxFeatures[];
extern const std::size_t kLanFaxFeatureCount;
extern const ValueRow kLanFaxValues[];
extern const std::size_t kLanFaxValueCount;
extern const ParentListRow kLanFaxLists[];
extern const std::size_t kLanFaxListCount;
extern const DefaultRow kLanFaxDefaults[];
extern const std::size_t kLanFaxDefaultCount;

}  // namespace UIDataSourceRows
