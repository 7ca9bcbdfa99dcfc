#include "platform/src/registry/RegistrySql.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

#include "platform/src/files/FileErrors.h"
#include "platform/system/WinError.h"

namespace kqplatform {
namespace {

// Long enough for any writer of another process to finish; the registry has
// no caller that prefers failing to waiting.
constexpr int kBusyTimeoutMs = 60000;
constexpr int kJournalRetryMs = 5;
// Distinct texts kept prepared per connection, and idle copies per text
// (calls nest, e.g. a tree walk).
constexpr size_t kMaxCachedTexts = 256;
constexpr size_t kMaxIdlePerText = 4;

// The file system of a store file (or of the folder it would be made in)
// takes no writes.
// The nearest folder of it that exists decides.
bool OnReadOnlyFileSystem(const std::string& path) {
    std::string folder = path;
    for (int depth = 0; depth < 64; ++depth) {
        const size_t slash = folder.find_last_of('/');
        if (slash == std::string::npos) return false;
        folder.erase(slash == 0 ? 1 : slash);
        struct statvfs about {};
        if (statvfs(folder.c_str(), &about) == 0) return (about.f_flag & ST_RDONLY) != 0;
        if (folder == "/") return false;
    }
    return false;
}

bool DiskFault(int error) { return error == ENOSPC || error == EDQUOT || error == EIO; }

// The disk fault SQLite last logged on this thread (0: none since read). A
// failed system call is logged with the errno it met, "os_unix.c:<line>:
// (<errno>) <call>(<path>) - <words>", before the rollback that follows a
// failed sync may change errno (and so the connection's own record of it).
thread_local int tLoggedDiskFault = 0;

void LogSqlite(void*, int code, const char* message) {
    const int primary = code & 0xFF;
    if ((primary != SQLITE_IOERR && primary != SQLITE_FULL && primary != SQLITE_CANTOPEN) || message == nullptr)
        return;
    const char* cause = std::strstr(message, ": (");
    if (cause == nullptr) return;
    const int error = std::atoi(cause + 3);
    if (DiskFault(error)) tLoggedDiskFault = error;
}

// Why SQLite failed, when a full or failing disk was the cause (0 if not).
int DiskCause(sqlite3* db) {
    const int logged = std::exchange(tLoggedDiskFault, 0);
    if (DiskFault(logged)) return logged;
    const int cause = db != nullptr ? sqlite3_system_errno(db) : 0;
    return DiskFault(cause) ? cause : 0;
}

// A store refused on a read-only file system says so (ERROR_WRITE_PROTECT)
// rather than naming what failed inside it; a full or failing disk under an
// open or a write is said as such.
LONG StoreError(sqlite3* db, int rc) {
    const int primary = rc & 0xFF;
    if ((primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR) && db != nullptr) {
        const char* file = sqlite3_db_filename(db, "main");
        if (file != nullptr && OnReadOnlyFileSystem(file)) return ERROR_WRITE_PROTECT;
        if (const int cause = DiskCause(db)) return static_cast<LONG>(ErrorFromErrno(cause));
    }
    tLoggedDiskFault = 0;  // this error's, said otherwise
    return WindowsErrorFromSqlite(rc);
}

void Check(sqlite3* db, int rc) {
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE) throw RegistryError(StoreError(db, rc));
}

// SQLite, refused a store's file for writing, opens it read-only or reports
// it missing, not why: a full or failing disk is found out here (the file
// made when new).
void CheckWritable(const std::string& path) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0 && DiskFault(errno)) throw RegistryError(static_cast<LONG>(ErrorFromErrno(errno)));
    if (fd >= 0) close(fd);
}

// Whether an existing store file may not be whole: shorter than a header,
// not a database's header, not whole pages, or shorter than the pages its
// header counts. A checkpoint of another process may write the header
// before the pages it adds, so a suspicion is settled by SQLite's check.
bool MayBeCut(const std::string& path) {
    struct stat about {};
    if (stat(path.c_str(), &about) != 0 || about.st_size == 0) return false;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    unsigned char header[100] = {};
    const ssize_t got = pread(fd, header, sizeof header, 0);
    close(fd);
    if (got != static_cast<ssize_t>(sizeof header) || std::memcmp(header, "SQLite format 3", 16) != 0) return true;
    const auto big16 = [&](int at) { return static_cast<std::uint32_t>(header[at] << 8 | header[at + 1]); };
    const auto big32 = [&](int at) { return big16(at) << 16 | big16(at + 2); };
    const std::uint64_t page = big16(16) == 1 ? 65536 : big16(16);
    if (page < 512 || static_cast<std::uint64_t>(about.st_size) % page != 0) return true;
    const std::uint64_t pages = big32(28);
    return big32(24) == big32(92) && pages * page > static_cast<std::uint64_t>(about.st_size);
}

// SQLite's own check of every page's structure.
bool Whole(sqlite3* db) {
    sqlite3_stmt* check = nullptr;
    bool whole = false;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW) {
        const unsigned char* answer = sqlite3_column_text(check, 0);
        whole = answer != nullptr && std::strcmp(reinterpret_cast<const char*>(answer), "ok") == 0;
    }
    sqlite3_finalize(check);
    return whole;
}

}  // namespace

