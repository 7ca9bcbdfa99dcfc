#pragma once
// A thin RAII layer over SQLite for the machine store: connections,
// statements with bound parameters and transactions. Failures throw
// RegistryError carrying the Windows error the caller should answer.
#include <sqlite3.h>
#include <mutex>
#include <cstdint>
#include <exception>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>
#include "platform/WinTypes.h"

namespace kqplatform {

class RegistryError : public std::exception {
public:
    explicit RegistryError(LONG code) : m_code(code) {}
    LONG Code() const { return m_code; }
    const char* what() const noexcept override { return "registry failure"; }

private:
    LONG m_code;
};

// The Windows error standing for an SQLite result code.
LONG WindowsErrorFromSqlite(int rc);

// An open database: WAL journal, foreign keys on, and a long busy time-out so
// that writers of other processes are waited for rather than failed.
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
    void Abandon() { m_db = nullptr; }

private:
    sqlite3* m_db = nullptr;
};

class SqlStatement {
public:
    SqlStatement(const SqlConnection& connection, const char* sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    // Parameters are numbered from 1.
    SqlStatement& Bind(int index, std::int64_t value);
    SqlStatement& BindNull(int index);
    // Binds a blob; an empty range binds an empty blob, never NULL.
    SqlStatement& BindBlob(int index, const void* data, size_t size);
    SqlStatement& BindBlob(int index, const std::string& bytes) { return BindBlob(index, bytes.data(), bytes.size()); }
    SqlStatement& BindText(int index, const std::string& text);

    // True while a row is available; false when done.
    bool Step();
    // Runs a statement that returns no row.
    void Run();

    std::int64_t Int(int column) const;
    bool IsNull(int column) const;
    std::vector<BYTE> Blob(int column) const;
    std::string Text(int column) const;

private:
    sqlite3* m_db;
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

private:
    SqlConnection& m_connection;
    bool m_open = true;
};

// Runs work(connection) in one transaction under lock and commits when it
// returns; an exception rolls it back.
template <class Lock, class Work>
auto RunInTransaction(Lock& lock, SqlConnection& connection, bool write, Work&& work) {
    std::lock_guard<Lock> guard(lock);
    SqlTransaction transaction(connection, write);
    if constexpr (std::is_void_v<decltype(work(connection))>) {
        work(connection);
        transaction.Commit();
    } else {
        auto result = work(connection);
        transaction.Commit();
        return result;
    }
}

}  // namespace kqplatform
