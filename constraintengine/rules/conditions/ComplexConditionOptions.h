#pragma once
// ComplexConditionOptions: how a complex condition may be corrected. An
// unset preference reads as CHANGE_LOWEST_PRIORITY; copies share it.
#include <memory>
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/ground/CZString.h"

class ComplexConditionOptions {
public:
    enum ChangePreferenceEnum : int { CHANGE_LOWEST_PRIORITY = 0, CHANGE_ALL = 1 };

    ComplexConditionOptions();
    ComplexConditionOptions(ChangePreferenceEnum preference);
    ComplexConditionOptions(const ComplexConditionOptions& other);
    ComplexConditionOptions& operator=(const ComplexConditionOptions& other);
    virtual ~ComplexConditionOptions();

    ChangePreferenceEnum GetChangePreferenceEnum() const;
    // Null when unset.
    const ChangePreferenceEnum* GetChangePreferencePtr() const { return m_preference.get(); }

    // Equal when both are unset or both hold the same value.
    bool operator==(const ComplexConditionOptions& other) const;
    bool operator!=(const ComplexConditionOptions& other) const { return !(*this == other); }
    bool operator<(const ComplexConditionOptions&) const { return false; }
    CZString GetDumpDisplayString(bool verbose) const;
    void Dump() const {}

private:
    std::shared_ptr<const ChangePreferenceEnum> m_preference;
};
