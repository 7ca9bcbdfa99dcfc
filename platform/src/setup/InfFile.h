#pragma once
// The one reader of setup information (INF) files, for the print system's
// driver installation (PrintUIEntryW /ia) and the device installation of
// "setupapi.dll" and "newdev.dll". An INF is UTF-16LE with its byte-order
// mark, else UTF-8 (a byte-order mark dropped); lines are joined where one
// ends in a backslash outside quotes; ';' outside quotes starts a comment;
// "[name]" starts a section (names ignore case; a section written twice is
// one); other lines are "key = value, value, ..." or values alone, each
// value trimmed and unquoted ("" inside quotes is one quote). %name% is
// replaced from [Strings] when asked, "%%" is one '%'.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace kqplatform {

struct InfLine {
    std::u16string key;                  // empty for a line without '='
    bool keyed = false;                  // the line has a '='
    std::vector<std::u16string> fields;  // the values; at least one
};

// A model line of a manufacturer's models section.
struct InfModel {
    std::u16string manufacturer;    // the [Manufacturer] key, expanded (the section name without one)
    std::u16string description;     // the model line's key, expanded
    std::u16string installSection;  // its first value, as written
    std::vector<std::u16string> ids;  // the hardware id, then the compatible ids
};

class InfFile {
public:
    // Files larger than this are refused as no INF.
    static constexpr size_t kMaxBytes = 8u << 20;
    // Sections and lines kept at most; further ones are dropped.
    static constexpr size_t kMaxLines = 200000;

    // False when the file cannot be read or is too large.
    bool Load(const std::string& linuxPath);
    // False when the bytes are too many.
    bool Parse(const std::string& bytes);

    const std::vector<InfLine>& Section(const std::u16string& name) const;
    bool Has(const std::u16string& name) const;
    // %name% replaced from [Strings]; an unknown name stays as written.
    std::u16string Expand(const std::u16string& text) const;
    // A key's first value in a section, expanded; empty when missing.
    std::u16string Value(const std::u16string& section, const char16_t* key) const;

    // The models of every manufacturer, each from its models section for the
    // architecture (a decoration beginning "NTamd64" or "NTx86" that names an
    // existing section, else the plain section).
    std::vector<InfModel> Models(bool amd64) const;
    // The install section for the architecture: base.NTamd64 (or .NTx86),
    // else base.NT, else base.
    std::u16string DecoratedSection(const std::u16string& base, bool amd64) const;

private:
    void AddLine(const std::u16string& section, const std::u16string& line);

    std::map<std::u16string, std::vector<InfLine>> m_sections;
    std::map<std::u16string, std::u16string> m_strings;
    size_t m_lines = 0;
};

// ASCII letters folded, for names.
bool SameInfName(const std::u16string& a, const std::u16string& b);

}  // namespace kqplatform
