#include "installer/installer2/devices/WebInstallCookies.h"

#include <sqlite3.h>

#include <string>
#include <vector>

#include "installer/installer2/records/InstallerContext.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/files/WinPath.h"
#include "platform/system/WinString.h"
#include "platform/process/WinThread.h"
#include "utilities/utilitiesdll/machine/MiscRoutines.h"

namespace {

const char kInfoName[] = "printerinstallinfo";
const char kInfoValue[] = "thisprinterhasthedata";
const char kPrinterName[] = "printer2install";
const char kPrinterValue[] = "thisistheprinter";
const char kMozillaPath[] = "/disk0/vntrhd/";
// Store files larger than this are passed over.
constexpr DWORD kMaxStoreBytes = 64u << 20;

std::string Narrow(const CZString& text) {
    const int needed = WideCharToMultiByte(CP_ACP, 0, text.c_str(), text.GetLength(), nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(needed > 0 ? needed : 0), '\0');
    if (needed > 0)
        WideCharToMultiByte(CP_ACP, 0, text.c_str(), text.GetLength(), narrow.data(), needed, nullptr, nullptr);
    return narrow;
}

CZString Wide(const std::string& text) {
    const int needed = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::u16string wide(static_cast<size_t>(needed > 0 ? needed : 0), u'\0');
    if (needed > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), needed);
    return CZString(wide.c_str());
}

bool ReadBytes(const CZString& path, std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD high = 0;
    const DWORD size = GetFileSize(file, &high);
    bool ok = high == 0 && size != INVALID_FILE_SIZE && size <= kMaxStoreBytes;
    if (ok) {
        bytes.assign(size, '\0');
        DWORD read = 0;
        ok = size == 0 || (ReadFile(file, bytes.data(), size, &read, nullptr) && read == size);
    }
    CloseHandle(file);
    return ok;
}

bool WriteBytes(const CZString& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = bytes.empty() ||
                    (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                     written == bytes.size());
    CloseHandle(file);
    return ok;
}

struct Listing {
    std::vector<CZString> folders;  // folder + name + "\"
    std::vector<CZString> files;    // folder + name
    CZString stopFile;              // the first file of the wanted name, when asked for
};

