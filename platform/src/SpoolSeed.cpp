// The machine description file: users, drivers, print processors, ports,
// queues, connections, forms and jobs (format in platform/WinSpool.h).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include "platform/src/IdentityAccounts.h"
#include "platform/src/RegistryStore.h"
#include "platform/src/RegistryTree.h"
#include "platform/src/SpoolBuffer.h"
#include "platform/src/SpoolDrivers.h"
#include "platform/src/SpoolJobs.h"
#include "platform/src/SpoolPorts.h"
#include "platform/src/SpoolPrinters.h"
#include "platform/WinError.h"
#include "platform/WinPath.h"
#include "platform/WinRegistry.h"
#include "platform/WinSecurity.h"
#include "platform/WinSpool.h"

using namespace kqplatform;
using namespace kqplatform::spool;

namespace {

struct SeedError {
    DWORD line;
};

struct Entry {
    std::string key;  // lower-case
    std::u16string value;
    DWORD line;
};

struct Section {
    std::string kind;  // lower-case
    std::u16string name;
    DWORD line;
    std::vector<Entry> entries;

    const Entry* Find(const char* key) const {
        for (const Entry& entry : entries) {
            if (entry.key == key) return &entry;
        }
        return nullptr;
    }
    std::u16string Get(const char* key, const std::u16string& fallback = std::u16string()) const {
        const Entry* entry = Find(key);
        return entry != nullptr ? entry->value : fallback;
    }
};

std::string Trim(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return std::string();
    size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

std::u16string Trim16(const std::u16string& text) {
    size_t begin = text.find_first_not_of(u" \t");
    if (begin == std::u16string::npos) return std::u16string();
    size_t end = text.find_last_not_of(u" \t");
    return text.substr(begin, end - begin + 1);
}

std::string LowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::vector<std::u16string> SplitList(const std::u16string& text, char16_t separator) {
    std::vector<std::u16string> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::u16string::npos) end = text.size();
        std::u16string piece = Trim16(text.substr(start, end - start));
        if (!piece.empty()) out.push_back(piece);
        start = end + 1;
    }
    return out;
}

bool ParseNumber(const std::u16string& text, std::uint64_t& out) {
    std::string narrow = ToUtf8(Trim16(text));
    if (narrow.empty()) return false;
    char* end = nullptr;
    errno = 0;
    unsigned long long value = std::strtoull(narrow.c_str(), &end, 0);
    if (errno != 0 || end == nullptr || *end != 0 || narrow[0] == '-') return false;
    out = value;
    return true;
}

DWORD Number(const Section& section, const char* key, DWORD fallback) {
    const Entry* entry = section.Find(key);
    if (entry == nullptr) return fallback;
    std::uint64_t value = 0;
    if (!ParseNumber(entry->value, value) || value > 0xFFFFFFFFu) throw SeedError{entry->line};
    return static_cast<DWORD>(value);
}

bool Flag(const Section& section, const char* key) {
    const Entry* entry = section.Find(key);
    if (entry == nullptr) return false;
    std::u16string value = Lower(entry->value);
    if (value == u"yes" || value == u"true" || value == u"1") return true;
    if (value == u"no" || value == u"false" || value == u"0") return false;
    throw SeedError{entry->line};
}

