#include "utilities/utilitiesdll/files/UTF8Ini.h"

#include <cstring>
#include <string>
#include <vector>
#include "utilities/ground/CZString.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"
#include "platform/registry/WinProfile.h"

namespace {

// Terminated UTF-8 bytes of a text; null stays null.
class Utf8 {
public:
    explicit Utf8(const WCHAR* text, int count = -1) : m_null(text == nullptr) {
        if (m_null) return;
        ByteBuffer bytes = ZelorUtilities::UTF8_Encode(text, count);
        m_bytes.assign(bytes.begin(), bytes.end());
        if (m_bytes.empty() || m_bytes.back() != '\0') m_bytes.push_back('\0');
    }
    const char* Get() const { return m_null ? nullptr : m_bytes.data(); }
    size_t Size() const { return m_bytes.size(); }  // with the terminator

private:
    bool m_null;
    std::vector<char> m_bytes;
};

// The text of UTF-8 bytes; a sequence cut at the end is dropped.
std::u16string FromUtf8(const char* text, size_t length) {
    size_t end = length;
    size_t lead = end;
    while (lead > 0 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80 && end - lead < 3) --lead;
    if (lead > 0) {
        unsigned char first = static_cast<unsigned char>(text[lead - 1]);
        size_t need = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
        if (end - (lead - 1) < need) end = lead - 1;
    }
    if (end == 0) return std::u16string();
    std::string bytes(text, end);
    ByteBuffer wide = ZelorUtilities::UTF8_Decode(bytes.c_str(), -1);
    std::u16string result;
    for (size_t i = 0; i + 1 < wide.size(); i += 2) {
        char16_t unit = static_cast<char16_t>(wide[i] | (wide[i + 1] << 8));
        if (unit == 0) break;
        result.push_back(unit);
    }
    return result;
}

std::vector<char> AnsiFileName(LPCWSTR fileName) { return CZString(fileName).GetAsMultiByte(); }

// Items of a terminated list of UTF-8 texts, decoded, copied while whole
// items fit; the list ends with a second terminator.
DWORD CopyList(const std::vector<char>& list, LPWSTR buffer, DWORD size) {
    size_t used = 0;
    for (const char* item = list.data(); *item != '\0'; item += std::strlen(item) + 1) {
        std::u16string text = FromUtf8(item, std::strlen(item));
        if (used + text.size() + 2 > size) break;
        std::memcpy(buffer + used, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
        used += text.size() + 1;
    }
    buffer[used] = u'\0';
    return static_cast<DWORD>(used);
}

// Room for any UTF-8 form of size characters.
std::vector<char> ListBuffer(DWORD size) { return std::vector<char>(8 * static_cast<size_t>(size) + 2, '\0'); }

}  // namespace

DWORD UTF8Ini::GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer,
                                        DWORD size, LPCWSTR fileName) const {
    if (buffer != nullptr) std::memset(buffer, 0, size * sizeof(WCHAR));
    if (section == nullptr || key == nullptr || buffer == nullptr || size == 0 || fileName == nullptr) return 0;
    Utf8 utf8Section(section), utf8Key(key), utf8Default(defaultValue != nullptr ? defaultValue : u"");
    std::vector<char> bytes(8 * static_cast<size_t>(size), '\0');
    DWORD read = ::GetPrivateProfileStringA(utf8Section.Get(), utf8Key.Get(), utf8Default.Get(), bytes.data(),
                                            static_cast<DWORD>(bytes.size()), AnsiFileName(fileName).data());
    if (static_cast<LONG>(read) <= 0) return 0;
    std::u16string text = FromUtf8(bytes.data(), read);
    size_t count = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(buffer, text.data(), count * sizeof(WCHAR));
    buffer[count] = u'\0';
    return static_cast<DWORD>(count);
}

UINT UTF8Ini::GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT defaultValue, LPCWSTR fileName) const {
    if (section == nullptr || key == nullptr || fileName == nullptr) return static_cast<UINT>(defaultValue);
    Utf8 utf8Section(section), utf8Key(key);
    return ::GetPrivateProfileIntA(utf8Section.Get(), utf8Key.Get(), defaultValue, AnsiFileName(fileName).data());
}

