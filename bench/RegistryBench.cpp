// The registry store against SQLite used directly on a table of the same
// shape, in a temporary machine root.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
#include "platform/RegistryBatch.h"
#include "platform/WinError.h"
#include "platform/WinRegistry.h"

namespace {

constexpr int kValueCount = 1000;

std::u16string ValueName(int i) {
    std::u16string name = u"Value";
    for (char c : std::to_string(i)) name += static_cast<char16_t>(c);
    return name;
}

std::u16string Fold(std::u16string text) {
    for (auto& c : text)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 0x20);
    return text;
}

const std::vector<std::u16string>& Names() {
    static const std::vector<std::u16string> names = [] {
        std::vector<std::u16string> out;
        for (int i = 0; i < kValueCount; ++i) out.push_back(ValueName(i));
        return out;
    }();
    return names;
}

HKEY OurKey() {
    static HKEY key = [] {
        HKEY created = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Bench", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &created,
                            nullptr) != ERROR_SUCCESS)
            std::abort();
        return created;
    }();
    return key;
}

// The bare store: one table keyed like the registry's values, WAL, the same
// synchronous level, statements prepared once.
class Peer {
public:
    explicit Peer(const std::string& path) {
        if (sqlite3_open(path.c_str(), &m_db) != SQLITE_OK) std::abort();
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=NORMAL");
        Exec("CREATE TABLE IF NOT EXISTS vals(key INTEGER NOT NULL, name BLOB NOT NULL, fold BLOB NOT NULL, "
             "type INTEGER NOT NULL, data BLOB NOT NULL, PRIMARY KEY(key, fold))");
        m_begin = Prepare("BEGIN IMMEDIATE");
        m_commit = Prepare("COMMIT");
        m_insert = Prepare("INSERT OR REPLACE INTO vals(key, name, fold, type, data) VALUES(1, ?1, ?2, ?3, ?4)");
        m_select = Prepare("SELECT type, data FROM vals WHERE key = 1 AND fold = ?1");
    }
    ~Peer() {
        for (sqlite3_stmt* s : {m_begin, m_commit, m_insert, m_select}) sqlite3_finalize(s);
        sqlite3_close(m_db);
    }

    void Begin() { Step(m_begin); }
    void Commit() { Step(m_commit); }
    void Insert(const std::u16string& name, const std::u16string& fold, DWORD value) {
        sqlite3_bind_blob(m_insert, 1, name.data(), static_cast<int>(name.size() * 2), SQLITE_STATIC);
        sqlite3_bind_blob(m_insert, 2, fold.data(), static_cast<int>(fold.size() * 2), SQLITE_STATIC);
        sqlite3_bind_int(m_insert, 3, REG_DWORD);
        sqlite3_bind_blob(m_insert, 4, &value, sizeof value, SQLITE_TRANSIENT);
        Step(m_insert);
    }
    DWORD Select(const std::u16string& fold) {
        sqlite3_bind_blob(m_select, 1, fold.data(), static_cast<int>(fold.size() * 2), SQLITE_STATIC);
        DWORD value = 0;
        if (sqlite3_step(m_select) != SQLITE_ROW) std::abort();
        std::memcpy(&value, sqlite3_column_blob(m_select, 1), sizeof value);
        sqlite3_reset(m_select);
        return value;
    }

private:
    void Exec(const char* sql) {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
    }
    sqlite3_stmt* Prepare(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK) std::abort();
        return statement;
    }
    static void Step(sqlite3_stmt* statement) {
        int result = sqlite3_step(statement);
        if (result != SQLITE_DONE && result != SQLITE_ROW) std::abort();
        sqlite3_reset(statement);
    }

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_commit = nullptr;
    sqlite3_stmt* m_insert = nullptr;
    sqlite3_stmt* m_select = nullptr;
};

std::string g_root;

Peer& ThePeer() {
    static Peer peer(g_root + "/peer.db");
    return peer;
}

std::vector<std::u16string>& Folds() {
    static std::vector<std::u16string> folds = [] {
        std::vector<std::u16string> out;
        for (const auto& name : Names()) out.push_back(Fold(name));
        return out;
    }();
    return folds;
}

void SetOurs(benchmark::State& state) {
    HKEY key = OurKey();
    DWORD value = 0;
    int i = 0;
    for (auto _ : state) {
        ++value;
        if (RegSetValueExW(key, Names()[i].c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                           sizeof value) != ERROR_SUCCESS)
            state.SkipWithError("RegSetValueExW failed");
        if (++i == kValueCount) i = 0;
    }
}

void SetPeer(benchmark::State& state) {
    Peer& peer = ThePeer();
    DWORD value = 0;
    int i = 0;
    for (auto _ : state) {
        peer.Begin();
        peer.Insert(Names()[i], Folds()[i], ++value);
        peer.Commit();
        if (++i == kValueCount) i = 0;
    }
}

// One call per value against one transaction for all values.
void SetAllOurs(benchmark::State& state) {
    HKEY key = OurKey();
    DWORD value = 0;
    for (auto _ : state) {
        ++value;
        RegistryBatch batch(key);
        for (int i = 0; i < kValueCount; ++i)
            RegSetValueExW(key, Names()[i].c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
        if (batch.Commit() != ERROR_SUCCESS) std::abort();
    }
}

void SetAllPeer(benchmark::State& state) {
    Peer& peer = ThePeer();
    DWORD value = 0;
    for (auto _ : state) {
        ++value;
        peer.Begin();
        for (int i = 0; i < kValueCount; ++i) peer.Insert(Names()[i], Folds()[i], value);
        peer.Commit();
    }
}

void QueryOurs(benchmark::State& state) {
    HKEY key = OurKey();
    DWORD value = 0;
    for (int i = 0; i < kValueCount; ++i)
        RegSetValueExW(key, Names()[i].c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    int i = 0;
    for (auto _ : state) {
        DWORD type = 0, size = sizeof value;
        if (RegQueryValueExW(key, Names()[i].c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS)
            state.SkipWithError("RegQueryValueExW failed");
        benchmark::DoNotOptimize(value);
        if (++i == kValueCount) i = 0;
    }
}

void QueryPeer(benchmark::State& state) {
    Peer& peer = ThePeer();
    peer.Begin();
    for (int i = 0; i < kValueCount; ++i) peer.Insert(Names()[i], Folds()[i], 0);
    peer.Commit();
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(peer.Select(Folds()[i]));
        if (++i == kValueCount) i = 0;
    }
}

}  // namespace

BENCHMARK(SetOurs)->Name("RegSetValueExW/ours");
BENCHMARK(SetPeer)->Name("RegSetValueExW/peer");
BENCHMARK(SetAllOurs)->Name("RegSetValueExW1000InOneTransaction/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(SetAllPeer)->Name("RegSetValueExW1000InOneTransaction/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(QueryOurs)->Name("RegQueryValueExW/ours");
BENCHMARK(QueryPeer)->Name("RegQueryValueExW/peer");

int main(int argc, char** argv) {
    char pattern[] = "/tmp/kq-bench-root-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return 1;
    g_root = pattern;
    setenv("KQ_MACHINE_ROOT", pattern, 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(g_root, ignored);
    return 0;
}
