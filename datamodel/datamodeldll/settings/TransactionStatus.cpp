/*
 * Counts the begin and end requests on one level and remembers whether one of the ends asked to
 * undo.
 */
#include "datamodel/datamodeldll/settings/TransactionStatus.h"

#include <cstdint>

void TransactionStatus::EndTransactionRequested(bool keep) {
    if (m_uiOpenCount == 0) return;
    --m_uiOpenCount;
    // Ends with true, false, true leave false: after one undo a later keep cannot turn it back.
    if (m_bKeepChanges) m_bKeepChanges = keep;
}

void TransactionStatus::Reset() {
    m_uiOpenCount = 0;
    m_bKeepChanges = true;
}

CZString TransactionStatus::GetDumpDisplayString() const {
    CZString text;
    text.Format(
        u"TransactionStatus(0x%lx): Transaction is %s with %ld BeginTransaction calls still in play. "
        u"Expecting to %s changes",
        static_cast<UINT32>(reinterpret_cast<std::uintptr_t>(this)), IsOpen() ? u"OPEN" : u"CLOSED", m_uiOpenCount,
        m_bKeepChanges ? u"KEEP" : u"UNDO");
    return text;
}
