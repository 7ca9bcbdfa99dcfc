#include "registration/channels/CountryDialer.h"

#include <cstring>
#include <memory>

#include "platform/windows/WinResource.h"
#include "registration/script/PmStringList.h"
#include "registration/record/TextConversion.h"

namespace {

constexpr int kRowsPerGrowth = 100;

// Characters up to one of stops (or the end); at least one, else false.
bool DialerTakeUntil(const char*& from, const char* stops, std::string& out) {
    const size_t length = std::strcspn(from, stops);
    if (length == 0) return false;
    out.assign(from, length);
    from += length;
    return true;
}

void DialerSkipWhiteSpace(const char*& from) {
    while (*from == ' ' || *from == '\t' || *from == '\r' || *from == '\n' || *from == '\v' || *from == '\f') ++from;
}

PmString DialerWide(const std::string& text) {
    std::unique_ptr<WCHAR[]> wide(AnsiToWide(text.c_str()));
    return PmString(wide.get());
}

std::string DialerNarrow(const PmString& text) {
    std::unique_ptr<char[]> narrow(WideToAnsi(text.c_str()));
    return std::string(narrow.get());
}

}  // namespace

CountryDialer::CountryDialer() : m_language("EN") { Load(); }

CountryDialer::~CountryDialer() = default;

void CountryDialer::SetLanguage(const LangCode& language) {
    m_rows.clear();
    m_count = 0;
    m_capacity = 0;
    m_language = language;
    Load();
}

void CountryDialer::Load() {
    HRSRC resource = FindLanguageResource(u"X25NUMS", u"TEXT", m_language);
    if (resource == nullptr) return;
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(nullptr, resource)));
    const DWORD size = bytes != nullptr ? SizeofResource(nullptr, resource) : 0;
    if (size == 0) return;
    const std::string text(bytes, size);
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(from, end - from);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A NUL inside the resource ends the line there.
        line.resize(std::strlen(line.c_str()));
        if (!line.empty()) ParseLine(line.c_str());
        from = end + 1;
    }
}

void CountryDialer::ParseLine(const char* line) {
    Row* row = NewRow();
    if (row == nullptr || line == nullptr) return;
    static const int kLengths[3] = {kCountryLength, kTypeLength, kNumberLength};
    static const char* const kStops[3] = {"\t", "\t", "\t\r\n"};
    const char* at = line;
    for (int column = 0; column < 3; ++column) {
        if (column > 0) DialerSkipWhiteSpace(at);
        std::string field;
        if (!DialerTakeUntil(at, kStops[column], field)) break;
        if (static_cast<int>(field.size()) > kLengths[column]) field.resize(static_cast<size_t>(kLengths[column]));
        row->columns[column] = field;
    }
}

CountryDialer::Row* CountryDialer::NewRow() {
    if (m_count == m_capacity) {
        if (m_capacity > UINT16_MAX - kRowsPerGrowth) return nullptr;
        m_capacity = static_cast<uint16_t>(m_capacity + kRowsPerGrowth);
        m_rows.resize(m_capacity);
    }
    Row* row = &m_rows[m_count];
    *row = Row{};
    ++m_count;
    return row;
}

bool CountryDialer::ListTexts(int column, const PmString& country, const PmString& type,
                              PmStringList& texts) const {
    if (m_count == 0 || column < 0 || column > 2) return false;
    const std::string countryFilter = DialerNarrow(country), typeFilter = DialerNarrow(type);
    const std::string* previous = nullptr;
    for (int i = 0; i < m_count; ++i) {
        const Row& row = m_rows[static_cast<size_t>(i)];
        if (!countryFilter.empty() && row.columns[0] != countryFilter) continue;
        if (!typeFilter.empty() && row.columns[1] != typeFilter) continue;
        const std::string& text = row.columns[column];
        if (previous != nullptr && *previous == text) continue;
        texts.Add(DialerWide(text));
        previous = &text;
    }
    return true;
}
