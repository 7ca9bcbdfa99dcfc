#include "installer/installer2/records/PathVariableTable.h"

const PathVariableTable::Entry* PathVariableTable::Find(const CZString& name) const {
    for (const Entry& entry : m_entries) {
        if (entry.name.Compare(name) == 0) return &entry;
    }
    return nullptr;
}

bool PathVariableTable::Add(const CZString& name, const CZString& value) {
    if (name.IsBlank() || Find(name) != nullptr) return false;
    m_entries.push_back({name, value});
    return true;
}

bool PathVariableTable::Set(const CZString& name, const CZString& value) {
    if (name.IsBlank()) return false;
    for (Entry& entry : m_entries) {
        if (entry.name.Compare(name) != 0) continue;
        if (entry.value.Compare(value) == 0) return false;
        entry.value = value;
        return true;
    }
    m_entries.push_back({name, value});
    return true;
}

CZString PathVariableTable::GetValue(const CZString& name) const {
    if (name.IsBlank()) return CZString();
    const Entry* entry = Find(name);
    return entry != nullptr ? entry->value : CZString();
}

bool PathVariableTable::Contains(const CZString& name) const {
    return !name.IsBlank() && Find(name) != nullptr;
}

bool PathVariableTable::Expand(CZString& text) const {
    if (text.IsBlank()) return false;
    bool replaced = false;
    for (const Entry& entry : m_entries) {
        if (entry.name.IsEmpty()) continue;
        // One pass over the text: what a value inserts is not searched again.
        CZString result;
        int start = 0;
        for (int found = text.Find(entry.name, 0); found >= 0; found = text.Find(entry.name, start)) {
            result += text.Mid(start, found - start);
            result += entry.value;
            start = found + entry.name.GetLength();
            replaced = true;
        }
        if (start == 0) continue;
        result += text.Mid(start);
        text = result;
    }
    return replaced;
}
