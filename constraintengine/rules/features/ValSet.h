#pragma once
// ValSet: a set of option values, ordered by value number, each at most once.
// Copies are deep.
#include <memory>
#include <vector>
#include "constraintengine/rules/features/ValSetIterator.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/ground/CZString.h"

class ListOfValues;

class KQCORE_API ValSet {
public:
    typedef DataModelIds::tagValueEnum V;

    ValSet();
    // Takes the arguments up to the first -1; rows fill the rest with -1.
    explicit ValSet(V v1, V v2 = V(-1), V v3 = V(-1), V v4 = V(-1), V v5 = V(-1), V v6 = V(-1), V v7 = V(-1),
                    V v8 = V(-1), V v9 = V(-1), V v10 = V(-1), V v11 = V(-1), V v12 = V(-1), V v13 = V(-1),
                    V v14 = V(-1), V v15 = V(-1), V v16 = V(-1), V v17 = V(-1), V v18 = V(-1), V v19 = V(-1),
                    V v20 = V(-1), V v21 = V(-1), V v22 = V(-1), V v23 = V(-1), V v24 = V(-1), V v25 = V(-1),
                    V v26 = V(-1), V v27 = V(-1), V v28 = V(-1), V v29 = V(-1), V v30 = V(-1), V v31 = V(-1),
                    V v32 = V(-1), V v33 = V(-1), V v34 = V(-1), V v35 = V(-1));
    explicit ValSet(const std::vector<ValueId>& values);
    // An unspecified list gives {5001} ("unspecified"); otherwise the value of
    // every option element.
    explicit ValSet(const ListOfValues& list);
    ValSet(const ValSet& other);
    ValSet& operator=(const ValSet& other);
    virtual ~ValSet();

    void Add(const ValueId& value);
    void AddSet(const ValSet& other);
    void Remove(const ValueId& value);
    void RemoveSet(const ValSet& other);
    void Clear();

    bool Contains(V value) const;
    bool Contains(const ValueId& value) const;
    // Every value of the other set is here (true for an empty other set).
    bool Contains(const ValSet& other) const;
    bool AreAnyValuesCommon(const ValSet& other) const;
    unsigned GetSize() const { return static_cast<unsigned>(m_values.size()); }

    bool operator==(const ValSet& other) const;
    bool operator!=(const ValSet& other) const { return !(*this == other); }
    bool operator<(const ValSet& other) const;

    ValSetIterator GetIterator() const { return ValSetIterator(m_values); }
    std::shared_ptr<std::vector<ValueId>> GetValuesAsVectorOfValueId() const;
    // "{a, b}"; the flag has no effect.
    CZString GetDumpDisplayString(bool verbose) const;

    virtual void Dump() const {}

private:
    ValSetIterator::Values m_values;
};
