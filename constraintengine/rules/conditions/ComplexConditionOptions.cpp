/*
 * Keeps the change preference behind a shared pointer to a constant, so that unset stays distinct
 * from an explicit CHANGE_LOWEST_PRIORITY although the enum getter returns the same for both.
 */
#include "constraintengine/rules/conditions/ComplexConditionOptions.h"
#include "utilities/utilitiesdll/memory/SmallShared.h"

ComplexConditionOptions::ComplexConditionOptions() = default;
ComplexConditionOptions::ComplexConditionOptions(ChangePreferenceEnum preference)
    : m_preference(MakeSmallShared<const ChangePreferenceEnum>(preference)) {}
ComplexConditionOptions::ComplexConditionOptions(const ComplexConditionOptions& other) = default;

ComplexConditionOptions& ComplexConditionOptions::operator=(const ComplexConditionOptions& other) {
    if (this != &other) m_preference = other.m_preference;
    return *this;
}

ComplexConditionOptions::~ComplexConditionOptions() = default;

ComplexConditionOptions::ChangePreferenceEnum ComplexConditionOptions::GetChangePreferenceEnum() const {
    return m_preference ? *m_preference : CHANGE_LOWEST_PRIORITY;
}

bool ComplexConditionOptions::operator==(const ComplexConditionOptions& other) const {
    if (this == &other) return true;
    // Unset equals only unset; compared with an explicit CHANGE_LOWEST_PRIORITY it is unequal.
    if (!m_preference || !other.m_preference) return !m_preference && !other.m_preference;
    return *m_preference == *other.m_preference;
}

CZString ComplexConditionOptions::GetDumpDisplayString(bool verbose) const {
    // An unset preference gives an empty text unless verbose is set; then it reads "Complex
    // Condition Options: CHANGE_LOWEST_PRIORITY (Implicit)".
    if (!verbose && !m_preference) return CZString();
    CZString text("Complex Condition Options: ");
    const ChangePreferenceEnum preference = GetChangePreferenceEnum();
    if (preference == CHANGE_LOWEST_PRIORITY) text += CZString("CHANGE_LOWEST_PRIORITY");
    if (preference == CHANGE_ALL) text += CZString("CHANGE_ALL");
    if (!m_preference) text += CZString(" (Implicit)");
    return text;
}
