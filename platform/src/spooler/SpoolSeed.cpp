// The machine description file: users, drivers, print processors, ports,
// queues, connections, forms and jobs (format in platform/spooler/WinSpool.h).
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <utility>
#include "platform/src/security/IdentityAccounts.h"
#include "platform/src/registry/RegistryStore.h"
#include "platform/src/registry/RegistryTree.h"
#include "platform/src/spooler/SpoolBuffer.h"
#include "platform/src/spooler/SpoolDrivers.h"
#include "platform/src/spooler/SpoolJobs.h"
#include "platform/src/spooler/SpoolPorts.h"
#include "platform/src/spooler/SpoolPrinters.h"
#include "platform/system/WinError.h"
#include "platform/system/WinFormatMessage.h"
#include "platform/files/WinPath.h"
#include "platform/registry/WinRegistry.h"
#include "platform/security/WinSecurity.h"
#include "platform/spooler/WinSpool.h"

using namespace kqplatform;
using namespace kqplatform::spool;

namespace {

// Thrown by the parsing, checking and storing steps for a mistake in the seed's text. Apply
// catches it, hands line and text to the caller's SeedFault and answers ERROR_INVALID_DATA.
struct SeedError {
    DWORD line;
    std::string what;
};

// A text of the file as it is quoted in a message.
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }
std::string Quoted(const std::u16string& text) { return Quoted(ToUtf8(text)); }

// One "key = value" line. Printer data lines have the key "data " followed by the path in its
// original spelling. The line number is kept so that later steps can still point at the line.
struct Entry {
    std::string key;  // lower-case
    std::u16string value;
    DWORD line;
};

// One "[kind name]" header with the entries below it, in file order. Entries are not merged: a key
// given twice is held twice.
struct Section {
    std::string kind;  // lower-case
    std::u16string name;
    DWORD line;
    std::vector<Entry> entries;

    // "[printer Office]", as messages name the section.
    std::string Header() const { return "[" + kind + " " + ToUtf8(name) + "]"; }

    // The first entry with the key wins when a key is repeated. Keys are compared exactly, so
    // callers pass them in lower case.
    const Entry* Find(const char* key) const {
        for (const Entry& entry : entries) {
            if (entry.key == key) return &entry;
        }
        return nullptr;
    }
    // The fallback stands in for a missing key alone; "share =" with nothing after it yields an
    // empty text.
    std::u16string Get(const char* key, const std::u16string& fallback = std::u16string()) const {
        const Entry* entry = Find(key);
        return entry != nullptr ? entry->value : fallback;
    }
};

// Carriage returns count as blanks here, which is what lets files with CRLF line ends parse like
// those with plain line feeds.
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

// Only A to Z change, so the bytes of multi-byte UTF-8 characters stay intact and the text keeps
// its length.
std::string LowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// Pieces are trimmed and empty ones dropped, so "a, ,b" gives "a" and "b", and an empty text gives
// an empty list. A text without a separator gives one piece; the last step sets start to size + 1,
// which ends the loop.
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
    // Base 0 takes the notation from the prefix: "16" and "0x10" are both 16, and "010" is octal
    // 8.
    unsigned long long value = std::strtoull(narrow.c_str(), &end, 0);
    // strtoull accepts a minus sign and wraps the value round, so "-1" has to be refused by its
    // first character. errno catches values beyond 64 bits, and *end catches trailing text such as
    // "12pt". `out` is not touched on failure.
    if (errno != 0 || end == nullptr || *end != 0 || narrow[0] == '-') return false;
    out = value;
    return true;
}

// A missing key gives the fallback, but a key that is present must hold a number: "priority ="
// with no value is an error at its line, not a silent default.
DWORD Number(const Section& section, const char* key, DWORD fallback) {
    const Entry* entry = section.Find(key);
    if (entry == nullptr) return fallback;
    std::uint64_t value = 0;
    if (!ParseNumber(entry->value, value) || value > 0xFFFFFFFFu) {
        throw SeedError{entry->line, Quoted(key) + " is not a number from 0 to 4294967295: " + Quoted(entry->value)};
    }
    return static_cast<DWORD>(value);
}

// A missing key means no. Any spelling outside the six listed is an error, so a typing mistake is
// not read as no.
bool Flag(const Section& section, const char* key) {
    const Entry* entry = section.Find(key);
    if (entry == nullptr) return false;
    std::u16string value = Lower(entry->value);
    if (value == u"yes" || value == u"true" || value == u"1") return true;
    if (value == u"no" || value == u"false" || value == u"0") return false;
    throw SeedError{entry->line, Quoted(key) + " is yes or no, not " + Quoted(entry->value)};
}

// The keys each kind of section takes; anything else is refused.
const std::vector<std::string>& KeysOf(const std::string& kind) {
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
    // at() throws for a kind that is not in the map, so this map and SectionKinds must list the
    // same kinds. Parse checks the kind against SectionKinds before it asks for keys.
    return kKeys.at(kind);
}

