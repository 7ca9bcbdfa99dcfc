#pragma once
// A named list of owned texts, as the LIST directive reads them. An entry may
// hold a label and a value joined by '^'; the list keeps the whole text.
#include "registration/script/PmList.h"
#include "registration/script/PmString.h"

class PmStrStream;

// Characters a list data line keeps; the rest of a longer line is passed over.
constexpr int kListLineLimit = 999;

class PmStringList : public PmList {
public:
    PmStringList() = default;
    explicit PmStringList(const PmString& name) : m_name(name) {}
    ~PmStringList() override;

    // After the directive name: the list's name, then its data lines up to
    // the next line that begins with '>'. "_" is an empty entry, a blank line
    // none; hexadecimal escapes are replaced.
    void ReadFromScript(PmStrStream& stream);
    void Add(const PmString& text);
    // Ignores an empty or missing text.
    void AddText(const WCHAR* text);
    void AddAll(const PmStringList& other);
    // A parenthesised list of words separated by optional ',' up to ')', or
    // one word; each resolved as a table reference.
    void AddItems(PmStrStream& stream);
    // Null when the index has no entry.
    PmString* GetAt(int index) const;
    // The buffer is emptied, then receives at most size - 1 characters of
    // the entry, terminated.
    void CopyAt(int index, WCHAR* buffer, int size) const;
    void SetAt(int index, const WCHAR* text);
    void RemoveAll() override;
    const PmString& GetName() const { return m_name; }
    void SetName(const PmString& name) { m_name = name; }

private:
    using PmList::Add;
    using PmList::GetAt;
    using PmList::SetAt;
    PmString m_name;
};

// Appends separator first when text is not empty, then addition.
void AppendWithSeparator(PmString& text, const WCHAR* addition, WCHAR separator);
