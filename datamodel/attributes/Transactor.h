#pragma once
// Transactor: the undo participant of the data model. An attribute is one;
// it brackets every change with BeginChange/EndChange so that the open
// transaction can record the state before the first change, and it follows
// the transaction manager and state of the parent it is attached to.
//
// The transaction manager itself comes with the settings store; until then a
// transactor is never transactable and records nothing.
#include "utilities/utilitiesdll/CZString.h"
#include "datamodel/datamodeldll/KqCoreApi.h"

class AttributeId;
class FeaturePolicies;
class SettingIdWithContext;
class TransactionManager;

class KQCORE_API Transactor {
public:
    enum TransactionStateEnum : int {
        TS_ESTABLISHED = 1,
        TS_NEW_IN_TRANSACTION = 2,
    };

    Transactor(TransactionManager* manager, const FeaturePolicies* policies, const SettingIdWithContext* path);
    Transactor(const Transactor&) = delete;
    Transactor& operator=(const Transactor&) = delete;
    virtual ~Transactor();

    virtual const AttributeId* GetAttributeIdPtr() const;
    // Takes the parent's manager, policies and state; true when the parent,
    // the parent's path or the state changed.
    virtual bool ProcessParentTransactorChange(Transactor* parent);
    virtual void ProcessParentTransactorChangeOnNewTransaction(Transactor* parent);
    virtual void BeginChange();
    virtual void EndChange();
    virtual CZString GetDumpDisplayString() const;
    virtual void Dump() const;

    Transactor* GetParentTransactor() const { return m_pParent; }
    TransactionManager* GetTransactionManager() const { return m_pTransactionManager; }
    TransactionStateEnum GetTransactionState() const { return m_eState; }
    int GetChangeNestingCount() const { return m_iChangeNesting; }
    unsigned int GetTransactorNumber() const { return m_uNumber; }

protected:
    virtual void AttributeIdChanged();
    // Transactable once a manager is known (policies decide with the store).
    bool CanBeTransacted() const;

private:
    TransactionManager* m_pTransactionManager;
    const FeaturePolicies* m_pFeaturePolicies;
    TransactionStateEnum m_eState = TS_NEW_IN_TRANSACTION;
    const SettingIdWithContext* m_pSettingPath;
    int m_iChangeNesting = 0;
    Transactor* m_pParent = nullptr;
    unsigned int m_uNumber;
};
