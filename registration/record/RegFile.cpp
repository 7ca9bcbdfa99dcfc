#include "registration/record/RegFile.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/shell/WinShell.h"
#include "platform/process/WinThread.h"
#include "platform/registry/WinRegistry.h"
#include "registration/record/DllVersion.h"
#include "registration/script/WizardDebugLine.h"

namespace {

constexpr size_t kRegFileRecordMax = 0xFFFF;
constexpr size_t kRegFileFieldHead = 8;
const FieldTag kRegFileManufacturer("MFGR");
const FieldTag kRegFileProduct("PROD");

// A value's tag form: the low bytes of its first four characters, '?' for
// the ones it lacks.
FieldTag RegFileCode(const PmString& value) {
    char bytes[4] = {'?', '?', '?', '?'};
    for (int i = 0; i < 4 && i < value.GetLength(); ++i) bytes[i] = static_cast<char>(value.GetAt(i) & 0xFF);
    FieldTag tag;
    uint32_t raw = 0;
    std::memcpy(&raw, bytes, 4);
    tag.SetRaw(raw);
    return tag;
}

PmString RegFileCodeText(const FieldTag& code) {
    WCHAR wide[5];
    code.ToWide(wide);
    return PmString(wide, 4);
}

FieldTag RegFileTagAt(const BYTE* at) {
    uint32_t raw = 0;
    std::memcpy(&raw, at, 4);
    FieldTag tag;
    tag.SetRaw(raw);
    return tag;
}

unsigned RegFileU16(const BYTE* at) { return static_cast<unsigned>(at[0] | (at[1] << 8)); }

bool RegFileNarrow(const std::u16string& value) {
    return std::all_of(value.begin(), value.end(), [](char16_t c) { return c <= 0xFF; });
}

size_t RegFileRecordSize(const std::u16string& value) {
    return kRegFileFieldHead + (RegFileNarrow(value) ? value.size() : 2 * value.size());
}

// Shortens the value until its record is at most limit bytes; a surrogate
// pair is not split.
void RegFileCut(std::u16string& value, size_t limit) {
    while (RegFileRecordSize(value) > limit) {
        const size_t room = limit - kRegFileFieldHead;
        value.resize(RegFileNarrow(value) ? room : room / 2);
        if (!value.empty() && value.back() >= 0xD800 && value.back() <= 0xDBFF) value.pop_back();
    }
}

struct RegFileEntry {
    FieldTag tag;
    std::u16string value;
};

struct RegFileBlock {
    FieldTag manufacturer, product;
    std::vector<RegFileEntry> fields;
    bool current = false;
};

std::vector<RegFileEntry> RegFileEntries(const FieldList& list) {
    std::vector<RegFileEntry> entries;
    for (int i = 1; i <= list.GetCount(); ++i) {
        const Field* field = list.GetAt(i);
        entries.push_back({field->GetTag(), field->str()});
        RegFileCut(entries.back().value, kRegFileRecordMax);
    }
    return entries;
}

size_t RegFileEntriesSize(const std::vector<RegFileEntry>& entries) {
    size_t size = 0;
    for (const RegFileEntry& entry : entries) size += RegFileRecordSize(entry.value);
    return size;
}

void RegFilePut16(std::vector<BYTE>& out, size_t value) {
    out.push_back(static_cast<BYTE>(value & 0xFF));
    out.push_back(static_cast<BYTE>((value >> 8) & 0xFF));
}

void RegFilePutTag(std::vector<BYTE>& out, const FieldTag& tag) {
    char bytes[4];
    tag.CopyTo(bytes);
    out.insert(out.end(), bytes, bytes + 4);
}

void RegFilePutField(std::vector<BYTE>& out, const RegFileEntry& entry) {
    const bool narrow = RegFileNarrow(entry.value);
    RegFilePut16(out, narrow ? 1 : 6);
    RegFilePut16(out, RegFileRecordSize(entry.value));
    RegFilePutTag(out, entry.tag);
    for (char16_t c : entry.value) {
        if (narrow)
            out.push_back(static_cast<BYTE>(c));
        else
            RegFilePut16(out, c);
    }
}

// Opens the data file, waiting a little while another wizard holds it.
bool RegFileOpen(CFile& file, const WCHAR* path, UINT flags, DWORD* osError = nullptr) {
    for (int attempt = 0;; ++attempt) {
        CFileException error;
        if (file.Open(path, flags, &error)) return true;
        if (error.m_lOsError != ERROR_SHARING_VIOLATION || attempt >= 40) {
            if (osError != nullptr) *osError = static_cast<DWORD>(error.m_lOsError);
            return false;
        }
        Sleep(25);
    }
}

}  // namespace

