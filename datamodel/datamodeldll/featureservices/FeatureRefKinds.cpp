/*
 * Turns a feature path into a newly allocated reference of the class that fits the feature. Make
 * settles the kind from the path and passes it to MakeOfKind, which only maps kinds to
 * constructors and checks nothing itself. A feature whose syntax does not match the kind is
 * refused by the constructor, so either function can throw instead of returning.
 */
#include "datamodel/datamodeldll/featureservices/FeatureRefKinds.h"

using AV = AttributeValue;

namespace FeatureRefKinds {

std::unique_ptr<FeatureRef> MakeOfKind(const FeatureRefComponents& components, const FeatureIdWithContext& path,
                                       FeatureRef::FeatureRefEnum kind) {
    switch (kind) {
        case FeatureRef::FEATURE_REF_LIST_OF_VALUES: return std::unique_ptr<FeatureRef>(new ListOfValuesRef(components, path));
        case FeatureRef::FEATURE_REF_OPTION_FEATURE: return std::unique_ptr<FeatureRef>(new OptionFeatureRef(components, path));
        case FeatureRef::FEATURE_REF_INTEGER_FEATURE: return std::unique_ptr<FeatureRef>(new IntegerFeatureRef(components, path));
        case FeatureRef::FEATURE_REF_DIMENSION_FEATURE: return std::unique_ptr<FeatureRef>(new DimensionFeatureRef(components, path));
        case FeatureRef::FEATURE_REF_STRING_FEATURE: return std::unique_ptr<FeatureRef>(new StringFeatureRef(components, path));
        case FeatureRef::FEATURE_REF_RESOLUTION_FEATURE: return std::unique_ptr<FeatureRef>(new ResolutionFeatureRef(components, path));
        case FeatureRef::FEATURE_REF_RANGE_FEATURE: return std::unique_ptr<FeatureRef>(new RangeFeatureRef(components, path));
        case FeatureRef::FEATURE_REF_RANGE_OF_DIMENSION_FEATURE:
            return std::unique_ptr<FeatureRef>(new RangeOfDimensionFeatureRef(components, path));
        case FeatureRef::FEATURE_REF_BOOLEAN_FEATURE: return std::unique_ptr<FeatureRef>(new BooleanFeatureRef(components, path));
        case FeatureRef::FEATURE_REF_BYTES_FEATURE: return std::unique_ptr<FeatureRef>(new BytesFeatureRef(components, path));
        case FeatureRef::FEATURE_REF_DATETIME_FEATURE: return std::unique_ptr<FeatureRef>(new DateTimeFeatureRef(components, path));
        // Takes FEATURE_REF_LIST_OF_FEATURES as well as a number outside the enumeration, so the
        // result is never null.
        default: return std::unique_ptr<FeatureRef>(new ListOfFeaturesRef(components, path));
    }
}

std::unique_ptr<FeatureRef> Make(const FeatureRefComponents& components, const FeatureIdWithContext& path,
                                 bool lenient) {
    SettingIdWithContext::ItemIds items;
    const FeatureId& id = path.GetFeatureId(items);
    // Tested before any syntax is asked for, so a wildcard gets an option reference even when
    // lenient is false.
    if (id.IsWildcard()) return MakeOfKind(components, path, FeatureRef::FEATURE_REF_OPTION_FEATURE);
    // Only the bare list matches. With an item on the path the same feature falls through and gets
    // the kind of its syntax, a reference to one element.
    if (id.GetUniqueSyntax() == AV::AVTE_LISTOFVALUES && items.empty())
        return MakeOfKind(components, path, FeatureRef::FEATURE_REF_LIST_OF_VALUES);
    const AV::AttributeValueEnum syntax = id.GetSyntax();
    // KindForSyntax answers 3 (option) for a syntax without its own kind, which would hide the
    // mismatch. A strict caller gets the collection constructor instead, and that throws.
    if (!lenient && (syntax == AV::AVTE_UNSPECIFIED || syntax == AV::AVTE_PAGESIZE))
        return MakeOfKind(components, path, FeatureRef::FEATURE_REF_LIST_OF_FEATURES);
    return MakeOfKind(components, path, FeatureRef::KindForSyntax(syntax));
}

}  // namespace FeatureRefKinds