BOOL UTF8Ini::GetPrivateProfileStructW(LPCWSTR section, LPCWSTR key, LPVOID data, UINT size,
                                       LPCWSTR fileName) const {
    if (data != nullptr) std::memset(data, 0, size);
    if (section == nullptr || key == nullptr || data == nullptr || size == 0 || fileName == nullptr) return FALSE;
    Utf8 utf8Section(section), utf8Key(key);
    return ::GetPrivateProfileStructA(utf8Section.Get(), utf8Key.Get(), data, size,
                                      AnsiFileName(fileName).data()) == 1
               ? TRUE
               : FALSE;
}

DWORD UTF8Ini::GetPrivateProfileSectionW(LPCWSTR section, LPWSTR buffer, DWORD size, LPCWSTR fileName) const {
    if (buffer != nullptr) std::memset(buffer, 0, size * sizeof(WCHAR));
    if (section == nullptr || buffer == nullptr || size == 0 || fileName == nullptr) return 0;
    Utf8 utf8Section(section);
    std::vector<char> list = ListBuffer(size);
    ::GetPrivateProfileSectionA(utf8Section.Get(), list.data(), static_cast<DWORD>(list.size() - 1),
                                AnsiFileName(fileName).data());
    return CopyList(list, buffer, size);
}

DWORD UTF8Ini::GetPrivateProfileSectionNamesW(LPWSTR buffer, DWORD size, LPCWSTR fileName) const {
    if (buffer != nullptr) std::memset(buffer, 0, size * sizeof(WCHAR));
    if (buffer == nullptr || size == 0 || fileName == nullptr) return 0;
    std::vector<char> list = ListBuffer(size);
    ::GetPrivateProfileSectionNamesA(list.data(), static_cast<DWORD>(list.size() - 1), AnsiFileName(fileName).data());
    return CopyList(list, buffer, size);
}

BOOL UTF8Ini::WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR fileName) const {
    if (section == nullptr || fileName == nullptr) return FALSE;
    Utf8 utf8Section(section), utf8Key(key), utf8Value(value);
    return ::WritePrivateProfileStringA(utf8Section.Get(), utf8Key.Get(), utf8Value.Get(),
                                        AnsiFileName(fileName).data()) == 1
               ? TRUE
               : FALSE;
}

BOOL UTF8Ini::WritePrivateProfileInt(LPCWSTR section, LPCWSTR key, int value, LPCWSTR fileName) const {
    CZString text;
    text.Format(u"%d", value);
    return WritePrivateProfileStringW(section, key, text.c_str(), fileName);
}

BOOL UTF8Ini::WritePrivateProfileStructW(LPCWSTR section, LPCWSTR key, LPVOID data, UINT size,
                                         LPCWSTR fileName) const {
    if (section == nullptr || key == nullptr || data == nullptr || fileName == nullptr) return FALSE;
    Utf8 utf8Section(section), utf8Key(key);
    return ::WritePrivateProfileStructA(utf8Section.Get(), utf8Key.Get(), data, size,
                                        AnsiFileName(fileName).data()) == 1
               ? TRUE
               : FALSE;
}

BOOL UTF8Ini::WritePrivateProfileSectionW(LPCWSTR section, LPCWSTR entries, LPCWSTR fileName) const {
    if (section == nullptr || fileName == nullptr) return FALSE;
    Utf8 utf8Section(section);
    if (entries == nullptr)
        return ::WritePrivateProfileSectionA(utf8Section.Get(), nullptr, AnsiFileName(fileName).data()) == 1 ? TRUE
                                                                                                             : FALSE;
    // The whole list, up to and including its second terminator.
    const WCHAR* end = entries;
    while (*end != u'\0') end += std::char_traits<char16_t>::length(end) + 1;
    Utf8 utf8Entries(entries, static_cast<int>(end - entries + 1));
    std::vector<char> list(utf8Entries.Get(), utf8Entries.Get() + utf8Entries.Size());
    list.push_back('\0');  // a list of no entries still ends twice
    return ::WritePrivateProfileSectionA(utf8Section.Get(), list.data(), AnsiFileName(fileName).data()) == 1
               ? TRUE
               : FALSE;
}
