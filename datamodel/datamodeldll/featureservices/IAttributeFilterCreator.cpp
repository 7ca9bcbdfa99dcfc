/*
 * Defines the interface's defaulted virtual destructor, its only non-pure member.
 */
#include "datamodel/datamodeldll/featureservices/IAttributeFilterCreator.h"

IAttributeFilterCreator::~IAttributeFilterCreator() = default;
