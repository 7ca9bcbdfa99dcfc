#pragma once
// SourceDataIntegratorInterfaces: what every data source receives in
// DataSource::IntegrateSourceData while the data model is populated. The
// data-model manager implements it; the constraint rows reach the engines
// through GetConstraintsIntegrator.
#include "datamodel/datamodeldll/KqCoreApi.h"

class IConstraintsIntegratorMkII;

class KQCORE_API SourceDataIntegratorInterfaces {
public:
    virtual ~SourceDataIntegratorInterfaces();
    virtual IConstraintsIntegratorMkII& GetConstraintsIntegrator() = 0;
    virtual void Dump() const {}
};
