#pragma once
// An installation medium on drive D: of the test's machine root, built from
// the fixture folder tests/media/<fixture>/ with the project's English text
// table as "Windows Utilities\LanguageFiles\en-us\kqtxt.dll". Paths are
// below the medium's root ("Windows Utilities\Installer64\global.txt").
#include <string>

namespace kqtest {

class Medium {
public:
    explicit Medium(const std::string& fixture);
    // The program linked (a hard link, else a copy) as the file at path;
    // answers its Linux path.
    std::string Link(const std::string& program, const std::u16string& path) const;
    // A file (a marker when empty), replaced when present.
    void Put(const std::u16string& path, const std::string& content = "") const;
    void Drop(const std::u16string& path) const;
    // The Windows path of a file of the medium.
    static std::u16string Path(const std::u16string& path) { return u"D:\\" + path; }
};

}  // namespace kqtest