bool KnownKey(const std::string& kind, const std::string& key) {
    // The blank in the prefix sets printer data lines apart from the plain "data" key that a
    // driver section takes.
    if (key.compare(0, 5, "data ") == 0) return kind == "printer" || kind == "connection";
    const std::vector<std::string>& keys = KeysOf(kind);
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::string Listed(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
    // "none" shows up for a kind without keys, such as printprocessor.
    return out.empty() ? "none" : out;
}

const std::vector<std::string>& SectionKinds() {
    static const std::vector<std::string> kinds = {"user", "driver", "printprocessor", "port", "printer",
                                                   "connection", "form", "job", "colorprofile", "wsddevice",
                                                   "directory"};
    return kinds;
}

// A seed is UTF-8 text: no bytes that are not, and no control characters
// besides tab and line ends.
void CheckText(const std::string& text) {
    // Line and column count from 1, and the column counts characters rather than bytes, since the
    // loop moves by whole UTF-8 sequences.
    DWORD line = 1;
    size_t column = 1;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length of the sequence: 0x41 gives 1, 0xC3 gives 2, 0xE2 gives 3
        // and 0xF0 gives 4. A stray continuation byte such as 0x80 gives 0 and is refused.
        size_t length = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        // The length is tested against the end of the text before the continuation bytes are read,
        // so a sequence cut off at the end is an error and not a read past it. The lead bytes 0xC0
        // and 0xC1 are refused because they could only encode ASCII in two bytes.
        bool good = length != 0 && i + length <= text.size() && (c >= 0x20 || c == '\t' || c == '\r' || c == '\n') &&
                    c != 0x7F && !(length == 2 && c < 0xC2);
        // Each following byte must have the bit form 10xxxxxx.
        for (size_t k = 1; good && k < length; ++k) good = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (!good) {
            char what[96];
            std::snprintf(what, sizeof what, "byte 0x%02X in column %zu is not text (a seed is UTF-8 text)", c,
                          column);
            throw SeedError{line, what};
        }
        if (c == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
        i += length;
    }
}

std::vector<Section> Parse(const std::string& text) {
    std::vector<Section> sections;
    std::istringstream lines(text);
    std::string line;
    DWORD number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::string trimmed = Trim(line);
        // A byte order mark passes CheckText as an ordinary three-byte character, so it is cut off
        // here, on the first line alone. Left in place it would hide a "[" or "#" behind it. The
        // second Trim removes blanks that followed the mark.
        if (number == 1 && trimmed.compare(0, 3, "\xEF\xBB\xBF") == 0) trimmed = Trim(trimmed.substr(3));
        // A comment takes a whole line; "#" or ";" further along belongs to the value.
        if (trimmed.empty() || trimmed[0] == '#' || trimmed[0] == ';') continue;
        if (trimmed[0] == '[') {
            // A lone "[" fails here too, so the line has at least two characters when its brackets
            // are cut off below.
            if (trimmed.back() != ']') {
                throw SeedError{number, "section header " + Quoted(trimmed) + " lacks its \"]\""};
            }
            std::string inner = Trim(trimmed.substr(1, trimmed.size() - 2));
            // The kind ends at the first blank and the rest is the name: "[printer Office Laser]"
            // is kind "printer" with the name "Office Laser". Without a blank the name stays empty
            // and is refused further down.
            size_t space = inner.find_first_of(" \t");
            Section section;
            section.kind = LowerAscii(inner.substr(0, space));
            section.name = space == std::string::npos ? std::u16string() : FromUtf8(Trim(inner.substr(space)));
            section.line = number;
            const std::vector<std::string>& kinds = SectionKinds();
            if (std::find(kinds.begin(), kinds.end(), section.kind) == kinds.end()) {
                throw SeedError{number, "unknown section " + Quoted(trimmed) + " (sections: " + Listed(kinds) + ")"};
            }
            if (section.name.empty()) throw SeedError{number, "section " + Quoted(trimmed) + " has no name"};
            sections.push_back(std::move(section));
            continue;
        }
        // The first "=" separates key and value, so a value may hold more of them, as a URL's
        // query does.
        size_t equals = trimmed.find('=');
        if (equals == std::string::npos) {
            throw SeedError{number, Quoted(trimmed) + " is neither a \"[section name]\" nor a \"key = value\" line"};
        }
        if (sections.empty()) throw SeedError{number, Quoted(trimmed) + " comes before any \"[section name]\""};
        std::string key = Trim(trimmed.substr(0, equals));
        if (key.empty()) throw SeedError{number, Quoted(trimmed) + " has no key before its \"=\""};
        // "data <path>" keeps its path's spelling; other keys are lower-cased.
        std::string lowered = LowerAscii(key);
        // The prefix is recognized in any case, and since lower-casing keeps the length, position
        // 5 is the start of the path in the original key as well. "Data Colors\Mode" becomes "data
        // Colors\Mode".
        if (lowered.compare(0, 5, "data ") == 0) {
            key = "data " + Trim(key.substr(5));
        } else {
            key = lowered;
        }
        // Checked as the line is read, so a misspelt key stops the seed instead of being ignored.
        if (!KnownKey(sections.back().kind, key)) {
            const Section& section = sections.back();
            bool takesData = section.kind == "printer" || section.kind == "connection";
            throw SeedError{number, "unknown key " + Quoted(key) + " in " + section.Header() + " (keys: " +
                                        Listed(KeysOf(section.kind)) + (takesData ? ", data <key>\\<value>" : "") +
                                        ")"};
        }
        sections.back().entries.push_back({key, FromUtf8(Trim(trimmed.substr(equals + 1))), number});
    }
    return sections;
}

std::vector<BYTE> TextBytes(const std::u16string& text) {
    // Two bytes for each UTF-16 unit plus a terminating zero that the fill supplies: "AB" gives 6
    // bytes, and an empty text gives 2.
    std::vector<BYTE> bytes((text.size() + 1) * 2, 0);
    std::memcpy(bytes.data(), text.data(), text.size() * 2);
    return bytes;
}

