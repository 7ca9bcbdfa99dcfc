#include "datamodel/attributes/Attribute.h"

namespace {
std::unique_ptr<AttributeValue> Detached(std::unique_ptr<AttributeValue> value) {
    if (value && value->GetTransactor()) value->ProcessTransactorChange(nullptr);
    return value;
}
}  // namespace

Attribute::Attribute(std::unique_ptr<AttributeId> id, std::unique_ptr<AttributeValue> value)
    : Transactor(nullptr, nullptr, nullptr), m_spId(id.release()), m_spValue(Detached(std::move(value)).release()) {}

Attribute::Attribute(const AttributeId& id, std::unique_ptr<AttributeValue> value)
    : Attribute(id.Clone(), std::move(value)) {}

Attribute::Attribute(const AttributeId& id, const AttributeValue& value) : Attribute(id.Clone(), value.Clone()) {}

Attribute::Attribute(const Attribute& other)
    : Attribute(other.m_spId->Clone(),
                other.m_spValue.Get() ? other.m_spValue->Clone() : std::unique_ptr<AttributeValue>()) {}

Attribute::~Attribute() { DetachHeldValue(); }

void Attribute::DetachHeldValue() {
    AttributeValue* value = m_spValue.Get();
    if (value && value->GetTransactor()) value->ProcessTransactorChange(nullptr);
}

const AttributeId* Attribute::GetAttributeIdPtr() const { return m_spId.Get(); }

bool Attribute::ProcessParentTransactorChange(Transactor* parent) {
    const bool changed = Transactor::ProcessParentTransactorChange(parent);
    if (changed && m_spValue.Get()) m_spValue->ProcessTransactorChange(this);
    return changed;
}

void Attribute::ProcessParentTransactorChangeOnNewTransaction(Transactor* parent) {
    Transactor::ProcessParentTransactorChangeOnNewTransaction(parent);
    if (m_spValue.Get()) m_spValue->ProcessTransactorChange(this);
}

namespace {
// BeginChange/EndChange of a transactor, paired also when the change throws.
class TransactorChangeScope {
public:
    explicit TransactorChangeScope(Transactor& transactor) : m_transactor(transactor) { m_transactor.BeginChange(); }
    ~TransactorChangeScope() { m_transactor.EndChange(); }
    TransactorChangeScope(const TransactorChangeScope&) = delete;
    TransactorChangeScope& operator=(const TransactorChangeScope&) = delete;

private:
    Transactor& m_transactor;
};
}  // namespace

void Attribute::SetAttributeValue(std::unique_ptr<AttributeValue> value) {
    TransactorChangeScope change(*this);
    DetachHeldValue();
    m_spValue = SharedPtr<AttributeValue>(Detached(std::move(value)).release());
    if (m_spValue.Get()) m_spValue->ProcessTransactorChange(this);
}

void Attribute::SetAttributeId(std::unique_ptr<AttributeId> id) {
    if (!id) return;
    TransactorChangeScope change(*this);
    m_spId = SharedPtr<AttributeId, AttributeIdCompare>(id.release());
    if (m_spValue.Get() && m_spValue->GetTransactor()) m_spValue->ProcessTransactorChange(this);
    AttributeIdChanged();
}

void Attribute::SetAttributeId(SharedPtr<AttributeId, AttributeIdCompare> id) {
    if (!id.Get()) return;
    TransactorChangeScope change(*this);
    m_spId = id;
    if (m_spValue.Get()) m_spValue->ProcessTransactorChange(this);
    AttributeIdChanged();
}

SharedPtr<AttributeValue> Attribute::ReleaseValue() {
    DetachHeldValue();
    SharedPtr<AttributeValue> released = m_spValue;
    m_spValue = SharedPtr<AttributeValue>();
    return released;
}
