#pragma once
// PageSizeDictionary: the catalogue of paper sizes: the 86 built-in sizes,
// the user's saved custom sizes (read from the user's registry outside the
// spooler), sizes added at run time and the one default custom size
// ("ZelorCustom"). It owns every entry and finds them by value, dimensions,
// kind, Windows paper-size number, spooler form name and display name.
//
// Entries stay at their address for the dictionary's lifetime: every change
// gives the stored entry its new values and re-indexes it, so references and
// PageSize handles stay valid. Used by the thread that made it; additions
// and re-indexing take the dictionary's lock all the same.
#include <memory>
#include <vector>
#include "datamodel/attributes/ValueId.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/ground/KqCoreApi.h"
#include "datamodel/datamodeldll/dictionaries/PageSizeDictionaryEntry.h"
#include "utilities/ground/CZString.h"
#include "utilities/utilitiesdll/strings/Dimension.h"

template <class Entry>
class Dictionary;
class ProductStringLoader;
class PageSizeValueEnumIndex;
class PageSizeTypeIndex;
class PageSizeMsIdIndex;
class PageSizeMsFormNameIndex;
class PageSizeZelorNameIndex;
template <class Entry>
class BasicPageSizeDimensionIndex;
namespace PageSizeDictionaryRows {
struct Row;
}

class KQCORE_API PageSizeDictionary {
public:
    using EntryRefs = std::vector<const PageSizeDictionaryEntry*>;

    // loader (not owned, may be null) gives the built-in sizes' names; with
    // it their default display strings are localized.
    explicit PageSizeDictionary(const ProductStringLoader* loader);
    PageSizeDictionary(const PageSizeDictionary&) = delete;
    PageSizeDictionary& operator=(const PageSizeDictionary&) = delete;
    virtual ~PageSizeDictionary();
    virtual void Dump() const {}

    // One thousandth of a millimetre: a margin of this value is not set.
    const Dimension& GetInitialMarginValue() const { return m_initialMarginValue; }
    void GetDefaultMargins(Dimension& margin1, Dimension& margin2, Dimension& margin3, Dimension& margin4) const;
    void SetDefaultMargins(const Dimension& margin1, const Dimension& margin2, const Dimension& margin3,
                           const Dimension& margin4);

    // True for "ZelorCustom" as well.
    bool Exists(const ValueId& value) const;
    // "ZelorCustom" gives the default custom entry (made on first use); an
    // unknown value gives "na-letter".
    const PageSizeDictionaryEntry& GetPageSizeEntryRef(const ValueId& value) const;
    // Sizes equal to the millimetre, in either orientation.
    bool AnyExist(const Dimension& width, const Dimension& length) const;
    EntryRefs GetPageSizeEntryRefs(const Dimension& width, const Dimension& length) const;
    bool AnyExist(DataModelIds::PageSizeTypeEnum type) const;
    EntryRefs GetPageSizeEntryRefs(DataModelIds::PageSizeTypeEnum type) const;
    // Ms id 0 (no Windows number) never matches.
    bool AnyExist(int msId) const;
    EntryRefs GetPageSizeEntryRefs(int msId) const;
    // By display name, then by spooler form name; an entry with both equal
    // to the name comes twice.
    bool AnyExist(const CZString& name) const;
    EntryRefs GetPageSizeEntryRefs(const CZString& name) const;

    // A copy of entry; ExceptionDuplicateDictionaryIndexEntry when its value
    // is present.
    const PageSizeDictionaryEntry& AddNewEntry(const PageSizeDictionaryEntry& entry);
    // A spooler form or device size: a standard kind updates the first
    // non-custom entry of those dimensions with the names and number given;
    // otherwise a new entry is made, its value named after displayName (or
    // formName, or text 34603 and a number).
    const PageSizeDictionaryEntry& AddNewEntry(const Dimension& width, const Dimension& length,
                                               const ValueId& displayUnits, DataModelIds::PageSizeTypeEnum type,
                                               const CZString& displayName, int msId, const CZString& formName);
    // False, nothing changed, when a custom size of that name exists.
    bool AddCustomSize(CZString name, const Dimension& width, const Dimension& length,
                       DataModelIds::tagValueEnum displayUnits, int msId);
    // The stored entry takes newValues (keeping its three names) and is
    // re-indexed; ExceptionDuplicateDictionaryIndexEntry leaves it unchanged.
    const PageSizeDictionaryEntry& ReplaceEntry(const PageSizeDictionaryEntry& stored,
                                                const PageSizeDictionaryEntry& newValues);

