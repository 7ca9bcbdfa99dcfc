/*
 * Compares kinds of feature change, two of which stand for several others, and turns a kind into
 * text for debugging. One comparison reads wildcards on both sides and gives the same answer
 * either way round, while the other reads them in the pattern alone. Everything works from the
 * single stored enumeration value.
 */
#include "datamodel/datamodeldll/events/FeatureChangeId.h"

using namespace DataModelIds;

bool FeatureChangeId::IsWildcard() const {
    return m_eChange == FEAT_CHANGE_ANY || m_eChange == FEAT_CHANGE_ANY_BUT_PARENT_SPECIFIED_OR_CREATED;
}

bool FeatureChangeId::IsEqualWithWildcards(const FeatureChangeId& other) const {
    if (m_eChange == other.m_eChange) return true;
    // The full wildcard is settled here, so below this line neither side is FEAT_CHANGE_ANY and
    // the narrower wildcard has just one kind to rule out.
    if (m_eChange == FEAT_CHANGE_ANY || other.m_eChange == FEAT_CHANGE_ANY) return true;
    if (m_eChange == FEAT_CHANGE_ANY_BUT_PARENT_SPECIFIED_OR_CREATED)
        return other.m_eChange != FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED;
    if (other.m_eChange == FEAT_CHANGE_ANY_BUT_PARENT_SPECIFIED_OR_CREATED)
        return m_eChange != FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED;
    return false;
}

bool FeatureChangeId::IsEqualWithWildcardsOnlyOnRight(const FeatureChangeId& pattern) const {
    if (m_eChange == pattern.m_eChange || pattern.m_eChange == FEAT_CHANGE_ANY) return true;
    // A wildcard on the left gets no special reading: FEAT_CHANGE_ANY against the pattern
    // FEAT_CHANGE_VALUE_CHANGED is false here but true in IsEqualWithWildcards.
    return pattern.m_eChange == FEAT_CHANGE_ANY_BUT_PARENT_SPECIFIED_OR_CREATED &&
           m_eChange != FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED;
}

CZString FeatureChangeId::GetDebugDisplayString(FeatureChangeEnum change) {
    // Names are found by their distance from FEAT_CHANGE_ANY, so this table must keep the
    // enumeration's order without gaps.
    static const char* const kNames[] = {"FEAT_CHANGE_ANY",
                                         "FEAT_CHANGE_STATE_CHANGED",
                                         "FEAT_CHANGE_VALUE_CHANGED",
                                         "FEAT_CHANGE_OPTIONS_STATE_CHANGED",
                                         "FEAT_CHANGE_UNSPECIFIED_STATE_CHANGED",
                                         "FEAT_CHANGE_FEATURE_IMPORTED",
                                         "FEAT_CHANGE_SUPPORTED_CHANGED",
                                         "FEAT_CHANGE_REQUIRED_CHANGED",
                                         "FEAT_CHANGE_USER_DEFINABLE_CHANGED",
                                         "FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED",
                                         "FEAT_CHANGE_REQUIRED_FEATURES_CHANGED",
                                         "FEAT_CHANGE_USER_DEFINABLE_FEATURES_CHANGED",
                                         "FEAT_CHANGE_ANY_BUT_PARENT_SPECIFIED_OR_CREATED",
                                         "FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED",
                                         "FEAT_CHANGE_NO_MORE_FEAT_CHANGES"};
    const int index = change - FEAT_CHANGE_ANY;
    // Fifteen names give the indexes 0 to 14; a negative index or one of 15 and up gets the
    // fallback text instead of reading outside the table.
    if (index < 0 || index >= static_cast<int>(sizeof(kNames) / sizeof(kNames[0]))) return CZString("UNKNOWN!");
    return CZString(kNames[index]);
}

CZString FeatureChangeId::GetDumpDisplayString(bool verbose) const {
    if (verbose) return GetDebugDisplayString(m_eChange);
    CZString text;
    text.Format(u"FeatureChangeId=%ld", static_cast<int>(m_eChange));
    return text;
}
