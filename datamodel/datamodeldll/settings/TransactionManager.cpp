/*
 * Runs the undo history as a stack of groups, each a sequence of transactions, and works on the
 * top group. RecordTransactions has to come first to switch recording on. BeginTransaction and
 * EndTransaction bracket a change, and the states reported in between go to the newest
 * transaction; closing it then keeps, drops or undoes it. EndGroupTransaction folds a nested group
 * into one transaction of the group below. A cached flag tells whether undo is possible, and a
 * change of it is sent out as an event.
 */
#include "datamodel/datamodeldll/settings/TransactionManager.h"

#include <iterator>
#include "datamodel/attributes/Transactor.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/faces/ITransactionManagerServices.h"
#include "utilities/ground/ExecutionContext.h"
#include "utilities/ground/ExecutionContextIds.h"
#include "utilities/ground/ThrowSupport.h"

TransactionManager::TransactionManager(ITransactionManagerServices& services, unsigned undoLimit)
    : m_services(services), m_bRecording(false), m_uiUndoLimit(undoLimit), m_bCanUndo(false) {}

TransactionManager::~TransactionManager() {
    // The root transactor reports its end to this manager.
    m_bRecording = false;
    // Emptied before the root is released, so TransactorDestroyed finds no history to search while
    // the tree is taken down.
    m_groups.clear();
    m_inactiveTransactors.clear();
    m_spRootTransactor = SharedPtr<Transactor>();
}

size_t TransactionManager::GetNumberOfTransactions() const {
    return m_groups.empty() ? 0 : m_groups.back().transactions.size();
}

SharedPtr<Transaction> TransactionManager::NewTransaction() {
    return SharedPtr<Transaction>(new Transaction(m_services.GetFeatureChangeObserverManagerRef()));
}

void TransactionManager::RecordTransactions() {
    if (m_groups.empty()) {
        // Set first, since BeginGroupTransaction adds a group only while recording.
        // EndGroupTransaction does not remove this bottom group, so a second call finds it and
        // starts nothing new.
        m_bRecording = true;
        BeginGroupTransaction();
    }
    DetermineCanUndo();
}

void TransactionManager::BeginTransaction() {
    if (!m_bRecording) return;
    TransactionGroup& top = m_groups.back();
    // A nested begin joins the transaction that is already open.
    if (!top.status.IsOpen()) top.transactions.push_back(NewTransaction());
    top.status.BeginTransactionRequested();
    DetermineCanUndo();
    // Runs with the transaction open, so changes made by the activation are recorded in it.
    ActivateInactiveTransactors();
}

void TransactionManager::EndTransaction(bool keep) {
    if (!m_bRecording || m_groups.empty() || !m_groups.back().status.IsOpen()) return;
    TransactionGroup& top = m_groups.back();
    top.status.EndTransactionRequested(keep);
    if (top.status.IsOpen()) return;
    // A nested group may hold one more, as its first transaction collects the ones merged away.
    // With a limit of 3, a fourth transaction in the bottom group pushes out the oldest and leaves
    // 3; in a nested group a fifth has the second merged into the first, leaving 4. The extra one
    // also guarantees that a second exists when the limit is 0.
    const size_t threshold = m_uiUndoLimit + (m_groups.size() > 1 ? 1 : 0);
    if (!top.transactions.empty() && top.transactions.back()->IsEmpty()) {
        top.transactions.pop_back();
    } else if (top.status.KeepChanges() && top.transactions.size() > threshold) {
        if (m_groups.size() == 1) {
            // The backups are cut while the record that counts them still exists; afterwards those
            // changes can no longer be undone.
            top.transactions.front()->DiscardOldestBackups();
            top.transactions.pop_front();
        } else {
            std::list<SharedPtr<Transaction>>::iterator second = std::next(top.transactions.begin());
            // Merged rather than dropped, so that these changes can still be undone with the group
            // as a whole.
            top.transactions.front()->PushTransactionContents(**second);
            top.transactions.erase(second);
        }
    } else if (!top.status.KeepChanges()) {
        // UndoLastTransaction goes by the cached flag, which is still false from the time the
        // transaction was open.
        DetermineCanUndo();
        try {
            UndoLastTransaction();
        } catch (...) {
            // The level ends even when telling of the undo fails.
            m_groups.back().status.Reset();
            DetermineCanUndo();
            throw;
        }
    }
    m_groups.back().status.Reset();
    DetermineCanUndo();
}

void TransactionManager::BeginGroupTransaction() {
    if (m_bRecording) m_groups.push_back(TransactionGroup());
    DetermineCanUndo();
}

