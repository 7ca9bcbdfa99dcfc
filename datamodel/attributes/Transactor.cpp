/*
 * Decides whether an attribute takes part in undo and has its state recorded before its outermost
 * change. Attaching to a parent takes over that parent's policies, and its manager if it has one,
 * and sets the answer anew; CanBeTransacted then settles it by extending a clone of the parent's
 * path with this transactor's id. BeginChange asks the same question, so a change made before any
 * attachment gets the answer no. Manager, policies and parent are plain pointers and must stay
 * alive while a transactor uses them.
 */
#include "datamodel/attributes/Transactor.h"

#include <functional>
#include <memory>
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/attributes/SettingIdWithContext.h"
#include "datamodel/attributes/TransactionRecorder.h"
#include "utilities/ground/ZelorException.h"

std::atomic<UINT32> Transactor::s_uiLastTransactorId{0};

namespace {
CZString TextOr(const CZString& text) { return text.IsEmpty() ? CZString("NULL") : text; }
CZString IdText(const AttributeId* id) { return id ? TextOr(id->GetDumpDisplayString(false)) : CZString("NULL"); }
CZString PathText(const SettingIdWithContext* path) {
    return path ? TextOr(path->GetDumpDisplayString(false)) : CZString("NULL");
}
}  // namespace

Transactor::Transactor(TransactionRecorder* manager, const TransactablePolicy* policies,
                       const SettingIdWithContext* path)
    : m_pTransactionManager(manager),
      m_pFeaturePolicies(policies),
      m_eTransactable(TE_UNDETERMINED),
      m_spSettingIdWithContext(path ? path->Clone().release() : nullptr),
      m_iChangeDepth(0),
      m_pParentTransactor(nullptr),
      m_uiTransactorId(++s_uiLastTransactorId) {}

// The backup chain starts empty as well, unlike in operator=, and the copy draws an id of its own.
// It can be transacted only after it is attached to a parent.
Transactor::Transactor(const Transactor&)
    : m_pTransactionManager(nullptr),
      m_pFeaturePolicies(nullptr),
      m_eTransactable(TE_UNDETERMINED),
      m_iChangeDepth(0),
      m_pParentTransactor(nullptr),
      m_uiTransactorId(++s_uiLastTransactorId) {}

// Parent, manager, id and change depth stay this object's own; keeping the depth preserves the
// pairing with EndChange when the assignment runs inside an open change. A path already held stays
// until CanBeTransacted next replaces or clears it.
Transactor& Transactor::operator=(const Transactor& other) {
    if (this != &other) {
        m_eTransactable = TE_UNDETERMINED;
        m_spBackupCopy = other.m_spBackupCopy;
    }
    return *this;
}

Transactor::~Transactor() {
    m_pParentTransactor = nullptr;
    m_eTransactable = TE_NOT_TRANSACTABLE;
    // The derived parts are already destroyed here, so a virtual call made on this pointer reaches
    // Transactor's own version.
    if (m_pTransactionManager) m_pTransactionManager->TransactorDestroyed(this);
}

// std::less gives a total order even for unrelated objects, which the built-in pointer comparison
// does not promise.
bool Transactor::operator<(const Transactor& other) const { return std::less<const Transactor*>()(this, &other); }

const AttributeId* Transactor::GetAttributeIdPtr() const { return nullptr; }

bool Transactor::CanBeTransacted() {
    if (m_eTransactable == TE_TRANSACTABLE) return true;
    if (m_eTransactable == TE_UNDETERMINED) {
        // The negative answer is stored first, so a missing id, a missing parent path or a caught
        // exception leaves it in place and the work is not repeated on the next call.
        m_eTransactable = TE_NOT_TRANSACTABLE;
        const AttributeId* id = GetAttributeIdPtr();
        Transactor* parent = m_pParentTransactor;
        // A parent decides first, so that its path exists.
        if (parent && !parent->m_spSettingIdWithContext.Get() && parent->m_eTransactable == TE_UNDETERMINED)
            parent->CanBeTransacted();
        const SettingIdWithContext* parentPath = parent ? parent->m_spSettingIdWithContext.Get() : nullptr;
        if (m_pTransactionManager && m_pFeaturePolicies && id && parentPath) {
            try {
                // Works on a clone, because the parent's own path must not change when a child's
                // id is added.
                std::unique_ptr<SettingIdWithContext> path = parentPath->Clone();
                TransactableEnum decided = TE_NOT_TRANSACTABLE;
                if (id->GetAttributeIdType() == AttributeId::AIDE_FEATURE) {
                    const FeatureId& feature = static_cast<const FeatureId&>(*id);
                    // The job-level feature is accepted without asking the policies, and its path
                    // is the parent's path unextended.
                    if (feature.GetFeatureEnum() == DataModelIds::FEATURE_JOB_LEVEL) {
                        decided = TE_TRANSACTABLE;
                    } else {
                        // An implied parent feature at the end of the path gives way to this
                        // feature instead of being extended. With a path A, P and the feature C,
                        // an implied P leads to A, C, while an ordinary P leads to A, P, C.
                        const SettingId& leaf = path->GetSetting();
                        if (leaf.GetAttributeIdType() == AttributeId::AIDE_FEATURE && !path->IsFeatJob() &&
                            static_cast<const FeatureId&>(leaf).IsImpliedParentFeature())
                            path->SetSettingId(feature);
                        else
                            path->PushSetting(feature);
                        decided = m_pFeaturePolicies->IsTransactable(*path) ? TE_TRANSACTABLE : TE_NOT_TRANSACTABLE;
                    }
                } else if (id->GetAttributeIdType() == AttributeId::AIDE_LISTITEM) {
                    path->PushListOfValuesItemId(static_cast<const ListOfValuesItemId&>(*id));
                    // The policies are not asked about a list item; it follows the decision made
                    // for the list that holds it.
                    decided = parent->m_eTransactable == TE_TRANSACTABLE ? TE_TRANSACTABLE : TE_NOT_TRANSACTABLE;
                }
                if (decided == TE_TRANSACTABLE) {
                    m_eTransactable = TE_TRANSACTABLE;
                    m_spSettingIdWithContext = SharedPtr<SettingIdWithContext>(path.release());
                    return true;
                }
            } catch (const ZelorException&) {
                // A feature this thread's dictionary does not know is not transacted.
            }
        }
    }
    m_spSettingIdWithContext = SharedPtr<SettingIdWithContext>();
    return false;
}

