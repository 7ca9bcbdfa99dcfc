/*
 * Ties one level of a TransactionManager to a reference: the constructor begins it, and Close or
 * an unwinding destructor ends it.
 */
#include "datamodel/datamodeldll/settings/TransactionRef.h"

#include <exception>
#include "datamodel/datamodeldll/settings/TransactionManager.h"

TransactionRef::TransactionRef(TransactionManager& manager, bool group)
    : m_manager(manager), m_bClosed(false), m_bGroup(group), m_iUncaughtAtOpen(std::uncaught_exceptions()) {
    if (m_bGroup)
        m_manager.BeginGroupTransaction();
    else
        m_manager.BeginTransaction();
}

TransactionRef::~TransactionRef() {
    // A reference opened at count 1 and destroyed at count 1 does nothing; only an exception begun
    // since then undoes.
    if (m_bClosed || std::uncaught_exceptions() <= m_iUncaughtAtOpen) return;
    try {
        Close(false);
    } catch (...) {
        // Nothing may leave a destructor during unwinding.
    }
}

void TransactionRef::Close(bool keep) {
    if (m_bClosed) return;
    // Set first, so a manager call that throws is not repeated by the destructor.
    m_bClosed = true;
    if (m_bGroup)
        m_manager.EndGroupTransaction(keep);
    else
        m_manager.EndTransaction(keep);
}
