#include "utilities/registry/MRUReaderWriter.h"

#include "utilities/registry/UserRegistryStore.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"
#include "platform/registry/RegistryBatch.h"
#include "platform/system/WinError.h"
#include "platform/registry/WinRegistry.h"
#include "platform/process/WinThread.h"

#include <cstring>
#include <string>

namespace {

const WCHAR* const kApplication = u"PrinterDriver";
constexpr int kHighestListSize = 10;
// The longest text a list keeps (names, descriptions and paths); a longer
// stored value is refused unread, a longer new one is not stored.
constexpr size_t kLongestText = 4096;

const _MRU_PERSISTENCE_DATA& Row(int index) {
    static const _MRU_PERSISTENCE_DATA rows[] = {
        {177, 10, u"MediaDescription"}, {174, 10, u"MediaColor"},    {175, 10, u"MediaType"},
        {2196, 10, u"OrderedStock"},    {437, 10, u"MediaSize"},     {2178, 10, u"JobName"},
        {2177, 10, u"SenderName"},      {2176, 10, u"RecipientName"}, {467, 10, u"SaveName"},
        {721, 10, u"SaveLocation"},     {541, 10, u"SaveBackgroundForm"}, {573, 10, u"MediaName"},
        {138, 10, u"UserTRC"},          {244, 10, u"DefaultUserId"},
    };
    return rows[index];
}
constexpr int kRows = 14;

bool HasLoneSurrogate(const WCHAR* text, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            ++i;
            continue;
        }
        if (c >= 0xD800 && c <= 0xDFFF) return true;
    }
    return false;
}

CZString ValueName(int index) {
    CZString name;
    name.Format(u"MRU%ld", static_cast<LONG>(index));
    return name;
}

void Note(const WCHAR* what, const CZString& path, LONG status) {
    CZString text;
    text.Format(u"MRUReaderWriter: %s %s failed (%ld)\n", what, path.c_str(), status);
    OutputDebugStringW(text.c_str());
}

// An open list key of the user's hive; create: make it when missing.
class ListKey {
public:
    ListKey(const CZString& keyPath, bool create) {
        UserRegistryStore store(kApplication);
        m_hive = store.GetHKEY();
        m_path = store.BuildRegistryPath(keyPath, true);
        const LONG status =
            create ? RegCreateKeyExW(m_hive, m_path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &m_key, nullptr)
                   : RegOpenKeyExW(m_hive, m_path.c_str(), 0, KEY_READ, &m_key);
        if (status != ERROR_SUCCESS) {
            m_key = nullptr;
            if (create || status != ERROR_FILE_NOT_FOUND) Note(u"opening", m_path, status);
        }
    }
    ~ListKey() {
        if (m_key) RegCloseKey(m_key);
    }
    ListKey(const ListKey&) = delete;
    ListKey& operator=(const ListKey&) = delete;

    HKEY Hive() const { return m_hive; }
    HKEY Key() const { return m_key; }
    const CZString& Path() const { return m_path; }

    // A text value; empty when missing, of another type, unreadable, longer
    // than kLongestText, cut inside a character or holding a lone surrogate.
    CZString Text(const CZString& name) const {
        ByteBuffer bytes;
        if (!Read(name, REG_SZ, bytes, (kLongestText + 1) * sizeof(WCHAR))) return CZString();
        if (bytes.size() % 2 != 0) return Refused(name, u"cut inside a character");
        std::u16string text(bytes.size() / 2, u'\0');
        if (!text.empty()) std::memcpy(&text[0], bytes.data(), bytes.size());
        const size_t end = text.find(u'\0');
        if (end != std::u16string::npos) text.resize(end);
        if (text.size() > kLongestText) return Refused(name, u"too long");
        if (HasLoneSurrogate(text.c_str(), text.size())) return Refused(name, u"a lone surrogate");
        return CZString(text.c_str(), static_cast<int>(text.size()));
    }
    CZString Refused(const CZString& name, const WCHAR* why) const {
        CZString text;
        text.Format(u"MRUReaderWriter: %s\\%s refused: %s\n", m_path.c_str(), name.c_str(), why);
        OutputDebugStringW(text.c_str());
        return CZString();
    }
    // limit: the most bytes read; a larger value is refused unread.
    bool Read(const CZString& name, DWORD wanted, ByteBuffer& bytes, size_t limit = ~size_t{0}) const {
        if (!m_key) return false;
        DWORD type = 0;
        DWORD size = 0;
        LONG status = RegQueryValueExW(m_key, name.c_str(), nullptr, &type, nullptr, &size);
        if (status == ERROR_FILE_NOT_FOUND) return false;
        if (status == ERROR_SUCCESS && type == wanted && size > limit) {
            Refused(name, u"too long");
            return false;
        }
        if (status == ERROR_SUCCESS && type == wanted) {
            bytes.assign(size, 0);
            status = RegQueryValueExW(m_key, name.c_str(), nullptr, &type, bytes.empty() ? nullptr : bytes.data(),
                                      &size);
            if (status == ERROR_SUCCESS && type == wanted) {
                bytes.resize(size);
                return true;
            }
        }
        if (status != ERROR_SUCCESS) Note(u"reading", m_path + u"\\" + name, status);
        return false;
    }
    bool Write(const CZString& name, DWORD type, const BYTE* data, size_t size) const {
        if (!m_key) return false;
        const LONG status = RegSetValueExW(m_key, name.c_str(), 0, type, data, static_cast<DWORD>(size));
        if (status != ERROR_SUCCESS) Note(u"writing", m_path + u"\\" + name, status);
        return status == ERROR_SUCCESS;
    }
    bool WriteText(const CZString& name, const CZString& text) const {
        return Write(name, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                     (static_cast<size_t>(text.GetLength()) + 1) * sizeof(WCHAR));
    }

private:
    HKEY m_hive = nullptr;
    HKEY m_key = nullptr;
    CZString m_path;
};

