/*
 * Keeps one batch open on the hive of a key from construction until Commit or destruction,
 * whichever comes first.
 */
#include "platform/registry/RegistryBatch.h"

#include "platform/src/registry/RegistryAccess.h"

namespace kqplatform {
namespace {

// Null for a key that does not resolve and for HKEY_USERS, which is no single hive.
std::shared_ptr<Hive> HiveOf(HKEY key) {
    std::shared_ptr<const Identity> who = EffectiveIdentity();
    KeyStart start;
    if (StartOf(key, *who, start) != ERROR_SUCCESS || start.usersRoot) return nullptr;
    return RegistryStore::Current()->Get(start.hive);
}

}  // namespace
}  // namespace kqplatform

struct RegistryBatch::State {
    std::shared_ptr<kqplatform::Hive> hive;
};

RegistryBatch::RegistryBatch(HKEY key) {
    kqplatform::Guarded([&]() -> LONG {
        std::shared_ptr<kqplatform::Hive> hive = kqplatform::HiveOf(key);
        if (!hive) return ERROR_INVALID_HANDLE;
        auto state = std::make_unique<State>();
        state->hive = std::move(hive);
        state->hive->BeginBatch();
        // Set only after BeginBatch has returned: if that throws, Commit finds no state and does
        // not end a batch that never began.
        m_state = std::move(state);
        return ERROR_SUCCESS;
    });
}

RegistryBatch::~RegistryBatch() { Commit(); }

LONG RegistryBatch::Commit() {
    if (!m_state) return ERROR_SUCCESS;
    // Taken out first, so the destructor has nothing left to end after an explicit Commit.
    std::unique_ptr<State> state = std::move(m_state);
    LONG cause = ERROR_SUCCESS;
    return state->hive->EndBatch(&cause) ? ERROR_SUCCESS : cause;
}
