/*
 * Keeps option values in a std::set ordered by value number, so duplicates collapse and every
 * walk, comparison and dump runs in ascending order. Sets are built from an argument row, a vector
 * or a list attribute, then changed and queried by plain set operations. Equality and ordering
 * look at the numbers alone, which lets a ValSet itself serve as a sorted key.
 */
#include "constraintengine/rules/features/ValSet.h"

#include <algorithm>
#include <initializer_list>
#include "datamodel/attributes/Attribute.h"
#include "datamodel/attributes/ListOfValues.h"
#include "datamodel/attributes/OptionValue.h"
#include "utilities/utilitiesdll/memory/SmallShared.h"

namespace {
// Values from this number on are shown by their display text in dumps.
constexpr int kFirstDisplayedByText = 10146;
}  // namespace

ValSet::ValSet() = default;

ValSet::ValSet(V v1, V v2, V v3, V v4, V v5, V v6, V v7, V v8, V v9, V v10, V v11, V v12, V v13, V v14, V v15, V v16,
               V v17, V v18, V v19, V v20, V v21, V v22, V v23, V v24, V v25, V v26, V v27, V v28, V v29, V v30, V v31,
               V v32, V v33, V v34, V v35) {
    for (V v : {v1,  v2,  v3,  v4,  v5,  v6,  v7,  v8,  v9,  v10, v11, v12, v13, v14, v15, v16, v17, v18,
                v19, v20, v21, v22, v23, v24, v25, v26, v27, v28, v29, v30, v31, v32, v33, v34, v35}) {
        // -1 ends the row, so a real value after it is ignored: (7, 3, -1, 9) gives {3, 7}.
        if (v == V(-1)) break;
        m_values.insert(ValueId(v));
    }
}

ValSet::ValSet(const std::vector<ValueId>& values) : m_values(values.begin(), values.end()) {}

ValSet::ValSet(const ListOfValues& list) {
    if (!list.IsSpecified()) {
        // An unspecified list becomes a one-element set, not an empty one, so it can match a set
        // that contains VALUE_ANY.
        m_values.insert(ValueId(DataModelIds::VALUE_ANY));
        return;
    }
    for (unsigned i = 0; i < list.GetNumItems(); ++i) {
        const Attribute* item = list.FindAttributeByIndex(i);
        // Elements without a value or with a non-option value are skipped, so the set can be
        // smaller than the list, even empty.
        if (item == nullptr || item->GetAttributeValue() == nullptr) continue;
        const OptionValue* option = dynamic_cast<const OptionValue*>(item->GetAttributeValue());
        if (option != nullptr) m_values.insert(option->GetValueIdValue());
    }
}

ValSet::ValSet(const ValSet& other) = default;
ValSet& ValSet::operator=(const ValSet& other) = default;
ValSet::~ValSet() = default;

void ValSet::Add(const ValueId& value) { m_values.insert(value); }
void ValSet::AddSet(const ValSet& other) { m_values.insert(other.m_values.begin(), other.m_values.end()); }
void ValSet::Remove(const ValueId& value) { m_values.erase(value); }

void ValSet::RemoveSet(const ValSet& other) {
    // Erasing from the set being walked would invalidate the loop's iterator, so removing a set
    // from itself is a plain clear.
    if (&other == this) {
        m_values.clear();
        return;
    }
    for (const ValueId& v : other.m_values) m_values.erase(v);
}

void ValSet::Clear() { m_values.clear(); }

bool ValSet::Contains(V value) const { return m_values.count(ValueId(value)) != 0; }
bool ValSet::Contains(const ValueId& value) const { return m_values.count(value) != 0; }

bool ValSet::Contains(const ValSet& other) const {
    for (const ValueId& v : other.m_values)
        if (m_values.count(v) == 0) return false;
    return true;
}

bool ValSet::AreAnyValuesCommon(const ValSet& other) const {
    // An empty set on either side gives false.
    for (const ValueId& v : other.m_values)
        if (m_values.count(v) != 0) return true;
    return false;
}

bool ValSet::operator==(const ValSet& other) const {
    if (this == &other) return true;
    // Both sets are sorted the same way, so equal sizes and equal numbers at each position mean
    // equal sets.
    return m_values.size() == other.m_values.size() &&
           std::equal(m_values.begin(), m_values.end(), other.m_values.begin(),
                      [](const ValueId& a, const ValueId& b) { return a.GetValueEnum() == b.GetValueEnum(); });
}

bool ValSet::operator<(const ValSet& other) const {
    // Compared element by element, with a prefix first: {1, 2} < {1, 2, 5} < {1, 3}.
    return std::lexicographical_compare(m_values.begin(), m_values.end(), other.m_values.begin(), other.m_values.end(),
                                        ValueIdNumberOrder());
}

std::shared_ptr<std::vector<ValueId>> ValSet::GetValuesAsVectorOfValueId() const {
    return MakeSmallShared<std::vector<ValueId>>(m_values.begin(), m_values.end());
}

CZString ValSet::GetDumpDisplayString(bool) const {
    CZString text(u"{");
    bool first = true;
    for (const ValueId& v : m_values) {
        if (!first) text += u", ";
        first = false;
        if (v.GetValueEnum() >= kFirstDisplayedByText)
            text += v.GetDisplayString();
        else
            text += ValueId::GetValueEnumDumpString(v.GetValueEnum(), true);
    }
    text += u"}";
    return text;
}