// "type:payload" of a printer-data line.
void ParseData(const Entry& entry, DWORD& type, std::vector<BYTE>& data) {
    static const char* const kTypes = "sz, expand_sz, multi_sz, dword, qword, binary";
    // The first colon ends the type, so the payload may contain colons itself.
    size_t colon = entry.value.find(u':');
    if (colon == std::u16string::npos) {
        throw SeedError{entry.line, "printer data " + Quoted(entry.value) + " is not \"<type>:<value>\" (types: " +
                                        kTypes + ")"};
    }
    std::u16string kind = Lower(Trim16(entry.value.substr(0, colon)));
    // The payload is not trimmed here, so "sz: a" keeps the blank before the "a". Blanks at the
    // end of the line were already removed by Parse.
    std::u16string payload = entry.value.substr(colon + 1);
    data.clear();
    if (kind == u"sz" || kind == u"expand_sz") {
        type = kind == u"sz" ? REG_SZ : REG_EXPAND_SZ;
        data = TextBytes(payload);
    } else if (kind == u"multi_sz") {
        type = REG_MULTI_SZ;
        // "|" separates the strings; pieces are trimmed and empty ones are lost.
        data = TextBytes(MultiString(SplitList(payload, u'|')));
    } else if (kind == u"dword" || kind == u"qword") {
        std::uint64_t value = 0;
        bool dword = kind == u"dword";
        if (!ParseNumber(payload, value) || (dword && value > 0xFFFFFFFFu)) {
            throw SeedError{entry.line, "printer data " + Quoted(entry.value) + ": not a " + ToUtf8(kind) + " number"};
        }
        type = dword ? REG_DWORD : 11u;  // REG_QWORD
        // Stored with the lowest byte first: "dword:258" is 0x102 and gives the bytes 02 01 00 00,
        // and a qword gives eight.
        for (int i = 0; i < (dword ? 4 : 8); ++i) data.push_back(static_cast<BYTE>(value >> (8 * i)));
    } else if (kind == u"binary") {
        type = REG_BINARY;
        std::string hex;
        bool digits = true;
        for (char16_t c : payload) {
            // Blanks, tabs and commas may stand anywhere between digits: "0A,ff" and "0a FF" both
            // give the bytes 0A and FF. An odd number of digits is refused, so "0A,f" is an error.
            if (c == u' ' || c == u'\t' || c == u',') continue;
            digits = digits && ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'));
            hex.push_back(static_cast<char>(c));
        }
        if (!digits || hex.size() % 2 != 0) {
            throw SeedError{entry.line, "printer data " + Quoted(entry.value) + ": binary is pairs of hex digits"};
        }
        for (size_t i = 0; i < hex.size(); i += 2) {
            // The digits were checked above, so stoul does not throw here.
            data.push_back(static_cast<BYTE>(std::stoul(hex.substr(i, 2), nullptr, 16)));
        }
    } else {
        throw SeedError{entry.line, "unknown printer data type " + Quoted(kind) + " (types: " + kTypes + ")"};
    }
}

std::int64_t ParseTime(const Entry& entry) {
    std::string text = ToUtf8(entry.value);
    std::tm parts{};
    int milliseconds = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    double second = 0;
    // All six numbers must be read. The seconds are a floating-point number so that they can carry
    // a fraction, and values up to just below 61 leave room for a leap second.
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%lf", &year, &month, &day, &hour, &minute, &second) != 6 ||
        month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second < 0 || second >= 61) {
        throw SeedError{entry.line,
                        Quoted(entry.key) + " is \"YYYY-MM-DD hh:mm:ss\" (UTC), not " + Quoted(entry.value)};
    }
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = static_cast<int>(second);
    // The fraction is rounded to whole milliseconds. For .9999 it comes to 1000, which the sum
    // below carries into the next second.
    milliseconds = static_cast<int>((second - parts.tm_sec) * 1000 + 0.5);
    // timegm takes the fields as UTC, whatever the process's time zone; mktime would shift them.
    // "1970-01-02 00:00:01.25" is 86401 seconds and 250 milliseconds, hence 86401250.
    return static_cast<std::int64_t>(timegm(&parts)) * 1000 + milliseconds;
}

// The standard TCP/IP monitor's configuration of local ports, for readers
// of the registry, in one transaction.
void WriteMonitorConfig(const std::vector<PortRow>& ports) {
    // Without monitored ports the machine hive is left alone, and not even the empty parent keys
    // are made.
    if (ports.empty()) return;
    std::shared_ptr<Hive> hive = RegistryStore::Current()->Machine();
    hive->Write([&](SqlConnection& db) {
        std::int64_t monitorPorts = regtree::kRootKey;
        // Goes down the path one key at a time and creates the missing ones, so keys that already
        // exist keep their ids and other contents.
        for (const char16_t* part : {u"SYSTEM", u"CurrentControlSet", u"Control", u"Print", u"Monitors",
                                     u"Standard TCP/IP Port", u"Ports"}) {
            std::optional<regtree::KeyEntry> child = regtree::FindChild(db, monitorPorts, part);
            monitorPorts = child ? child->id : regtree::CreateChild(db, monitorPorts, part, u"", false);
        }
        for (const PortRow& port : ports) {
            // The port's key is reused when there is one, so seeding the same port again does not
            // make a second key.
            std::optional<regtree::KeyEntry> child = regtree::FindChild(db, monitorPorts, port.name);
            std::int64_t key = child ? child->id : regtree::CreateChild(db, monitorPorts, port.name, u"", false);
            std::vector<BYTE> host = TextBytes(port.hostName);
            std::vector<BYTE> address = TextBytes(port.ipAddress);
            regtree::SetValue(db, key, u"HostName", REG_SZ, host.data(), host.size());
            regtree::SetValue(db, key, u"IPAddress", REG_SZ, address.data(), address.size());
        }
    });
}

// Builds a port from its section without touching the store. StoreSections saves the result, and
// Apply calls this again to pick the ports for the registry, so both see the same values.
PortRow PortOf(const Section& s) {
    PortRow port;
    port.name = s.name;
    port.server = s.Get("server");
    port.monitor = s.Get("monitor", u"Local Port");
    // Depends on the line before: a port without a description takes the name of its monitor,
    // which may itself be the default.
    port.description = s.Get("description", port.monitor);
    port.type = Number(s, "type", PORT_TYPE_WRITE | PORT_TYPE_READ);
    port.deviceId = s.Get("deviceid");
    port.hostName = s.Get("hostname");
    port.ipAddress = s.Get("ipaddress");
    // A standard TCP/IP port named "IP_<address>" without an address has that one.
    bool tcp = SameName(port.monitor, kTcpMonitor);
    // An explicit host name or address takes precedence over the port's name, and the length test
    // keeps a bare "IP_" from counting as an address.
    if (tcp && port.hostName.empty() && port.ipAddress.empty() && port.name.size() > 3 &&
        SameName(port.name.substr(0, 3), u"IP_")) {
        port.ipAddress = port.name.substr(3);
    }
    return port;
}