    const PageSizeDictionaryEntry& SetDimensions(const PageSizeDictionaryEntry& entry, const Dimension& width,
                                                 const Dimension& length);
    const PageSizeDictionaryEntry& SetDisplayUnits(const PageSizeDictionaryEntry& entry, const ValueId& units);
    const PageSizeDictionaryEntry& SetOverrideDisplayString(const PageSizeDictionaryEntry& entry,
                                                            const CZString& text);
    const PageSizeDictionaryEntry& SetMsId(const PageSizeDictionaryEntry& entry, int msId);
    const PageSizeDictionaryEntry& SetMsFormName(const PageSizeDictionaryEntry& entry, const CZString& name);
    const PageSizeDictionaryEntry& SetPageSizeType(const PageSizeDictionaryEntry& entry,
                                                   DataModelIds::PageSizeTypeEnum type);
    // Margins are no key: nothing is re-indexed.
    const PageSizeDictionaryEntry& SetMargins(const PageSizeDictionaryEntry& entry, const Dimension& margin1,
                                              const Dimension& margin2, const Dimension& margin3,
                                              const Dimension& margin4);

    // Letter in inches (7492), A4 otherwise. The default custom entry keeps
    // its address and takes the new values.
    void DefaultCustomSizeUnitsChanged(const ValueId& units);

    // "custom_size[" + name + "]".
    static CZString CreateCustomSizeValueString(const CZString& name);
    // The Windows paper-size number of the user's custom form of that name:
    // kept per name under "Generated Custom Form Ids", new names numbered
    // from 10000 under a per-user lock shared by all processes.
    static int GetCustomSizeMsId(const CZString& name);

private:
    using Entries = Dictionary<PageSizeDictionaryEntry>;
    using DimensionIndex = BasicPageSizeDimensionIndex<PageSizeDictionaryEntry>;

    void AddEntry(const PageSizeDictionaryRows::Row& row);
    void AddBuiltInSizes();
    void LoadUserCustomSizes();
    const PageSizeDictionaryEntry& GetCustomPageSizeDictionaryEntryRef() const;
    const PageSizeMsIdIndex& GetPageSizeMsIdIndex() const;
    const PageSizeMsFormNameIndex& GetPageSizeMsFormNameIndex() const;
    const PageSizeZelorNameIndex& GetPageSizeZelorNameIndex() const;
    const PageSizeDictionaryEntry& Replace(const PageSizeDictionaryEntry& stored, PageSizeDictionaryEntry& copy);
    PageSizeDictionaryEntry NewEntry(const ValueId& value, const Dimension& width, const Dimension& length,
                                     const ValueId& units, const CZString& overrideText,
                                     DataModelIds::PageSizeTypeEnum type, int msId) const;

    std::unique_ptr<Entries> m_entries;
    const ProductStringLoader* m_loader;
    PageSizeValueEnumIndex* m_valueEnumIndex = nullptr;
    DimensionIndex* m_dimensionIndex = nullptr;
    PageSizeTypeIndex* m_typeIndex = nullptr;
    mutable PageSizeMsIdIndex* m_msIdIndex = nullptr;
    mutable PageSizeMsFormNameIndex* m_msFormNameIndex = nullptr;
    mutable PageSizeZelorNameIndex* m_zelorNameIndex = nullptr;
    Dimension m_initialMarginValue;
    Dimension m_defaultMargins[4];
    mutable std::unique_ptr<PageSizeDictionaryEntry> m_defaultCustomEntry;
};
