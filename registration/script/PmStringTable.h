#pragma once
// Numbered string tables, as the STRINGTABLE directive reads them, and the
// process-wide registry every text lookup goes through.
#include "registration/script/FieldTag.h"
#include "registration/script/PmList.h"
#include "registration/script/PmStringList.h"

class PmStrStream;

// Characters a table data line keeps; the rest of a longer line is passed over.
constexpr int kTableLineLimit = 2047;

class PmStringTable {
public:
    // After the directive name: the name and key words, then numbered data
    // lines up to the next line that begins with '>'. The table registers
    // itself before its lines are read. A line that does not begin with a
    // number is passed over.
    explicit PmStringTable(PmStrStream& stream);
    PmStringTable(const PmStringTable&) = delete;
    PmStringTable& operator=(const PmStringTable&) = delete;

    const FieldTag& GetName() const { return m_name; }
    const FieldTag& GetKey() const { return m_key; }
    int GetCount() const { return m_texts.GetCount(); }
    // Position of the last entry numbered n, or -1.
    int IndexOfNumber(long n) const;
    const PmString* TextByNumber(long n) const;
    const PmString* GetAt(int index) const { return m_texts.GetAt(index); }

private:
    FieldTag m_name;
    FieldTag m_key;
    PmList m_numbers{4};
    PmStringList m_texts;
};

// The registry of every table read so far, in reading order; it owns them.
class StringTableMgr : public PmList {
public:
    ~StringTableMgr() override;
    void Register(PmStringTable* table);
    PmStringTable* TableAt(int index) const;
    void DeleteAll();
};

StringTableMgr& TheStringTables();

// The first registered table of that name and key (exact bytes), or null.
PmStringTable* FindStringTable(const FieldTag& name, const FieldTag& key);
// The text numbered n of the table, or defaultText when either is missing.
PmString GetTableTextWithKey(const WCHAR* defaultText, long n, const FieldTag& name, const FieldTag& key);
PmString GetTableText(const WCHAR* defaultText, long n, const FieldTag& name);
// The text at the 1-based position n of (name, "ENGL"); out is left as it
// was when there is none.
void GetTableEntry(PmString& out, const FieldTag& name, long n);
PmString TableString(const FieldTag& name, long n);
// "=NAME:n" as the whole text (longer than six characters, '=' first, ':'
// sixth) gives that entry, or an empty text; any other text stays itself.
void ResolveTableRef(PmString& out, const PmString& text);
PmString ResolvedText(const PmString& text);
void ClearStringTables();
