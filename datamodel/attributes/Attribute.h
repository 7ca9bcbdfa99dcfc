#pragma once
// Attribute: one node of the settings tree, an id and a value. It is the
// transactor of the value it holds once it is attached to a parent.
#include <memory>
#include "datamodel/attributes/AttributeId.h"
#include "datamodel/attributes/AttributeValue.h"
#include "utilities/ground/SharedPtr.h"
#include "utilities/ground/SmallBlockCache.h"
#include "datamodel/attributes/Transactor.h"

class Attribute : public Transactor {
public:
    Attribute(std::unique_ptr<AttributeId> id, std::unique_ptr<AttributeValue> value);
    Attribute(const AttributeId& id, std::unique_ptr<AttributeValue> value);
    Attribute(const AttributeId& id, const AttributeValue& value);
    // A deep copy: clones of the other's id and value.
    Attribute(const Attribute& other);
    Attribute& operator=(const Attribute&) = delete;
    ~Attribute() override;
    // Made and freed with every list copied and every value imported.
    KQ_SMALL_BLOCKS

    const AttributeId* GetAttributeIdPtr() const override;
    bool ProcessParentTransactorChange(Transactor* parent) override;
    void ProcessParentTransactorChangeOnNewTransaction(Transactor* parent) override;

    // Null after ReleaseValue.
    AttributeValue* GetAttributeValue() const { return m_spValue.Get(); }
    // The shared id (a list of attributes keys its members by it).
    const SharedPtr<AttributeId, AttributeIdCompare>& GetSharedAttributeId() const { return m_spId; }

    // A null value leaves the attribute without one.
    void SetAttributeValue(std::unique_ptr<AttributeValue> value);
    // Re-attaches the value only when it was attached.
    void SetAttributeId(std::unique_ptr<AttributeId> id);
    // Attaches any held value.
    void SetAttributeId(SharedPtr<AttributeId, AttributeIdCompare> id);
    // Detaches and hands out the value; the attribute holds none afterwards.
    SharedPtr<AttributeValue> ReleaseValue();

private:
    void DetachHeldValue();

    SharedPtr<AttributeId, AttributeIdCompare> m_spId;
    SharedPtr<AttributeValue> m_spValue;
};
