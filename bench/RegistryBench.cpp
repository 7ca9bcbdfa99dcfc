// The registry store against SQLite used directly on a table of the same
// shape, in a temporary machine root: each row does the same work on both
// sides, and the rows that commit once per call also count the WAL pages
// each commit writes ("pages/commit").
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
#include "bench/RunWithRatio.h"
#include "platform/registry/RegistryBatch.h"
#include "platform/system/WinError.h"
#include "platform/registry/WinRegistry.h"

namespace {

// Times single and batched writes and lookups of four-byte values, through the registry calls and
// through prepared SQLite statements, and counts log pages for the rows that commit on each call.
// main stores the root folder in g_root, then makes the keys and fills both stores before a case
// runs. The key handles, the peer connection and the name tables are function-local statics made
// on first use, so g_root has to be set before the first of them that needs a path. Both sides
// walk the same names in the same order, and a failed write ends the process rather than leave a
// wrong timing.
constexpr int kValueCount = 1000;

// Widens the decimal digits one by one, which works because they are ASCII: 7 gives u"Value7".
std::u16string ValueName(int i) {
    std::u16string name = u"Value";
    for (char c : std::to_string(i)) name += static_cast<char16_t>(c);
    return name;
}

// Upper-cases ASCII letters only, by subtracting 0x20 ('a' 0x61 becomes 'A' 0x41), so "Value7"
// becomes "VALUE7". The parameter is a copy, so the caller keeps the unfolded name.
std::u16string Fold(std::u16string text) {
    for (auto& c : text)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 0x20);
    return text;
}

// Entry i is ValueName(i), for i from 0 to 999. Built once, so the rows that use these names don't
// time string building.
const std::vector<std::u16string>& Names() {
    static const std::vector<std::u16string> names = [] {
        std::vector<std::u16string> out;
        for (int i = 0; i < kValueCount; ++i) out.push_back(ValueName(i));
        return out;
    }();
    return names;
}

// One handle for the whole process, shared by the fill, overwrite, batch and query code. A failed
// creation aborts inside the initialiser, so a returned handle is one that was opened.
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
// synchronous level, statements prepared once. A new value is a plain
// INSERT, an overwrite an UPDATE in place, as the registry's own are.
class Peer {
public:
    explicit Peer(const std::string& path) {
        if (sqlite3_open(path.c_str(), &m_db) != SQLITE_OK) std::abort();
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=NORMAL");
        // The primary key is the pair (key, fold), so the same name may occur under two keys but
        // not twice under one. Update changes neither column, so it leaves the key's index alone.
        Exec("CREATE TABLE IF NOT EXISTS vals(key INTEGER NOT NULL, name BLOB NOT NULL, fold BLOB NOT NULL, "
             "type INTEGER NOT NULL, data BLOB NOT NULL, PRIMARY KEY(key, fold))");
        // Statements are compiled against the schema, so they can be prepared only once the table
        // exists. IMMEDIATE takes the write lock at the start instead of at the first write.
        m_begin = Prepare("BEGIN IMMEDIATE");
        m_commit = Prepare("COMMIT");
        m_insert = Prepare("INSERT INTO vals(key, name, fold, type, data) VALUES(?1, ?2, ?3, ?4, ?5)");
        m_update = Prepare("UPDATE vals SET type = ?3, data = ?4 WHERE key = ?1 AND fold = ?2");
        m_select = Prepare("SELECT type, data FROM vals WHERE key = ?1 AND fold = ?2");
    }
    ~Peer() {
        // Finalized before the close, because sqlite3_close refuses a connection that still has
        // statements.
        for (sqlite3_stmt* s : {m_begin, m_commit, m_insert, m_update, m_select}) sqlite3_finalize(s);
        sqlite3_close(m_db);
    }