// Builds a row from a section and throws SeedError for what is wrong in the section itself. It
// reads no store, because Apply runs it once as a check before anything is written; StoreSections
// then runs it again and checks that the driver, port and processor exist.
PrinterRow QueueOf(const Section& s, bool connection) {
    PrinterRow row;
    row.name = s.name;
    if (connection) {
        // The search starts behind the two leading backslashes. For "\\srv\laser" it finds
        // position 5, so the server is "\\srv" and the share "laser"; a name that ends at that
        // backslash has no share and is refused.
        size_t slash = s.name.size() > 2 && s.name.compare(0, 2, u"\\\\") == 0 ? s.name.find(u'\\', 2)
                                                                               : std::u16string::npos;
        if (slash == std::u16string::npos || slash + 1 >= s.name.size()) {
            throw SeedError{s.line, s.Header() + ": a connection is named \"\\\\server\\share\""};
        }
        row.server = s.name.substr(0, slash);
        row.share = s.name.substr(slash + 1);
        row.attributes = PRINTER_ATTRIBUTE_NETWORK | PRINTER_ATTRIBUTE_DO_COMPLETE_FIRST;
    } else if (s.name.find_first_of(u"\\,") != std::u16string::npos) {
        throw SeedError{s.line, s.Header() + ": a queue's name holds no \"\\\" or \",\""};
    } else if (s.name.size() > MAX_PRINTER_NAME) {
        throw SeedError{s.line, s.Header() + ": a queue's name has at most " + std::to_string(MAX_PRINTER_NAME) +
                                    " characters"};
    }
    row.driver = s.Get("driver");
    row.port = s.Get("port");
    // StoreSections relies on this check: it uses the entries for "driver" and "port" without
    // testing them for null.
    if (row.driver.empty() || row.port.empty()) {
        throw SeedError{s.line, s.Header() + " names no " + (row.driver.empty() ? "driver" : "port") +
                                    " (\"driver = ...\" and \"port = ...\")"};
    }
    // A connection already has its share from its name, and its section takes neither "share" nor
    // "shared".
    if (!connection) row.share = s.Get("share");
    // A given number replaces the default bits entirely, and the flags below are added to it.
    // "attributes = 0x40" with "shared = yes" therefore ends as 0x48.
    row.attributes = Number(s, "attributes", row.attributes);
    if (Flag(s, "shared")) {
        row.attributes |= PRINTER_ATTRIBUTE_SHARED;
        // A shared queue without a share name is shared under its own name.
        if (row.share.empty()) row.share = row.name;
    }
    if (Flag(s, "published")) {
        row.attributes |= PRINTER_ATTRIBUTE_PUBLISHED;
        // A stable GUID per queue name.
        std::uint64_t hash = 1469598103934665603ull;
        // Hashing the lower-cased name gives the same GUID on each run and for each spelling that
        // differs in case. The text has 38 characters, so it fits the buffer with its terminating
        // zero.
        for (char16_t c : Lower(row.name)) hash = (hash ^ c) * 1099511628211ull;
        char text[40];
        std::snprintf(text, sizeof(text), "{6a1c7f20-%04x-4%03x-8%03x-%012llx}", static_cast<unsigned>(hash >> 48),
                      static_cast<unsigned>((hash >> 36) & 0xFFF), static_cast<unsigned>((hash >> 24) & 0xFFF),
                      static_cast<unsigned long long>(hash & 0xFFFFFFFFFFFFull));
        row.guid = FromUtf8(text);
    }
    // The row's own initial values, "winprint" and "RAW", serve as fallbacks here and on the next
    // line.
    row.printProcessor = s.Get("printprocessor", row.printProcessor);
    row.datatype = s.Get("datatype", row.datatype);
    row.comment = s.Get("comment");
    row.location = s.Get("location");
    row.sepFile = s.Get("sepfile");
    row.parameters = s.Get("parameters");
    row.priority = Number(s, "priority", row.priority);
    return row;
}

