// The print system's user-interface entry point: driver installation from an
// INF file and test pages.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include "platform/src/RegistryTree.h"
#include "platform/src/SpoolDrivers.h"
#include "platform/src/SpoolJobs.h"
#include "platform/src/SpoolPrinters.h"
#include "platform/WinError.h"
#include "platform/WinPath.h"
#include "platform/WinPrintUi.h"

using namespace kqplatform;
using namespace kqplatform::spool;

namespace {

struct Options {
    bool installDriver = false;  // /ia
    bool testPage = false;       // /k
    std::u16string model;        // /m
    std::u16string inf;          // /f
    std::u16string architecture; // /h
    std::u16string queue;        // /n
};

// Splits a command line at blanks; double quotes group and are dropped.
std::vector<std::u16string> Tokens(const std::u16string& line) {
    std::vector<std::u16string> tokens;
    std::u16string current;
    bool quoted = false;
    bool any = false;
    for (char16_t c : line) {
        if (c == u'"') {
            quoted = !quoted;
            any = true;
        } else if ((c == u' ' || c == u'\t') && !quoted) {
            if (any) tokens.push_back(current);
            current.clear();
            any = false;
        } else {
            current.push_back(c);
            any = true;
        }
    }
    if (any) tokens.push_back(current);
    return tokens;
}

DWORD ParseOptions(const std::u16string& line, Options& options) {
    std::vector<std::u16string> tokens = Tokens(line);
    for (size_t i = 0; i < tokens.size(); ++i) {
        const std::u16string& token = tokens[i];
        auto value = [&](std::u16string& out) {
            if (i + 1 >= tokens.size()) return false;
            out = tokens[++i];
            return true;
        };
        std::u16string ignored;
        if (token == u"/ia") {
            options.installDriver = true;
        } else if (token == u"/k") {
            options.testPage = true;
        } else if (token == u"/q" || token == u"/K") {
        } else if (token == u"/m") {
            if (!value(options.model)) return ERROR_INVALID_PARAMETER;
        } else if (token == u"/f") {
            if (!value(options.inf)) return ERROR_INVALID_PARAMETER;
        } else if (token == u"/h") {
            if (!value(options.architecture)) return ERROR_INVALID_PARAMETER;
        } else if (token == u"/n") {
            if (!value(options.queue)) return ERROR_INVALID_PARAMETER;
        } else if (token == u"/v") {
            if (!value(ignored)) return ERROR_INVALID_PARAMETER;
        } else {
            return ERROR_INVALID_PARAMETER;
        }
    }
    if (options.installDriver == options.testPage) return ERROR_INVALID_PARAMETER;
    if (options.installDriver && (options.model.empty() || options.inf.empty())) return ERROR_INVALID_PARAMETER;
    if (options.testPage && options.queue.empty()) return ERROR_INVALID_PARAMETER;
    return ERROR_SUCCESS;
}

// ---- INF files ----------------------------------------------------------------------------
struct InfLine {
    std::u16string key;                 // empty for a line without '='
    std::vector<std::u16string> fields; // the values, comma-separated
};

class Inf {
public:
    bool Load(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        if (!file) return false;
        std::stringstream bytes;
        bytes << file.rdbuf();
        std::string raw = bytes.str();
        std::u16string text;
        if (raw.compare(0, 2, "\xFF\xFE") == 0) {
            text = regtree::NameFromBytes(std::vector<BYTE>(raw.begin() + 2, raw.end()));
        } else {
            if (raw.compare(0, 3, "\xEF\xBB\xBF") == 0) raw = raw.substr(3);
            text = FromUtf8(raw);
        }
        std::u16string section;
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find(u'\n', start);
            if (end == std::u16string::npos) end = text.size();
            std::u16string line = StripComment(text.substr(start, end - start));
            start = end + 1;
            line = Trim(line);
            if (line.empty()) continue;
            if (line.front() == u'[') {
                size_t close = line.find(u']');
                section = Lower(Trim(line.substr(1, close == std::u16string::npos ? std::u16string::npos : close - 1)));
                m_sections[section];
                continue;
            }
            InfLine entry;
            size_t equals = FindOutsideQuotes(line, u'=');
            std::u16string values = line;
            if (equals != std::u16string::npos) {
                entry.key = Unquote(Trim(line.substr(0, equals)));
                values = line.substr(equals + 1);
            }
            size_t from = 0;
            while (from <= values.size()) {
                size_t comma = FindOutsideQuotes(values, u',', from);
                if (comma == std::u16string::npos) comma = values.size();
                entry.fields.push_back(Unquote(Trim(values.substr(from, comma - from))));
                from = comma + 1;
            }
            m_sections[section].push_back(entry);
        }
        for (const InfLine& line : Section(u"strings")) {
            if (!line.key.empty() && !line.fields.empty()) m_strings[Lower(line.key)] = line.fields[0];
        }
        return true;
    }