int Bounded(int maximum) { return maximum < 0 ? 0 : (maximum > kHighestListSize ? kHighestListSize : maximum); }

}  // namespace

MRUReaderWriter::MRUReaderWriter() : m_rowsInUse(kRows), m_initialized(false) {}

void MRUReaderWriter::Initialize(const CZString& printerName) {
    m_printerKeyName = ZelorUtilities::ConvertPrinterNameToRegistryKey(printerName, nullptr);
    m_initialized = true;
}

const _MRU_PERSISTENCE_DATA* MRUReaderWriter::findMRUDataByFeature(int feature) const {
    for (int i = 0; i < m_rowsInUse; ++i)
        if (Row(i).feature == feature) return &Row(i);
    return nullptr;
}

CZString MRUReaderWriter::KeyPathOf(const CZString& listName) const { return m_printerKeyName + u"\\" + listName; }

bool MRUReaderWriter::IsStorableText(const CZString& text) {
    const size_t length = static_cast<size_t>(text.GetLength());
    return length <= kLongestText && !HasLoneSurrogate(text.c_str(), length);
}

bool MRUReaderWriter::CanHaveSnapshot(const CZString& name) {
    for (int i = 0; i < kHighestListSize; ++i)
        if (name.CompareNoCase(ValueName(i)) == 0) return false;
    return !name.IsEmpty();
}

void MRUReaderWriter::GetMostRecentlyUsedStrings(int feature, std::vector<CZString>& values) const {
    if (const _MRU_PERSISTENCE_DATA* row = usable() ? findMRUDataByFeature(feature) : nullptr)
        GetListStrings(row->subKeyName, row->maximum, values);
}

void MRUReaderWriter::GetListStrings(const CZString& listName, int maximum, std::vector<CZString>& values) const {
    if (!usable()) return;
    ListKey list(KeyPathOf(listName), false);
    for (int i = 0; i < Bounded(maximum); ++i) {
        CZString value = list.Text(ValueName(i));
        if (!value.IsEmpty()) values.push_back(value);
    }
}

void MRUReaderWriter::UpdateMostRecentlyUsedValues(int feature, const CZString& value) {
    if (const _MRU_PERSISTENCE_DATA* row = usable() ? findMRUDataByFeature(feature) : nullptr)
        UpdateList(row->subKeyName, row->maximum, value, nullptr);
}

void MRUReaderWriter::UpdateList(const CZString& listName, int maximum, const CZString& value,
                                 const ByteBuffer* snapshot) {
    const int count = Bounded(maximum);
    if (!usable() || count == 0) return;
    if (!IsStorableText(value)) {
        Note(u"storing a text too long or with a lone surrogate in", KeyPathOf(listName), ERROR_INVALID_PARAMETER);
        return;
    }
    UserRegistryStore store(kApplication);
    RegistryBatch batch(store.GetHKEY());
    {
        ListKey list(KeyPathOf(listName), true);
        if (!list.Key()) return;
        std::vector<CZString> names;
        for (int i = 0; i < count; ++i) names.push_back(list.Text(ValueName(i)));
        // The names above the value's old place (or all, when it has none)
        // move one place down as far as the first gap, which they fill; the
        // oldest falls off a list without gaps. A name met again further
        // down becomes a gap, so the list never holds a text twice.
        int found = count;
        for (int i = 0; i < count && found == count; ++i)
            if (names[i] == value) found = i;
        int stop = found < count ? found : count - 1;
        for (int i = 0; i < stop; ++i)
            if (names[i].IsEmpty()) {
                stop = i;
                break;
            }
        std::vector<CZString> after = names;
        for (int j = stop; j >= 1; --j) after[j] = names[j - 1];
        after[0] = value;
        for (int i = 1; i < count; ++i)
            for (int k = 0; k < i && !after[i].IsEmpty(); ++k)
                if (after[k] == after[i]) after[i] = CZString();
        bool written = true;
        for (int i = count - 1; i >= 0 && written; --i)
            if (i == 0 || !(after[i] == names[i])) written = list.WriteText(ValueName(i), after[i]);
        if (written && snapshot && CanHaveSnapshot(value))
            list.Write(value, REG_BINARY, snapshot->empty() ? nullptr : snapshot->data(), snapshot->size());
    }
    const LONG status = batch.Commit();
    if (status != ERROR_SUCCESS) Note(u"storing the list", KeyPathOf(listName), status);
}

void MRUReaderWriter::StoreSnapshot(const CZString& listName, const CZString& name, const ByteBuffer& snapshot) {
    if (!usable() || !CanHaveSnapshot(name)) return;
    ListKey list(KeyPathOf(listName), true);
    list.Write(name, REG_BINARY, snapshot.empty() ? nullptr : snapshot.data(), snapshot.size());
}

ByteBuffer MRUReaderWriter::GetSnapshot(const CZString& listName, const CZString& name) const {
    ByteBuffer bytes;
    if (!usable() || !CanHaveSnapshot(name)) return bytes;
    ListKey list(KeyPathOf(listName), false);
    if (!list.Read(name, REG_BINARY, bytes)) bytes.clear();
    return bytes;
}

void MRUReaderWriter::ClearMostRecentlyUsedValues(int feature) {
    const _MRU_PERSISTENCE_DATA* row = usable() ? findMRUDataByFeature(feature) : nullptr;
    if (!row) return;
    UserRegistryStore store(kApplication);
    const CZString path = store.BuildRegistryPath(KeyPathOf(row->subKeyName), true);
    const LONG status = RegDeleteKeyW(store.GetHKEY(), path.c_str());
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) Note(u"deleting", path, status);
}
