/*
 * Defines the interface's defaulted virtual destructor out of line, in one place.
 */
#include "datamodel/datamodeldll/faces/ITransactionManagerServices.h"

ITransactionManagerServices::~ITransactionManagerServices() = default;
