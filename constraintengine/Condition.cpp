#include "constraintengine/Condition.h"

Condition::Condition() = default;
Condition::Condition(const IConditionMkII& condition) : m_condition(condition.Clone()) {}
Condition::Condition(const Condition& other) = default;

Condition& Condition::operator=(const Condition& other) {
    m_condition = other.m_condition;
    return *this;
}

Condition::~Condition() = default;

bool Condition::operator==(const Condition& other) const {
    const IConditionMkII* mine = m_condition.Get();
    const IConditionMkII* theirs = other.m_condition.Get();
    if (mine == nullptr || theirs == nullptr) return mine == theirs;
    return mine->IsEqual(*theirs);
}

bool Condition::operator<(const Condition& other) const {
    const IConditionMkII* mine = m_condition.Get();
    const IConditionMkII* theirs = other.m_condition.Get();
    if (mine == nullptr || theirs == nullptr) return false;
    return mine->HigherPriorityThan(*theirs);
}
