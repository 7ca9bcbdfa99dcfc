#pragma once
// A thin RAII layer over SQLite for the machine store: connections,
// statements with bound parameters and transactions. Failures throw
// RegistryError carrying the Windows error the caller should answer.
#include <sqlite3.h>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>
#include "platform/system/WinTypes.h"

namespace kqplatform {

class RegistryError : public std::exception {
public:
    explicit RegistryError(LONG code, std::string file = {}) : m_code(code), m_file(std::move(file)) {}
    LONG Code() const { return m_code; }
    // The store's file, where the failure is the file's (a damaged store).
    const std::string& File() const { return m_file; }
    const char* what() const noexcept override { return "registry failure"; }

private:
    LONG m_code;
    std::string m_file;
};

// The Windows error standing for an SQLite result code.
LONG WindowsErrorFromSqlite(int rc);

// An open database: WAL journal, foreign keys on, and a long busy time-out so
// that writers of other processes are waited for rather than failed. A file
// that is not a whole database (overwritten, cut short) is refused with
// ERROR_REGISTRY_CORRUPT naming it.
// Prepared statements are kept per connection and reused by their text.
class SqlConnection {
public:
    explicit SqlConnection(const std::string& path);
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    sqlite3* Handle() const { return m_db; }
    // Runs statements without parameters (schema, pragmas).
    void Execute(const char* sql);
    // Forgets the connection without closing it: a forked child must not
    // close what its parent still uses.
    void Abandon();

    struct CachedText;
    // A prepared statement for sql, reused when one is idle; handed back
    // with Release (which resets it) together with the slot Acquire set.
    sqlite3_stmt* Acquire(const char* sql, CachedText*& slot);
    void Release(sqlite3_stmt* statement, CachedText* slot);

    // Batches: while one is open (entered by the thread holding the store's
    // lock), the connection stays in one transaction and each call runs in a
    // savepoint of it.
    bool InBatch() const { return m_batchDepth > 0; }
    // Opens the batch's transaction when this is the outermost batch.
    void EnterBatch();
    // Commits when the outermost batch is left; false when the batch's
    // transaction did not survive (SQLite rolled it back after a failure),
    // so that the writes made in it are gone; cause, when given, gets why
    // the commit failed (ERROR_REGISTRY_IO_FAILED when it is not known).
    bool LeaveBatch(LONG* cause = nullptr);
    // With a batch open: whether its transaction is still the open one;
    // notes it when not.
    bool BatchIntact();

    // Where the next new value of the key last given new values goes, while
    // that key's change count is still `changes` (-1: not read yet). Kept
    // by the value writes; every rollback forgets it.
    struct AppendHint {
        std::int64_t key = 0;
        std::int64_t changes = -1;
        std::int64_t next = 0;
    };
    AppendHint& Hint() { return m_hint; }
    void ForgetHint() { m_hint = AppendHint(); }

private:
    void FinalizeCached();

    sqlite3* m_db = nullptr;
    int m_batchDepth = 0;
    bool m_batchBroken = false;
    AppendHint m_hint;
    // Keyed by views of the texts they hold.
    std::unordered_map<std::string_view, std::unique_ptr<CachedText>> m_cache;
};

class SqlStatement {
public:
    SqlStatement(SqlConnection& connection, const char* sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    // Parameters are numbered from 1.
    SqlStatement& Bind(int index, std::int64_t value);
    SqlStatement& BindNull(int index);
    // Binds a blob; an empty range binds an empty blob, never NULL.
    SqlStatement& BindBlob(int index, const void* data, size_t size);
    SqlStatement& BindBlob(int index, const std::string& bytes) { return BindBlob(index, bytes.data(), bytes.size()); }
    // The same without SQLite's copy: the bytes must outlive the statement
    // object (its release clears the binding).
    SqlStatement& BindBlobUncopied(int index, const void* data, size_t size);
    SqlStatement& BindBlobUncopied(int index, const std::string& bytes) {
        return BindBlobUncopied(index, bytes.data(), bytes.size());
    }
    SqlStatement& BindText(int index, const std::string& text);

    // True while a row is available; false when done.
    bool Step();
    // Runs a statement that returns no row.
    void Run();
    // The same, answering false where a constraint failed (SQLite has undone
    // the statement).
    bool TryRun();

    std::int64_t Int(int column) const;
    bool IsNull(int column) const;
    std::vector<BYTE> Blob(int column) const;
    std::string Text(int column) const;

private:
    SqlConnection& m_connection;
    SqlConnection::CachedText* m_slot = nullptr;
    sqlite3_stmt* m_statement = nullptr;
};

// A write transaction takes the write lock at once (BEGIN IMMEDIATE), so it
// never fails half-way for a lock another process holds; a read transaction
// sees one snapshot. Rolled back unless committed.
class SqlTransaction {
public:
    SqlTransaction(SqlConnection& connection, bool write);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;
    void Commit();
    void Release() { Commit(); }

private:
    SqlConnection& m_connection;
    bool m_open = true;
};

// A savepoint inside the open transaction: released when the work is done,
// rolled back to (undoing only that work) unless released.
class SqlSavepoint {
public:
    explicit SqlSavepoint(SqlConnection& connection);
    ~SqlSavepoint();
    SqlSavepoint(const SqlSavepoint&) = delete;
    SqlSavepoint& operator=(const SqlSavepoint&) = delete;
    void Release();

private:
    SqlConnection& m_connection;
    bool m_open = true;
};

// Runs a statement without parameters through the connection's cache.
void RunCached(SqlConnection& connection, const char* sql);

// Runs work(connection) in one transaction under lock and commits when it
// returns; an exception rolls it back. Inside a batch the work runs in a
// savepoint of the batch's transaction instead, with the same outcome.
template <class Lock, class Work>
auto RunInTransaction(Lock& lock, SqlConnection& connection, bool write, Work&& work) {
    std::lock_guard<Lock> guard(lock);
    auto runIn = [&](auto& scope) {
        if constexpr (std::is_void_v<decltype(work(connection))>) {
            work(connection);
            scope.Release();
        } else {
            auto result = work(connection);
            scope.Release();
            return result;
        }
    };
    if (connection.InBatch() && connection.BatchIntact()) {
        SqlSavepoint savepoint(connection);
        return runIn(savepoint);
    }
    SqlTransaction transaction(connection, write);
    return runIn(transaction);
}

}  // namespace kqplatform