// Stores the sections in three passes, each relying on rows of the one before: first drivers,
// processors, ports and forms, then queues and connections, then what names a queue. The file may
// therefore list its sections in any order. It runs inside the caller's transaction and stops at
// the first mistake with a SeedError. userSids must hold an entry for each user section that has a
// "default".
void StoreSections(SqlConnection& db, const std::vector<Section>& sections,
                   const std::map<const Section*, std::u16string>& userSids) {
    // Drivers, processors, ports and forms first: queues refer to them.
    for (const Section& s : sections) {
        if (s.kind == "driver") {
            DriverRow d;
            d.name = s.name;
            d.environment = CanonicalEnvironment(s.Get("environment").c_str());
            if (d.environment.empty()) {
                const Entry* environment = s.Find("environment");
                // With no "environment" line to point at, the message points at the section's
                // header.
                throw SeedError{environment != nullptr ? environment->line : s.line,
                                s.Header() + ": unknown environment " + Quoted(s.Get("environment"))};
            }
            // The environment and version are settled first, since each file path below is built
            // from both.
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
                // Stops at the first bad piece, which leaves fewer than two values and so fails
                // the check below. That check also looks at the number of pieces, because a third
                // one would otherwise pass unless it was bad itself.
                if (!ParseNumber(piece, v) || v == 0 || v > 0x7FFFFFFF) break;
                values.push_back(static_cast<std::int64_t>(v));
            }
            if (values.size() != 2 || size.size() != 2) {
                throw SeedError{s.line, s.Header() + ": \"size = <width>, <height>\" in thousandths of a millimetre"};
            }
            // Without an "area" the printable box is the whole sheet: "size = 210000, 297000"
            // gives 0, 0, 210000, 297000.
            std::vector<std::int64_t> box{0, 0, values[0], values[1]};
            if (!area.empty()) {
                const std::string areaForm = s.Header() + ": \"area = <left>, <top>, <right>, <bottom>\"";
                if (area.size() != 4) throw SeedError{s.line, areaForm};
                for (size_t i = 0; i < 4; ++i) {
                    std::uint64_t v = 0;
                    // Zero is allowed here, unlike in the size, because an edge may lie at the
                    // sheet's border.
                    if (!ParseNumber(area[i], v) || v > 0x7FFFFFFF) throw SeedError{s.line, areaForm};
                    box[i] = static_cast<std::int64_t>(v);
                }
            }
            // Deleting comes before the test for a built-in form. It clears a form of this name
            // from an earlier seed, and the delete spares rows with flags 1, so a row still found
            // afterwards is built in. Testing first would refuse a form that is merely seeded
            // again.
            SqlStatement remove(db, "DELETE FROM forms WHERE fold = ?1 AND flags <> 1");
            remove.BindBlob(1, Folded(s.name)).Run();
            SqlStatement exists(db, "SELECT 1 FROM forms WHERE fold = ?1");
            exists.BindBlob(1, Folded(s.name));
            if (exists.Step()) throw SeedError{s.line, s.Header() + ": the name of a built-in form"};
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
        if (!DriverExists(db, row.driver)) {
            throw SeedError{s.Find("driver")->line, s.Header() + ": unknown driver " + Quoted(row.driver) +
                                                        " (no [driver " + ToUtf8(row.driver) + "] before it)"};
        }
        // PortListExists knows local ports alone, so the port of a connection is not looked up.
        if (!connection && !PortListExists(db, row.port)) {
            throw SeedError{s.Find("port")->line, s.Header() + ": unknown port " + Quoted(row.port) +
                                                      " (no [port " + ToUtf8(row.port) + "] before it)"};
        }
        if (!PrintProcessorExists(db, row.printProcessor)) {
            throw SeedError{s.line, s.Header() + ": unknown print processor " + Quoted(row.printProcessor)};
        }
        if (std::optional<PrinterRow> existing = FindPrinter(db, row.name)) {
            SqlStatement remove(db, "DELETE FROM printers WHERE id = ?1");
            remove.Bind(1, existing->id).Run();
        }
        // QueueOf leaves the id at 0, so this inserts a row and returns the new id, to which the
        // printer data below is attached.
        std::int64_t id = SavePrinter(db, row);
        for (const Entry& entry : s.entries) {
            if (entry.key.compare(0, 5, "data ") != 0) continue;
            std::u16string path = FromUtf8(entry.key.substr(5));
            // The last backslash separates key from value name: "data A\B\C" is the value "C"
            // under the key "A\B". Both parts must be non-empty.
            size_t slash = path.find_last_of(u'\\');
            if (slash == std::u16string::npos || slash == 0 || slash + 1 >= path.size()) {
                throw SeedError{entry.line, "printer data " + Quoted(entry.key) + " is \"data <key>\\<value>\""};
            }
            DWORD type = 0;
            std::vector<BYTE> data;
            ParseData(entry, type, data);
            std::u16string key = path.substr(0, slash);
            std::u16string value = path.substr(slash + 1);
            // The key must exist before its value, since the value's row holds the key's id.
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
            // The section may name the queue by its share; the row stored below uses the printer's
            // own name, so later lookups by that name find it.
            std::optional<PrinterRow> printer = FindPrinter(db, s.name);
            std::u16string profile = s.Get("profile");
            if (!printer) throw SeedError{s.line, s.Header() + ": no queue " + Quoted(s.name)};
            if (profile.empty()) throw SeedError{s.line, s.Header() + " names no \"profile = ...\""};
            std::string sid;
            // Apply adds the seed's users before it calls StoreSections. A name that belongs to a
            // group or another kind of account is refused.
            if (const Entry* user = s.Find("user")) {
                std::optional<Account> account = FindAccountByName(user->value);
                if (!account || account->use != SidTypeUser) {
                    throw SeedError{user->line, s.Header() + ": no user " + Quoted(user->value)};
                }
                sid = ToUtf8(account->sid);
            }
            SqlStatement q(db,
                           "INSERT OR REPLACE INTO color_profiles(printer_fold, user_sid, profile) VALUES(?1, ?2, ?3)");
            q.BindBlob(1, Folded(printer->name)).BindText(2, sid).BindBlob(3, Bytes(profile)).Run();
        } else if (s.kind == "directory") {
            std::u16string url = s.Get("url");
            // The prefix is compared exactly, so the scheme has to be written in lower case.
            if (url.compare(0, 7, u"ldap://") != 0 && url.compare(0, 8, u"ldaps://") != 0) {
                throw SeedError{s.line, s.Header() + ": \"url\" is ldap://... or ldaps://..., not " + Quoted(url)};
            }
            SqlStatement remove(db, "DELETE FROM directories WHERE fold = ?1");
            remove.BindBlob(1, Folded(s.name)).Run();
            SqlStatement q(db, "INSERT INTO directories(fold, name, url) VALUES(?1, ?2, ?3)");
            q.BindBlob(1, Folded(s.name)).BindBlob(2, Bytes(s.name)).BindBlob(3, Bytes(url)).Run();
        } else if (s.kind == "wsddevice") {
            std::u16string urls;
            // Splitting and joining again tidies the list: "a | | b" is stored as "a|b".
            for (const std::u16string& url : SplitList(s.Get("urls"), u'|')) urls += (urls.empty() ? u"" : u"|") + url;
            SqlStatement q(db, "INSERT OR REPLACE INTO wsd_devices(fold, device_id, ip_address, urls) VALUES(?1, ?2, ?3, ?4)");
            q.BindBlob(1, Folded(s.name)).BindBlob(2, Bytes(s.name)).BindBlob(3, Bytes(s.Get("ipaddress")));
            q.BindBlob(4, Bytes(urls)).Run();
        } else if (s.kind == "job") {
            // Queue names may contain blanks, so the last one marks the id: "[job Office Laser
            // 12]" is job 12 of "Office Laser". Id 0 and ids beyond 32 bits are refused.
            size_t space = s.name.find_last_of(u' ');
            std::uint64_t id = 0;
            if (space == std::u16string::npos || !ParseNumber(s.name.substr(space + 1), id) || id == 0 ||
                id > 0xFFFFFFFFu) {
                throw SeedError{s.line, s.Header() + ": a job is named \"[job <queue> <id>]\""};
            }
            std::optional<PrinterRow> printer = FindPrinter(db, Trim16(s.name.substr(0, space)));
            if (!printer) throw SeedError{s.line, s.Header() + ": no queue " + Quoted(Trim16(s.name.substr(0, space)))};
            JobRow job;
            job.printer = printer->id;
            job.id = static_cast<DWORD>(id);
            // Asked for job by job, after the previous one has been saved, so that jobs of one
            // queue line up in file order.
            job.position = NextPosition(db, printer->id);
            job.document = s.Get("document");
            job.user = s.Get("user", EffectiveIdentity()->name);
            job.machine = s.Get("machine", LocalServer());
            job.datatype = s.Get("datatype", job.datatype);
            // Taken from the queue, as a job section has no key for it.
            job.printProcessor = printer->printProcessor;
            job.parameters = s.Get("parameters");
            job.priority = Number(s, "priority", 1);
            job.pages = Number(s, "pages", 0);
            job.size = Number(s, "size", 0);
            job.status = Number(s, "status", 0);
            const Entry* submitted = s.Find("submitted");
            // A job without a time counts as submitted now, in milliseconds like the result of
            // ParseTime.
            job.submitted = submitted != nullptr ? ParseTime(*submitted) : NowMilliseconds();
            SaveJob(db, job);
        } else if (s.kind == "user") {
            std::u16string printer = s.Get("default");
            // A user without a default printer needs nothing here; the account itself was made in
            // Apply.
            if (printer.empty()) continue;
            std::optional<PrinterRow> row = FindPrinter(db, printer);
            if (!row) throw SeedError{s.Find("default")->line, s.Header() + ": no queue " + Quoted(printer)};
            SqlStatement q(db, "INSERT OR REPLACE INTO defaults(user_sid, printer) VALUES(?1, ?2)");
            // The SIDs are keyed by the address of the section, so `sections` must be the same
            // vector that Apply walked, neither copied nor resized in between. The default is
            // stored under the printer's own name even when the seed gave its share.
            q.BindText(1, ToUtf8(userSids.at(&s))).BindBlob(2, Bytes(row->name)).Run();
        }
    }
}