LONG WindowsErrorFromSqlite(int rc) {
    switch (rc & 0xFF) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return ERROR_REGISTRY_CORRUPT;
    case SQLITE_FULL:
        return ERROR_DISK_FULL;
    case SQLITE_NOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return ERROR_ACCESS_DENIED;
    case SQLITE_CANTOPEN:
        return ERROR_CANTOPEN;
    default:
        return ERROR_REGISTRY_IO_FAILED;
    }
}

SqlConnection::SqlConnection(const std::string& path) {
    // The process's SQLite keeps no memory statistics (nothing reads them):
    // each allocation then takes no global lock. Set before SQLite's first
    // use only; later it refuses, harmlessly.
    // Its log hands this file the errno of a failed system call (LogSqlite).
    static const bool kConfigured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK &&
                                    sqlite3_config(SQLITE_CONFIG_LOG, LogSqlite, nullptr) == SQLITE_OK;
    (void)kConfigured;
    CheckWritable(path);
    int rc = sqlite3_open_v2(path.c_str(), &m_db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK && sqlite3_db_readonly(m_db, "main") == 1) {
        // Refused for writing once: the disk says why, or it is tried again.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        CheckWritable(path);
        rc = sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    }
    if (rc != SQLITE_OK) {
        const int cause = DiskCause(m_db);
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        const int primary = rc & 0xFF;
        if ((primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY) && OnReadOnlyFileSystem(path))
            throw RegistryError(ERROR_WRITE_PROTECT);
        if (cause != 0) throw RegistryError(static_cast<LONG>(ErrorFromErrno(cause)));
        const LONG code = WindowsErrorFromSqlite(rc);
        throw RegistryError(code, code == ERROR_REGISTRY_CORRUPT ? path : std::string());
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    try {
        // Switching a new database to WAL takes it exclusively and answers
        // SQLITE_BUSY at once, without the busy handler, while another
        // process opens it too (several processes starting on a fresh
        // machine root): wait for them as the busy timeout would.
        Execute("PRAGMA page_size=1024");
        for (int waited = 0;; waited += kJournalRetryMs) {
            int rc = sqlite3_exec(m_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
            if ((rc & 0xff) != SQLITE_BUSY || waited >= kBusyTimeoutMs) {
                Check(m_db, rc);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(kJournalRetryMs));
        }
        Execute("PRAGMA synchronous=NORMAL");
        Execute("PRAGMA foreign_keys=ON");
        if (MayBeCut(path) && !Whole(m_db)) throw RegistryError(ERROR_REGISTRY_CORRUPT, path);
    } catch (const RegistryError& error) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        if (error.Code() == ERROR_REGISTRY_CORRUPT && error.File().empty()) throw RegistryError(error.Code(), path);
        throw;
    } catch (...) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw;
    }
}

SqlConnection::~SqlConnection() {
    if (m_db == nullptr) return;
    FinalizeCached();
    sqlite3_close_v2(m_db);
}

struct SqlConnection::CachedText {
    std::string sql;
    std::vector<sqlite3_stmt*> idle;
};

void SqlConnection::Abandon() {
    // The statements belong to the parent's connection as well.
    for (auto& entry : m_cache) entry.second->idle.clear();
    m_db = nullptr;
}

void SqlConnection::FinalizeCached() {
    for (auto& entry : m_cache) {
        for (sqlite3_stmt* statement : entry.second->idle) sqlite3_finalize(statement);
        entry.second->idle.clear();
    }
}

void SqlConnection::Execute(const char* sql) { Check(m_db, sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr)); }

