// The values created at run time: ValueId's creation, renaming and sharing
// operations over the calling thread's value dictionary.
#include "datamodel/attributes/IdDictionaryAccess.h"
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/FeatureIdList.h"
#include "datamodel/attributes/RunTimeNumbers.h"
#include "utilities/ground/ThrowSupport.h"
#include "datamodel/attributes/ValueId.h"

using namespace DataModelIds;

tagValueEnum ValueId::GenerateUniqueValueEnum() { return RunTimeNumbers::GenerateUniqueValueEnum(); }

ValueId ValueId::CreateNewValue(const FeatureId& feature, const CZString& keyword, tagValueEnum number) {
    return CreateNewValueHelper(feature, keyword, nullptr, number);
}

ValueId ValueId::CreateNewValue(const FeatureId& feature, const CZString& keyword, const CZString& displayString,
                                tagValueEnum number) {
    return CreateNewValueHelper(feature, keyword, &displayString, number);
}

// Both CreateNewValue overloads end here; a null displayString makes the keyword serve as the
// display string. The duplicate tests come before AddNewEntry, so a refused request adds no entry.
ValueId ValueId::CreateNewValueHelper(const FeatureId& feature, const CZString& keyword,
                                      const CZString* displayString, tagValueEnum number) {
    ValueDictionaryInterface& dictionary = IdDictionaryAccess::Get().GetValueDictionaryForChange();
    // Tested before a number is drawn, so a duplicate keyword does not use one up.
    if (dictionary.FindValue(feature.GetFeatureEnum(), keyword) != nullptr) {
        ZLR_THROW(ExceptionDuplicateDictionaryIndexEntry, u"the feature %s has a value \"%s\" already",
                  feature.GetNameForMessage().c_str(), keyword.c_str());
    }
    // VALUE_ANY asks for a fresh number; a number given by the caller must not have a row yet.
    if (number == VALUE_ANY) {
        number = GenerateUniqueValueEnum();
    } else if (dictionary.FindValue(number) != nullptr) {
        ZLR_THROW(ExceptionDuplicateDictionaryIndexEntry, u"the value number %ld for \"%s\" is taken already",
                  static_cast<LONG>(number), keyword.c_str());
    }
    // The new value is entered for the feature together with the features that
    // GetFeaturesWithSameValues reports, so that their value sets stay alike.
    FeatureIdList features(feature.GetFeaturesWithSameValues());
    features.AddFeature(feature);
    dictionary.AddNewEntry(number, features, feature.GetDynamicallyGeneratedValueSyntax(), keyword,
                           displayString != nullptr ? *displayString : keyword);
    return ValueId(number);
}

ValueId ValueId::GetValueIdForStringValue(const FeatureId& feature, const CZString& keyword) {
    return GetValueIdForStringValueHelper(feature, keyword, nullptr);
}

ValueId ValueId::GetValueIdForStringValue(const FeatureId& feature, const CZString& keyword,
                                          const CZString& displayString) {
    return GetValueIdForStringValueHelper(feature, keyword, &displayString);
}

// Looks the keyword up first and creates a value only when the feature allows generated ones.
// Creation can therefore not meet a duplicate keyword for this feature here.
ValueId ValueId::GetValueIdForStringValueHelper(const FeatureId& feature, const CZString& keyword,
                                                const CZString* displayString) {
    const ValueDictionaryRow* row =
        IdDictionaryAccess::Get().GetValueDictionary().FindValue(feature.GetFeatureEnum(), keyword);
    if (row != nullptr) {
        ValueId found(row->GetValueEnum());
        // A lookup with a display string also writes: the existing row takes over the new text.
        // Without one the row is left as it is.
        if (displayString != nullptr) found.ChangeAssociatedDisplayString(*displayString);
        return found;
    }
    if (feature.AreDynamicallyGeneratedValuesAllowed())
        return CreateNewValueHelper(feature, keyword, displayString, VALUE_ANY);
    // For a feature with a fixed set of values, the ValueId constructor decides what an unknown
    // keyword leads to.
    return ValueId(feature, keyword);
}

void ValueId::ChangeAssociatedDisplayString(const CZString& displayString) {
    GetRow();  // ExceptionUnknownKeyRequest for a value without a row
    IdDictionaryAccess::Get().GetValueDictionaryForChange().ChangeDisplayString(m_eValue, displayString);
}

// The row pointers are read while the dictionary is being changed, so they must stay valid across
// AssociateFeature.
void ValueId::AssociateFeatureWithValues(const FeatureId& feature, const std::vector<const ValueDictionaryRow*>& rows) {
    ValueDictionaryInterface& dictionary = IdDictionaryAccess::Get().GetValueDictionaryForChange();
    for (const ValueDictionaryRow* row : rows) {
        // Rows that already belong to the feature are skipped, so a value common to both features
        // is not associated twice.
        if (!row->IsAssociatedWith(feature.GetFeatureEnum()))
            dictionary.AssociateFeature(row->GetValueEnum(), feature.GetFeatureEnum());
    }
}

// Gives each feature the other's values. With values 1 and 2 on a, and 2 and 3 on b, a gains 3 and
// b gains 1.
void ValueId::ShareValuesBetweenTheseFeatures(const FeatureId& a, const FeatureId& b) {
    const ValueDictionaryInterface& dictionary = IdDictionaryAccess::Get().GetValueDictionary();
    // Both sets are taken before either changes.
    const std::vector<const ValueDictionaryRow*> rowsOfA = dictionary.GetValuesOfFeature(a.GetFeatureEnum());
    const std::vector<const ValueDictionaryRow*> rowsOfB = dictionary.GetValuesOfFeature(b.GetFeatureEnum());
    AssociateFeatureWithValues(a, rowsOfB);
    AssociateFeatureWithValues(b, rowsOfA);
}
