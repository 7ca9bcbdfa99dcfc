#include "utilities/utilitiesdll/MRUReaderWriter.h"

#include "utilities/registry/UserRegistryStore.h"
#include "utilities/utilitiesdll/ZelorUtilities.h"
#include "platform/RegistryBatch.h"
#include "platform/WinError.h"
#include "platform/WinRegistry.h"
#include "platform/WinThread.h"

namespace {

const WCHAR* const kApplication = u"PrinterDriver";
constexpr int kHighestListSize = 10;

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

    // A text value; empty when missing, of another type or unreadable.
    CZString Text(const CZString& name) const {
        ByteBuffer bytes;
        if (!Read(name, REG_SZ, bytes)) return CZString();
        CZString text;
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            const WCHAR c = static_cast<WCHAR>(bytes[i] | (bytes[i + 1] << 8));
            if (c == 0) break;
            text += c;
        }
        return text;
    }
    bool Read(const CZString& name, DWORD wanted, ByteBuffer& bytes) const {
        if (!m_key) return false;
        DWORD type = 0;
        DWORD size = 0;
        LONG status = RegQueryValueExW(m_key, name.c_str(), nullptr, &type, nullptr, &size);
        if (status == ERROR_FILE_NOT_FOUND) return false;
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
    UserRegistryStore store(kApplication);
    RegistryBatch batch(store.GetHKEY());
    {
        ListKey list(KeyPathOf(listName), true);
        if (!list.Key()) return;
        std::vector<CZString> names;
        for (int i = 0; i < count; ++i) names.push_back(list.Text(ValueName(i)));
        int start = count - 1;
        for (int i = 0; i < count; ++i) {
            if (names[i] == value) {
                start = i;
                break;
            }
        }
        // Each non-empty name moves one place down from the found place on;
        // gaps stay where they are.
        bool written = true;
        for (int j = start; j >= 1 && written; --j)
            if (!names[j - 1].IsEmpty()) written = list.WriteText(ValueName(j), names[j - 1]);
        if (written) written = list.WriteText(ValueName(0), value);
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