// The machine hive's part of a seed (its users, the monitor's port
// configuration) in one savepoint of a batch: kept only when Keep is called.
class HiveScope {
public:
    HiveScope() : m_hive(RegistryStore::Current()->Machine()) {
        m_hive->BeginBatch();
        // A destructor does not run for an object whose constructor threw, so the batch just begun
        // has to be ended here.
        try {
            m_hive->LookUp([](SqlConnection& db) { db.Execute("SAVEPOINT seed"); });
        } catch (...) {
            m_hive->EndBatch();
            throw;
        }
    }
    ~HiveScope() {
        // Reached with m_open still set when something threw before Keep was done. The savepoint
        // is undone and released before the batch ends, so the batch has none of the seed's
        // changes to keep.
        if (m_open) {
            try {
                m_hive->LookUp([](SqlConnection& db) { db.Execute("ROLLBACK TO seed; RELEASE seed"); });
            } catch (...) {
                // The batch is broken then, and EndBatch keeps nothing.
            }
            m_hive->EndBatch();
        }
    }
    HiveScope(const HiveScope&) = delete;
    HiveScope& operator=(const HiveScope&) = delete;
    void Keep() {
        m_hive->LookUp([](SqlConnection& db) { db.Execute("RELEASE seed"); });
        // Cleared before EndBatch, so that the destructor does not end the batch a second time
        // when the throw below happens. Had the RELEASE itself thrown, the flag would still be set
        // and the destructor would roll back.
        m_open = false;
        LONG cause = ERROR_SUCCESS;
        if (!m_hive->EndBatch(&cause)) throw RegistryError(cause);
    }

private:
    std::shared_ptr<Hive> m_hive;
    bool m_open = true;
};

// Checks a user section by its text alone, so Apply can run it before anything is written. With a
// backslash in the name, domain and account must each be valid; for groups just the part behind
// the backslash is checked.
void CheckUser(const Section& s) {
    std::u16string name = s.name;
    size_t slash = name.find(u'\\');
    bool valid = slash == std::u16string::npos ? IsValidAccountName(name)
                                               : IsValidAccountName(name.substr(0, slash)) &&
                                                     IsValidAccountName(name.substr(slash + 1));
    if (!valid) {
        throw SeedError{s.line, s.Header() + ": not an account name (\"[DOMAIN\\]name\", none of \"/\\[]:;|=,+*?<>)"};
    }
    if (const Entry* groups = s.Find("groups")) {
        for (const std::u16string& group : SplitList(groups->value, u',')) {
            size_t at = group.find(u'\\');
            std::u16string bare = at == std::u16string::npos ? group : group.substr(at + 1);
            if (!IsValidAccountName(bare)) {
                throw SeedError{groups->line, s.Header() + ": not a group name: " + Quoted(group)};
            }
        }
    }
    // Called for its error alone: a value that is neither yes nor no should fail before the store
    // is opened for writing.
    Flag(s, "admin");
}

// The seed's record in the spooler's store: the file and its digest.
const char* const kSeedFileKey = "seed_file";
const char* const kSeedDigestKey = "seed_digest";