// The keys each kind of section takes; anything else is refused.
bool KnownKey(const std::string& kind, const std::string& key) {
    static const std::map<std::string, std::vector<std::string>> kKeys = {
        {"user", {"admin", "groups", "default"}},
        {"driver", {"environment", "version", "driver", "data", "config", "help", "dependent", "monitor", "datatype",
                    "printprocessor", "hardwareid", "manufacturer", "inf"}},
        {"printprocessor", {}},
        {"port", {"monitor", "description", "type", "hostname", "ipaddress", "deviceid", "server"}},
        {"printer", {"driver", "port", "share", "shared", "attributes", "printprocessor", "datatype", "comment",
                     "location", "sepfile", "parameters", "published", "priority"}},
        {"connection", {"driver", "port", "attributes", "printprocessor", "datatype", "comment", "location",
                        "sepfile", "parameters", "published", "priority"}},
        {"form", {"size", "area"}},
        {"colorprofile", {"profile", "user"}},
        {"wsddevice", {"ipaddress", "urls"}},
        {"directory", {"url"}},
        {"job", {"document", "user", "machine", "datatype", "parameters", "priority", "pages", "size", "status",
                 "submitted"}},
    };
    if (key.compare(0, 5, "data ") == 0) return kind == "printer" || kind == "connection";
    const std::vector<std::string>& keys = kKeys.at(kind);
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::vector<Section> Parse(const std::string& text) {
    std::vector<Section> sections;
    std::istringstream lines(text);
    std::string line;
    DWORD number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::string trimmed = Trim(line);
        if (number == 1 && trimmed.compare(0, 3, "\xEF\xBB\xBF") == 0) trimmed = Trim(trimmed.substr(3));
        if (trimmed.empty() || trimmed[0] == '#' || trimmed[0] == ';') continue;
        if (trimmed[0] == '[') {
            if (trimmed.back() != ']') throw SeedError{number};
            std::string inner = Trim(trimmed.substr(1, trimmed.size() - 2));
            size_t space = inner.find_first_of(" \t");
            Section section;
            section.kind = LowerAscii(inner.substr(0, space));
            section.name = space == std::string::npos ? std::u16string() : FromUtf8(Trim(inner.substr(space)));
            section.line = number;
            static const char* const kKinds[] = {"user", "driver", "printprocessor", "port", "printer",
                                                 "connection", "form", "job", "colorprofile",
                                                 "wsddevice", "directory"};
            bool known = false;
            for (const char* kind : kKinds) known = known || section.kind == kind;
            if (!known || section.name.empty()) throw SeedError{number};
            sections.push_back(std::move(section));
            continue;
        }
        size_t equals = trimmed.find('=');
        if (equals == std::string::npos || sections.empty()) throw SeedError{number};
        std::string key = Trim(trimmed.substr(0, equals));
        if (key.empty()) throw SeedError{number};
        // "data <path>" keeps its path's spelling; other keys are lower-cased.
        std::string lowered = LowerAscii(key);
        if (lowered.compare(0, 5, "data ") == 0) {
            key = "data " + Trim(key.substr(5));
        } else {
            key = lowered;
        }
        if (!KnownKey(sections.back().kind, key)) throw SeedError{number};
        sections.back().entries.push_back({key, FromUtf8(Trim(trimmed.substr(equals + 1))), number});
    }
    return sections;
}

std::vector<BYTE> TextBytes(const std::u16string& text) {
    std::vector<BYTE> bytes((text.size() + 1) * 2, 0);
    std::memcpy(bytes.data(), text.data(), text.size() * 2);
    return bytes;
}

// "type:payload" of a printer-data line.
void ParseData(const Entry& entry, DWORD& type, std::vector<BYTE>& data) {
    size_t colon = entry.value.find(u':');
    if (colon == std::u16string::npos) throw SeedError{entry.line};
    std::u16string kind = Lower(Trim16(entry.value.substr(0, colon)));
    std::u16string payload = entry.value.substr(colon + 1);
    data.clear();
    if (kind == u"sz" || kind == u"expand_sz") {
        type = kind == u"sz" ? REG_SZ : REG_EXPAND_SZ;
        data = TextBytes(payload);
    } else if (kind == u"multi_sz") {
        type = REG_MULTI_SZ;
        data = TextBytes(MultiString(SplitList(payload, u'|')));
    } else if (kind == u"dword" || kind == u"qword") {
        std::uint64_t value = 0;
        bool dword = kind == u"dword";
        if (!ParseNumber(payload, value) || (dword && value > 0xFFFFFFFFu)) throw SeedError{entry.line};
        type = dword ? REG_DWORD : 11u;  // REG_QWORD
        for (int i = 0; i < (dword ? 4 : 8); ++i) data.push_back(static_cast<BYTE>(value >> (8 * i)));
    } else if (kind == u"binary") {
        type = REG_BINARY;
        std::string hex;
        for (char16_t c : payload) {
            if (c == u' ' || c == u'\t' || c == u',') continue;
            bool digit = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
            if (!digit) throw SeedError{entry.line};
            hex.push_back(static_cast<char>(c));
        }
        if (hex.size() % 2 != 0) throw SeedError{entry.line};
        for (size_t i = 0; i < hex.size(); i += 2) {
            data.push_back(static_cast<BYTE>(std::stoul(hex.substr(i, 2), nullptr, 16)));
        }
    } else {
        throw SeedError{entry.line};
    }
}

