#pragma once
// IConstraintsIntegratorMkII: the integrator of the data sources with the
// second-generation operations: constraint rows and message generators.
#include "constraintengine/host/IConstraintMsgGenerator.h"
#include "constraintengine/engines/IConstraintsIntegrator.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/ground/SharedPtr.h"

class ConstraintMkIIDefinition;

typedef SharedPtr<ConstraintMkIIDefinition> ConstraintMkIIDefinitionSharedPtr;

class KQCORE_API IConstraintsIntegratorMkII : public IConstraintsIntegrator {
public:
    ~IConstraintsIntegratorMkII() override;
    virtual void AddConstraintDefinition(ConstraintMkIIDefinitionSharedPtr& definition) = 0;
    virtual void AddConstraintMsgGenerator(IConstraintMsgGeneratorSharedPtr& generator) = 0;

protected:
    IConstraintsIntegratorMkII() = default;
};