const WCHAR* const kRegAppDataSubFolder = u"Pelmartech\\Tamrelon";

bool SmartFile::SetFilePath(const PmString& path) {
    m_filePath[0] = 0;
    if (path.GetLength() >= kPathSize) return false;
    std::copy(path.c_str(), path.c_str() + path.GetLength() + 1, m_filePath);
    return true;
}

PmString GetProductDataFolder(bool& writable) {
    writable = false;
    WCHAR folder[MAX_PATH + 1] = {};
    if (GetDllVersion(u"shell32.dll") < (4u << 16 | 71u)) {
        if (GetWindowsDirectoryW(folder, MAX_PATH) == 0) return PmString();
        writable = true;
        return PmString(folder);
    }
    if (!SHGetSpecialFolderPathW(nullptr, folder, CSIDL_APPDATA, TRUE) || folder[0] == 0) return PmString();
    PmString path(folder);
    const PmString relative(kRegAppDataSubFolder);
    for (int start = 0; start <= relative.GetLength();) {
        int end = relative.Find(u'\\', start);
        if (end < 0) end = relative.GetLength();
        path += PmString(u"\\") + relative.Mid(start, end - start);
        if (!CreateDirectoryW(path.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return PmString();
        start = end + 1;
    }
    writable = true;
    return path;
}

RegFile::RegFile(const PmString& name) : m_fields(std::make_unique<FieldList>()) {
    bool folderFound = false;
    const PmString folder = GetProductDataFolder(folderFound);
    const DWORD folderError = GetLastError();
    if (!folderFound || !SetFilePath(folder + PmString(u"\\") + name)) {
        WizardDebugLine(u"RegFile: no folder for the data file; it is neither read nor written");
        m_saveError = !folderFound && folderError != ERROR_SUCCESS ? folderError : ERROR_PATH_NOT_FOUND;
        return;
    }
    m_folderFound = 1;
    m_writable = 1;
    if (!Exists()) {
        CFile created;
        if (RegFileOpen(created, m_filePath, modeCreate | modeNoTruncate | modeReadWrite | shareDenyWrite,
                        &m_saveError)) {
            try {
                created.Close();
            } catch (const CFileException&) {
            }
        }
        Exists();
    }
}

RegFile::~RegFile() = default;

bool RegFile::Exists() {
    if (m_filePath[0] == 0) return false;
    const DWORD attributes = GetFileAttributesW(m_filePath);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
    m_writable = m_folderFound != 0 && !(attributes & FILE_ATTRIBUTE_READONLY) ? 1 : 0;
    return true;
}

void RegFile::Load() {
    if (!Exists()) return;
    const UINT access = m_writable ? modeReadWrite : modeRead;
    if (!RegFileOpen(*this, m_filePath, access | shareDenyWrite)) {
        WizardDebugLine(PmString(u"RegFile: the data file cannot be opened: ") + GetFilePath());
        return;
    }
    std::vector<BYTE> data;
    try {
        data.resize(static_cast<size_t>(std::min<ULONGLONG>(GetLength(), kReadLimit)));
        data.resize(Read(data.data(), static_cast<UINT>(data.size())));
        Close();
    } catch (const CFileException&) {
        WizardDebugLine(PmString(u"RegFile: the data file cannot be read: ") + GetFilePath());
        if (m_hFile != INVALID_HANDLE_VALUE) {
            CloseHandle(m_hFile);
            m_hFile = INVALID_HANDLE_VALUE;
        }
        return;
    }
    // An exact copy, so nothing past the bytes read is ever looked at.
    const std::vector<BYTE> exact(data.begin(), data.end());
    Parse(exact.data(), exact.size());
}

void RegFile::Parse(const BYTE* data, size_t size) {
    FieldList* current = m_fields.get();
    FieldList* currentProduct = nullptr;
    FieldTag currentManufacturer, currentProductCode;
    for (size_t at = 0; size - at >= 4;) {
        const BYTE* record = data + at;
        const unsigned type = RegFileU16(record), length = RegFileU16(record + 2);
        if (length < 4 || length > size - at) break;
        switch (type) {
        case 1:
        case 6:
            if (length >= kRegFileFieldHead) {
                const FieldTag tag = RegFileTagAt(record + 4);
                std::u16string value;
                if (type == 1) {
                    for (unsigned i = kRegFileFieldHead; i < length; ++i) value.push_back(record[i]);
                } else {
                    for (unsigned i = kRegFileFieldHead; i + 1 < length; i += 2)
                        value.push_back(static_cast<char16_t>(RegFileU16(record + i)));
                }
                const PmString text(value);
                // A product list is known by its two codes; a field that
                // would give it other ones is not taken.
                const bool renames = current == currentProduct &&
                                     ((tag == kRegFileManufacturer && RegFileCode(text) != currentManufacturer) ||
                                      (tag == kRegFileProduct && RegFileCode(text) != currentProductCode));
                if (!renames) current->SetValue(tag, text);
            }
            break;
        case 2:
            if (length >= 6) m_version = RegFileU16(record + 4);
            break;
        case 3:
            if (length >= 12) {
                currentManufacturer = RegFileTagAt(record + 4);
                currentProductCode = RegFileTagAt(record + 8);
                current = currentProduct = &FindProductList(currentManufacturer, currentProductCode);
            }
            break;
        case 4: current = m_fields.get(); break;
        case 5:
            if (length >= 8) m_lastProduct = RegFileTagAt(record + 4);
            break;
        default: break;
        }
        at += length;
    }
}

FieldList& RegFile::FindProductList(const FieldTag& manufacturer, const FieldTag& product) {
    m_currentProduct = product;
    for (const auto& list : m_productLists) {
        const Field* m = list->Find(kRegFileManufacturer);
        const Field* p = list->Find(kRegFileProduct);
        if (m != nullptr && p != nullptr && RegFileCode(*m) == manufacturer && RegFileCode(*p) == product)
            return *list;
    }
    auto list = std::make_unique<FieldList>();
    list->SetValue(kRegFileManufacturer, RegFileCodeText(manufacturer));
    list->SetValue(kRegFileProduct, RegFileCodeText(product));
    m_productLists.push_back(std::move(list));
    return *m_productLists.back();
}

void RegFile::MergeProductFields(const FieldList& list) {
    const Field* m = list.Find(kRegFileManufacturer);
    const Field* p = list.Find(kRegFileProduct);
    if (m == nullptr || p == nullptr) return;
    FieldList& product = FindProductList(RegFileCode(*m), RegFileCode(*p));
    product.Merge(list);
}

std::vector<BYTE> RegFile::Encode(bool* whole) const {
    if (whole != nullptr) *whole = true;
    std::vector<RegFileEntry> general = RegFileEntries(*m_fields);
    std::vector<RegFileBlock> blocks;
    for (const auto& list : m_productLists) {
        const Field* m = list->Find(kRegFileManufacturer);
        const Field* p = list->Find(kRegFileProduct);
        if (m == nullptr || p == nullptr) continue;
        RegFileBlock block{RegFileCode(*m), RegFileCode(*p), RegFileEntries(*list), false};
        block.current = block.product == m_currentProduct;
        blocks.push_back(std::move(block));
    }
    auto total = [&] {
        size_t size = 6 + 24 + RegFileEntriesSize(general);
        for (const RegFileBlock& block : blocks) size += 12 + RegFileEntriesSize(block.fields) + 4;
        return size;
    };
    // The reader takes only the first kReadLimit bytes: the earliest other
    // products go first, then the longest values are shortened.
    for (auto other = blocks.begin(); total() > kReadLimit && other != blocks.end();) {
        if (other->current) {
            ++other;
        } else {
            other = blocks.erase(other);
            if (whole != nullptr) *whole = false;
        }
    }
    while (total() > kReadLimit) {
        RegFileEntry* longest = nullptr;
        auto consider = [&](std::vector<RegFileEntry>& entries) {
            for (RegFileEntry& entry : entries)
                if (longest == nullptr || RegFileRecordSize(entry.value) > RegFileRecordSize(longest->value))
                    longest = &entry;
        };
        consider(general);
        for (RegFileBlock& block : blocks) consider(block.fields);
        if (longest == nullptr || longest->value.empty()) break;
        if (whole != nullptr) *whole = false;
        const size_t excess = total() - kReadLimit, size = RegFileRecordSize(longest->value);
        RegFileCut(longest->value, size - std::min(excess, size - kRegFileFieldHead));
    }

    std::vector<BYTE> out;
    RegFilePut16(out, 2);
    RegFilePut16(out, 6);
    RegFilePut16(out, kVersion);
    RegFilePut16(out, 5);
    RegFilePut16(out, 24);
    RegFilePutTag(out, m_currentProduct);
    out.insert(out.end(), 16, 0);
    for (const RegFileEntry& entry : general) RegFilePutField(out, entry);
    for (const RegFileBlock& block : blocks) {
        RegFilePut16(out, 3);
        RegFilePut16(out, 12);
        RegFilePutTag(out, block.manufacturer);
        RegFilePutTag(out, block.product);
        for (const RegFileEntry& entry : block.fields) RegFilePutField(out, entry);
        RegFilePut16(out, 4);
        RegFilePut16(out, 4);
    }
    return out;
}

bool RegFile::Save() {
    if (!Exists()) {
        if (m_saveError == ERROR_SUCCESS) m_saveError = ERROR_FILE_NOT_FOUND;
        return false;
    }
    // A read-only file is the user's choice: kept as it is.
    if (!m_writable) return true;
    const std::vector<BYTE> bytes = Encode();
    if (!RegFileOpen(*this, m_filePath, modeReadWrite | shareExclusive, &m_saveError)) {
        WizardDebugLine(PmString(u"RegFile: the data file cannot be opened for writing: ") + GetFilePath());
        return false;
    }
    try {
        SeekToBegin();
        Write(bytes.data(), static_cast<UINT>(bytes.size()));
        if (!SetEndOfFile(m_hFile)) {
            m_saveError = GetLastError();
            WizardDebugLine(PmString(u"RegFile: the data file cannot be cut: ") + GetFilePath());
            Close();
            return false;
        }
        Close();
    } catch (const CFileException& error) {
        m_saveError = static_cast<DWORD>(error.m_lOsError);
        WizardDebugLine(PmString(u"RegFile: the data file cannot be written: ") + GetFilePath());
        if (m_hFile != INVALID_HANDLE_VALUE) {
            CloseHandle(m_hFile);
            m_hFile = INVALID_HANDLE_VALUE;
        }
        return false;
    }
    m_saveError = ERROR_SUCCESS;
    return true;
}

bool ReadRegistryValue(bool hex, HKEY root, const PmString& pathAndName, PmString& out) {
    const int slash = pathAndName.ReverseFind(u'\\');
    const PmString path = slash >= 0 ? pathAndName.Left(slash) : PmString();
    const PmString name = pathAndName.Mid(slash + 1);
    HKEY key = root;
    if (slash >= 0 && RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    BYTE data[2050] = {};
    DWORD size = 2048, type = 0;
    const LONG status = RegQueryValueExW(key, name.c_str(), nullptr, &type, data, &size);
    if (key != root) RegCloseKey(key);
    if (status != ERROR_SUCCESS) return false;
    if ((type == REG_DWORD || type == REG_DWORD_BIG_ENDIAN) && size >= 4) {
        uint32_t number = 0;
        std::memcpy(&number, data, 4);
        if (type == REG_DWORD_BIG_ENDIAN)
            number = (number >> 24) | ((number >> 8) & 0xFF00) | ((number << 8) & 0xFF0000) | (number << 24);
        out.Format(hex ? u"0x%08X" : u"%u", number);
        return true;
    }
    out = PmString(reinterpret_cast<const WCHAR*>(data), static_cast<int>(size / 2));
    out = PmString(out.c_str());  // up to the terminator
    return true;
}
