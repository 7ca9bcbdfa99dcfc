#include "datamodel/datamodeldll/SourceDataIntegratorInterfaces.h"

SourceDataIntegratorInterfaces::~SourceDataIntegratorInterfaces() = default;
