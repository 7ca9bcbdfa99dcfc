#pragma once
// ConstraintComparison: the relations a statement holds between a feature
// and a value, shared by the explanation records (IDriverStateResult) and
// the first-generation host that compares by them.

struct ConstraintComparison {
    enum OperatorComparisonEnum : int {
        IS_SET_TO = 1,
        IS_NOT_SET_TO = 2,
        IS_SMALLER_OR_EQUAL_TO = 3,
        IS_SMALLER_THAN = 4,
        IS_GREATER_OR_EQUAL_TO = 5,
        IS_GREATER_THAN = 6,
    };
};