    const std::vector<InfLine>& Section(const std::u16string& name) const {
        static const std::vector<InfLine> kEmpty;
        auto found = m_sections.find(Lower(name));
        return found == m_sections.end() ? kEmpty : found->second;
    }
    bool Has(const std::u16string& name) const { return m_sections.count(Lower(name)) != 0; }

    // %name% replaced from [Strings].
    std::u16string Expand(const std::u16string& text) const {
        std::u16string out;
        for (size_t i = 0; i < text.size(); ++i) {
            size_t close = text[i] == u'%' ? text.find(u'%', i + 1) : std::u16string::npos;
            if (close == std::u16string::npos) {
                out.push_back(text[i]);
                continue;
            }
            auto found = m_strings.find(Lower(text.substr(i + 1, close - i - 1)));
            out += found != m_strings.end() ? found->second : text.substr(i, close - i + 1);
            i = close;
        }
        return out;
    }

    // A key's first value in a section, expanded.
    std::u16string Value(const std::u16string& section, const char16_t* key) const {
        for (const InfLine& line : Section(section)) {
            if (SameName(line.key, key) && !line.fields.empty()) return Expand(line.fields[0]);
        }
        return std::u16string();
    }

private:
    static std::u16string Trim(const std::u16string& text) {
        size_t begin = text.find_first_not_of(u" \t\r");
        if (begin == std::u16string::npos) return std::u16string();
        size_t end = text.find_last_not_of(u" \t\r");
        return text.substr(begin, end - begin + 1);
    }
    static size_t FindOutsideQuotes(const std::u16string& text, char16_t c, size_t from = 0) {
        bool quoted = false;
        for (size_t i = from; i < text.size(); ++i) {
            if (text[i] == u'"') quoted = !quoted;
            if (text[i] == c && !quoted) return i;
        }
        return std::u16string::npos;
    }
    static std::u16string StripComment(const std::u16string& line) {
        size_t at = FindOutsideQuotes(line, u';');
        return at == std::u16string::npos ? line : line.substr(0, at);
    }
    static std::u16string Unquote(const std::u16string& text) {
        if (text.size() >= 2 && text.front() == u'"' && text.back() == u'"') return text.substr(1, text.size() - 2);
        return text;
    }

    std::map<std::u16string, std::vector<InfLine>> m_sections;
    std::map<std::u16string, std::u16string> m_strings;
};

std::u16string EnvironmentOf(const std::u16string& architecture) {
    if (architecture.empty() || SameName(architecture, u"x64") || SameName(architecture, u"Windows x64")) {
        return u"Windows x64";
    }
    if (SameName(architecture, u"Intel") || SameName(architecture, u"x86") ||
        SameName(architecture, u"Windows NT x86")) {
        return u"Windows NT x86";
    }
    return std::u16string();
}

// The section for the architecture's decoration, else the plain one.
std::u16string Decorated(const Inf& inf, const std::u16string& base, const std::u16string& environment) {
    const char16_t* decoration = environment == u"Windows x64" ? u".NTamd64" : u".NTx86";
    if (inf.Has(base + decoration)) return base + decoration;
    if (inf.Has(base + u".NT")) return base + u".NT";
    return base;
}