std::int64_t ParseTime(const Entry& entry) {
    std::string text = ToUtf8(entry.value);
    std::tm parts{};
    int milliseconds = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    double second = 0;
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%lf", &year, &month, &day, &hour, &minute, &second) != 6 ||
        month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second < 0 || second >= 61) {
        throw SeedError{entry.line};
    }
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = static_cast<int>(second);
    milliseconds = static_cast<int>((second - parts.tm_sec) * 1000 + 0.5);
    return static_cast<std::int64_t>(timegm(&parts)) * 1000 + milliseconds;
}

// The standard TCP/IP monitor's configuration of local ports, for readers
// of the registry, in one transaction.
void WriteMonitorConfig(const std::vector<PortRow>& ports) {
    if (ports.empty()) return;
    std::shared_ptr<Hive> hive = RegistryStore::Current()->Machine();
    hive->Write([&](SqlConnection& db) {
        std::int64_t monitorPorts = regtree::kRootKey;
        for (const char16_t* part : {u"SYSTEM", u"CurrentControlSet", u"Control", u"Print", u"Monitors",
                                     u"Standard TCP/IP Port", u"Ports"}) {
            std::optional<regtree::KeyEntry> child = regtree::FindChild(db, monitorPorts, part);
            monitorPorts = child ? child->id : regtree::CreateChild(db, monitorPorts, part, u"", false);
        }
        for (const PortRow& port : ports) {
            std::optional<regtree::KeyEntry> child = regtree::FindChild(db, monitorPorts, port.name);
            std::int64_t key = child ? child->id : regtree::CreateChild(db, monitorPorts, port.name, u"", false);
            std::vector<BYTE> host = TextBytes(port.hostName);
            std::vector<BYTE> address = TextBytes(port.ipAddress);
            regtree::SetValue(db, key, u"HostName", REG_SZ, host.data(), host.size());
            regtree::SetValue(db, key, u"IPAddress", REG_SZ, address.data(), address.size());
        }
    });
}

PortRow PortOf(const Section& s) {
    PortRow port;
    port.name = s.name;
    port.server = s.Get("server");
    port.monitor = s.Get("monitor", u"Local Port");
    port.description = s.Get("description", port.monitor);
    port.type = Number(s, "type", PORT_TYPE_WRITE | PORT_TYPE_READ);
    port.deviceId = s.Get("deviceid");
    port.hostName = s.Get("hostname");
    port.ipAddress = s.Get("ipaddress");
    // A standard TCP/IP port named "IP_<address>" without an address has that one.
    bool tcp = SameName(port.monitor, kTcpMonitor);
    if (tcp && port.hostName.empty() && port.ipAddress.empty() && port.name.size() > 3 &&
        SameName(port.name.substr(0, 3), u"IP_")) {
        port.ipAddress = port.name.substr(3);
    }
    return port;
}

PrinterRow QueueOf(const Section& s, bool connection) {
    PrinterRow row;
    row.name = s.name;
    if (connection) {
        size_t slash = s.name.size() > 2 && s.name.compare(0, 2, u"\\\\") == 0 ? s.name.find(u'\\', 2)
                                                                               : std::u16string::npos;
        if (slash == std::u16string::npos || slash + 1 >= s.name.size()) throw SeedError{s.line};
        row.server = s.name.substr(0, slash);
        row.share = s.name.substr(slash + 1);
        row.attributes = PRINTER_ATTRIBUTE_NETWORK | PRINTER_ATTRIBUTE_DO_COMPLETE_FIRST;
    } else if (s.name.find_first_of(u"\\,") != std::u16string::npos) {
        throw SeedError{s.line};
    }
    row.driver = s.Get("driver");
    row.port = s.Get("port");
    if (row.driver.empty() || row.port.empty()) throw SeedError{s.line};
    if (!connection) row.share = s.Get("share");
    row.attributes = Number(s, "attributes", row.attributes);
    if (Flag(s, "shared")) {
        row.attributes |= PRINTER_ATTRIBUTE_SHARED;
        if (row.share.empty()) row.share = row.name;
    }
    if (Flag(s, "published")) {
        row.attributes |= PRINTER_ATTRIBUTE_PUBLISHED;
        // A stable GUID per queue name.
        std::uint64_t hash = 1469598103934665603ull;
        for (char16_t c : Lower(row.name)) hash = (hash ^ c) * 1099511628211ull;
        char text[40];
        std::snprintf(text, sizeof(text), "{6a1c7f20-%04x-4%03x-8%03x-%012llx}", static_cast<unsigned>(hash >> 48),
                      static_cast<unsigned>((hash >> 36) & 0xFFF), static_cast<unsigned>((hash >> 24) & 0xFFF),
                      static_cast<unsigned long long>(hash & 0xFFFFFFFFFFFFull));
        row.guid = FromUtf8(text);
    }
    row.printProcessor = s.Get("printprocessor", row.printProcessor);
    row.datatype = s.Get("datatype", row.datatype);
    row.comment = s.Get("comment");
    row.location = s.Get("location");
    row.sepFile = s.Get("sepfile");
    row.parameters = s.Get("parameters");
    row.priority = Number(s, "priority", row.priority);
    return row;
}