    void Begin() { Step(m_begin); }
    void Commit() { Step(m_commit); }
    // Adds a row that must not exist yet: a second insert of the same key and fold breaks the
    // primary key, and Step aborts.
    void Insert(int key, const std::u16string& name, const std::u16string& fold, DWORD value) {
        sqlite3_bind_int(m_insert, 1, key);
        // Lengths are in bytes, two per char16_t, so "Value7" binds 12. SQLITE_STATIC keeps only
        // the pointer, which is enough since the caller's strings outlive the Step below, and the
        // next call binds again before it steps.
        sqlite3_bind_blob(m_insert, 2, name.data(), static_cast<int>(name.size() * 2), SQLITE_STATIC);
        sqlite3_bind_blob(m_insert, 3, fold.data(), static_cast<int>(fold.size() * 2), SQLITE_STATIC);
        sqlite3_bind_int(m_insert, 4, REG_DWORD);
        sqlite3_bind_blob(m_insert, 5, &value, sizeof value, SQLITE_TRANSIENT);
        Step(m_insert);
    }
    void Update(int key, const std::u16string& fold, DWORD value) {
        sqlite3_bind_int(m_update, 1, key);
        sqlite3_bind_blob(m_update, 2, fold.data(), static_cast<int>(fold.size() * 2), SQLITE_STATIC);
        sqlite3_bind_int(m_update, 3, REG_DWORD);
        sqlite3_bind_blob(m_update, 4, &value, sizeof value, SQLITE_TRANSIENT);
        Step(m_update);
        // An UPDATE that matches no row still succeeds in SQLite. The count catches that, so a
        // missing value can't be timed as a cheap overwrite.
        if (sqlite3_changes(m_db) != 1) std::abort();
    }
    DWORD Select(int key, const std::u16string& fold) {
        sqlite3_bind_int(m_select, 1, key);
        sqlite3_bind_blob(m_select, 2, fold.data(), static_cast<int>(fold.size() * 2), SQLITE_STATIC);
        DWORD value = 0;
        if (sqlite3_step(m_select) != SQLITE_ROW) std::abort();
        // Column 1 is data, the four bytes Insert or Update stored. They must be copied before the
        // reset, which invalidates the blob pointer.
        std::memcpy(&value, sqlite3_column_blob(m_select, 1), sizeof value);
        // Also ends the read transaction; left open, it would hold an old snapshot and get in the
        // way of emptying the log.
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
    // One step completes each statement passed here, as none has rows to fetch. The reset makes it
    // ready to run again but keeps its bindings.
    static void Step(sqlite3_stmt* statement) {
        int result = sqlite3_step(statement);
        if (result != SQLITE_DONE && result != SQLITE_ROW) std::abort();
        sqlite3_reset(statement);
    }

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_commit = nullptr;
    sqlite3_stmt* m_insert = nullptr;
    sqlite3_stmt* m_update = nullptr;
    sqlite3_stmt* m_select = nullptr;
};

// The peer's keys: the values of the query and overwrite rows, and the new
// values.
constexpr int kPeerKey = 1;
constexpr int kPeerNewKey = 2;

// Set first thing in main's prepare step; PeerPath and OurPath both build on it.
std::string g_root;

std::string PeerPath() { return g_root + "/peer.db"; }

Peer& ThePeer() {
    static Peer peer(PeerPath());
    return peer;
}

// Folds()[i] belongs to Names()[i]. Computed ahead, so the peer's overwrite and query rows time no
// folding.
std::vector<std::u16string>& Folds() {
    static std::vector<std::u16string> folds = [] {
        std::vector<std::u16string> out;
        for (const auto& name : Names()) out.push_back(Fold(name));
        return out;
    }();
    return folds;
}

// Both sides' values, set once before the rows that overwrite or query them.
void FillOurs() {
    static bool filled = [] {
        HKEY key = OurKey();
        DWORD value = 0;
        RegistryBatch batch(key);
        for (int i = 0; i < kValueCount; ++i)
            RegSetValueExW(key, Names()[i].c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
        return batch.Commit() == ERROR_SUCCESS;
    }();
    if (!filled) std::abort();
}

void FillPeer() {
    // The guard matters more here than in FillOurs: a second run would insert the same keys again
    // and abort, where the registry call would just overwrite.
    static bool filled = [] {
        Peer& peer = ThePeer();
        peer.Begin();
        for (int i = 0; i < kValueCount; ++i) peer.Insert(kPeerKey, Names()[i], Folds()[i], 0);
        peer.Commit();
        return true;
    }();
    (void)filled;
}

// The hive database holding the bench's key (named "Bench" under Software).
std::string OurPath() {
    static const std::string path = [] {
        // Makes sure the key exists before the search, or no database would match and the function
        // would abort.
        OurKey();
        const char* folded = "SELECT 1 FROM keys WHERE fold = x'00420045004E00430048'";
        for (const auto& entry : std::filesystem::recursive_directory_iterator(g_root + "/registry")) {
            if (entry.path().extension() != ".db") continue;
            sqlite3* db = nullptr;
            bool found = false;
            // The callback returns 1 on the first row, which makes sqlite3_exec answer
            // SQLITE_ABORT, so that code means "found". No match gives SQLITE_OK, and a database
            // without a keys table gives an error; both move on to the next file.
            if (sqlite3_open_v2(entry.path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
                found = sqlite3_exec(db, folded, [](void*, int, char**, char**) { return 1; }, nullptr, nullptr) ==
                        SQLITE_ABORT;
            // Closed on each path, as a failed open normally still hands back a handle.
            sqlite3_close(db);
            if (found) return entry.path().string();
        }
        std::abort();
    }();
    return path;
}

// The WAL frames (pages) written per commit by `commits` runs of commit,
// counted in a connection of its own from an emptied log. Runs once per case.
constexpr int kCountedCommits = 100;

template <class Commit>
__attribute__((noinline)) void CountedCommits(Commit& commit) {
    for (int i = 0; i < kCountedCommits; ++i) commit();
}

template <class Commit>
double PagesPerCommit(const std::string& path, Commit commit) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) std::abort();
    int busy = 0, frames = 0;
    auto checkpoint = [&](const char* mode) {
        // Preset to -1, so a checkpoint that returns no row fails the checks below instead of
        // passing with old numbers.
        busy = -1;
        frames = -1;
        std::string sql = std::string("PRAGMA wal_checkpoint(") + mode + ")";
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) std::abort();
        if (sqlite3_step(statement) == SQLITE_ROW) {
            busy = sqlite3_column_int(statement, 0);
            frames = sqlite3_column_int(statement, 1);
        }
        sqlite3_finalize(statement);
    };
    // Empties the log so that the later frame count covers the counted commits alone. A busy
    // answer means another connection was in the way, and the count would be wrong.
    checkpoint("TRUNCATE");
    if (busy != 0 || frames != 0) std::abort();
    CountedCommits(commit);
    // Reports the frames in the log, whether or not they could be copied back: 300 frames after
    // 100 commits give 3.0. The figure relies on the log staying under the automatic checkpoint's
    // 1000 pages, that is, under ten pages a commit.
    checkpoint("PASSIVE");
    sqlite3_close(db);
    if (busy != 0 || frames < 0) std::abort();
    return static_cast<double>(frames) / kCountedCommits;
}

// A value name never set before in the process.
std::u16string FreshName(int& serial) {
    std::u16string name = u"New";
    // The serial is advanced after use: 0 gives u"New0" and leaves 1 for the next call.
    for (char c : std::to_string(serial++)) name += static_cast<char16_t>(c);
    return name;
}

// Process-wide, because the library may call a case several times while it looks for an iteration
// count. A counter restarting at 0 would turn new values into overwrites here and into primary key
// failures on the peer.
int g_ourSerial = 0;
int g_peerSerial = 0;

// Keeps new values out of OurKey, whose 1000 values stay the same in number however often the
// new-value case runs.
HKEY OurNewKey() {
    static HKEY key = [] {
        HKEY created = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\BenchNew", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &created, nullptr) != ERROR_SUCCESS)
            std::abort();
        return created;
    }();
    return key;
}

void SetNewOurs1(DWORD value) {
    std::u16string name = FreshName(g_ourSerial);
    if (RegSetValueExW(OurNewKey(), name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                       sizeof value) != ERROR_SUCCESS)
        std::abort();
}

// Folds inside the timed call, since a fresh name has no entry in Folds().
void SetNewPeer1(DWORD value) {
    std::u16string name = FreshName(g_peerSerial);
    Peer& peer = ThePeer();
    peer.Begin();
    peer.Insert(kPeerNewKey, name, Fold(name), value);
    peer.Commit();
}

// A value set in a transaction of its own: an iteration sets
// kSetsPerIteration of them (new values, or overwrites), so that a count of one call spreads the WAL's
// checkpoints (every 1000 pages, on both sides) over its commits as a long
// run of calls does.
constexpr int kSetsPerIteration = 1000;

void SetNewOurs(benchmark::State& state) {
    DWORD value = 0;
    for (auto _ : state)
        for (int i = 0; i < kSetsPerIteration; ++i) SetNewOurs1(++value);
    // Counts single sets, while the time shown is for a whole iteration: 5 ms there means 5
    // microseconds a set.
    state.SetItemsProcessed(state.iterations() * kSetsPerIteration);
    // Comes after the timed loop, so the 100 extra commits are not measured. The static keeps the
    // result for later calls of the case; the lambda's references to locals are used only during
    // this initialisation.
    static double pages = PagesPerCommit(OurPath(), [&] { SetNewOurs1(++value); });
    state.counters["pages/commit"] = pages;
}

void SetNewPeer(benchmark::State& state) {
    DWORD value = 0;
    for (auto _ : state)
        for (int i = 0; i < kSetsPerIteration; ++i) SetNewPeer1(++value);
    state.SetItemsProcessed(state.iterations() * kSetsPerIteration);
    static double pages = PagesPerCommit(PeerPath(), [&] { SetNewPeer1(++value); });
    state.counters["pages/commit"] = pages;
}

void OverwriteOurs1(int& i, DWORD value) {
    if (RegSetValueExW(OurKey(), Names()[i].c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                       sizeof value) != ERROR_SUCCESS)
        std::abort();
    // Wraps from 999 to 0. The index belongs to the caller, so timed and counted sets share one
    // walk through the names.
    if (++i == kValueCount) i = 0;
}

void OverwritePeer1(int& i, DWORD value) {
    Peer& peer = ThePeer();
    peer.Begin();
    peer.Update(kPeerKey, Folds()[i], value);
    peer.Commit();
    if (++i == kValueCount) i = 0;
}

void OverwriteOurs(benchmark::State& state) {
    FillOurs();
    DWORD value = 0;
    int i = 0;
    for (auto _ : state)
        for (int n = 0; n < kSetsPerIteration; ++n) OverwriteOurs1(i, ++value);
    state.SetItemsProcessed(state.iterations() * kSetsPerIteration);
    // An iteration sets as many values as there are names, so i is back at 0 here and the counted
    // commits overwrite entries 0 to 99.
    static double pages = PagesPerCommit(OurPath(), [&] { OverwriteOurs1(i, ++value); });
    state.counters["pages/commit"] = pages;
}

void OverwritePeer(benchmark::State& state) {
    // Has to come first, as Update aborts on a row that isn't there.
    FillPeer();
    DWORD value = 0;
    int i = 0;
    for (auto _ : state)
        for (int n = 0; n < kSetsPerIteration; ++n) OverwritePeer1(i, ++value);
    state.SetItemsProcessed(state.iterations() * kSetsPerIteration);
    static double pages = PagesPerCommit(PeerPath(), [&] { OverwritePeer1(i, ++value); });
    state.counters["pages/commit"] = pages;
}

// One call per value against one transaction for all values, overwriting.
void SetAllOurs(benchmark::State& state) {
    FillOurs();
    HKEY key = OurKey();
    DWORD value = 0;
    for (auto _ : state) {
        ++value;
        // Made inside the loop, so opening and committing the batch are timed, as Begin and Commit
        // are in SetAllPeer.
        RegistryBatch batch(key);
        for (int i = 0; i < kValueCount; ++i)
            RegSetValueExW(key, Names()[i].c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
        if (batch.Commit() != ERROR_SUCCESS) std::abort();
    }
}

void SetAllPeer(benchmark::State& state) {
    FillPeer();
    Peer& peer = ThePeer();
    DWORD value = 0;
    for (auto _ : state) {
        ++value;
        peer.Begin();
        for (int i = 0; i < kValueCount; ++i) peer.Update(kPeerKey, Folds()[i], value);
        peer.Commit();
    }
}

void QueryOurs(benchmark::State& state) {
    FillOurs();
    HKEY key = OurKey();
    DWORD value = 0;
    int i = 0;
    for (auto _ : state) {
        // size is both input and output: the buffer's capacity going in, the bytes written coming
        // out. It is therefore set again for each query.
        DWORD type = 0, size = sizeof value;
        if (RegQueryValueExW(key, Names()[i].c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS)
            state.SkipWithError("RegQueryValueExW failed");
        benchmark::DoNotOptimize(value);
        if (++i == kValueCount) i = 0;
    }
}

void QueryPeer(benchmark::State& state) {
    FillPeer();
    Peer& peer = ThePeer();
    int i = 0;
    for (auto _ : state) {
        // Using the result keeps the compiler from dropping the lookup.
        benchmark::DoNotOptimize(peer.Select(kPeerKey, Folds()[i]));
        if (++i == kValueCount) i = 0;
    }
}

}  // namespace

BENCHMARK(SetNewOurs)->Name("RegSetValueExWNewValue/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(SetNewPeer)->Name("RegSetValueExWNewValue/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(OverwriteOurs)->Name("RegSetValueExWOverwrite/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(OverwritePeer)->Name("RegSetValueExWOverwrite/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(SetAllOurs)->Name("RegSetValueExW1000InOneTransaction/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(SetAllPeer)->Name("RegSetValueExW1000InOneTransaction/peer")->Unit(benchmark::kMillisecond);
// The query rows do one lookup an iteration and keep the default nanosecond unit, unlike the rows
// above, which do 1000 sets.
BENCHMARK(QueryOurs)->Name("RegQueryValueExW/ours");
BENCHMARK(QueryPeer)->Name("RegQueryValueExW/peer");

int main(int argc, char** argv) {
    return kqbench::RunInMachineRoot(argc, argv, [](const std::string& root) {
        // Must precede the calls below, since OurPath and the peer's first opening read it, and
        // both keep the path they found.
        g_root = root;
        // Opening the store and filling both sides stays out of the first case.
        // The new values' key is made first, so that (as in a store of many keys)
        // its values are not the last rows of the hive.
        OurNewKey();
        OurPath();
        FillOurs();
        FillPeer();
        return true;
    });
}
