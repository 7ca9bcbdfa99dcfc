#pragma once
// RegistryBatch: the calling thread's registry calls on one key's hive,
// grouped into one transaction of the store.
//
// While a batch is open, every call the thread makes on that hive keeps its
// own answer and effect (a failing call changes nothing), but other
// processes see the batch's changes only when it ends, all together; a
// process that dies before then leaves none of them. Other threads of the
// process wait for the batch to end before they use the hive. Calls on other
// hives run as they would without a batch.
//
// Keep a batch short, end it on the thread that opened it, and do not wait
// in it for another thread that uses the registry.
#include <memory>
#include "platform/PlatformApi.h"
#include "platform/system/WinTypes.h"

class KQPLATFORM_API RegistryBatch {
public:
    // Opens a batch on the hive key belongs to (an open key or a predefined
    // root, as the calling identity sees it). When no batch can be opened
    // (an invalid key, HKEY_USERS itself, a store failure) the calls run
    // one by one and answer for themselves.
    explicit RegistryBatch(HKEY key);
    // Ends the batch as Commit does when it is still open.
    ~RegistryBatch();
    RegistryBatch(const RegistryBatch&) = delete;
    RegistryBatch& operator=(const RegistryBatch&) = delete;

    // Makes the batch's changes visible and durable. ERROR_SUCCESS, or the
    // registry error when they could not be kept (they are then all gone).
    // Calls after Commit run one by one.
    LONG Commit();

private:
    struct State;
    std::unique_ptr<State> m_state;
};