// A fingerprint of the file as 16 hex digits, by which SeedFromEnvironment notices that a seed has
// changed since it was applied. It is a plain 64-bit hash, not a cryptographic one.
std::string Digest(const std::string& bytes) {
    std::uint64_t hash = 1469598103934665603ull;
    // Without the cast, bytes from 0x80 up would be sign-extended where char is signed, and the
    // digest would differ between platforms.
    for (char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// A missing entry is nullopt and so differs from an entry with empty text; Apply and
// SeedFromEnvironment take a present seed_file entry to mean that the store has its seed.
std::optional<std::string> MetaValue(SqlConnection& db, const char* name) {
    SqlStatement query(db, "SELECT value FROM meta WHERE name = ?1");
    query.BindText(1, name);
    if (!query.Step()) return std::nullopt;
    return query.Text(0);
}

void SetMetaValue(SqlConnection& db, const char* name, const std::string& value) {
    SqlStatement put(db, "INSERT OR REPLACE INTO meta(name, value) VALUES(?1, ?2)");
    put.BindText(1, name).BindText(2, value).Run();
}

// The outcome of reading a seed. A failure sets both `status`, for callers that answer a Windows
// error, and `error`, for messages in strerror's words.
struct SeedFile {
    std::string path;  // Linux path
    std::string bytes;
    DWORD status = ERROR_SUCCESS;
    int error = 0;  // errno when it could not be read
};

SeedFile ReadSeed(const std::u16string& path) {
    SeedFile file;
    // A leading "/" marks a Linux path that is used as it stands; other paths go through the
    // Windows path mapping.
    if (!path.empty() && path[0] == u'/') {
        file.path = ToUtf8(path);
    } else if (!PlatformWindowsPathToLinux(path.c_str(), file.path)) {
        file.status = ERROR_PATH_NOT_FOUND;
        file.error = ENOENT;
        return file;
    }
    std::error_code kind;
    // This overload reports trouble through `kind` instead of throwing, so a missing file answers
    // false and is reported by the open below.
    if (std::filesystem::is_directory(file.path, kind)) {
        // A folder opens as a stream and reads as nothing.
        file.error = EISDIR;
        file.status = ERROR_ACCESS_DENIED;
        return file;
    }
    // Cleared so that an error left over from an earlier call is not reported as the reason this
    // open failed.
    errno = 0;
    std::ifstream in(file.path, std::ios::binary);
    if (!in) {
        file.error = errno != 0 ? errno : ENOENT;
        file.status = file.error == EACCES ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND;
        return file;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The input stream is tested and not `text`, because inserting an empty file sets the fail bit
    // on `text`. An empty file thus reads successfully as no bytes.
    if (in.bad()) {
        file.error = errno != 0 ? errno : EIO;
        file.status = ERROR_READ_FAULT;
        return file;
    }
    file.bytes = text.str();
    return file;
}

// Stores the seed's sections, or nothing. With a record, the store takes the
// seed only when it holds no seed yet (answering ERROR_ALREADY_EXISTS
// otherwise) and records it in the same transaction.
DWORD Apply(SpoolStore& store, const std::string& text, const std::pair<std::string, std::string>* record,
            SeedFault* fault) {
    try {
        // Runs before Parse so that the names and values Parse converts have already been checked
        // as text.
        CheckText(text);
        std::vector<Section> sections = Parse(text);
        // Check what needs no store before anything is written.
        for (const Section& s : sections) {
            // The row is thrown away; the call is made for the errors it raises.
            if (s.kind == "printer" || s.kind == "connection") QueueOf(s, s.kind == "connection");
            if (s.kind == "user") CheckUser(s);
        }
        return GuardedStatus([&]() -> DWORD {
            return store.Write([&](SqlConnection& db) -> DWORD {
                // Tested inside the write transaction, not just by the caller's earlier read, so a
                // seed recorded in the meantime is noticed before anything is changed.
                if (record != nullptr && MetaValue(db, kSeedFileKey)) return ERROR_ALREADY_EXISTS;
                // From here on an exception also takes back the users and port keys written to the
                // machine hive, which the store's own transaction does not cover.
                HiveScope hive;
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
                    // Users come before StoreSections, which needs their SIDs for default printers
                    // and their accounts for colour profiles.
                    std::u16string sid = PlatformAddUser(name.c_str(), domain.c_str(),
                                                         Flag(s, "admin") ? TRUE : FALSE,
                                                         SplitList(s.Get("groups"), u','));
                    if (sid.empty()) {
                        throw SeedError{s.line, s.Header() + ": the name of a group or built-in account, not a user"};
                    }
                    // The section's address serves as the key, which holds because `sections` is
                    // not changed after parsing.
                    sids[&s] = sid;
                }
                StoreSections(db, sections, sids);
                std::vector<PortRow> monitored;
                for (const Section& s : sections) {
                    if (s.kind != "port") continue;
                    PortRow port = PortOf(s);
                    // Ports of other servers and of other monitors have no place in this
                    // computer's TCP/IP monitor configuration.
                    if (SameName(port.monitor, kTcpMonitor) && IsLocalServer(port.server)) monitored.push_back(port);
                }
                WriteMonitorConfig(monitored);
                // Has to follow the last write to the hive: it ends the batch, and after it the
                // scope's destructor does nothing.
                hive.Keep();
                // The record is written in the same transaction as the rows it vouches for, so a
                // store does not claim a seed whose rows were not kept.
                if (record != nullptr) {
                    SetMetaValue(db, kSeedFileKey, record->first);
                    SetMetaValue(db, kSeedDigestKey, record->second);
                }
                return ERROR_SUCCESS;
            });
        });
    } catch (const SeedError& error) {
        if (fault != nullptr) *fault = {error.line, error.what};
        return ERROR_INVALID_DATA;
    }
}

// Gives one spelling for a file reached through relative paths, ".." or symbolic links, so that
// comparing it with the recorded path does not take the same file for another seed. If resolving
// fails, the plain absolute path is used.
std::string Absolute(const std::string& path) {
    std::error_code ignored;
    std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
    std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, ignored);
    return (canonical.empty() ? absolute : canonical).string();
}

// Why the store refused the seed, in the system's words without the final
// full stop ("There is not enough space on the disk").
std::string StoreFailure(DWORD status) {
    WCHAR text[256] = {};
    // Inserts are ignored because no arguments are passed for them. A status without a system
    // message gives length 0 and ends as "error <number>".
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, status, 0,
                                        text, 256, nullptr);
    std::string said;
    for (DWORD i = 0; i < length; ++i)
        if (text[i] >= 0x20 && text[i] < 0x7F) said += static_cast<char>(text[i]);
    while (!said.empty() && (said.back() == ' ' || said.back() == '.')) said.pop_back();
    return said.empty() ? "error " + std::to_string(status) : said;
}

}  // namespace

