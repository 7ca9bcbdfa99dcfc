#include "datamodel/translators/AttributeTranslator.h"

AttributeTranslator::~AttributeTranslator() = default;