// The folder's entries in listing order; with stopAt, the listing ends at
// the first file of that name (case ignored).
Listing ListFolder(const CZString& folder, const WCHAR* stopAt) {
    Listing listing;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((folder + u"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return listing;
    do {
        const CZString name(found.cFileName);
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            if (name != u"." && name != u"..") listing.folders.push_back(folder + name + u"\\");
            continue;
        }
        listing.files.push_back(folder + name);
        if (stopAt != nullptr && name.CompareNoCase(stopAt) == 0) {
            listing.stopFile = folder + name;
            break;
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return listing;
}

CZString WithTrailingBackslash(const CZString& folder) {
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] == u'\\') return folder;
    return folder + u"\\";
}

// The application-data folder + name + "\"; empty when the system has none.
CZString DefaultFolder(int csidl, const WCHAR* name) {
    CZString path;
    MiscRoutines routines;
    if (!routines.GetCSIDLPath(path, csidl) || path.IsEmpty()) return CZString();
    return WithTrailingBackslash(path) + name + u"\\";
}

bool EndsWithTxt(const CZString& path) {
    return path.GetLength() >= 4 && path.Mid(path.GetLength() - 4).CompareNoCase(u".txt") == 0;
}

// The text after the marker at 'at' up to the next '/'; false when no '/'
// follows.
bool HostAfter(const std::string& text, size_t at, size_t markerLength, std::string& host) {
    const size_t from = at + markerLength;
    const size_t slash = text.find('/', from);
    if (slash == std::string::npos) return false;
    host = text.substr(from, slash - from);
    return true;
}

// The line around position at: from after the previous line feed to before
// the next one (a carriage return before it stays).
void LineAround(const std::string& text, size_t at, size_t& start, size_t& end) {
    const size_t feed = at == 0 ? std::string::npos : text.rfind('\n', at - 1);
    start = feed == std::string::npos ? 0 : feed + 1;
    end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
}

// The domain of a whole cookie line of cookies.txt naming the cookie: seven
// tab-separated fields (domain, subdomains flag, path, secure flag, expiry,
// name, value; a carriage return before the line feed aside) with that name
// and value; the first field without one leading '.'. Empty for any other
// line and for a line without a domain.
std::string CookieDomain(const std::string& line, const char* name, const char* value) {
    const std::string text = !line.empty() && line.back() == '\r' ? line.substr(0, line.size() - 1) : line;
    std::vector<std::string> fields;
    for (size_t from = 0;;) {
        const size_t tab = text.find('\t', from);
        fields.push_back(text.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
        if (tab == std::string::npos) break;
        from = tab + 1;
    }
    if (fields.size() != 7 || fields[5] != name || fields[6] != value) return std::string();
    std::string domain = fields[0];
    if (!domain.empty() && domain[0] == '.') domain.erase(0, 1);
    return domain;
}

// One cookie of an Internet Explorer cookie file: its lines (name, value,
// host and path, flags and times) through the line "*" that ends it.
struct IeRecord {
    size_t start = 0, end = 0;  // end: after the "*" line, or the file's end
    bool hostLineEnded = false;  // a line feed follows the host line
    std::string host;
};

// The first whole cookie of the file with that name and value (and, given
// a model, naming it): a record from the file's start or after a "*" line,
// its first two lines the name and value exactly, its third line the host
// up to a '/', the host not empty. False when there is none.
bool FindIeRecord(const std::string& text, const char* name, const char* value, const std::string* model,
                  IeRecord& record) {
    for (size_t start = 0; start < text.size();) {
        size_t end = start;
        std::vector<std::string> lines;
        bool lastEnded = false;
        while (end < text.size()) {
            const size_t feed = text.find('\n', end);
            const size_t stop = feed == std::string::npos ? text.size() : feed;
            lines.push_back(text.substr(end, stop - end));
            lastEnded = feed != std::string::npos;
            end = lastEnded ? feed + 1 : text.size();
            if (lines.back() == "*") break;
        }
        const size_t slash = lines.size() > 2 ? lines[2].find('/') : std::string::npos;
        if (slash != std::string::npos && slash > 0 && lines[0] == name && lines[1] == value &&
            (model == nullptr || text.substr(start, end - start).find(*model) != std::string::npos)) {
            record.start = start;
            record.end = end;
            record.hostLineEnded = lines.size() > 3 || lastEnded;
            record.host = lines[2].substr(0, slash);
            return true;
        }
        start = end;
    }
    return false;
}

// The file without the record; a file left empty is deleted.
void RemoveIeRecord(const CZString& file, const std::string& text, const IeRecord& record) {
    std::string kept = text;
    kept.erase(record.start, record.end - record.start);
    if (kept.empty()) DeleteFileW(file.c_str());
    else WriteBytes(file, kept);
}

struct NetscapeLines {
    bool found = false;
    size_t infoStart = 0, infoEnd = 0, printerStart = 0, printerEnd = 0;
    std::string domain;  // the printer line's
};

NetscapeLines FindNetscapeLines(const std::string& text, const std::string& model) {
    NetscapeLines lines;
    const std::string info = std::string(kInfoName) + "\t" + kInfoValue;
    const std::string printer = std::string(kPrinterName) + "\t" + kPrinterValue;
    bool haveInfo = false;
    std::string infoDomain;
    for (size_t at = text.find(info); at != std::string::npos; at = text.find(info, at + 1)) {
        size_t start = 0, end = 0;
        LineAround(text, at, start, end);
        const std::string line = text.substr(start, end - start);
        if (line.find(model) == std::string::npos) continue;
        const size_t slash = line.find('/');
        if (slash == std::string::npos || line.find('\t', slash) == std::string::npos) continue;
        const std::string domain = CookieDomain(line, kInfoName, kInfoValue);
        if (domain.empty()) continue;
        haveInfo = true;
        infoDomain = domain;
        lines.infoStart = start;
        lines.infoEnd = end;
    }
    if (!haveInfo) return lines;
    for (size_t at = text.find(printer); at != std::string::npos; at = text.find(printer, at + 1)) {
        size_t start = 0, end = 0;
        LineAround(text, at, start, end);
        const std::string domain = CookieDomain(text.substr(start, end - start), kPrinterName, kPrinterValue);
        if (domain.empty() || domain != infoDomain) continue;
        lines.found = true;
        lines.domain = domain;
        lines.printerStart = start;
        lines.printerEnd = end;
    }
    return lines;
}

struct MozillaRecords {
    bool found = false;
    std::string host;
};

MozillaRecords FindMozillaRecords(const std::string& bytes, const std::string& model) {
    // A searchable text of the same length: each run of NUL bytes one
    // carriage return and blanks.
    std::string text = bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\0') continue;
        text[i] = '\r';
        while (i + 1 < text.size() && text[i + 1] == '\0') text[++i] = ' ';
    }
    MozillaRecords records;
    const std::string info = std::string(kInfoName) + kInfoValue;
    const std::string printer = std::string(kPrinterName) + kPrinterValue;
    bool haveInfo = false;
    std::string infoHost;
    for (size_t at = text.find(info); at != std::string::npos; at = text.find(info, at + 1)) {
        const size_t path = text.find(kMozillaPath, at + info.size());
        if (path == std::string::npos) break;
        const size_t end = text.find('/', path + sizeof(kMozillaPath) - 1);
        const std::string record = text.substr(at, (end == std::string::npos ? text.size() : end) - at);
        if (record.find(model) == std::string::npos) continue;
        haveInfo = true;
        infoHost = text.substr(at + info.size(), path - at - info.size());
    }
    if (!haveInfo) return records;
    for (size_t at = text.find(printer); at != std::string::npos; at = text.find(printer, at + 1)) {
        std::string host;
        if (!HostAfter(text, at, printer.size(), host) || host != infoHost) continue;
        records.found = true;
        records.host = infoHost;
        break;
    }
    return records;
}

// The two cookies' rows of the host deleted in one transaction, their
// content zeroed; a busy or read-only store stays as it is. True when they
// went.
bool DeleteMozillaCookies(const CZString& store, const std::string& host, const std::string& model) {
    std::string path;
    if (!PlatformWindowsPathToLinux(store.c_str(), path)) return false;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_busy_timeout(db, 0);
    bool ok = sqlite3_exec(db, "PRAGMA secure_delete = ON; BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    const char* const deletes[] = {
        "DELETE FROM moz_cookies WHERE name = 'printerinstallinfo' AND value = 'thisprinterhasthedata' "
        "AND host = ?1 AND substr(path, 1, 14) = '/disk0/vntrhd/' AND instr(path, ?2) > 0",
        "DELETE FROM moz_cookies WHERE name = 'printer2install' AND value = 'thisistheprinter' AND host = ?1",
    };
    for (const char* sql : deletes) {
        if (!ok) break;
        sqlite3_stmt* statement = nullptr;
        ok = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK;
        if (ok) {
            sqlite3_bind_text(statement, 1, host.c_str(), static_cast<int>(host.size()), SQLITE_TRANSIENT);
            if (sqlite3_bind_parameter_count(statement) > 1)
                sqlite3_bind_text(statement, 2, model.c_str(), static_cast<int>(model.size()), SQLITE_TRANSIENT);
            ok = sqlite3_step(statement) == SQLITE_DONE;
        }
        sqlite3_finalize(statement);
    }
    if (ok) ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    if (!ok) {
        CZString line(u"ZDriverInstaller: the cookie store ");
        line += store;
        line += u" is busy or read-only; its cookies stay";
        OutputDebugStringW(line.c_str());
    }
    return ok;
}

}  // namespace

