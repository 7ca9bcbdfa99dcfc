#include "platform/src/setup/InfFile.h"

#include <fstream>
#include <iterator>

#include "platform/src/files/PathText.h"

namespace kqplatform {
// Named, not anonymous: the unity batches join this file with others.
namespace infreader {

std::u16string Fold(std::u16string text) {
    for (char16_t& c : text)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return text;
}

std::u16string Trim(const std::u16string& text) {
    const size_t begin = text.find_first_not_of(u" \t\r\f\v");
    if (begin == std::u16string::npos) return std::u16string();
    const size_t end = text.find_last_not_of(u" \t\r\f\v");
    return text.substr(begin, end - begin + 1);
}

// The first c outside double quotes from 'from' on; npos when none.
size_t FindOutsideQuotes(const std::u16string& text, char16_t c, size_t from = 0) {
    bool quoted = false;
    for (size_t i = from; i < text.size(); ++i) {
        if (text[i] == u'"') quoted = !quoted;
        else if (text[i] == c && !quoted) return i;
    }
    return std::u16string::npos;
}

// Quotes removed: each quoted stretch keeps its text, "" inside it is one
// quote.
std::u16string Unquote(const std::u16string& text) {
    std::u16string out;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'"') {
            out.push_back(text[i]);
        } else if (quoted && i + 1 < text.size() && text[i + 1] == u'"') {
            out.push_back(u'"');
            ++i;
        } else {
            quoted = !quoted;
        }
    }
    return out;
}

std::u16string TextOf(const std::string& bytes) {
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        std::u16string text;
        text.reserve(bytes.size() / 2);
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                 (static_cast<unsigned char>(bytes[i + 1]) << 8)));
        return text;
    }
    std::string_view view(bytes);
    if (view.size() >= 3 && view.substr(0, 3) == "\xEF\xBB\xBF") view.remove_prefix(3);
    return WidePath(view);
}

}  // namespace infreader

using namespace infreader;

bool SameInfName(const std::u16string& a, const std::u16string& b) { return Fold(a) == Fold(b); }

bool InfFile::Load(const std::string& linuxPath) {
    std::ifstream file(linuxPath, std::ios::binary);
    if (!file) return false;
    std::string bytes;
    char chunk[65536];
    while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
        bytes.append(chunk, static_cast<size_t>(file.gcount()));
        if (bytes.size() > kMaxBytes) return false;
    }
    return Parse(bytes);
}

bool InfFile::Parse(const std::string& bytes) {
    if (bytes.size() > kMaxBytes) return false;
    m_sections.clear();
    m_strings.clear();
    m_lines = 0;
    const std::u16string text = TextOf(bytes);
    std::u16string section;
    std::u16string pending;  // a line continued with a backslash
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos) end = text.size();
        std::u16string line = pending + text.substr(start, end - start);
        pending.clear();
        start = end + 1;
        const size_t comment = FindOutsideQuotes(line, u';');
        if (comment != std::u16string::npos) line.resize(comment);
        line = Trim(line);
        if (!line.empty() && line.back() == u'\\' && start <= text.size()) {
            line.pop_back();
            pending = line;
            continue;
        }
        if (line.empty()) continue;
        if (line.front() == u'[') {
            const size_t close = line.find(u']');
            section = Fold(Trim(line.substr(1, close == std::u16string::npos ? std::u16string::npos : close - 1)));
            if (m_lines < kMaxLines) {
                m_sections[section];
                ++m_lines;
            }
            continue;
        }
        AddLine(section, line);
    }
    for (const InfLine& line : Section(u"strings"))
        if (!line.key.empty()) m_strings[Fold(line.key)] = line.fields[0];
    return true;
}

void InfFile::AddLine(const std::u16string& section, const std::u16string& line) {
    if (m_lines >= kMaxLines) return;
    ++m_lines;
    InfLine entry;
    const size_t equals = FindOutsideQuotes(line, u'=');
    std::u16string values = line;
    if (equals != std::u16string::npos) {
        entry.key = Unquote(Trim(line.substr(0, equals)));
        entry.keyed = true;
        values = line.substr(equals + 1);
    }
    size_t from = 0;
    for (;;) {
        size_t comma = FindOutsideQuotes(values, u',', from);
        const bool last = comma == std::u16string::npos;
        if (last) comma = values.size();
        entry.fields.push_back(Unquote(Trim(values.substr(from, comma - from))));
        if (last) break;
        from = comma + 1;
    }
    m_sections[section].push_back(std::move(entry));
}

const std::vector<InfLine>& InfFile::Section(const std::u16string& name) const {
    static const std::vector<InfLine> kEmpty;
    const auto found = m_sections.find(Fold(name));
    return found == m_sections.end() ? kEmpty : found->second;
}

bool InfFile::Has(const std::u16string& name) const { return m_sections.count(Fold(name)) != 0; }

std::u16string InfFile::Expand(const std::u16string& text) const {
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t close = text[i] == u'%' ? text.find(u'%', i + 1) : std::u16string::npos;
        if (close == std::u16string::npos) {
            out.push_back(text[i]);
            continue;
        }
        if (close == i + 1) {
            out.push_back(u'%');
        } else {
            const auto found = m_strings.find(Fold(text.substr(i + 1, close - i - 1)));
            out += found != m_strings.end() ? found->second : text.substr(i, close - i + 1);
        }
        i = close;
    }
    return out;
}

std::u16string InfFile::Value(const std::u16string& section, const char16_t* key) const {
    for (const InfLine& line : Section(section))
        if (SameInfName(line.key, key)) return Expand(line.fields[0]);
    return std::u16string();
}

std::vector<InfModel> InfFile::Models(bool amd64) const {
    std::vector<InfModel> models;
    const std::u16string prefix = amd64 ? u"ntamd64" : u"ntx86";
    for (const InfLine& maker : Section(u"Manufacturer")) {
        const std::u16string& base = maker.fields[0];
        if (base.empty()) continue;
        std::u16string section = base;
        for (size_t i = 1; i < maker.fields.size(); ++i) {
            const std::u16string decoration = Fold(maker.fields[i]);
            if (decoration.compare(0, prefix.size(), prefix) == 0 && Has(base + u"." + maker.fields[i])) {
                section = base + u"." + maker.fields[i];
                break;
            }
        }
        const std::u16string manufacturer = Expand(maker.key.empty() ? base : maker.key);
        for (const InfLine& line : Section(section)) {
            if (!line.keyed || line.fields[0].empty()) continue;
            InfModel model;
            model.manufacturer = manufacturer;
            model.description = Expand(line.key);
            model.installSection = line.fields[0];
            for (size_t i = 1; i < line.fields.size(); ++i)
                if (!line.fields[i].empty()) model.ids.push_back(Expand(line.fields[i]));
            models.push_back(std::move(model));
        }
    }
    return models;
}

std::u16string InfFile::DecoratedSection(const std::u16string& base, bool amd64) const {
    const std::u16string decorated = base + (amd64 ? u".NTamd64" : u".NTx86");
    if (Has(decorated)) return decorated;
    if (Has(base + u".NT")) return base + u".NT";
    return base;
}

}  // namespace kqplatform
