#pragma once
// IDriverStateResult: the base of the records that explain a state of the
// settings to the user (a feature is set to a value, relates to another
// feature, or two explanations hold together).
#include <memory>
#include "datamodel/datamodeldll/KqCoreApi.h"

class FeatureIdWithContext;

class KQCORE_API IDriverStateResult {
public:
    enum OperatorComparisonEnum : int {
        IS_SET_TO = 1,
        IS_NOT_SET_TO = 2,
        IS_SMALLER_OR_EQUAL_TO = 3,
        IS_SMALLER_THAN = 4,
        IS_GREATER_OR_EQUAL_TO = 5,
        IS_GREATER_THAN = 6,
    };
    enum OperatorLogicalEnum : int { LOGICAL_AND = 1 };

    virtual ~IDriverStateResult();
    virtual std::unique_ptr<IDriverStateResult> CloneResult() const = 0;
    // A combination takes the record into its results; plain selections
    // ignore it.
    virtual void AddResult(std::unique_ptr<IDriverStateResult>& result) = 0;

    // Every feature-with-context is valid.
    static bool Validate(const FeatureIdWithContext& feature);

protected:
    IDriverStateResult() = default;
    IDriverStateResult(const IDriverStateResult&) = default;
    // Leaves the object unchanged.
    IDriverStateResult& operator=(const IDriverStateResult&) { return *this; }
};
