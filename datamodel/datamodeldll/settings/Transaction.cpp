/*
 * Keeps an undo record as a list of attribute pointers, while the saved states hang on the
 * attributes themselves as chains of backup copies, newest first. Recording adds one link to a
 * chain and one pointer to the list; restoring walks the list from its end and takes one link off
 * per entry, so the two must stay in step. The pointers are not owned, so the end of a transactor
 * has to be reported through TransactorDestroyed. The restored settings are announced after the
 * loop over the attributes.
 */
#include "datamodel/datamodeldll/settings/Transaction.h"

#include <algorithm>
#include "datamodel/attributes/Attribute.h"
#include "datamodel/attributes/ListOfAttributes.h"
#include "datamodel/attributes/ListOfValues.h"
#include "datamodel/attributes/ListValueIterator.h"
#include "datamodel/attributes/SettingIdWithContext.h"
#include "datamodel/datamodeldll/events/FeatureChangeObserverManager.h"

namespace {

using PathPtr = FeatureChangeObserverSubject::SettingPtr;

bool IsListSyntax(const AttributeValue* value) {
    return value && (value->GetAttributeValueType() == AttributeValue::AVTE_LISTOFVALUES ||
                     value->GetAttributeValueType() == AttributeValue::AVTE_LISTOFATTRIBUTES);
}

bool IsListOfValuesSetting(const SettingIdWithContext& path) {
    try {
        return path.GetSetting().GetUniqueSyntax() == AttributeValue::AVTE_LISTOFVALUES;
    } catch (...) {
        return false;  // a feature this thread's dictionary does not know
    }
}

// The path of a member: its own, or the holder's path with the member's id.
PathPtr MemberPath(const Attribute& member, const SettingIdWithContext* holderPath) {
    if (const SettingIdWithContext* own = member.GetSettingIdWithContext()) return PathPtr(own->Clone().release());
    const AttributeId* id = member.GetAttributeIdPtr();
    // Without a holder's path, or with an id that is not a feature, no path can be built; AddOnce
    // ignores the null result.
    if (!holderPath || !id || id->GetAttributeIdType() != AttributeId::AIDE_FEATURE) return PathPtr();
    std::unique_ptr<SettingIdWithContext> path = holderPath->Clone();
    path->PushSetting(static_cast<const SettingId&>(*id));
    return PathPtr(path.release());
}

void AddOnce(std::vector<PathPtr>& paths, const PathPtr& path) {
    if (!path.Get()) return;
    // Compared by value, since two clones of one path are different objects.
    for (const PathPtr& held : paths)
        if (held->IsEqual(*path)) return;
    paths.push_back(path);
}

// Re-enables observer notification also when an observer throws.
class HeldNotifications {
public:
    explicit HeldNotifications(FeatureChangeObserverManager& manager) : m_manager(manager) {
        m_manager.DisableObserverNotification();
    }
    void Release() {
        // Set before enabling: if that call throws, the destructor must not enable a second time.
        m_released = true;
        m_manager.EnableObserverNotification();
    }
    ~HeldNotifications() {
        if (m_released) return;
        // An exception leaving a destructor would end the program, so it is dropped here, while
        // Release lets it through to the caller.
        try {
            m_manager.EnableObserverNotification();
        } catch (...) {
        }
    }

private:
    FeatureChangeObserverManager& m_manager;
    bool m_released = false;
};

}  // namespace

Transaction::Transaction(FeatureChangeObserverManager& manager) : m_manager(manager) {}

Transaction::~Transaction() = default;

bool Transaction::IsEmpty() const {
    // Null entries do not count, so a record whose transactors have all been destroyed is empty
    // again. Parent changes alone do not fill it either.
    return std::none_of(m_recorded.begin(), m_recorded.end(), [](const Transactor* t) { return t != nullptr; });
}

void Transaction::RecordTransactorState(Transactor* transactor) {
    Attribute* attribute = dynamic_cast<Attribute*>(transactor);
    if (!attribute || !attribute->GetAttributeIdPtr()) return;
    AttributeValue* value = attribute->GetAttributeValue();
    // A scalar needs just its state before the first change in this transaction. A list is
    // recorded on each call: reported twice, it has two entries here and two backups, which
    // restoring takes off one by one.
    if (!IsListSyntax(value) && std::find(m_recorded.begin(), m_recorded.end(), transactor) != m_recorded.end()) return;
    std::unique_ptr<AttributeValue> copy = value ? value->ShallowClone() : nullptr;
    SharedPtr<Transactor> backup(new Attribute(attribute->GetAttributeIdPtr()->Clone(), std::move(copy)));
    // The older backup is linked behind the new one before the new one goes onto the attribute;
    // the other order would lose the older states.
    backup->SetBackupCopy(attribute->GetBackupCopy());
    attribute->SetBackupCopy(backup);
    m_recorded.push_back(transactor);
}

