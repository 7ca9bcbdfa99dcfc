#include "datamodel/datamodeldll/settings/IdenticalItemGroups.h"

#include <algorithm>
#include <list>
#include <set>

#include "datamodel/datamodeldll/settings/Settings.h"

void IdenticalItemEntry::MergeGroups(IdenticalItemEntry& other) {
    if (m_spGroup.Get() && m_spGroup.Get() == other.m_spGroup.Get()) return;
    const bool thisFirst = m_bFlag || !other.m_bFlag;
    if (m_spGroup.Get() && !other.m_spGroup.Get()) {
        if (thisFirst)
            m_spGroup->push_back(&other);
        else
            m_spGroup->insert(m_spGroup->begin(), &other);
        other.m_spGroup = m_spGroup;
    } else if (!m_spGroup.Get() && other.m_spGroup.Get()) {
        if (thisFirst)
            other.m_spGroup->insert(other.m_spGroup->begin(), this);
        else
            other.m_spGroup->push_back(this);
        m_spGroup = other.m_spGroup;
    } else if (m_spGroup.Get() && other.m_spGroup.Get()) {
        SharedPtr<IdenticalItemGroup> moved = other.m_spGroup;
        for (IdenticalItemEntry* member : *moved) {
            m_spGroup->push_back(member);
            member->m_spGroup = m_spGroup;
        }
    } else {
        m_spGroup = SharedPtr<IdenticalItemGroup>(
            new IdenticalItemGroup(thisFirst ? IdenticalItemGroup{this, &other} : IdenticalItemGroup{&other, this}));
        other.m_spGroup = m_spGroup;
    }
}

const IdenticalItemEntry& IdenticalItemEntry::GetGroupHead() const {
    return m_spGroup.Get() && !m_spGroup->empty() ? *m_spGroup->front() : *this;
}

IdenticalItemGroups::IdenticalItemGroups(const FeatureIdWithContext& list) : m_list(list) {}

IdenticalItemGroups::~IdenticalItemGroups() = default;

void IdenticalItemGroups::Build(const Settings& settings) {
    m_entries.clear();
    const unsigned count = settings.GetNumberOfListOfValuesItems(m_list);
    // Entries are made with the flag clear, so that every group is
    // represented by its head.
    for (unsigned i = 0; i < count; ++i)
        m_entries.push_back(SharedPtr<IdenticalItemEntry>(new IdenticalItemEntry(static_cast<int>(i), false)));
    GroupIdenticalItems(settings);
    bool unspecified = false;
    const AttributeValue* list = settings.FindValue(m_list, unspecified);
    m_builtFrom = list ? list->Clone() : nullptr;
    m_bValid = true;
}

void IdenticalItemGroups::GroupIdenticalItems(const Settings& settings) {
    if (m_entries.size() < 2) return;
    std::list<size_t> candidates;
    for (size_t i = 0; i < m_entries.size(); ++i) candidates.push_back(i);
    while (!candidates.empty()) {
        const size_t b = candidates.front();
        candidates.pop_front();
        FeatureIdWithContext itemB(m_list);
        itemB.PushListOfValuesItemId(ListOfValuesItemId(static_cast<unsigned>(b)));
        for (auto c = candidates.begin(); c != candidates.end();) {
            FeatureIdWithContext itemC(m_list);
            itemC.PushListOfValuesItemId(ListOfValuesItemId(static_cast<unsigned>(*c)));
            if (settings.AreValuesTheSameExceptFor(itemB, itemC, m_excluded)) {
                m_entries[b]->MergeGroups(*m_entries[*c]);
                c = candidates.erase(c);
            } else {
                ++c;
            }
        }
    }
}

void IdenticalItemGroups::CollectGroupRepresentatives(std::vector<int>& out) const {
    out.clear();
    out.reserve(m_entries.size());
    std::set<int> indexes;
    for (const SharedPtr<IdenticalItemEntry>& entry : m_entries) {
        if (entry->GetFlag() || entry->GetCurrentIndex() == -1) continue;
        const IdenticalItemEntry& head = entry->GetGroupHead();
        if (&head == entry.Get() || !head.GetFlag()) indexes.insert(head.GetCurrentIndex());
    }
    out.assign(indexes.begin(), indexes.end());
}

void IdenticalItemGroups::Clear() {
    m_entries.clear();
    m_builtFrom.reset();
    m_bValid = false;
}

bool IdenticalItemGroups::IsUpToDate(const Settings& settings) const {
    bool unspecified = false;
    const AttributeValue* list = settings.FindValue(m_list, unspecified);
    if (!list || !m_builtFrom) return !list && !m_builtFrom;
    return list->IsEqual(*m_builtFrom);
}
