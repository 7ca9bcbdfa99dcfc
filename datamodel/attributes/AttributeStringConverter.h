#pragma once
// Turns an attribute path written as text ("media-col-database/2/media-key":
// feature names and decimal list indexes separated by '/') into a feature path.
#include "utilities/ground/CZString.h"
#include "datamodel/attributes/FeatureIdWithContext.h"

class AttributeStringConverter {
public:
    // False, with the target cleared, for an empty text, an empty segment or a
    // segment that is neither a known feature name nor decimal digits.
    bool CreateFeatureIdWithContextFromAttributeString(const CZString& text, FeatureIdWithContext& target) const;
    // Always "sides"; the parser does not call it.
    CZString ExpandAliases(const CZString& text) const;
};