void TransactionManager::EndGroupTransaction(bool keep) {
    if (m_bRecording && m_groups.size() > 1 && !m_groups.back().status.IsOpen()) {
        TransactionGroup& below = m_groups[m_groups.size() - 2];
        if (!below.status.IsOpen()) below.transactions.push_back(NewTransaction());
        below.status.BeginTransactionRequested();
        Transaction& merged = *below.transactions.back();
        // Oldest first, because a restore runs from the end and must meet the newest changes
        // first.
        for (const SharedPtr<Transaction>& transaction : m_groups.back().transactions)
            merged.PushTransactionContents(*transaction);
        // Removed first, because EndTransaction works on the top group. If the group below had no
        // open transaction, the merged one closes at once and is undone when keep is false;
        // otherwise it stays part of the open one.
        m_groups.pop_back();
        EndTransaction(keep);
    }
    DetermineCanUndo();
}

void TransactionManager::UndoLastTransaction() {
    ZLR_EXECUTION_CONTEXT(ECIE_UNDO_LAST_TRANSACTION, CZString());
    if (m_bRecording && m_bCanUndo) {
        // Recording stays off while restoring, and comes back also when an
        // observer of the restored settings throws.
        struct RecordingOff {
            RecordingOff(bool& recording, bool& restoring) : flag(recording), restore(restoring) {
                flag = false;
                restore = true;
            }
            ~RecordingOff() {
                flag = true;
                restore = false;
            }
            bool& flag;
            bool& restore;
        };
        TransactionGroup& top = m_groups.back();
        // Held here because RemoveLast takes away the group's reference. The transaction stays in
        // the group during the restore, since TransactorDestroyed searches the groups and must
        // null the entries of members the restore destroys.
        const SharedPtr<Transaction> last = top.transactions.back();
        {
            RecordingOff off(m_bRecording, m_bRestoring);
            struct RemoveLast {
                ~RemoveLast() {
                    if (!group.transactions.empty() && group.transactions.back().Get() == transaction)
                        group.transactions.pop_back();
                }
                TransactionGroup& group;
                const Transaction* transaction;
            } remove{top, last.Get()};
            last->RestoreTransactorStates();
        }
        top.status.Reset();
    }
    if (m_bRecording) {
        DetermineCanUndo();
        ActivateInactiveTransactors();
    }
}

void TransactionManager::RecordTransactorState(Transactor* transactor) {
    // A state reported while no transaction is open goes to the newest one of the top group, or is
    // ignored if there is none.
    if (!m_bRecording || m_groups.empty() || m_groups.back().transactions.empty()) return;
    m_groups.back().transactions.back()->RecordTransactorState(transactor);
}

void TransactionManager::TransactorParentChange(Transactor* transactor, Transactor* parent) {
    if (!m_bRecording || m_groups.empty() || m_groups.back().transactions.empty()) return;
    m_groups.back().transactions.back()->TransactorParentChange(transactor, parent);
}

void TransactionManager::TransactorDestroyed(Transactor* transactor) {
    // Does not depend on m_bRecording, because transactors can also be destroyed while a restore
    // has recording switched off.
    m_inactiveTransactors.erase(transactor);
    // Every transaction of the history forgets it, so no restore reaches it.
    for (TransactionGroup& group : m_groups)
        for (const SharedPtr<Transaction>& transaction : group.transactions)
            transaction->TransactorDestroyed(transactor);
}

void TransactionManager::PostTransactorForDelayedActivation(Transactor* transactor) {
    if (m_bRecording) m_inactiveTransactors.insert(transactor);
}

void TransactionManager::ActivateInactiveTransactors() {
    // One at a time: an activation may end another waiting transactor.
    while (!m_inactiveTransactors.empty()) {
        Transactor* transactor = *m_inactiveTransactors.begin();
        // Taken out before the call, which may destroy the transactor or queue it again.
        m_inactiveTransactors.erase(m_inactiveTransactors.begin());
        transactor->ProcessParentTransactorChange(transactor->GetParentTransactorPtr());
    }
}

void TransactionManager::DetermineCanUndo() {
    const bool canUndo = !m_groups.empty() && !m_groups.back().transactions.empty() && !m_groups.back().status.IsOpen();
    if (canUndo == m_bCanUndo) return;
    // Stored before the event goes out, so a handler that leads back here finds the new state and
    // sends no second event.
    m_bCanUndo = canUndo;
    m_services.ProcessEvent(EventNotification(EventId(DataModelIds::EVENT_SETTINGS_UNDO_STATE_CHANGED)));
}
