#pragma once
// PageSize: the handle through which callers see one paper size: an entry of
// a page-size dictionary with that dictionary. Reads go to the entry, every
// change goes through the dictionary, which re-indexes the entry in place,
// so a handle stays valid as long as its dictionary lives. Neither pointer
// is owned.
#include "datamodel/attributes/ValueId.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/ground/CZString.h"
#include "utilities/utilitiesdll/strings/Dimension.h"

class PageSizeDictionary;
class PageSizeDictionaryEntry;

class KQCORE_API PageSize {
public:
    // A null handle.
    PageSize() = default;
    PageSize(PageSizeDictionary& dictionary, const PageSizeDictionaryEntry& entry)
        : m_dictionary(&dictionary), m_entry(&entry) {}
    PageSize(const PageSize&) = default;
    PageSize& operator=(const PageSize&) = default;
    ~PageSize() = default;

    const ValueId& GetValueId() const;
    const Dimension& GetWidth() const;
    const Dimension& GetLength() const;
    const ValueId& GetDisplayUnits() const;
    int GetMsId() const;
    const CZString& GetMsFormName() const;
    const CZString& GetMsPageMediaSizeOptionName() const;
    bool IsPredefinedMsOptionName() const;
    DataModelIds::PageSizeTypeEnum GetType() const;
    CZString GetDefaultDisplayString() const;
    CZString GetAdobeNameString() const;
    // The override display string, else the spooler form name, else the
    // default display string.
    CZString GetDisplayString() const;
    // Margins not set (the dictionary's initial margin value) come from the
    // dictionary's default margins.
    void GetMargins(Dimension& margin1, Dimension& margin2, Dimension& margin3, Dimension& margin4) const;

    void SetDimensions(const Dimension& width, const Dimension& length);
    void SetDisplayUnits(const ValueId& units);
    void SetOverrideDisplayString(const CZString& text);
    void SetMsId(int msId);
    void SetMsFormName(const CZString& name);
    void SetMargins(const Dimension& margin1, const Dimension& margin2, const Dimension& margin3,
                    const Dimension& margin4);
    void SetType(DataModelIds::PageSizeTypeEnum type);

    // The same entry object, or two entries of the same value.
    bool operator==(const PageSize& other) const;
    bool operator!=(const PageSize& other) const { return !(*this == other); }
    // By value; a null handle comes before every other.
    bool operator<(const PageSize& other) const;

    // "PageSize: " and the value's dump text.
    CZString GetDumpDisplayString(bool verbose) const;
    void Dump() const {}

private:
    PageSizeDictionary* m_dictionary = nullptr;
    const PageSizeDictionaryEntry* m_entry = nullptr;
};