namespace kqplatform {
namespace spool {

DWORD SeedFromFile(SpoolStore& store, const std::u16string& path, SeedFault* fault) {
    // Cleared first, so a fault left from an earlier call does not remain after a success.
    if (fault != nullptr) *fault = SeedFault();
    SeedFile file = ReadSeed(path);
    if (file.status != ERROR_SUCCESS) {
        if (fault != nullptr) fault->what = std::strerror(file.error);
        return file.status;
    }
    // Passing no record skips the test for an earlier seed and leaves no note of this one, so a
    // seed can be applied on top of what the store already holds.
    return Apply(store, file.bytes, nullptr, fault);
}

// Applies the seed named by KQ_MACHINE_SEED to a root that has none yet and answers a message for
// the user. The message is empty when there is nothing to say: no setting, a seed just applied, or
// the same seed already held. What the store holds is judged before the file's own errors, so a
// seeded root does not complain when its seed file has since been removed.
std::string SeedFromEnvironment(SpoolStore& store, const std::string& root, bool existed) {
    const char* setting = std::getenv("KQ_MACHINE_SEED");
    if (setting == nullptr || *setting == '\0') return std::string();
    SeedFile file = ReadSeed(FromUtf8(setting));
    // When the path could not even be mapped to a Linux one there is nothing to make absolute, so
    // messages show the setting as it was given.
    const std::string named = file.status == ERROR_SUCCESS || !file.path.empty() ? Absolute(file.path) : setting;
    struct Held {
        std::optional<std::string> file;
        std::optional<std::string> digest;
        bool populated = false;
    };
    // The three facts are taken in one read, so they describe the same state of the store.
    Held held = store.Read([](SqlConnection& db) {
        Held out;
        out.file = MetaValue(db, kSeedFileKey);
        out.digest = MetaValue(db, kSeedDigestKey);
        SqlStatement any(db, "SELECT 1 FROM printers UNION ALL SELECT 1 FROM drivers LIMIT 1");
        out.populated = any.Step();
        return out;
    });
    const std::string notApplied = "the machine root " + root + " holds ";
    if (held.file) {
        if (*held.file != named) {
            return notApplied + "the seed " + *held.file + "; KQ_MACHINE_SEED " + named +
                   " is not applied (a root is seeded once: name a new KQ_MACHINE_ROOT for another seed)";
        }
        // The contents can be compared only when the file was readable and a digest was recorded;
        // otherwise the matching path is enough.
        if (file.status == ERROR_SUCCESS && held.digest && *held.digest != Digest(file.bytes)) {
            return notApplied + "the seed " + named +
                   " as it was when applied; its changes since are not applied (a root is seeded once: name a "
                   "new KQ_MACHINE_ROOT to apply them)";
        }
        return std::string();
    }
    // A root that existed but holds neither printers nor drivers still takes the seed.
    if (existed && held.populated) {
        // A root seeded before seeds were recorded: seeding again would
        // replace its queues and lose their printer data.
        return notApplied + "drivers or queues but no recorded seed; KQ_MACHINE_SEED " + named +
               " is not applied (name a new KQ_MACHINE_ROOT for it)";
    }
    const std::string refused = "the machine seed " + named + " (KQ_MACHINE_SEED) ";
    const std::string unseeded = "; nothing is seeded, and the root " + root + " takes the seed on its next run";
    if (file.status != ERROR_SUCCESS) return refused + "cannot be read: " + std::strerror(file.error) + unseeded;
    // A blank file would parse to no sections, be stored without error and be recorded, after
    // which the root would refuse the real seed. It is turned away here so that the root stays
    // open.
    if (file.bytes.find_first_not_of(" \t\r\n") == std::string::npos)
        return refused + "is empty: it describes no machine" + unseeded;
    std::pair<std::string, std::string> record(named, Digest(file.bytes));
    SeedFault fault;
    DWORD status = Apply(store, file.bytes, &record, &fault);
    // ERROR_ALREADY_EXISTS means that a seed was recorded between the read above and this write;
    // the root is then seeded, and there is nothing to report.
    if (status == ERROR_SUCCESS || status == ERROR_ALREADY_EXISTS) return std::string();
    if (status == ERROR_INVALID_DATA) {
        return "machine seed " + named + ":" + std::to_string(fault.line) + ": " + fault.what +
               "; nothing is seeded, and the root " + root + " takes the corrected seed on its next run";
    }
    return refused + "could not be stored: " + StoreFailure(status) + unseeded;
}

}  // namespace spool
}  // namespace kqplatform

BOOL PlatformSeedMachine(LPCWSTR path, DWORD* errorLine, std::string* message) {
    // Both outputs are optional and are reset before the first test, so they hold nothing stale
    // when a null path is refused.
    if (errorLine != nullptr) *errorLine = 0;
    if (message != nullptr) message->clear();
    if (path == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Declared outside the lambda so that the line and text found inside remain available after
    // the guarded call returns.
    SeedFault fault;
    BOOL done =
        GuardedBool([&]() -> DWORD { return SeedFromFile(*SpoolStore::Current(), std::u16string(path), &fault); });
    if (errorLine != nullptr) *errorLine = fault.line;
    if (message != nullptr) *message = fault.what;
    return done;
}
