#pragma once
// ValueId: names one option value by its number. Caches nothing: every
// look-up goes to the calling thread's value dictionary.
#include <memory>
#include <vector>
#include "datamodel/attributes/AttributeId.h"
#include "datamodel/attributes/AttributeValue.h"
#include "datamodel/ground/DataModelIds.h"

class FeatureId;
class FeatureIdList;
class ValueDictionaryRow;

class KQCORE_API ValueId : public AttributeId {
public:
    // The wildcard value.
    ValueId();
    ValueId(DataModelIds::tagValueEnum value);
    // ExceptionUnknownKeyRequest when the feature has no value of that keyword.
    ValueId(const FeatureId& feature, const CZString& keyword);
    ValueId(const ValueId& other);
    ValueId& operator=(const ValueId& other);
    ~ValueId() override;

    bool IsDynamicallyGeneratedAttributeId() const override;
    bool IsWildcard() const override;
    bool ContainsWildcard() const override;
    unsigned int GetValueForChecksum() const override;
    // Empty for the wildcard.
    CZString GetAsCpssString() const override;
    std::unique_ptr<AttributeId> Clone() const override;
    bool IsEqual(const AttributeId& other) const override;
    bool IsEqualWithWildcards(const AttributeId& other) const override;
    bool IsEqualWithWildcardsOnlyOnRight(const AttributeId& other) const override;
    bool LessThan(const AttributeId& other) const override;
    CZString GetDumpDisplayString(bool verbose) const override;
    void Dump(bool verbose) const override;

    DataModelIds::tagValueEnum GetValueEnum() const { return m_eValue; }
    bool operator==(const ValueId& other) const { return m_eValue == other.m_eValue; }
    bool operator!=(const ValueId& other) const { return m_eValue != other.m_eValue; }
    bool operator<(const ValueId& other) const { return m_eValue < other.m_eValue; }

    const CZString& GetValueName() const;
    const CZString& GetDisplayString() const;
    AttributeValue::AttributeValueEnum GetSyntax() const;
    const FeatureIdList& GetAssociatedFeatures() const;
    bool IsAssociatedWithThisFeature(const FeatureId& feature) const;
    bool IsAssociatedWithAnyFeature() const;

    static bool DoesValueIdExist(const FeatureId& feature, const CZString& keyword);
    static bool DoesValueIdExist(DataModelIds::tagValueEnum value);
    // The feature's value of that keyword in one look-up; false, found
    // untouched, when it has none.
    static bool TryGetValueEnum(const FeatureId& feature, const CZString& keyword, DataModelIds::tagValueEnum& found);
    static CZString GetCpssDisplayStringForValueList(const std::vector<ValueId>& values);
    static CZString GetVectorOfValuesDumpDisplayString(const std::vector<ValueId>& values);
    // One shared empty string, whatever the arguments.
    static const CZString& GetValueEnumDumpString(DataModelIds::tagValueEnum value, bool verbose);

    // Values created at run time, on the calling thread's dictionary. The
    // number VALUE_ANY asks for a generated one; without a display string the
    // keyword serves. ExceptionDuplicateDictionaryIndexEntry, before any
    // change, when the feature has the keyword or the number is taken;
    // ExceptionOutOfMemory once the generated numbers are used up.
    static ValueId CreateNewValue(const FeatureId& feature, const CZString& keyword, DataModelIds::tagValueEnum number);
    static ValueId CreateNewValue(const FeatureId& feature, const CZString& keyword, const CZString& displayString,
                                  DataModelIds::tagValueEnum number);
    // The feature's value of that keyword (its display string replaced when
    // one is given); created when the feature takes run-time values, else
    // ExceptionUnknownKeyRequest.
    static ValueId GetValueIdForStringValue(const FeatureId& feature, const CZString& keyword);
    static ValueId GetValueIdForStringValue(const FeatureId& feature, const CZString& keyword,
                                            const CZString& displayString);
    void ChangeAssociatedDisplayString(const CZString& displayString);
    // Each feature's values become values of the other as well.
    static void ShareValuesBetweenTheseFeatures(const FeatureId& a, const FeatureId& b);

private:
    const ValueDictionaryRow& GetRow() const;
    static DataModelIds::tagValueEnum GenerateUniqueValueEnum();
    static void AssociateFeatureWithValues(const FeatureId& feature, const std::vector<const ValueDictionaryRow*>& rows);
    static ValueId CreateNewValueHelper(const FeatureId& feature, const CZString& keyword,
                                        const CZString* displayString, DataModelIds::tagValueEnum number);
    static ValueId GetValueIdForStringValueHelper(const FeatureId& feature, const CZString& keyword,
                                                  const CZString* displayString);

    DataModelIds::tagValueEnum m_eValue;
};
