#pragma once
// Transactor: the undo participant of the data model. Every attribute is
// one, and so is the root transactor of the transaction manager. A
// transactor follows the manager and policies of the parent it is attached
// to, decides once (per attachment) whether it can be transacted, and keeps
// a chain of backup copies of itself, newest first, one per transaction
// that recorded it. Every change runs between BeginChange and EndChange;
// the outermost BeginChange has the open transaction record the state.
#include <atomic>
#include "datamodel/ground/KqCoreApi.h"
#include "platform/system/WinTypes.h"
#include "utilities/ground/CZString.h"
#include "utilities/ground/SharedPtr.h"

class AttributeId;
class SettingIdWithContext;
class TransactablePolicy;
class TransactionRecorder;

class Transactor {
public:
    enum TransactableEnum : int {
        TE_UNDETERMINED = 1,
        TE_NOT_TRANSACTABLE = 2,
        TE_TRANSACTABLE = 3,
    };

    // A given path is cloned (the root transactor gets its path here).
    Transactor(TransactionRecorder* manager, const TransactablePolicy* policies, const SettingIdWithContext* path);
    // A new transactor: no manager, policies, path or parent.
    Transactor(const Transactor& other);
    // Shares the other's backup copies; the state is decided again.
    Transactor& operator=(const Transactor& other);
    virtual ~Transactor();

    virtual const AttributeId* GetAttributeIdPtr() const;
    // Takes the parent's manager and policies and decides again; true when
    // the parent, this transactor's path or its state changed.
    virtual bool ProcessParentTransactorChange(Transactor* parent);
    // For a transactor added inside a transaction: not transactable until the
    // manager activates it (at once when the manager records nothing).
    virtual void ProcessParentTransactorChangeOnNewTransaction(Transactor* parent);
    virtual void BeginChange();
    virtual void EndChange();
    virtual CZString GetDumpDisplayString() const;
    virtual void Dump() const;

    unsigned GetNumberOfPreviousVersionsRecorded() const;
    void SetBackupCopy(const SharedPtr<Transactor>& backup) { m_spBackupCopy = backup; }
    const SharedPtr<Transactor>& GetBackupCopy() const { return m_spBackupCopy; }
    // Null unless the transactor was found transactable.
    const SettingIdWithContext* GetSettingIdWithContext() const { return m_spSettingIdWithContext.Get(); }
    Transactor* GetParentTransactorPtr() const { return m_pParentTransactor; }
    Transactor* GetParentTransactor() const { return m_pParentTransactor; }
    const TransactablePolicy* GetFeaturePoliciesPtr() const { return m_pFeaturePolicies; }
    TransactionRecorder* GetTransactionManager() const { return m_pTransactionManager; }
    UINT32 GetTransactorId() const { return m_uiTransactorId; }
    TransactableEnum GetTransactableState() const { return m_eTransactable; }
    int GetChangeNestingCount() const { return m_iChangeDepth; }

    // By identity.
    bool operator==(const Transactor& other) const { return this == &other; }
    bool operator<(const Transactor& other) const;

protected:
    // The id changed: the path is decided again under the same parent.
    virtual void AttributeIdChanged();

private:
    bool CanBeTransacted();

    TransactionRecorder* m_pTransactionManager;
    const TransactablePolicy* m_pFeaturePolicies;
    TransactableEnum m_eTransactable;
    SharedPtr<Transactor> m_spBackupCopy;
    SharedPtr<SettingIdWithContext> m_spSettingIdWithContext;
    int m_iChangeDepth;
    Transactor* m_pParentTransactor;
    UINT32 m_uiTransactorId;

    // Transactors are made on every thread that owns a data model.
    static std::atomic<UINT32> s_uiLastTransactorId;
};
