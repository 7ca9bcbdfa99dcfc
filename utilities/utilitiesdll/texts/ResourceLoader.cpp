#include "utilities/utilitiesdll/texts/ResourceLoader.h"

#include <cstring>
#include <string>
#include "utilities/utilitiesdll/files/SimpleFile.h"
#include "utilities/ground/ZelorException.h"
#include "platform/system/WinError.h"
#include "platform/windows/WinResource.h"
#include "platform/system/WinString.h"

namespace {

// One table line's text with its escapes resolved; false for an unknown
// escape or a trailing backslash, which make the line malformed.
bool Unescape(const std::string& raw, std::string& text) {
    text.clear();
    for (size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        if (c != '\\') {
            text += c;
            continue;
        }
        if (++i == raw.size()) return false;
        switch (raw[i]) {
            case 'n': text += '\n'; break;
            case 'r': text += '\r'; break;
            case 't': text += '\t'; break;
            case '\\': text += '\\'; break;
            default: return false;
        }
    }
    return true;
}

bool ParseNumber(const std::string& digits, UINT& number) {
    if (digits.empty() || digits.size() > 10) return false;
    unsigned long long value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value > 0xFFFFFFFFull) return false;
    number = static_cast<UINT>(value);
    return true;
}

CZString FromUtf8(const std::string& text) {
    if (text.empty()) return CZString();
    int count = static_cast<int>(text.size());
    int needed = MultiByteToWideChar(CP_UTF8, 0, text.data(), count, nullptr, 0);
    if (needed <= 0) return CZString();
    std::u16string wide(static_cast<size_t>(needed), u'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), count, &wide[0], needed);
    return CZString(wide.c_str());
}

}  // namespace

ResourceLoader::ResourceLoader() : m_module(nullptr), m_loaded(false) {}

ResourceLoader::ResourceLoader(HINSTANCE module) : m_module(module), m_loaded(false) {}

ResourceLoader::~ResourceLoader() = default;

bool ResourceLoader::LoadDll(const CZString& path) {
    if (IsLoaded() || path.IsEmpty()) return false;
    ByteBuffer bytes;
    try {
        SimpleFile file(path, SimpleFile::SkipByteOrderMark);
        file.ReadTheFile(bytes);
    } catch (const ZelorException&) {
        return false;
    }
    m_texts = ParseTextTable(bytes);
    m_loaded = true;
    return true;
}

void ResourceLoader::Unload() {
    m_texts.clear();
    m_loaded = false;
    m_module = nullptr;
}

CZString ResourceLoader::LoadStringW(UINT id) const {
    if (m_loaded) {
        auto found = m_texts.find(id);
        return found != m_texts.end() ? found->second : CZString();
    }
    CZString text;
    if (m_module != nullptr) text.LoadString(m_module, id);
    return text;
}

HRESULT ResourceLoader::LoadStringW(UINT id, WCHAR* buffer, DWORD sizeInBytes) const {
    return CopyText(LoadStringW(id), buffer, sizeInBytes);
}

HRESULT ResourceLoader::LoadCustomResource(LPCWSTR name, LPCWSTR type, ByteBuffer& bytes, bool) const {
    if (m_loaded || m_module == nullptr) return E_FAIL;
    HRSRC resource = FindResourceW(m_module, name, type);
    if (resource == nullptr) return E_FAIL;
    HGLOBAL loaded = LoadResource(m_module, resource);
    const auto* data = static_cast<const unsigned char*>(LockResource(loaded));
    DWORD size = SizeofResource(m_module, resource);
    if (data == nullptr && size != 0) return E_FAIL;
    bytes.setWithLpbyte(data, size);
    return S_OK;
}

HRESULT ResourceLoader::UnpackCustomResourceToFile(UINT id, LPCWSTR type, const CZString& path, bool flag) const {
    ByteBuffer bytes;
    HRESULT result = LoadCustomResource(MAKEINTRESOURCEW(id), type, bytes, flag);
    if (FAILED(result)) return result;
    try {
        SimpleFile file(path, SimpleFile::RawBytes);
        file.WriteTheFile(bytes);
    } catch (const ZelorException&) {
        return E_FAIL;
    }
    return S_OK;
}

HRESULT ResourceLoader::CopyText(const CZString& text, WCHAR* buffer, DWORD sizeInBytes) {
    const DWORD capacity = sizeInBytes / sizeof(WCHAR);
    if (buffer == nullptr || capacity == 0) return E_INVALIDARG;
    const DWORD length = static_cast<DWORD>(text.GetLength());
    const DWORD copied = length < capacity ? length : capacity - 1;
    std::memcpy(buffer, text.c_str(), copied * sizeof(WCHAR));
    buffer[copied] = 0;
    return copied < length ? HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER) : S_OK;
}

std::map<UINT, CZString> ResourceLoader::ParseTextTable(const ByteBuffer& bytes) {
    std::map<UINT, CZString> texts;
    const std::string all(bytes.begin(), bytes.end());
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        std::string line = all.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const size_t tab = line.find('\t');
        UINT number = 0;
        std::string text;
        if (tab == std::string::npos || !ParseNumber(line.substr(0, tab), number) ||
            !Unescape(line.substr(tab + 1), text)) {
            continue;
        }
        texts.emplace(number, FromUtf8(text));
    }
    return texts;
}