void StoreSections(SqlConnection& db, const std::vector<Section>& sections,
                   const std::map<const Section*, std::u16string>& userSids) {
    // Drivers, processors, ports and forms first: queues refer to them.
    for (const Section& s : sections) {
        if (s.kind == "driver") {
            DriverRow d;
            d.name = s.name;
            d.environment = CanonicalEnvironment(s.Get("environment").c_str());
            if (d.environment.empty()) throw SeedError{s.line};
            d.version = Number(s, "version", 3);
            d.driverPath = DriverFilePath(d.environment, d.version, s.Get("driver"));
            d.dataFile = DriverFilePath(d.environment, d.version, s.Get("data"));
            d.configFile = DriverFilePath(d.environment, d.version, s.Get("config"));
            d.helpFile = DriverFilePath(d.environment, d.version, s.Get("help"));
            for (const std::u16string& file : SplitList(s.Get("dependent"), u',')) {
                d.dependentFiles.push_back(DriverFilePath(d.environment, d.version, file));
            }
            d.monitor = s.Get("monitor");
            d.datatype = s.Get("datatype");
            d.printProcessor = s.Get("printprocessor");
            d.hardwareId = s.Get("hardwareid");
            d.manufacturer = s.Get("manufacturer");
            d.infPath = s.Get("inf");
            SaveDriver(db, d);
        } else if (s.kind == "printprocessor") {
            SqlStatement q(db, "INSERT OR REPLACE INTO print_processors(name, fold) VALUES(?1, ?2)");
            q.BindBlob(1, Bytes(s.name)).BindBlob(2, Folded(s.name)).Run();
        } else if (s.kind == "port") {
            SavePort(db, PortOf(s));
        } else if (s.kind == "form") {
            std::vector<std::u16string> size = SplitList(s.Get("size"), u',');
            std::vector<std::u16string> area = SplitList(s.Get("area"), u',');
            std::vector<std::int64_t> values;
            for (const std::u16string& piece : size) {
                std::uint64_t v = 0;
                if (!ParseNumber(piece, v) || v == 0 || v > 0x7FFFFFFF) throw SeedError{s.line};
                values.push_back(static_cast<std::int64_t>(v));
            }
            if (values.size() != 2) throw SeedError{s.line};
            std::vector<std::int64_t> box{0, 0, values[0], values[1]};
            if (!area.empty()) {
                if (area.size() != 4) throw SeedError{s.line};
                for (size_t i = 0; i < 4; ++i) {
                    std::uint64_t v = 0;
                    if (!ParseNumber(area[i], v) || v > 0x7FFFFFFF) throw SeedError{s.line};
                    box[i] = static_cast<std::int64_t>(v);
                }
            }
            SqlStatement remove(db, "DELETE FROM forms WHERE fold = ?1 AND flags <> 1");
            remove.BindBlob(1, Folded(s.name)).Run();
            SqlStatement exists(db, "SELECT 1 FROM forms WHERE fold = ?1");
            exists.BindBlob(1, Folded(s.name));
            if (exists.Step()) throw SeedError{s.line};  // a built-in form's name
            SqlStatement q(db,
                           "INSERT INTO forms(name, fold, flags, cx, cy, left, top, right, bottom) "
                           "VALUES(?1, ?2, 0, ?3, ?4, ?5, ?6, ?7, ?8)");
            q.BindBlob(1, Bytes(s.name)).BindBlob(2, Folded(s.name)).Bind(3, values[0]).Bind(4, values[1]);
            q.Bind(5, box[0]).Bind(6, box[1]).Bind(7, box[2]).Bind(8, box[3]).Run();
        }
    }
    for (const Section& s : sections) {
        if (s.kind != "printer" && s.kind != "connection") continue;
        bool connection = s.kind == "connection";
        PrinterRow row = QueueOf(s, connection);
        if (!DriverExists(db, row.driver)) throw SeedError{s.Find("driver")->line};
        if (!connection && !PortListExists(db, row.port)) throw SeedError{s.Find("port")->line};
        if (!PrintProcessorExists(db, row.printProcessor)) throw SeedError{s.line};
        if (std::optional<PrinterRow> existing = FindPrinter(db, row.name)) {
            SqlStatement remove(db, "DELETE FROM printers WHERE id = ?1");
            remove.Bind(1, existing->id).Run();
        }
        std::int64_t id = SavePrinter(db, row);
        for (const Entry& entry : s.entries) {
            if (entry.key.compare(0, 5, "data ") != 0) continue;
            std::u16string path = FromUtf8(entry.key.substr(5));
            size_t slash = path.find_last_of(u'\\');
            if (slash == std::u16string::npos || slash == 0 || slash + 1 >= path.size()) throw SeedError{entry.line};
            DWORD type = 0;
            std::vector<BYTE> data;
            ParseData(entry, type, data);
            std::u16string key = path.substr(0, slash);
            std::u16string value = path.substr(slash + 1);
            std::int64_t keyId = CreatePrinterKey(db, id, key);
            SqlStatement put(db,
                             "INSERT OR REPLACE INTO printer_values(key, name, fold, type, data) "
                             "VALUES(?1, ?2, ?3, ?4, ?5)");
            put.Bind(1, keyId).BindBlob(2, Bytes(value)).BindBlob(3, Folded(value)).Bind(4, type);
            put.BindBlob(5, data.data(), data.size()).Run();
        }
    }
    for (const Section& s : sections) {
        if (s.kind == "colorprofile") {
            std::optional<PrinterRow> printer = FindPrinter(db, s.name);
            std::u16string profile = s.Get("profile");
            if (!printer || profile.empty()) throw SeedError{s.line};
            std::string sid;
            if (const Entry* user = s.Find("user")) {
                std::optional<Account> account = FindAccountByName(user->value);
                if (!account || account->use != SidTypeUser) throw SeedError{user->line};
                sid = ToUtf8(account->sid);
            }
            SqlStatement q(db,
                           "INSERT OR REPLACE INTO color_profiles(printer_fold, user_sid, profile) VALUES(?1, ?2, ?3)");
            q.BindBlob(1, Folded(printer->name)).BindText(2, sid).BindBlob(3, Bytes(profile)).Run();
        } else if (s.kind == "directory") {
            std::u16string url = s.Get("url");
            if (url.compare(0, 7, u"ldap://") != 0 && url.compare(0, 8, u"ldaps://") != 0) throw SeedError{s.line};
            SqlStatement remove(db, "DELETE FROM directories WHERE fold = ?1");
            remove.BindBlob(1, Folded(s.name)).Run();
            SqlStatement q(db, "INSERT INTO directories(fold, name, url) VALUES(?1, ?2, ?3)");
            q.BindBlob(1, Folded(s.name)).BindBlob(2, Bytes(s.name)).BindBlob(3, Bytes(url)).Run();
        } else if (s.kind == "wsddevice") {
            std::u16string urls;
            for (const std::u16string& url : SplitList(s.Get("urls"), u'|')) urls += (urls.empty() ? u"" : u"|") + url;
            SqlStatement q(db, "INSERT OR REPLACE INTO wsd_devices(fold, device_id, ip_address, urls) VALUES(?1, ?2, ?3, ?4)");
            q.BindBlob(1, Folded(s.name)).BindBlob(2, Bytes(s.name)).BindBlob(3, Bytes(s.Get("ipaddress")));
            q.BindBlob(4, Bytes(urls)).Run();
        } else if (s.kind == "job") {
            size_t space = s.name.find_last_of(u' ');
            std::uint64_t id = 0;
            if (space == std::u16string::npos || !ParseNumber(s.name.substr(space + 1), id) || id == 0 ||
                id > 0xFFFFFFFFu) {
                throw SeedError{s.line};
            }
            std::optional<PrinterRow> printer = FindPrinter(db, Trim16(s.name.substr(0, space)));
            if (!printer) throw SeedError{s.line};
            JobRow job;
            job.printer = printer->id;
            job.id = static_cast<DWORD>(id);
            job.position = NextPosition(db, printer->id);
            job.document = s.Get("document");
            job.user = s.Get("user", EffectiveIdentity()->name);
            job.machine = s.Get("machine", LocalServer());
            job.datatype = s.Get("datatype", job.datatype);
            job.printProcessor = printer->printProcessor;
            job.parameters = s.Get("parameters");
            job.priority = Number(s, "priority", 1);
            job.pages = Number(s, "pages", 0);
            job.size = Number(s, "size", 0);
            job.status = Number(s, "status", 0);
            const Entry* submitted = s.Find("submitted");
            job.submitted = submitted != nullptr ? ParseTime(*submitted) : NowMilliseconds();
            SaveJob(db, job);
        } else if (s.kind == "user") {
            std::u16string printer = s.Get("default");
            if (printer.empty()) continue;
            std::optional<PrinterRow> row = FindPrinter(db, printer);
            if (!row) throw SeedError{s.Find("default")->line};
            SqlStatement q(db, "INSERT OR REPLACE INTO defaults(user_sid, printer) VALUES(?1, ?2)");
            q.BindText(1, ToUtf8(userSids.at(&s))).BindBlob(2, Bytes(row->name)).Run();
        }
    }
}

}  // namespace

