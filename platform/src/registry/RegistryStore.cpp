#include "platform/src/registry/RegistryStore.h"

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <vector>
#include "platform/src/security/IdentityAccounts.h"
#include "platform/src/process/ProcessStoreSlot.h"
#include "platform/src/registry/RegistryTree.h"
#include "platform/system/MachineRoot.h"
#include "platform/system/WinError.h"

namespace kqplatform {

// HardwareKeys.cpp: the hardware keys, written in the caller's transaction
// unless they were written for this hardware root (again: in any case).
void WriteHardwareKeys(SqlConnection& db, bool again);

const char* const kMachineHive = "machine";
const char* const kDefaultUserHive = ".default";

namespace {

// The Linux boot: volatile keys also vanish when the host restarts.
const std::string& HostBootId() {
    static const std::string* id = [] {
        std::string text;
        std::ifstream file("/proc/sys/kernel/random/boot_id");
        std::getline(file, text);
        return new std::string(text);
    }();
    return *id;
}

}  // namespace

bool IsSidText(const std::string& text) {
    if (text.size() < 3 || text[0] != 'S' || text[1] != '-') return false;
    for (size_t i = 2; i < text.size(); ++i) {
        if (!((text[i] >= '0' && text[i] <= '9') || text[i] == '-')) return false;
    }
    return true;
}

Hive::Hive(std::string name, const std::string& path, const std::string& schema)
    : m_name(std::move(name)), m_connection(path) {
    Write([&](SqlConnection& db) {
        regtree::UpgradeSchema(db);
        db.Execute(schema.c_str());
    });
}

void Hive::BeginBatch() {
    m_lock.lock();
    try {
        m_connection.EnterBatch();
    } catch (...) {
        m_lock.unlock();
        throw;
    }
}

bool Hive::EndBatch(LONG* cause) {
    bool kept = m_connection.LeaveBatch(cause);
    m_lock.unlock();
    return kept;
}

void Hive::SweepVolatileKeys(const std::string& boot) {
    Write([&](SqlConnection& db) {
        SqlStatement query(db, "SELECT value FROM meta WHERE name = 'boot'");
        if (query.Step() && query.Text(0) == boot) return;
        SqlStatement sweep(db, "DELETE FROM keys WHERE volatile <> 0");
        sweep.Run();
        SqlStatement record(db, "INSERT OR REPLACE INTO meta(name, value) VALUES('boot', ?1)");
        record.BindText(1, boot);
        record.Run();
    });
}

RegistryStore::RegistryStore(std::string root) : m_root(std::move(root)) {}

std::shared_ptr<RegistryStore> RegistryStore::Current() {
    std::string root = PlatformMachineRoot();
    auto& slot = ProcessStoreSlot<RegistryStore>::Instance();
    std::lock_guard<std::mutex> guard(slot.Lock());
    if (std::shared_ptr<RegistryStore> held = slot.Held(root)) return held;
    auto made = std::make_shared<RegistryStore>(root);
    slot.Keep(made, root);
    return made;
}

void RegistryStore::Restart() {
    std::shared_ptr<RegistryStore> store = Current();
    store->Machine()->Write([](SqlConnection& db) {
        SqlStatement bump(db,
                          "INSERT INTO meta(name, value) VALUES('restarts', 1) "
                          "ON CONFLICT(name) DO UPDATE SET value = value + 1");
        bump.Run();
    });
    auto& slot = ProcessStoreSlot<RegistryStore>::Instance();
    std::lock_guard<std::mutex> guard(slot.Lock());
    slot.Drop(store);
}

std::shared_ptr<Hive> RegistryStore::Machine() {
    std::lock_guard<std::mutex> guard(m_lock);
    return MachineLocked();
}

std::shared_ptr<Hive> RegistryStore::MachineLocked() {
    auto found = m_hives.find(kMachineHive);
    if (found != m_hives.end()) return found->second;
    std::string folder = m_root + "/registry";
    std::error_code ignored;
    std::filesystem::create_directories(folder + "/users", ignored);
    std::string schema = std::string(regtree::kSchema) + kAccountsSchema;
    auto hive = std::make_shared<Hive>(kMachineHive, folder + "/machine.db", schema);
    std::int64_t restarts = hive->Read([](SqlConnection& db) -> std::int64_t {
        SqlStatement query(db, "SELECT value FROM meta WHERE name = 'restarts'");
        return query.Step() ? query.Int(0) : 0;
    });
    m_boot = HostBootId() + "#" + std::to_string(restarts);
    hive->SweepVolatileKeys(m_boot);
    // HKEY_CLASSES_ROOT's key exists from the start, as on Windows.
    hive->Write([](SqlConnection& db) {
        std::optional<regtree::KeyEntry> software = regtree::FindChild(db, regtree::kRootKey, u"SOFTWARE");
        std::int64_t softwareId =
            software ? software->id : regtree::CreateChild(db, regtree::kRootKey, u"SOFTWARE", u"", false);
        if (!regtree::FindChild(db, softwareId, u"Classes")) regtree::CreateChild(db, softwareId, u"Classes", u"", false);
        WriteHardwareKeys(db, false);
    });
    m_hives.emplace(kMachineHive, hive);
    return hive;
}

std::shared_ptr<Hive> RegistryStore::Get(const std::string& name) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (name == kMachineHive) return MachineLocked();
    auto found = m_hives.find(name);
    if (found != m_hives.end()) return found->second;
    if (name != kDefaultUserHive && !IsSidText(name)) throw RegistryError(ERROR_INVALID_PARAMETER);
    MachineLocked();  // knows the boot
    auto hive = std::make_shared<Hive>(name, m_root + "/registry/users/" + name + ".db", regtree::kSchema);
    hive->SweepVolatileKeys(m_boot);
    m_hives.emplace(name, hive);
    return hive;
}

}  // namespace kqplatform
