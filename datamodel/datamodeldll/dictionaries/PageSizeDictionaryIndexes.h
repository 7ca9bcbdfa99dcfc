#pragma once
// The indexes of the page-size dictionary over its entries (the dimension
// index is in DictionaryKeyIndexes.h). Only PageSizeDictionary.cpp uses them.
#include "datamodel/datamodeldll/dictionaries/DictionaryKeyIndexes.h"
#include "datamodel/datamodeldll/dictionaries/PageSizeDictionaryEntry.h"

// The value enum; the primary index, owner of the entries.
class PageSizeValueEnumIndex : public DictionaryIndexWithUnique<DataModelIds::tagValueEnum, PageSizeDictionaryEntry> {
public:
    DataModelIds::tagValueEnum GetKeyFromEntry(const PageSizeDictionaryEntry& entry, unsigned,
                                               bool& moreKeys) const override {
        moreKeys = false;
        return entry.GetValueId().GetValueEnum();
    }
    CZString GetKeyNameForDebugDisplay(const DataModelIds::tagValueEnum& key) const override {
        return DictionaryKeys::NumberForDebugDisplay(key);
    }
};

class PageSizeTypeIndex : public DictionaryIndexWithDuplicate<int, PageSizeDictionaryEntry> {
public:
    int GetKeyFromEntry(const PageSizeDictionaryEntry& entry, unsigned, bool& moreKeys) const override {
        moreKeys = false;
        return entry.GetType();
    }
    CZString GetKeyNameForDebugDisplay(const int& key) const override {
        return DictionaryKeys::NumberForDebugDisplay(key);
    }
};

class PageSizeMsIdIndex : public DictionaryIndexWithDuplicate<int, PageSizeDictionaryEntry> {
public:
    int GetKeyFromEntry(const PageSizeDictionaryEntry& entry, unsigned, bool& moreKeys) const override {
        moreKeys = false;
        return entry.GetMsId();
    }
    CZString GetKeyNameForDebugDisplay(const int& key) const override {
        return DictionaryKeys::NumberForDebugDisplay(key);
    }
};

class PageSizeMsFormNameIndex : public DictionaryIndexWithDuplicate<CZString, PageSizeDictionaryEntry> {
public:
    CZString GetKeyFromEntry(const PageSizeDictionaryEntry& entry, unsigned, bool& moreKeys) const override {
        moreKeys = false;
        return entry.GetMsFormName();
    }
    CZString GetKeyNameForDebugDisplay(const CZString& key) const override { return key; }
};

// The name shown: the override display string, else the default one.
class PageSizeZelorNameIndex : public DictionaryIndexWithDuplicate<CZString, PageSizeDictionaryEntry> {
public:
    CZString GetKeyFromEntry(const PageSizeDictionaryEntry& entry, unsigned, bool& moreKeys) const override {
        moreKeys = false;
        return entry.GetOverrideDisplayString().IsEmpty() ? entry.GetDefaultDisplayString()
                                                          : entry.GetOverrideDisplayString();
    }
    CZString GetKeyNameForDebugDisplay(const CZString& key) const override { return key; }
};