namespace kqplatform {
namespace spool {

DWORD SeedFromFile(SpoolStore& store, const std::u16string& path, DWORD* errorLine) {
    if (errorLine != nullptr) *errorLine = 0;
    std::string linuxPath;
    if (!path.empty() && path[0] == u'/') {
        linuxPath = ToUtf8(path);
    } else if (!PlatformWindowsPathToLinux(path.c_str(), linuxPath)) {
        return ERROR_PATH_NOT_FOUND;
    }
    std::ifstream file(linuxPath, std::ios::binary);
    if (!file) return ERROR_FILE_NOT_FOUND;
    std::stringstream text;
    text << file.rdbuf();
    try {
        std::vector<Section> sections = Parse(text.str());
        // Check what needs no store before anything is written.
        for (const Section& s : sections) {
            if (s.kind == "printer" || s.kind == "connection") QueueOf(s, s.kind == "connection");
            if (s.kind == "user") Flag(s, "admin");
        }
        std::map<const Section*, std::u16string> sids;
        for (const Section& s : sections) {
            if (s.kind != "user") continue;
            std::u16string name = s.name;
            std::u16string domain;
            size_t slash = name.find(u'\\');
            if (slash != std::u16string::npos) {
                domain = name.substr(0, slash);
                name = name.substr(slash + 1);
            }
            std::u16string sid = PlatformAddUser(name.c_str(), domain.c_str(), Flag(s, "admin") ? TRUE : FALSE,
                                                 SplitList(s.Get("groups"), u','));
            if (sid.empty()) throw SeedError{s.line};
            sids[&s] = sid;
        }
        return GuardedStatus([&]() -> DWORD {
            store.Write([&](SqlConnection& db) { StoreSections(db, sections, sids); });
            std::vector<PortRow> monitored;
            for (const Section& s : sections) {
                if (s.kind != "port") continue;
                PortRow port = PortOf(s);
                if (SameName(port.monitor, kTcpMonitor) && IsLocalServer(port.server)) monitored.push_back(port);
            }
            WriteMonitorConfig(monitored);
            return ERROR_SUCCESS;
        });
    } catch (const SeedError& error) {
        if (errorLine != nullptr) *errorLine = error.line;
        return ERROR_INVALID_DATA;
    }
}

}  // namespace spool
}  // namespace kqplatform

BOOL PlatformSeedMachine(LPCWSTR path, DWORD* errorLine) {
    if (path == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return GuardedBool(
        [&]() -> DWORD { return SeedFromFile(*SpoolStore::Current(), std::u16string(path), errorLine); });
}
