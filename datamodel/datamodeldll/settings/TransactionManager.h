#pragma once
// TransactionManager: the undo history of one data model. A stack of
// transaction groups (the base group at the bottom, one more per open group
// transaction); the top group's last transaction is the current one. With
// an undo limit of n the base group keeps the last n committed transactions.
// Nothing is recorded until RecordTransactions.
#include <list>
#include <set>
#include <vector>
#include "datamodel/attributes/TransactionRecorder.h"
#include "datamodel/attributes/Transactor.h"
#include "datamodel/ground/KqCoreApi.h"
#include "datamodel/datamodeldll/settings/Transaction.h"
#include "datamodel/datamodeldll/settings/TransactionStatus.h"
#include "utilities/ground/SharedPtr.h"

class ITransactionManagerServices;

class TransactionManager : public TransactionRecorder {
public:
    TransactionManager(ITransactionManagerServices& services, unsigned undoLimit);
    TransactionManager(const TransactionManager&) = delete;
    TransactionManager& operator=(const TransactionManager&) = delete;
    ~TransactionManager() override;
    virtual void Dump() const {}

    void RecordTransactions();
    bool IsRecording() const override { return m_bRecording; }
    bool IsRestoring() const override { return m_bRestoring; }
    bool CanUndo() const { return m_bCanUndo; }

    void BeginTransaction();
    void EndTransaction(bool keep);
    void BeginGroupTransaction();
    // Merges the group into one transaction of the level below and ends it.
    void EndGroupTransaction(bool keep);
    void UndoLastTransaction();

    // From the transactors.
    void RecordTransactorState(Transactor* transactor) override;
    void TransactorParentChange(Transactor* transactor, Transactor* parent) override;
    void TransactorDestroyed(Transactor* transactor) override;
    void PostTransactorForDelayedActivation(Transactor* transactor) override;
    void SetRootTransactor(const SharedPtr<Transactor>& root) { m_spRootTransactor = root; }
    const SharedPtr<Transactor>& GetRootTransactor() const { return m_spRootTransactor; }

    size_t GetNumberOfGroups() const { return m_groups.size(); }
    // In the top group; 0 before RecordTransactions.
    size_t GetNumberOfTransactions() const;

private:
    struct TransactionGroup {
        std::list<SharedPtr<Transaction>> transactions;
        TransactionStatus status;
    };

    void DetermineCanUndo();
    void ActivateInactiveTransactors();
    SharedPtr<Transaction> NewTransaction();

    ITransactionManagerServices& m_services;
    std::vector<TransactionGroup> m_groups;
    bool m_bRecording;
    unsigned m_uiUndoLimit;
    bool m_bCanUndo;
    bool m_bRestoring = false;
    SharedPtr<Transactor> m_spRootTransactor;
    std::set<Transactor*> m_inactiveTransactors;
};
