#pragma once
// FeatureChangeId: the kind of a feature change. FEAT_CHANGE_ANY matches
// every kind; FEAT_CHANGE_ANY_BUT_PARENT_SPECIFIED_OR_CREATED every kind but
// FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED.
#include "utilities/ground/CZString.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/ground/KqCoreApi.h"

class FeatureChangeId {
public:
    FeatureChangeId() : m_eChange(DataModelIds::FEAT_CHANGE_ANY) {}
    FeatureChangeId(DataModelIds::FeatureChangeEnum change) : m_eChange(change) {}
    FeatureChangeId(const FeatureChangeId& other) = default;
    FeatureChangeId& operator=(const FeatureChangeId& other) = default;
    ~FeatureChangeId() = default;

    DataModelIds::FeatureChangeEnum GetFeatureChangeEnum() const { return m_eChange; }
    unsigned GetValueForChecksum() const { return static_cast<unsigned>(m_eChange); }
    bool operator==(const FeatureChangeId& other) const { return m_eChange == other.m_eChange; }
    bool operator!=(const FeatureChangeId& other) const { return m_eChange != other.m_eChange; }
    bool operator<(const FeatureChangeId& other) const { return m_eChange < other.m_eChange; }

    bool IsWildcard() const;
    bool HasParent() const { return !IsWildcard(); }
    FeatureChangeId GetParent() const { return FeatureChangeId(DataModelIds::FEAT_CHANGE_ANY); }
    bool IsEqualWithWildcards(const FeatureChangeId& other) const;
    // Only pattern is read as a wildcard.
    bool IsEqualWithWildcardsOnlyOnRight(const FeatureChangeId& pattern) const;

    // The kind's name; "UNKNOWN!" for any other number.
    static CZString GetDebugDisplayString(DataModelIds::FeatureChangeEnum change);
    // Verbose: the name; otherwise "FeatureChangeId=<number>".
    CZString GetDumpDisplayString(bool verbose) const;
    void Dump() const {}

private:
    DataModelIds::FeatureChangeEnum m_eChange;
};