bool IdentifyPrinterAtHost(const CZString& host, PrintingDevice& device) {
    return device.GetIdentification(host, true, false, true, CZString());
}

std::string NetscapeCookieHost(const std::string& text, const std::string& model) {
    const NetscapeLines lines = FindNetscapeLines(text, model);
    return lines.found ? lines.domain : std::string();
}

std::string MozillaCookieHost(const std::string& bytes, const std::string& model) {
    const MozillaRecords records = FindMozillaRecords(bytes, model);
    return records.found ? records.host : std::string();
}

bool ScanInternetExplorerCookies(const CZString& model, const CZString& given, PrintingDevice& device,
                                 const IdentifyPrinter& identify) {
    CZString folder = given;
    if (folder.IsEmpty()) {
        MiscRoutines routines;
        if (!routines.GetCSIDLPath(folder, CSIDL_COOKIES) || folder.IsEmpty()) return false;
        folder = WithTrailingBackslash(folder);
    }
    const Listing listing = ListFolder(folder, nullptr);
    const std::string modelText = Narrow(model);
    // Only whole cookies of a named host are taken, and of a file only the
    // cookie taken goes; the file goes when nothing else is left in it.
    std::string infoHost;
    bool haveInfo = false;
    for (const CZString& file : listing.files) {
        std::string text;
        IeRecord record;
        if (!ReadBytes(file, text) || !FindIeRecord(text, kInfoName, kInfoValue, &modelText, record)) continue;
        infoHost = record.host;
        haveInfo = true;
        if (record.hostLineEnded) {
            RemoveIeRecord(file, text, record);
            break;
        }
    }
    if (haveInfo) {
        for (const CZString& file : listing.files) {
            if (!EndsWithTxt(file)) continue;
            std::string text;
            IeRecord record;
            if (!ReadBytes(file, text) || !FindIeRecord(text, kPrinterName, kPrinterValue, nullptr, record) ||
                record.host != infoHost)
                continue;
            RemoveIeRecord(file, text, record);
            return identify(Wide(infoHost), device);
        }
    }
    for (const CZString& sub : listing.folders)
        if (ScanInternetExplorerCookies(model, sub, device, identify)) return true;
    return false;
}

