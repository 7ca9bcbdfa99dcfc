#include "platform/src/spooler/SpoolStore.h"

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <vector>
#include "platform/src/files/PathText.h"
#include "platform/src/process/ProcessStoreSlot.h"
#include "platform/src/registry/RegistryTree.h"
#include "platform/src/security/Identity.h"
#include "platform/system/MachineRoot.h"

namespace kqplatform {
namespace spool {
namespace {

const char* const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS meta(
    name TEXT PRIMARY KEY,
    value);
CREATE TABLE IF NOT EXISTS printers(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name BLOB NOT NULL,
    fold BLOB NOT NULL UNIQUE,
    server BLOB NOT NULL,
    share BLOB NOT NULL,
    share_fold BLOB NOT NULL,
    port BLOB NOT NULL,
    driver BLOB NOT NULL,
    comment BLOB NOT NULL,
    location BLOB NOT NULL,
    sepfile BLOB NOT NULL,
    printproc BLOB NOT NULL,
    datatype BLOB NOT NULL,
    params BLOB NOT NULL,
    attributes INTEGER NOT NULL,
    priority INTEGER NOT NULL,
    default_priority INTEGER NOT NULL,
    start_time INTEGER NOT NULL,
    until_time INTEGER NOT NULL,
    status INTEGER NOT NULL,
    guid BLOB NOT NULL,
    devmode BLOB,
    change_id INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS printer_keys(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    printer INTEGER NOT NULL REFERENCES printers(id) ON DELETE CASCADE,
    path BLOB NOT NULL,
    fold BLOB NOT NULL,
    UNIQUE(printer, fold));
CREATE TABLE IF NOT EXISTS printer_values(
    seq INTEGER PRIMARY KEY AUTOINCREMENT,
    key INTEGER NOT NULL REFERENCES printer_keys(id) ON DELETE CASCADE,
    name BLOB NOT NULL,
    fold BLOB NOT NULL,
    type INTEGER NOT NULL,
    data BLOB NOT NULL,
    UNIQUE(key, fold));
CREATE TABLE IF NOT EXISTS user_devmodes(
    printer INTEGER NOT NULL REFERENCES printers(id) ON DELETE CASCADE,
    user_sid TEXT NOT NULL,
    devmode BLOB NOT NULL,
    PRIMARY KEY(printer, user_sid));
CREATE TABLE IF NOT EXISTS drivers(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name BLOB NOT NULL,
    fold BLOB NOT NULL,
    environment BLOB NOT NULL,
    env_fold BLOB NOT NULL,
    version INTEGER NOT NULL,
    driver_path BLOB NOT NULL,
    data_file BLOB NOT NULL,
    config_file BLOB NOT NULL,
    help_file BLOB NOT NULL,
    dependent BLOB NOT NULL,
    monitor BLOB NOT NULL,
    datatype BLOB NOT NULL,
    printproc BLOB NOT NULL,
    hardware_id BLOB NOT NULL,
    manufacturer BLOB NOT NULL,
    inf_path BLOB NOT NULL,
    UNIQUE(fold, env_fold));
CREATE TABLE IF NOT EXISTS print_processors(
    name BLOB NOT NULL,
    fold BLOB PRIMARY KEY);
CREATE TABLE IF NOT EXISTS ports(
    seq INTEGER PRIMARY KEY AUTOINCREMENT,
    name BLOB NOT NULL,
    fold BLOB NOT NULL,
    server_fold BLOB NOT NULL,
    monitor BLOB NOT NULL,
    description BLOB NOT NULL,
    type INTEGER NOT NULL,
    device_id BLOB NOT NULL,
    host_name BLOB NOT NULL,
    ip_address BLOB NOT NULL,
    UNIQUE(server_fold, fold));
CREATE TABLE IF NOT EXISTS port_config(
    server_fold BLOB NOT NULL,
    fold BLOB NOT NULL,
    protocol INTEGER NOT NULL,
    port_number INTEGER NOT NULL,
    snmp INTEGER NOT NULL,
    queue BLOB NOT NULL,
    PRIMARY KEY(server_fold, fold));
CREATE TABLE IF NOT EXISTS color_profiles(
    printer_fold BLOB NOT NULL,
    user_sid TEXT NOT NULL,
    profile BLOB NOT NULL,
    PRIMARY KEY(printer_fold, user_sid));
CREATE TABLE IF NOT EXISTS directories(
    seq INTEGER PRIMARY KEY AUTOINCREMENT,
    fold BLOB NOT NULL UNIQUE,
    name BLOB NOT NULL,
    url BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS wsd_devices(
    fold BLOB PRIMARY KEY,
    device_id BLOB NOT NULL,
    ip_address BLOB NOT NULL,
    urls BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS forms(
    seq INTEGER PRIMARY KEY AUTOINCREMENT,
    name BLOB NOT NULL,
    fold BLOB NOT NULL UNIQUE,
    flags INTEGER NOT NULL,
    cx INTEGER NOT NULL, cy INTEGER NOT NULL,
    left INTEGER NOT NULL, top INTEGER NOT NULL, right INTEGER NOT NULL, bottom INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS jobs(
    printer INTEGER NOT NULL REFERENCES printers(id) ON DELETE CASCADE,
    id INTEGER NOT NULL,
    position INTEGER NOT NULL,
    document BLOB NOT NULL,
    user BLOB NOT NULL,
    machine BLOB NOT NULL,
    notify BLOB NOT NULL,
    datatype BLOB NOT NULL,
    printproc BLOB NOT NULL,
    params BLOB NOT NULL,
    status_text BLOB NOT NULL,
    status INTEGER NOT NULL,
    priority INTEGER NOT NULL,
    pages INTEGER NOT NULL,
    printed INTEGER NOT NULL,
    size INTEGER NOT NULL,
    submitted INTEGER NOT NULL,
    PRIMARY KEY(printer, id));
CREATE TABLE IF NOT EXISTS defaults(
    user_sid TEXT PRIMARY KEY,
    printer BLOB NOT NULL);
INSERT OR IGNORE INTO print_processors(name, fold) VALUES(x'770069006e007000720069006e007400', x'00570049004e005000520049004e0054');
)sql";

// The built-in forms, in thousandths of a millimetre.
struct BuiltInForm {
    const char16_t* name;
    LONG cx;
    LONG cy;
};
const BuiltInForm kBuiltInForms[] = {
    {u"Letter", 215900, 279400},        {u"Letter Small", 215900, 279400}, {u"Tabloid", 279400, 431800},
    {u"Ledger", 431800, 279400},        {u"Legal", 215900, 355600},        {u"Statement", 139700, 215900},
    {u"Executive", 184150, 266700},     {u"A3", 297000, 420000},           {u"A4", 210000, 297000},
    {u"A4 Small", 210000, 297000},      {u"A5", 148000, 210000},           {u"B4 (JIS)", 257000, 364000},
    {u"B5 (JIS)", 182000, 257000},      {u"Folio", 215900, 330200},        {u"Quarto", 215000, 275000},
    {u"10x14", 254000, 355600},         {u"11x17", 279400, 431800},        {u"Note", 215900, 279400},
    {u"Envelope #9", 98425, 225425},    {u"Envelope #10", 104775, 241300}, {u"Envelope DL", 110000, 220000},
    {u"Envelope C5", 162000, 229000},   {u"Envelope C4", 229000, 324000},  {u"Envelope B5", 176000, 250000},
    {u"Envelope Monarch", 98425, 190500}, {u"A6", 105000, 148000},
};

void AddBuiltIns(SqlConnection& db) {
    SqlStatement count(db, "SELECT COUNT(*) FROM forms");
    if (count.Step() && count.Int(0) > 0) return;
    for (const BuiltInForm& form : kBuiltInForms) {
        SqlStatement insert(db,
                            "INSERT INTO forms(name, fold, flags, cx, cy, left, top, right, bottom) "
                            "VALUES(?1, ?2, 1, ?3, ?4, 0, 0, ?3, ?4)");
        insert.BindBlob(1, Bytes(form.name)).BindBlob(2, Folded(form.name)).Bind(3, form.cx).Bind(4, form.cy);
        insert.Run();
    }
}

}  // namespace

std::string Bytes(const std::u16string& text) { return regtree::NameBytes(text); }
std::string Folded(const std::u16string& text) { return regtree::FoldedBytes(text); }
std::u16string TextAt(const SqlStatement& statement, int column) {
    return regtree::NameFromBytes(statement.Blob(column));
}
bool SameName(const std::u16string& a, const std::u16string& b) { return Folded(a) == Folded(b); }

std::u16string Lower(std::u16string text) {
    for (char16_t& c : text) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    }
    return text;
}

std::u16string FromUtf8(const std::string& text) { return WidePath(text); }
std::string ToUtf8(const std::u16string& text) { return NarrowPath(text); }

SpoolStore::SpoolStore(const std::string& path) : m_connection(path) {
    Write([](SqlConnection& db) {
        db.Execute(kSchema);
        AddBuiltIns(db);
    });
}

std::string SpoolStorePath() { return PlatformMachineRoot() + "/spool/spooler.db"; }

std::shared_ptr<SpoolStore> SpoolStore::Current() {
    std::string root = PlatformMachineRoot();
    std::shared_ptr<SpoolStore> made;
    bool existed = false;
    {
        auto& slot = ProcessStoreSlot<SpoolStore>::Instance();
        std::lock_guard<std::mutex> guard(slot.Lock());
        if (std::shared_ptr<SpoolStore> held = slot.Held(root)) return held;
        std::string folder = root + "/spool";
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        std::string path = folder + "/spooler.db";
        existed = std::filesystem::exists(path, ignored);
        try {
            made = std::make_shared<SpoolStore>(path);
        } catch (const RegistryError& error) {
            // Said once a process; each call then fails with the error.
            static std::set<std::string>* told = new std::set<std::string>;
            if (error.Code() == ERROR_REGISTRY_CORRUPT && told->insert(path).second)
                std::fprintf(stderr,
                             "kqplatform: the spooler store %s is damaged (not a whole database); every call of the "
                             "spooler fails (error %ld)\n",
                             path.c_str(), static_cast<long>(error.Code()));
            throw;
        }
        slot.Keep(made, root);
    }
    // Outside the slot's lock: seeding asks for the process identity, which
    // asks for this store.
    std::string said;
    try {
        said = SeedFromEnvironment(*made, root, existed);
    } catch (const std::exception&) {
        said = "the spooler store of the machine root " + root + " cannot be read to apply KQ_MACHINE_SEED";
    }
    if (!said.empty()) std::fprintf(stderr, "kqplatform: %s\n", said.c_str());
    return made;
}

namespace {

// Opening the store applies the machine seed; the identity asks for it
// before it reads the accounts.
void SeedMachineStore() {
    try {
        SpoolStore::Current();
    } catch (const std::exception&) {
        // The spooler's calls report a store that cannot be opened.
    }
}

struct MachineSeedingInstallation {
    MachineSeedingInstallation() { SetMachineSeeding(&SeedMachineStore); }
};
MachineSeedingInstallation g_machineSeedingInstallation;

}  // namespace

}  // namespace spool
}  // namespace kqplatform
