#pragma once
// The spooler's database under the machine root (<root>/spool/spooler.db):
// printers with their printer data and per-user device modes, drivers,
// print processors, ports, forms, jobs and the users' default printers.
// Texts are stored as UTF-16LE blobs, with a folded twin for comparison
// (the registry's folding), so nothing is lost and names match ignoring case.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>
#include "platform/src/registry/RegistrySql.h"
#include "platform/system/WinError.h"
#include "platform/system/WinTypes.h"

namespace kqplatform {
namespace spool {

// The database file of the current machine root.
std::string SpoolStorePath();

// Text as stored, and its folded form.
std::string Bytes(const std::u16string& text);
std::string Folded(const std::u16string& text);
std::u16string TextAt(const SqlStatement& statement, int column);
bool SameName(const std::u16string& a, const std::u16string& b);
// ASCII letters to lower case.
std::u16string Lower(std::u16string text);
// UTF-8 as the path calls convert it (PathText.h).
std::u16string FromUtf8(const std::string& text);
std::string ToUtf8(const std::u16string& text);

class SpoolStore {
public:
    explicit SpoolStore(const std::string& path);
    // This process's store for the current machine root, seeded from
    // KQ_MACHINE_SEED when it holds no seed yet (SeedFromEnvironment; what
    // that has to say goes to standard error, once per store).
    static std::shared_ptr<SpoolStore> Current();

    template <class Work>
    auto Read(Work&& work) {
        return Run(false, std::forward<Work>(work));
    }
    template <class Work>
    auto Write(Work&& work) {
        return Run(true, std::forward<Work>(work));
    }

private:
    template <class Work>
    auto Run(bool write, Work&& work) {
        return RunInTransaction(m_lock, m_connection, write, std::forward<Work>(work));
    }

    std::recursive_mutex m_lock;
    SqlConnection m_connection;
};

// Runs call() and turns a store failure into its Windows error.
template <class Call>
DWORD GuardedStatus(Call call) {
    try {
        return call();
    } catch (const RegistryError& error) {
        return static_cast<DWORD>(error.Code());
    } catch (const std::bad_alloc&) {
        return ERROR_NOT_ENOUGH_MEMORY;
    } catch (const std::exception&) {
        return ERROR_GEN_FAILURE;
    }
}

// The same for the BOOL calls: the error goes to the last error.
template <class Call>
BOOL GuardedBool(Call call) {
    DWORD status = GuardedStatus(call);
    if (status == ERROR_SUCCESS) return TRUE;
    SetLastError(status);
    return FALSE;
}

// Why a seed was refused: its line (0 for the file as a whole) and what is
// wrong there.
struct SeedFault {
    DWORD line = 0;
    std::string what;
};

// Seeds the store from a file (SpoolSeed.cpp): all of it or, answering a
// Windows error with the fault, nothing.
DWORD SeedFromFile(SpoolStore& store, const std::u16string& path, SeedFault* fault);
// Seeds the store of the machine root from the file KQ_MACHINE_SEED names
// unless it holds a seed already, and records the file and its digest with
// it. Answers what the user must be told: why the seed was refused, or
// that the root holds another seed (empty: nothing). existed: the store was
// there before this process opened it.
std::string SeedFromEnvironment(SpoolStore& store, const std::string& root, bool existed);

}  // namespace spool
}  // namespace kqplatform
