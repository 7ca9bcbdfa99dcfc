#pragma once
// PathVariableTable: the installer's ordered table of path variables, names
// with their exclamation marks ("!INSTALLERDIR!") compared exactly, through
// which every configured path, URL and command line is expanded.
#include <vector>

#include "utilities/ground/CZString.h"

class PathVariableTable {
public:
    PathVariableTable() = default;
    PathVariableTable(const PathVariableTable&) = delete;
    PathVariableTable& operator=(const PathVariableTable&) = delete;

    // False for a blank or already present name; otherwise appends.
    bool Add(const CZString& name, const CZString& value);
    // False for a blank name and when the entry already holds value;
    // otherwise replaces the value or appends the entry.
    bool Set(const CZString& name, const CZString& value);
    // The first entry's value; empty for a blank or unknown name.
    CZString GetValue(const CZString& name) const;
    bool Contains(const CZString& name) const;
    // Replaces, entry by entry in table order, every occurrence of the
    // entry's name in text by its value: a value naming a later entry is
    // expanded further, one naming an earlier entry or itself is not. True
    // when anything was replaced; false for a blank text.
    bool Expand(CZString& text) const;
    int GetCount() const { return static_cast<int>(m_entries.size()); }

private:
    struct Entry {
        CZString name;
        CZString value;
    };
    const Entry* Find(const CZString& name) const;

    std::vector<Entry> m_entries;
};