bool Transactor::ProcessParentTransactorChange(Transactor* parent) {
    if (!parent && !m_pParentTransactor) return false;
    const TransactableEnum oldState = m_eTransactable;
    // Holding a shared pointer keeps the old path alive for the comparison below, after
    // CanBeTransacted has replaced or dropped it.
    const SharedPtr<SettingIdWithContext> oldPath = m_spSettingIdWithContext;
    bool changed = parent != m_pParentTransactor;
    m_pParentTransactor = parent;
    if (parent) {
        // The manager is kept when the new parent has none, so the destructor can still report to
        // it; the policies are overwritten even with null.
        if (parent->m_pTransactionManager) m_pTransactionManager = parent->m_pTransactionManager;
        m_pFeaturePolicies = parent->m_pFeaturePolicies;
        // A parent that is not transacted settles the matter for its children; otherwise the
        // question is opened again.
        m_eTransactable = parent->m_eTransactable == TE_NOT_TRANSACTABLE ? TE_NOT_TRANSACTABLE : TE_UNDETERMINED;
    } else {
        m_eTransactable = TE_NOT_TRANSACTABLE;
    }
    const bool transactable = CanBeTransacted();
    const SettingIdWithContext* newPath = m_spSettingIdWithContext.Get();
    // Two existing paths are compared here; gaining or losing a path shows up as a change of state
    // in the return value.
    if (!changed && oldPath.Get() && newPath && !oldPath->IsEqual(*newPath)) changed = true;
    // The answer was decided afresh just above, and a positive one requires a manager, so the
    // pointer is not null here.
    if (transactable) m_pTransactionManager->TransactorParentChange(this, parent);
    return changed || m_eTransactable != oldState;
}

void Transactor::ProcessParentTransactorChangeOnNewTransaction(Transactor* parent) {
    // Set before anything else, so that changes made before activation record nothing.
    m_eTransactable = TE_NOT_TRANSACTABLE;
    m_spSettingIdWithContext = SharedPtr<SettingIdWithContext>();
    m_pParentTransactor = parent;
    if (!parent || !parent->m_pTransactionManager) return;
    m_pTransactionManager = parent->m_pTransactionManager;
    m_pFeaturePolicies = parent->m_pFeaturePolicies;
    if (m_pTransactionManager->IsRecording()) {
        m_pTransactionManager->PostTransactorForDelayedActivation(this);
    } else {
        // Nothing is recorded, so nothing waits for the next transaction.
        m_eTransactable = parent->m_eTransactable == TE_NOT_TRANSACTABLE ? TE_NOT_TRANSACTABLE : TE_UNDETERMINED;
        CanBeTransacted();
    }
}

void Transactor::BeginChange() {
    // Nested changes find a depth above 0 and record nothing: with two BeginChange calls the depth
    // goes 0, 1, 2 and only the first one records. Recording comes before the increment, so an
    // exception from it leaves the depth at 0.
    if (m_iChangeDepth == 0 && CanBeTransacted()) m_pTransactionManager->RecordTransactorState(this);
    ++m_iChangeDepth;
}

void Transactor::EndChange() {
    // An unmatched call must not take the depth to -1, because the next BeginChange would then see
    // a depth other than 0 and skip recording.
    if (m_iChangeDepth > 0) --m_iChangeDepth;
}

// Handing in the current parent reopens the decision, since the path ends with the id that has
// just changed. Without a parent nothing happens.
void Transactor::AttributeIdChanged() { ProcessParentTransactorChange(m_pParentTransactor); }

// Walks the chain from the newest backup to the oldest; this object itself is not counted.
unsigned Transactor::GetNumberOfPreviousVersionsRecorded() const {
    unsigned count = 0;
    for (const Transactor* copy = m_spBackupCopy.Get(); copy; copy = copy->m_spBackupCopy.Get()) ++count;
    return count;
}

CZString Transactor::GetDumpDisplayString() const {
    const Transactor* parent = m_pParentTransactor;
    CZString text;
    text.Format(
        u"Transactor(0x%lx) (%s) - Parent Transactor: 0x%lx (%s), Transactable enum: %ld, # of previous "
        u"versions stored: %ld, SettingIdWithContext: %s, Parent's SettingIdWithContext: %s ",
        m_uiTransactorId, IdText(GetAttributeIdPtr()).c_str(), parent ? parent->m_uiTransactorId : 0u,
        IdText(parent ? parent->GetAttributeIdPtr() : nullptr).c_str(), static_cast<int>(m_eTransactable),
        GetNumberOfPreviousVersionsRecorded(), PathText(m_spSettingIdWithContext.Get()).c_str(),
        PathText(parent ? parent->m_spSettingIdWithContext.Get() : nullptr).c_str());
    return text;
}

void Transactor::Dump() const {}
