#pragma once
// TransactionRecorder: the undo history as a transactor sees it. The data
// model's transaction manager implements it; a transactor follows the one of
// the parent it is attached to.
class SettingIdWithContext;
class Transactor;

class TransactionRecorder {
public:
    virtual ~TransactionRecorder() = default;

    virtual bool IsRecording() const = 0;
    // While an undo puts recorded states back and tells their observers.
    virtual bool IsRestoring() const { return false; }
    // The transactor's state before its first change in the current
    // transaction.
    virtual void RecordTransactorState(Transactor* transactor) = 0;
    virtual void TransactorParentChange(Transactor* transactor, Transactor* parent) = 0;
    virtual void TransactorDestroyed(Transactor* transactor) = 0;
    // Activated when the next transaction begins.
    virtual void PostTransactorForDelayedActivation(Transactor* transactor) = 0;
};

// Which setting paths are transacted; the data model's feature policies
// implement it.
class TransactablePolicy {
public:
    virtual ~TransactablePolicy() = default;

    virtual bool IsTransactable(const SettingIdWithContext& setting) const = 0;
};