void Transaction::TransactorParentChange(Transactor* transactor, Transactor*) {
    const Attribute* attribute = dynamic_cast<const Attribute*>(transactor);
    if (!attribute || !attribute->GetAttributeIdPtr()) return;
    const AttributeId::AttributeIdEnum kind = attribute->GetAttributeIdPtr()->GetAttributeIdType();
    if (kind != AttributeId::AIDE_FEATURE && kind != AttributeId::AIDE_LISTITEM) return;
    // A later change of the same transactor replaces the id kept here.
    m_reparented[transactor] = std::shared_ptr<const AttributeId>(attribute->GetAttributeIdPtr()->Clone());
}

void Transaction::TransactorDestroyed(Transactor* transactor) {
    // Overwritten with null instead of erased, so that the index in RestoreTransactorStates stays
    // valid when a restored list destroys recorded members.
    std::replace(m_recorded.begin(), m_recorded.end(), transactor, static_cast<Transactor*>(nullptr));
    m_reparented.erase(transactor);
}

void Transaction::PushTransactionContents(const Transaction& other) {
    // Placed behind the entries already here, the other's changes count as the newer ones and are
    // restored first.
    m_recorded.insert(m_recorded.end(), other.m_recorded.begin(), other.m_recorded.end());
    for (const auto& entry : other.m_reparented) m_reparented.insert(entry);
}

void Transaction::DiscardOldestBackups() {
    for (Transactor* transactor : m_recorded) {
        if (!transactor || !transactor->GetBackupCopy().Get()) continue;
        // Stops one link before the end. With backups B3, B2, B1 from newest to oldest it stops on
        // B2 and drops B1; with a single backup it stays on the transactor itself. A list recorded
        // twice comes round twice and loses two.
        Transactor* newer = transactor;
        while (newer->GetBackupCopy()->GetBackupCopy().Get()) newer = newer->GetBackupCopy().Get();
        newer->SetBackupCopy(SharedPtr<Transactor>());
    }
}

void Transaction::RestoreTransactorStates() {
    std::vector<PathPtr> collected;
    // Restoring replaces list values, which may destroy recorded members;
    // those entries turn null on the way.
    for (size_t i = m_recorded.size(); i-- > 0;) {
        Attribute* attribute = dynamic_cast<Attribute*>(m_recorded[i]);
        if (!attribute) continue;
        // This reference keeps the backup alive while SetBackupCopy below replaces it on the
        // attribute.
        const SharedPtr<Transactor> held = attribute->GetBackupCopy();
        const Attribute* backup = dynamic_cast<const Attribute*>(held.Get());
        if (!backup || !backup->GetAttributeIdPtr()) continue;
        const AttributeValue* current = attribute->GetAttributeValue();
        const AttributeValue* before = backup->GetAttributeValue();
        // Going back to a shorter list removes members, and their paths must be taken before the
        // current value is replaced. From a, b, c back to a, b, the path of c is collected.
        if (current && before && current->GetAttributeValueType() == AttributeValue::AVTE_LISTOFATTRIBUTES &&
            before->GetAttributeValueType() == AttributeValue::AVTE_LISTOFATTRIBUTES &&
            before->GetListValue().GetNumItems() < current->GetListValue().GetNumItems()) {
            const ListValue& members = current->GetListValue();
            for (std::unique_ptr<ListValueIterator> it = members.GetIterator(); members.IsValid(*it);
                 members.Increment(*it)) {
                const Attribute* member = members.GetAttribute(*it);
                if (member && !before->GetListValue().FindAttribute(*member->GetAttributeIdPtr()))
                    AddOnce(collected, MemberPath(*member, attribute->GetSettingIdWithContext()));
            }
        }
        attribute->SetAttributeId(backup->GetAttributeIdPtr()->Clone());
        attribute->SetAttributeValue(before ? before->ShallowClone() : nullptr);
        attribute->SetBackupCopy(backup->GetBackupCopy());
        if (AttributeValue* restored = attribute->GetAttributeValue()) {
            if (restored->GetAttributeValueType() == AttributeValue::AVTE_LISTOFVALUES) {
                ListOfValues::ItemIdChanges changes;
                static_cast<ListOfValues*>(restored)->RenumberItems(changes);
            }
        }
        if (const SettingIdWithContext* path = attribute->GetSettingIdWithContext())
            AddOnce(collected, PathPtr(path->Clone().release()));
    }
    // Nothing below a restored list of values is announced on its own.
    std::vector<PathPtr> announced;
    for (const PathPtr& path : collected) {
        // If a list of values and a setting inside it were both collected, the list alone is
        // announced. The equality test keeps a path from counting as below itself.
        const bool below = std::any_of(collected.begin(), collected.end(), [&](const PathPtr& list) {
            return list.Get() != path.Get() && !list->IsEqual(*path) && path->StartsWith(*list) &&
                   IsListOfValuesSetting(*list);
        });
        if (!below) announced.push_back(path);
    }
    HeldNotifications held(m_manager);
    for (const PathPtr& path : announced)
        m_manager.AddNotification(DataModelIds::SETTINGS_CURRENT, path, DataModelIds::FEAT_CHANGE_VALUE_CHANGED);
    held.Release();
}