sqlite3_stmt* SqlConnection::Acquire(const char* sql, CachedText*& slot) {
    std::string_view text(sql);
    auto found = m_cache.find(text);
    slot = found == m_cache.end() ? nullptr : found->second.get();
    if (slot != nullptr && !slot->idle.empty()) {
        sqlite3_stmt* statement = slot->idle.back();
        slot->idle.pop_back();
        return statement;
    }
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v3(m_db, text.data(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT,
                                &statement, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(statement);
        Check(m_db, rc);
    }
    if (slot == nullptr && m_cache.size() < kMaxCachedTexts) {
        auto made = std::make_unique<CachedText>();
        made->sql.assign(text);
        slot = made.get();
        m_cache.emplace(std::string_view(slot->sql), std::move(made));
    }
    return statement;
}

void SqlConnection::Release(sqlite3_stmt* statement, CachedText* slot) {
    if (statement == nullptr) return;
    if (m_db == nullptr || slot == nullptr || slot->idle.size() >= kMaxIdlePerText) {
        if (m_db != nullptr) sqlite3_finalize(statement);
        return;
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    slot->idle.push_back(statement);
}

void SqlConnection::EnterBatch() {
    if (m_batchDepth == 0) {
        RunCached(*this, "BEGIN IMMEDIATE");
        m_batchBroken = false;
    }
    ++m_batchDepth;
}

bool SqlConnection::LeaveBatch(LONG* cause) {
    if (cause != nullptr) *cause = ERROR_REGISTRY_IO_FAILED;
    if (--m_batchDepth > 0) return true;
    if (!BatchIntact()) return false;
    try {
        RunCached(*this, "COMMIT");
        return true;
    } catch (const RegistryError& error) {
        if (cause != nullptr) *cause = error.Code();
    } catch (...) {
    }
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    ForgetHint();
    return false;
}

bool SqlConnection::BatchIntact() {
    if (!m_batchBroken && sqlite3_get_autocommit(m_db) != 0) {
        m_batchBroken = true;
        ForgetHint();
    }
    return !m_batchBroken;
}

void RunCached(SqlConnection& connection, const char* sql) { SqlStatement(connection, sql).Run(); }

SqlStatement::SqlStatement(SqlConnection& connection, const char* sql)
    : m_connection(connection), m_statement(connection.Acquire(sql, m_slot)) {}

SqlStatement::~SqlStatement() { m_connection.Release(m_statement, m_slot); }

SqlStatement& SqlStatement::Bind(int index, std::int64_t value) {
    Check(m_connection.Handle(), sqlite3_bind_int64(m_statement, index, value));
    return *this;
}

SqlStatement& SqlStatement::BindNull(int index) {
    Check(m_connection.Handle(), sqlite3_bind_null(m_statement, index));
    return *this;
}

namespace {

void BindBytes(sqlite3* db, sqlite3_stmt* statement, int index, const void* data, size_t size,
               sqlite3_destructor_type keep) {
    // SQLite binds a null pointer as NULL even with size 0.
    if (size == 0) {
        Check(db, sqlite3_bind_zeroblob(statement, index, 0));
    } else {
        Check(db, sqlite3_bind_blob64(statement, index, data, size, keep));
    }
}

}  // namespace

SqlStatement& SqlStatement::BindBlob(int index, const void* data, size_t size) {
    BindBytes(m_connection.Handle(), m_statement, index, data, size, SQLITE_TRANSIENT);
    return *this;
}

SqlStatement& SqlStatement::BindBlobUncopied(int index, const void* data, size_t size) {
    BindBytes(m_connection.Handle(), m_statement, index, data, size, SQLITE_STATIC);
    return *this;
}

SqlStatement& SqlStatement::BindText(int index, const std::string& text) {
    Check(m_connection.Handle(),
          sqlite3_bind_text64(m_statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
    return *this;
}

bool SqlStatement::Step() {
    int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw RegistryError(StoreError(m_connection.Handle(), rc));
}

void SqlStatement::Run() {
    while (Step()) {
    }
}

bool SqlStatement::TryRun() {
    for (;;) {
        int rc = sqlite3_step(m_statement);
        if (rc == SQLITE_DONE) return true;
        if ((rc & 0xFF) == SQLITE_CONSTRAINT) return false;
        if (rc != SQLITE_ROW) throw RegistryError(StoreError(m_connection.Handle(), rc));
    }
}

std::int64_t SqlStatement::Int(int column) const { return sqlite3_column_int64(m_statement, column); }

bool SqlStatement::IsNull(int column) const { return sqlite3_column_type(m_statement, column) == SQLITE_NULL; }

std::vector<BYTE> SqlStatement::Blob(int column) const {
    const BYTE* data = static_cast<const BYTE*>(sqlite3_column_blob(m_statement, column));
    int size = sqlite3_column_bytes(m_statement, column);
    if (data == nullptr || size <= 0) return {};
    return std::vector<BYTE>(data, data + size);
}

std::string SqlStatement::Text(int column) const {
    const unsigned char* text = sqlite3_column_text(m_statement, column);
    int size = sqlite3_column_bytes(m_statement, column);
    if (text == nullptr || size <= 0) return {};
    return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
}

SqlTransaction::SqlTransaction(SqlConnection& connection, bool write) : m_connection(connection) {
    RunCached(m_connection, write ? "BEGIN IMMEDIATE" : "BEGIN");
}

SqlTransaction::~SqlTransaction() {
    if (!m_open) return;
    m_connection.ForgetHint();
    try {
        RunCached(m_connection, "ROLLBACK");
    } catch (...) {
        // Nothing is left open that a later BEGIN would trip on.
        sqlite3_exec(m_connection.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void SqlTransaction::Commit() {
    RunCached(m_connection, "COMMIT");
    m_open = false;
}

SqlSavepoint::SqlSavepoint(SqlConnection& connection) : m_connection(connection) {
    RunCached(m_connection, "SAVEPOINT call");
}

SqlSavepoint::~SqlSavepoint() {
    if (!m_open) return;
    m_connection.ForgetHint();
    try {
        RunCached(m_connection, "ROLLBACK TO call");
        RunCached(m_connection, "RELEASE call");
    } catch (...) {
        sqlite3_exec(m_connection.Handle(), "ROLLBACK TO call; RELEASE call", nullptr, nullptr, nullptr);
    }
}

void SqlSavepoint::Release() {
    RunCached(m_connection, "RELEASE call");
    m_open = false;
}

}  // namespace kqplatform
