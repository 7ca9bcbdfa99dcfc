/*
 * Supplies the base state of conditions and their ordering by priority, which the shared-pointer
 * comparer also uses.
 */
#include "constraintengine/rules/conditions/IConditionMkII.h"

bool IConditionMkIICompare::Equal(const IConditionMkII& a, const IConditionMkII& b) { return a.IsEqual(b); }
// The stronger condition counts as less, so an ascending sort puts it first.
bool IConditionMkIICompare::Less(const IConditionMkII& a, const IConditionMkII& b) { return a.HigherPriorityThan(b); }

IConditionMkII::IConditionMkII(DerivedClassEnum derivedClass)
    : m_derivedClass(derivedClass), m_engine(nullptr), m_override(CEO_NONE) {}

IConditionMkII::IConditionMkII(const IConditionMkII& other)
    : m_derivedClass(other.m_derivedClass), m_engine(nullptr), m_override(CEO_NONE) {}

// The target keeps its own engine and override; only the class tag is taken over.
IConditionMkII& IConditionMkII::operator=(const IConditionMkII& other) {
    m_derivedClass = other.m_derivedClass;
    return *this;
}

IConditionMkII::~IConditionMkII() = default;

void IConditionMkII::Initialize(IConstraintEngineMkIIContext* engine, DataModelIds::ObserverPriorityEnum) {
    m_engine = engine;
}

bool IConditionMkII::HigherPriorityThan(const IConditionMkII& other) const {
    return other.GetLowestPriority() < GetLowestPriority();
}
