#pragma once
// IConstraint: the root of every first-generation constraint; engines store
// and delete constraints through it.
#include "datamodel/ground/KqCoreApi.h"

class KQCORE_API IConstraint {
public:
    IConstraint() = default;
    IConstraint(const IConstraint&) = default;
    IConstraint& operator=(const IConstraint&) = default;
    virtual ~IConstraint();
};
