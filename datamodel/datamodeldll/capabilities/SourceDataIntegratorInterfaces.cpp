#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"

SourceDataIntegratorInterfaces::~SourceDataIntegratorInterfaces() = default;
