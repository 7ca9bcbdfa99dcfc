#include "datamodel/attributes/Transactor.h"

#include <atomic>

namespace {
std::atomic<unsigned int> g_nextTransactorNumber{1};
}

Transactor::Transactor(TransactionManager* manager, const FeaturePolicies* policies, const SettingIdWithContext* path)
    : m_pTransactionManager(manager),
      m_pFeaturePolicies(policies),
      m_pSettingPath(path),
      m_uNumber(g_nextTransactorNumber.fetch_add(1)) {}

Transactor::~Transactor() {
    m_eState = TS_NEW_IN_TRANSACTION;
    m_pParent = nullptr;
}

const AttributeId* Transactor::GetAttributeIdPtr() const { return nullptr; }

bool Transactor::CanBeTransacted() const { return m_pTransactionManager != nullptr && m_pFeaturePolicies != nullptr; }

bool Transactor::ProcessParentTransactorChange(Transactor* parent) {
    if (parent == nullptr && m_pParent == nullptr) return false;
    const SettingIdWithContext* oldParentPath = m_pParent ? m_pParent->m_pSettingPath : nullptr;
    const bool parentChanged = parent != m_pParent;
    const TransactionStateEnum oldState = m_eState;
    m_pParent = parent;
    if (parent) {
        m_pTransactionManager = parent->m_pTransactionManager;
        m_pFeaturePolicies = parent->m_pFeaturePolicies;
        m_eState = parent->m_eState == TS_NEW_IN_TRANSACTION ? TS_NEW_IN_TRANSACTION : TS_ESTABLISHED;
    } else {
        m_eState = TS_NEW_IN_TRANSACTION;
    }
    const SettingIdWithContext* newParentPath = parent ? parent->m_pSettingPath : nullptr;
    return parentChanged || oldParentPath != newParentPath || oldState != m_eState;
}

void Transactor::ProcessParentTransactorChangeOnNewTransaction(Transactor* parent) {
    m_eState = TS_NEW_IN_TRANSACTION;
    m_pParent = parent;
    if (parent && parent->m_pTransactionManager) m_pTransactionManager = parent->m_pTransactionManager;
}

void Transactor::BeginChange() {
    // Recording the state before the first change belongs to the transaction
    // manager, which is not part of the data model yet.
    ++m_iChangeNesting;
}

void Transactor::EndChange() {
    if (m_iChangeNesting > 0) --m_iChangeNesting;
}

CZString Transactor::GetDumpDisplayString() const { return CZString(u"Transactor"); }

void Transactor::Dump() const {}

void Transactor::AttributeIdChanged() {}