DWORD InstallDriver(const Options& options) {
    if (!EffectiveIdentity()->admin) return ERROR_ACCESS_DENIED;
    std::u16string environment = EnvironmentOf(options.architecture);
    if (environment.empty()) return ERROR_INVALID_ENVIRONMENT;
    std::string infPath;
    if (!PlatformWindowsPathToLinux(options.inf.c_str(), infPath)) return ERROR_PATH_NOT_FOUND;
    Inf inf;
    if (!inf.Load(infPath)) return ERROR_FILE_NOT_FOUND;

    // The model among the manufacturers' model sections.
    std::u16string installSection, manufacturer, hardwareId, modelName;
    for (const InfLine& maker : inf.Section(u"Manufacturer")) {
        if (maker.fields.empty() || !installSection.empty()) continue;
        std::u16string base = maker.fields[0];
        std::u16string models = base;
        for (size_t i = 1; i < maker.fields.size(); ++i) {
            std::u16string decoration = Lower(maker.fields[i]);
            bool matches = environment == u"Windows x64" ? decoration.rfind(u"ntamd64", 0) == 0
                                                         : decoration.rfind(u"ntx86", 0) == 0;
            if (matches && inf.Has(base + u"." + maker.fields[i])) models = base + u"." + maker.fields[i];
        }
        for (const InfLine& model : inf.Section(models)) {
            if (model.fields.empty() || !SameName(inf.Expand(model.key), options.model)) continue;
            modelName = inf.Expand(model.key);
            installSection = model.fields[0];
            manufacturer = inf.Expand(maker.key.empty() ? base : maker.key);
            if (model.fields.size() > 1) hardwareId = model.fields[1];
            break;
        }
    }
    if (installSection.empty()) return ERROR_UNKNOWN_PRINTER_DRIVER;
    std::u16string install = Decorated(inf, installSection, environment);
    if (!inf.Has(install)) return ERROR_UNKNOWN_PRINTER_DRIVER;

    // The driver's files: from the install section, or its data section.
    std::u16string dataSection = inf.Value(install, u"DataSection");
    auto file = [&](const char16_t* key) {
        std::u16string value = inf.Value(install, key);
        return value.empty() && !dataSection.empty() ? inf.Value(dataSection, key) : value;
    };
    std::u16string driverFile = file(u"DriverFile");
    std::u16string dataFile = file(u"DataFile");
    std::u16string configFile = file(u"ConfigFile");
    std::u16string helpFile = file(u"HelpFile");
    if (driverFile.empty()) return ERROR_INVALID_DATA;
    std::vector<std::u16string> copied;
    for (const InfLine& line : inf.Section(install)) {
        if (!SameName(line.key, u"CopyFiles")) continue;
        for (const std::u16string& field : line.fields) {
            if (field.empty()) continue;
            if (field[0] == u'@') {
                copied.push_back(inf.Expand(field.substr(1)));
                continue;
            }
            for (const InfLine& entry : inf.Section(field)) {
                const std::u16string& name = entry.key.empty() ? entry.fields[0] : entry.key;
                if (!name.empty()) copied.push_back(inf.Expand(name));
            }
        }
    }
    for (const std::u16string& main : {driverFile, dataFile, configFile, helpFile}) {
        bool listed = false;
        for (const std::u16string& name : copied) listed = listed || SameName(name, main);
        if (!main.empty() && !listed) copied.push_back(main);
    }

    // Copy every file from the INF's folder into the driver directory.
    size_t slash = options.inf.find_last_of(u'\\');
    std::u16string sourceFolder = slash == std::u16string::npos ? std::u16string(u".") : options.inf.substr(0, slash);
    std::vector<std::pair<std::string, std::string>> copies;
    for (const std::u16string& name : copied) {
        // Plain file names only: the INF may not lead a copy out of the two folders.
        if (name.find_first_of(u"\\/") != std::u16string::npos) return ERROR_INVALID_DATA;
        std::string source, target;
        if (!PlatformWindowsPathToLinux((sourceFolder + u"\\" + name).c_str(), source) ||
            !PlatformWindowsPathToLinux(DriverFilePath(environment, 3, name).c_str(), target)) {
            return ERROR_PATH_NOT_FOUND;
        }
        std::error_code error;
        if (!std::filesystem::is_regular_file(source, error)) return ERROR_FILE_NOT_FOUND;
        copies.emplace_back(source, target);
    }
    for (const auto& copy : copies) {
        std::error_code error;
        std::filesystem::copy_file(copy.first, copy.second, std::filesystem::copy_options::overwrite_existing, error);
        if (error) return ERROR_ACCESS_DENIED;
    }

    DriverRow driver;
    driver.name = modelName;
    driver.environment = environment;
    driver.version = 3;
    driver.driverPath = DriverFilePath(environment, 3, driverFile);
    driver.dataFile = DriverFilePath(environment, 3, dataFile);
    driver.configFile = DriverFilePath(environment, 3, configFile);
    driver.helpFile = helpFile.empty() ? std::u16string() : DriverFilePath(environment, 3, helpFile);
    for (const std::u16string& name : copied) {
        bool main = SameName(name, driverFile) || SameName(name, dataFile) || SameName(name, configFile) ||
                    SameName(name, helpFile);
        if (!main) driver.dependentFiles.push_back(DriverFilePath(environment, 3, name));
    }
    driver.monitor = inf.Value(install, u"LanguageMonitor");
    driver.datatype = inf.Value(install, u"DefaultDataType");
    driver.hardwareId = hardwareId;
    driver.manufacturer = manufacturer;
    driver.infPath = options.inf;
    SpoolStore::Current()->Write([&](SqlConnection& db) { SaveDriver(db, driver); });
    return ERROR_SUCCESS;
}

DWORD PrintTestPage(const Options& options) {
    std::shared_ptr<const Identity> who = EffectiveIdentity();
    return SpoolStore::Current()->Write([&](SqlConnection& db) -> DWORD {
        std::optional<PrinterRow> printer = FindPrinter(db, options.queue);
        if (!printer) return ERROR_INVALID_PRINTER_NAME;
        JobRow job;
        job.printer = printer->id;
        job.id = NextJobId(db);
        job.position = NextPosition(db, printer->id);
        job.document = u"Test Page";
        job.user = who->name;
        job.machine = LocalServer();
        job.printProcessor = printer->printProcessor;
        job.pages = 1;
        job.submitted = NowMilliseconds();
        SaveJob(db, job);
        return ERROR_SUCCESS;
    });
}

}  // namespace

DWORD PrintUIEntryW(HWND hwnd, HINSTANCE hinst, LPCWSTR pszCmdLine, int nCmdShow) {
    return GuardedStatus([&]() -> DWORD {
        if (pszCmdLine == nullptr) return ERROR_INVALID_PARAMETER;
        Options options;
        DWORD status = ParseOptions(pszCmdLine, options);
        if (status != ERROR_SUCCESS) return status;
        return options.installDriver ? InstallDriver(options) : PrintTestPage(options);
    });
}
