// The process's global atom table, and the window manager's own table that
// gives class atoms and registered message numbers.
#include <algorithm>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>
#include "platform/src/windows/WindowManager.h"
#include "platform/system/WinError.h"

namespace kqplatform::wm {
namespace {

constexpr ATOM kFirstStringAtom = 0xC000;
constexpr size_t kMaxAtomName = 255;
constexpr size_t kStringAtomCount = 0x10000 - kFirstStringAtom;

// Entries are indexed by atom - 0xC000; a free entry has no references.
class AtomTable {
public:
    ATOM Add(std::u16string_view name, bool counted) {
        std::lock_guard<std::mutex> guard(m_lock);
        std::u16string key = Fold(name);
        auto it = m_byName.find(key);
        if (it != m_byName.end()) {
            Entry& entry = m_entries[it->second - kFirstStringAtom];
            if (counted && entry.references < 0xFFFF) ++entry.references;
            return it->second;
        }
        size_t index = 0;
        while (index < m_entries.size() && m_entries[index].references != 0) ++index;
        if (index == kStringAtomCount) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return 0;
        }
        if (index == m_entries.size()) m_entries.emplace_back();
        m_entries[index] = Entry{std::u16string(name), 1};
        ATOM atom = static_cast<ATOM>(kFirstStringAtom + index);
        m_byName.emplace(std::move(key), atom);
        return atom;
    }

    ATOM Find(std::u16string_view name) {
        std::lock_guard<std::mutex> guard(m_lock);
        auto it = m_byName.find(Fold(name));
        return it == m_byName.end() ? 0 : it->second;
    }

    bool Release(ATOM atom) {
        std::lock_guard<std::mutex> guard(m_lock);
        Entry* entry = EntryLocked(atom);
        if (entry == nullptr) return false;
        if (--entry->references == 0) {
            m_byName.erase(Fold(entry->name));
            entry->name.clear();
        }
        return true;
    }

    bool Name(ATOM atom, std::u16string& name) {
        std::lock_guard<std::mutex> guard(m_lock);
        Entry* entry = EntryLocked(atom);
        if (entry == nullptr) return false;
        name = entry->name;
        return true;
    }

private:
    struct Entry {
        std::u16string name;
        int references = 0;
    };

    Entry* EntryLocked(ATOM atom) {
        if (atom < kFirstStringAtom) return nullptr;
        size_t index = atom - kFirstStringAtom;
        if (index >= m_entries.size() || m_entries[index].references == 0) return nullptr;
        return &m_entries[index];
    }

    std::mutex m_lock;
    std::vector<Entry> m_entries;
    std::unordered_map<std::u16string, ATOM> m_byName;
};

AtomTable& GlobalAtoms() {
    static AtomTable* table = new AtomTable;
    return *table;
}

AtomTable& UserAtoms() {
    static AtomTable* table = new AtomTable;
    return *table;
}

// What a name argument means: an integer atom, a string atom name, or
// neither (invalid; the last error is set).
struct AtomName {
    bool valid = false;
    ATOM integer = 0;  // nonzero for an integer atom
    std::u16string_view text;
};

AtomName ParseAtomName(LPCWSTR name) {
    AtomName parsed;
    if (IS_INTRESOURCE(name)) {
        ATOM value = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name));
        if (value == 0 || value >= kFirstStringAtom) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return parsed;
        }
        parsed.valid = true;
        parsed.integer = value;
        return parsed;
    }
    std::u16string_view text(name);
    if (text.empty() || text.size() > kMaxAtomName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return parsed;
    }
    if (text.size() > 1 && text[0] == u'#') {
        bool digits = true;
        unsigned long value = 0;
        for (size_t i = 1; i < text.size() && digits; ++i) {
            if (text[i] < u'0' || text[i] > u'9') {
                digits = false;
            } else if (value < 0x10000) {
                value = value * 10 + (text[i] - u'0');
            }
        }
        if (digits) {
            if (value == 0 || value >= kFirstStringAtom) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return parsed;
            }
            parsed.valid = true;
            parsed.integer = static_cast<ATOM>(value);
            return parsed;
        }
    }
    parsed.valid = true;
    parsed.text = text;
    return parsed;
}

}  // namespace

ATOM AddUserAtom(std::u16string_view name) { return UserAtoms().Add(name, false); }

std::u16string GlobalAtomName(ATOM atom) {
    if (atom == 0) return {};
    if (atom < kFirstStringAtom) {
        std::u16string name = u"#";
        for (char c : std::to_string(atom)) name.push_back(static_cast<char16_t>(c));
        return name;
    }
    std::u16string name;
    return GlobalAtoms().Name(atom, name) ? name : std::u16string();
}

}  // namespace kqplatform::wm

using namespace kqplatform::wm;

UINT RegisterWindowMessageW(LPCWSTR name) {
    if (name == nullptr || IS_INTRESOURCE(name) || name[0] == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::u16string_view text(name);
    if (text.size() > kMaxAtomName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return UserAtoms().Add(text, false);
}

ATOM GlobalAddAtomW(LPCWSTR name) {
    AtomName parsed = ParseAtomName(name);
    if (!parsed.valid) return 0;
    if (parsed.integer != 0) return parsed.integer;
    return GlobalAtoms().Add(parsed.text, true);
}

ATOM GlobalFindAtomW(LPCWSTR name) {
    AtomName parsed = ParseAtomName(name);
    if (!parsed.valid) return 0;
    if (parsed.integer != 0) return parsed.integer;
    ATOM atom = GlobalAtoms().Find(parsed.text);
    if (atom == 0) SetLastError(ERROR_FILE_NOT_FOUND);
    return atom;
}

ATOM GlobalDeleteAtom(ATOM atom) {
    if (atom == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (atom < kFirstStringAtom) return 0;
    if (!GlobalAtoms().Release(atom)) SetLastError(ERROR_INVALID_HANDLE);
    return 0;
}

UINT GlobalGetAtomNameW(ATOM atom, LPWSTR buffer, int size) {
    if (buffer == nullptr || size <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::u16string name = GlobalAtomName(atom);
    if (name.empty()) {
        buffer[0] = 0;
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    size_t count = std::min(name.size(), static_cast<size_t>(size - 1));
    name.copy(buffer, count);
    buffer[count] = 0;
    return static_cast<UINT>(count);
}
