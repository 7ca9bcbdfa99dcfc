#pragma once
// The compiled-in value rows as plain constant data: one table for each
// table operation of ValueDictionary, its rows in the order of adding.
namespace ValueDictionaryRows {

struct Row {
    int value;              // DataModelIds::tagValueEnum
    int kind;               // AttributeValue::AttributeValueEnum
    const int* features;    // DataModelIds::tagFeatureEnum, in list order
    unsigned featureCount;  // at least 1
    const char* keyword;    // ASCII
};

struct Table {
    const Row* rows;
    unsigned count;
};

extern const Table kSomeEntries;
extern const Table kStockEntries;
extern const Table kInputTrayEntries;
extern const Table kMoreStatusEntries;
extern const Table kMSEntries;
extern const Table kColorEntries;
extern const Table kFinishingEntries;
extern const Table kLANFaxEntries;
extern const Table kMoreEntries;

}  // namespace ValueDictionaryRows