bool ScanNetscapeCookies(const CZString& model, const CZString& given, PrintingDevice& device,
                         const IdentifyPrinter& identify) {
    CZString folder = given;
    if (folder.IsEmpty()) {
        folder = DefaultFolder(CSIDL_APPDATA, u"Netscape");
        if (folder.IsEmpty()) return false;
    }
    const Listing listing = ListFolder(folder, u"cookies.txt");
    if (!listing.stopFile.IsEmpty()) {
        std::string text;
        if (ReadBytes(listing.stopFile, text)) {
            const NetscapeLines lines = FindNetscapeLines(text, Narrow(model));
            if (lines.found) {
                // Both lines' text goes; their line breaks stay. The later
                // line first, so the earlier one's place holds.
                std::string kept = text;
                const bool infoFirst = lines.infoStart < lines.printerStart;
                const size_t laterStart = infoFirst ? lines.printerStart : lines.infoStart;
                const size_t laterEnd = infoFirst ? lines.printerEnd : lines.infoEnd;
                const size_t earlierStart = infoFirst ? lines.infoStart : lines.printerStart;
                const size_t earlierEnd = infoFirst ? lines.infoEnd : lines.printerEnd;
                kept.erase(laterStart, laterEnd - laterStart);
                if (earlierStart != laterStart) kept.erase(earlierStart, earlierEnd - earlierStart);
                WriteBytes(listing.stopFile, kept);
                if (identify(Wide(lines.domain), device)) return true;
            }
        }
    }
    for (const CZString& sub : listing.folders)
        if (ScanNetscapeCookies(model, sub, device, identify)) return true;
    return false;
}

bool ScanMozillaCookies(const CZString& model, const CZString& given, PrintingDevice& device,
                        const IdentifyPrinter& identify) {
    CZString folder = given;
    if (folder.IsEmpty()) {
        folder = DefaultFolder(CSIDL_APPDATA, u"Mozilla");
        if (folder.IsEmpty()) return false;
    }
    const Listing listing = ListFolder(folder, u"cookies.sqlite");
    if (!listing.stopFile.IsEmpty()) {
        std::string bytes;
        if (ReadBytes(listing.stopFile, bytes)) {
            const std::string modelText = Narrow(model);
            const MozillaRecords records = FindMozillaRecords(bytes, modelText);
            if (records.found) {
                DeleteMozillaCookies(listing.stopFile, records.host, modelText);
                // Identified or not, the search of this store ends here.
                if (identify(Wide(records.host), device)) return true;
                return false;
            }
        }
    }
    for (const CZString& sub : listing.folders)
        if (ScanMozillaCookies(model, sub, device, identify)) return true;
    return false;
}

bool FindWebInstallCookie(const std::vector<CZString>& models, PrintingDevice& device,
                          const IdentifyPrinter& identify) {
    CZString cookies;
    MiscRoutines routines;
    if (routines.GetCSIDLPath(cookies, CSIDL_COOKIES) && !cookies.IsEmpty()) cookies = WithTrailingBackslash(cookies);
    else cookies = CZString();
    const CZString roamingMozilla = DefaultFolder(CSIDL_APPDATA, u"Mozilla");
    const CZString localMozilla = DefaultFolder(CSIDL_LOCAL_APPDATA, u"Mozilla");
    const CZString roamingNetscape = DefaultFolder(CSIDL_APPDATA, u"Netscape");
    const CZString localNetscape = DefaultFolder(CSIDL_LOCAL_APPDATA, u"Netscape");
    const auto available = [](const CZString& folder) {
        return !folder.IsEmpty() && GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES;
    };
    for (const CZString& model : models) {
        if (available(cookies) && ScanInternetExplorerCookies(model, cookies, device, identify)) return true;
        if (available(roamingMozilla) && ScanMozillaCookies(model, roamingMozilla, device, identify)) return true;
        if (available(localMozilla) && ScanMozillaCookies(model, localMozilla, device, identify)) return true;
        if (available(roamingMozilla) && ScanNetscapeCookies(model, roamingMozilla, device, identify)) return true;
        if (available(localMozilla) && ScanNetscapeCookies(model, localMozilla, device, identify)) return true;
        if (available(roamingNetscape) && ScanNetscapeCookies(model, roamingNetscape, device, identify)) return true;
        if (available(localNetscape) && ScanNetscapeCookies(model, localNetscape, device, identify)) return true;
    }
    return false;
}

bool FindWebInstallCookie(const InstallerModelData& models, PrintingDevice& device) {
    return FindWebInstallCookie(models.webInstallModels, device, IdentifyPrinterAtHost);
}
