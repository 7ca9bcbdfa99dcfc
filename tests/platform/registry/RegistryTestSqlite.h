#pragma once
// A hive database read and written with SQLite directly (the platform's own
// SQLite, reached through the loaded library), for the registry tests.
#include <dlfcn.h>
#include <cstdio>
#include <string>
#include <vector>

class RegistryTestSqlite {
public:
    RegistryTestSqlite() {
        m_library = dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_NOLOAD);
        if (m_library == nullptr) m_library = dlopen("libsqlite3.so.0", RTLD_NOW);
        if (m_library == nullptr) return;
        m_open = reinterpret_cast<Open>(dlsym(m_library, "sqlite3_open"));
        m_exec = reinterpret_cast<Exec>(dlsym(m_library, "sqlite3_exec"));
        m_close = reinterpret_cast<Close>(dlsym(m_library, "sqlite3_close"));
    }
    ~RegistryTestSqlite() {
        if (m_library != nullptr) dlclose(m_library);
    }
    RegistryTestSqlite(const RegistryTestSqlite&) = delete;
    RegistryTestSqlite& operator=(const RegistryTestSqlite&) = delete;
    bool Ready() const { return m_open != nullptr && m_exec != nullptr && m_close != nullptr; }
    // Runs sql; rows, when given, gets each answer row's columns joined by ','.
    bool Run(const std::string& path, const std::string& sql, std::vector<std::string>* rows = nullptr) {
        void* db = nullptr;
        if (m_open(path.c_str(), &db) != 0) return false;
        bool ok = m_exec(db, sql.c_str(), rows != nullptr ? reinterpret_cast<void*>(&Collect) : nullptr, rows,
                         nullptr) == 0;
        m_close(db);
        return ok;
    }

    // A name as stored: UTF-16LE, or its folded twin (ASCII upper case,
    // UTF-16BE), as an SQL blob literal.
    static std::string Hex(const std::u16string& text, bool folded) {
        std::string out = "x'";
        char piece[8];
        for (char16_t c : text) {
            if (folded && c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 0x20);
            unsigned high = c >> 8, low = c & 0xFF;
            std::snprintf(piece, sizeof piece, "%02x%02x", folded ? high : low, folded ? low : high);
            out += piece;
        }
        return out + "'";
    }

private:
    using Open = int (*)(const char*, void**);
    using Exec = int (*)(void*, const char*, void*, void*, char**);
    using Close = int (*)(void*);
    static int Collect(void* rows, int count, char** columns, char**) {
        std::string row;
        for (int i = 0; i < count; ++i) row += (i > 0 ? "," : "") + std::string(columns[i] ? columns[i] : "NULL");
        static_cast<std::vector<std::string>*>(rows)->push_back(row);
        return 0;
    }
    void* m_library = nullptr;
    Open m_open = nullptr;
    Exec m_exec = nullptr;
    Close m_close = nullptr;
};
