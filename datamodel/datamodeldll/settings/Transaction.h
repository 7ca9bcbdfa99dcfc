#pragma once
// Transaction: the record of one transaction: each attribute recorded
// (its state before the change is its newest backup copy) and the
// transactors whose parent changed. Restoring puts every recorded attribute
// back, newest first, and announces the restored settings as one bundle.
#include <map>
#include <memory>
#include <vector>
#include "datamodel/ground/KqCoreApi.h"

class AttributeId;
class FeatureChangeObserverManager;
class Transactor;

class Transaction {
public:
    explicit Transaction(FeatureChangeObserverManager& manager);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    virtual ~Transaction();
    virtual void Dump() const {}

    bool IsEmpty() const;
    // Attributes only; a scalar once per transaction, a list once per
    // outermost change.
    void RecordTransactorState(Transactor* transactor);
    void TransactorParentChange(Transactor* transactor, Transactor* parent);
    // Forgets the transactor everywhere in this record.
    void TransactorDestroyed(Transactor* transactor);
    void RestoreTransactorStates();
    // Appends the other's records to this one.
    void PushTransactionContents(const Transaction& other);
    // Cuts the oldest backup copy of each transactor recorded here.
    void DiscardOldestBackups();

    size_t GetNumberOfRecordings() const { return m_recorded.size(); }

private:
    FeatureChangeObserverManager& m_manager;
    std::vector<Transactor*> m_recorded;  // not owned; null once destroyed
    std::map<Transactor*, std::shared_ptr<const AttributeId>> m_reparented;
};
