#pragma once
// Condition: the handle in which a constraint row writes its trigger and its
// target. Copies share the condition object; a handle never changes it.
#include "constraintengine/IConditionMkII.h"
#include "datamodel/datamodeldll/KqCoreApi.h"

class KQCORE_API Condition {
public:
    // Holds nothing.
    Condition();
    // Holds a clone of the given condition.
    Condition(const IConditionMkII& condition);
    Condition(const Condition& other);
    Condition& operator=(const Condition& other);
    virtual ~Condition();

    // The held object (shared), possibly empty.
    IConditionMkIISharedPtr GetConditionMkII() const { return m_condition; }
    bool IsEmpty() const { return m_condition.Get() == nullptr; }

    // The held objects are equal; two empty handles are equal.
    bool operator==(const Condition& other) const;
    bool operator!=(const Condition& other) const { return !(*this == other); }
    // The held object ranks above the other's (false when either is empty).
    bool operator<(const Condition& other) const;

    virtual void Dump() const {}

private:
    IConditionMkIISharedPtr m_condition;
};
