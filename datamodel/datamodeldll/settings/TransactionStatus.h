#pragma once
// TransactionStatus: the begin requests still open on one transaction level
// and whether its changes are kept. One request to undo decides the level.
#include "datamodel/ground/KqCoreApi.h"
#include "platform/system/WinTypes.h"
#include "utilities/ground/CZString.h"

class TransactionStatus {
public:
    TransactionStatus() = default;
    TransactionStatus(const TransactionStatus& other) = default;
    TransactionStatus& operator=(const TransactionStatus& other) = default;
    virtual ~TransactionStatus() = default;

    bool IsOpen() const { return m_uiOpenCount != 0; }
    void BeginTransactionRequested() { ++m_uiOpenCount; }
    // Nothing when closed; a false keep stays until Reset.
    void EndTransactionRequested(bool keep);
    bool KeepChanges() const { return m_bKeepChanges; }
    void Reset();
    UINT32 GetOpenCount() const { return m_uiOpenCount; }

    virtual CZString GetDumpDisplayString() const;
    virtual void Dump() const {}

private:
    UINT32 m_uiOpenCount = 0;
    bool m_bKeepChanges = true;
};
