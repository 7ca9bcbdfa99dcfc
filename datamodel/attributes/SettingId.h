#pragma once
// SettingId: the ids that can address a stored setting (FeatureId and
// CapabilityId). They remember the dictionary row they last read, but only
// for the thread and dictionary instance it came from: an id copied to, or
// shared with, another thread looks its row up again there.
#include <cstdint>
#include <memory>
#include "datamodel/attributes/AttributeId.h"
#include "datamodel/attributes/AttributeValue.h"
#include "datamodel/ground/CpssSyntax.h"
#include "datamodel/ground/DataModelIds.h"
#include "utilities/ground/SharedPtr.h"

class NestedAttributeId;

class KQCORE_API SettingId : public AttributeId {
public:
    ~SettingId() override;
    CZString GetDumpDisplayString(bool verbose) const override;

    virtual DataModelIds::tagFeatureEnum GetFeatureEnum() const = 0;
    // The id the row's nested id resolves to.
    virtual const AttributeId& GetAttributeId() const = 0;
    virtual AttributeValue::AttributeValueEnum GetSyntax() const = 0;
    virtual const NestedAttributeId& GetNestedAttributeId() const = 0;
    virtual const CZString& GetUniqueName() const = 0;
    virtual AttributeValue::AttributeValueEnum GetUniqueSyntax() const = 0;
    virtual CpssSyntax GetCpssSyntax() const = 0;
    virtual std::unique_ptr<SettingId> CloneSettingId() const = 0;
    // A copy shared as a path component.
    virtual SharedPtr<AttributeId, AttributeIdCompare> CloneShared() const;

    bool IsValidSyntax(AttributeValue::AttributeValueEnum syntax) const { return GetSyntax() == syntax; }
    // A list of values whose items are lists of attributes.
    bool IsListOfValuesOfListOfAttributes() const;

protected:
    explicit SettingId(AttributeIdEnum type) : AttributeId(type) {}
    SettingId(const SettingId&) = default;
    SettingId& operator=(const SettingId& other);
    bool operator==(const SettingId& other) const { return AttributeId::operator==(other); }

    // The cached row when it belongs to the dictionary instance with this
    // serial (see IdDictionaryAccess), else null.
    const void* GetCachedRow(std::uint64_t dictionarySerial) const {
        return m_cachedRowSerial == dictionarySerial ? m_pCachedRow : nullptr;
    }
    void SetCachedRow(const void* row, std::uint64_t dictionarySerial) const {
        m_pCachedRow = row;
        m_cachedRowSerial = dictionarySerial;
    }

private:
    mutable const void* m_pCachedRow = nullptr;
    mutable std::uint64_t m_cachedRowSerial = 0;  // 0: nothing cached
};
