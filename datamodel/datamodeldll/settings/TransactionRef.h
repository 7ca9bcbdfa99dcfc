#pragma once
// TransactionRef: the handle through which a change opens and closes one
// transaction (or group transaction). Close ends it once. A reference
// destroyed while an exception unwinds closes its level with undo, so a
// failed change leaves nothing open; in normal flow an unclosed reference
// leaves the level open.
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/ground/SmallBlockCache.h"

class TransactionManager;

class KQCORE_API TransactionRef {
public:
    TransactionRef(TransactionManager& manager, bool group);
    TransactionRef(const TransactionRef&) = delete;
    TransactionRef& operator=(const TransactionRef&) = delete;
    virtual ~TransactionRef();
    KQ_SMALL_BLOCKS
    virtual void Dump() const {}

    void Close(bool keep);
    bool IsClosed() const { return m_bClosed; }

private:
    TransactionManager& m_manager;
    bool m_bClosed;
    bool m_bGroup;
    int m_iUncaughtAtOpen;
};
