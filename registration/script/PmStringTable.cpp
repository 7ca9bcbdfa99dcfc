#include "registration/script/PmStringTable.h"

#include "platform/system/WinString.h"
#include "registration/script/PmStrStream.h"
#include "registration/script/ScriptReader.h"

namespace {

const FieldTag kEnglishKey("ENGL");

FieldTag TagOfWord(const PmString& word) {
    FieldTag tag;
    tag.AssignWide(word.c_str());
    return tag;
}

// \n, \r and \t; any other backslash pair, and a final backslash, stay.
PmString TableEscapes(const PmString& text) {
    std::u16string out;
    const int length = text.GetLength();
    for (int i = 0; i < length; ++i) {
        const WCHAR c = text.GetAt(i);
        if (c == u'\\' && i + 1 < length) {
            const WCHAR next = text.GetAt(i + 1);
            const WCHAR translated = next == u'n' ? u'\n' : next == u'r' ? u'\r' : next == u't' ? u'\t' : 0;
            if (translated) {
                out += translated;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return PmString(out);
}

}  // namespace

PmStringTable::PmStringTable(PmStrStream& stream) {
    m_name = TagOfWord(ReadPlainWord(stream));
    m_key = TagOfWord(ReadPlainWord(stream));
    TheStringTables().Register(this);
    SkipRestOfLine(stream);
    if (stream.Peek() == '>') return;
    for (;;) {
        SkipBlanks(stream);
        if (stream.AtEnd() || stream.Peek() == '>') return;
        long number = 0;
        if (!ReadNumber(stream, number)) {
            SkipLine(stream);
            continue;
        }
        SkipBlanks(stream);
        const PmString text = ReadTrimmedLine(stream, kTableLineLimit);
        if (text.IsEmpty()) continue;
        const int32_t stored = static_cast<int32_t>(number);
        m_numbers.Add(&stored);
        m_texts.Add(TableEscapes(text));
    }
}

int PmStringTable::IndexOfNumber(long n) const {
    for (int i = m_numbers.GetCount() - 1; i >= 0; --i) {
        int32_t number = 0;
        m_numbers.GetAt(i, &number);
        if (number == n) return i;
    }
    return -1;
}

const PmString* PmStringTable::TextByNumber(long n) const {
    const int index = IndexOfNumber(n);
    return index < 0 ? nullptr : m_texts.GetAt(index);
}

StringTableMgr::~StringTableMgr() { DeleteAll(); }

void StringTableMgr::Register(PmStringTable* table) { Add(&table); }

PmStringTable* StringTableMgr::TableAt(int index) const {
    PmStringTable* table = nullptr;
    return GetAt(index, &table) ? table : nullptr;
}

void StringTableMgr::DeleteAll() {
    for (int i = 0; i < GetCount(); ++i) delete TableAt(i);
    RemoveAll();
}

StringTableMgr& TheStringTables() {
    static StringTableMgr tables;
    return tables;
}

PmStringTable* FindStringTable(const FieldTag& name, const FieldTag& key) {
    StringTableMgr& tables = TheStringTables();
    for (int i = 0; i < tables.GetCount(); ++i) {
        PmStringTable* table = tables.TableAt(i);
        if (table->GetName() == name && table->GetKey() == key) return table;
    }
    return nullptr;
}

PmString GetTableTextWithKey(const WCHAR* defaultText, long n, const FieldTag& name, const FieldTag& key) {
    const PmStringTable* table = FindStringTable(name, key);
    const PmString* text = table ? table->TextByNumber(n) : nullptr;
    return text ? *text : PmString(defaultText);
}

PmString GetTableText(const WCHAR* defaultText, long n, const FieldTag& name) {
    return GetTableTextWithKey(defaultText, n, name, kEnglishKey);
}

void GetTableEntry(PmString& out, const FieldTag& name, long n) {
    const PmStringTable* table = FindStringTable(name, kEnglishKey);
    if (!table || n < 1 || n > table->GetCount()) return;
    out = *table->GetAt(static_cast<int>(n - 1));
}

PmString TableString(const FieldTag& name, long n) {
    PmString text;
    GetTableEntry(text, name, n);
    return text;
}

void ResolveTableRef(PmString& out, const PmString& text) {
    if (text.GetLength() > 6 && text.GetAt(0) == u'=' && text.GetAt(5) == u':') {
        FieldTag name;
        name.AssignWide(text.c_str() + 1);
        GetTableEntry(out, name, wcstol(text.c_str() + 6, nullptr, 10));
        return;
    }
    out = text;
}

PmString ResolvedText(const PmString& text) {
    PmString resolved;
    ResolveTableRef(resolved, text);
    return resolved;
}

void ClearStringTables() { TheStringTables().DeleteAll(); }
