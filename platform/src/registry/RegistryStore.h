#pragma once
// The machine store's databases: one per hive under <root>/registry
// (machine.db for HKEY_LOCAL_MACHINE and the accounts, users/<name>.db for
// each user's hive and the default user's). Each process holds one
// connection per hive, used under the hive's lock, so the calls of a
// process's threads are serialised per hive and processes meet in SQLite's
// own locking.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>
#include "platform/src/registry/RegistrySql.h"

namespace kqplatform {

// Hive names: the machine hive, the default user's hive (also the local
// system account's), or a user's SID text.
extern const char* const kMachineHive;
extern const char* const kDefaultUserHive;

class Hive {
public:
    // Opens the database, creating it with its schema when missing.
    Hive(std::string name, const std::string& path, const std::string& schema);
    // Drops the volatile keys when they were made before the boot given.
    void SweepVolatileKeys(const std::string& boot);
    const std::string& Name() const { return m_name; }

    // Runs work(SqlConnection&) in one transaction under the hive's lock and
    // commits it when work returns; an exception rolls it back.
    template <class Work>
    auto Read(Work&& work) {
        return Run(false, std::forward<Work>(work));
    }
    template <class Work>
    auto Write(Work&& work) {
        return Run(true, std::forward<Work>(work));
    }
    // Runs work under the hive's lock without a transaction of its own: for
    // reads whose each statement may see its own snapshot (inside a batch
    // they see the batch's).
    template <class Work>
    auto LookUp(Work&& work) {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        return work(m_connection);
    }

    void Abandon() { m_connection.Abandon(); }

    // A batch of the calling thread: from BeginBatch to EndBatch the hive's
    // lock stays held by the thread and its calls share one transaction
    // (each in a savepoint of it). EndBatch commits; false when the batch's
    // writes could not be kept, with why in cause when given.
    void BeginBatch();
    bool EndBatch(LONG* cause = nullptr);

private:
    template <class Work>
    auto Run(bool write, Work&& work);

    std::string m_name;
    std::recursive_mutex m_lock;
    SqlConnection m_connection;
};

class RegistryStore {
public:
    explicit RegistryStore(std::string root);
    // The store of this process and machine root. A forked child gets its own
    // (it leaves its parent's connections alone).
    static std::shared_ptr<RegistryStore> Current();
    // The test hook's restart: counts a boot and drops the process's store.
    static void Restart();

    std::shared_ptr<Hive> Machine();
    // A hive by name; its database is made on first use. Names other than
    // the two fixed ones must be SID texts (checked: they become file names).
    std::shared_ptr<Hive> Get(const std::string& name);

private:
    std::shared_ptr<Hive> MachineLocked();

    std::string m_root;
    std::string m_boot;
    std::mutex m_lock;
    std::map<std::string, std::shared_ptr<Hive>> m_hives;
};

// True for "S-" followed by digits and dashes only.
bool IsSidText(const std::string& text);

template <class Work>
auto Hive::Run(bool write, Work&& work) {
    return RunInTransaction(m_lock, m_connection, write, std::forward<Work>(work));
}

}  // namespace kqplatform
