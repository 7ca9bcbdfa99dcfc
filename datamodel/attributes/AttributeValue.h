#pragma once
// AttributeValue: the typed value of one node of the settings tree. Every
// value carries its syntax, a specified flag and a non-owning link to the
// transactor of the attribute holding it; every change runs between
// BeginChange and EndChange so that transactions see it.
#include <memory>
#include "utilities/ground/CZString.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/ground/SmallBlockCache.h"

class ListValue;
class Transactor;

class KQCORE_API AttributeValue {
public:
    enum AttributeValueEnum : int {
        AVTE_UNSPECIFIED = 1,
        AVTE_OPTION = 2,
        AVTE_INTEGER = 3,
        AVTE_DIMENSION = 4,
        AVTE_STRING = 5,
        AVTE_BOOLEAN = 6,
        AVTE_RANGEOFINTEGER = 7,
        AVTE_RANGEOFDIMENSION = 8,
        AVTE_PAGESIZE = 9,
        AVTE_RESOLUTION = 10,
        AVTE_LISTOFVALUES = 11,
        AVTE_LISTOFATTRIBUTES = 12,
        AVTE_BYTES = 13,
        AVTE_DATETIME = 14,
    };

    virtual ~AttributeValue();
    // Made and freed by the thousand: blocks of the per-thread cache.
    KQ_SMALL_BLOCKS
    virtual bool IsList() const;
    virtual CZString GetAsCpssString() const = 0;
    // The list classes pass the transactor on to their items.
    virtual void ProcessTransactorChange(Transactor* transactor);
    virtual std::unique_ptr<AttributeValue> Clone() const = 0;
    virtual std::unique_ptr<AttributeValue> ShallowClone() const = 0;
    // False for another syntax.
    virtual bool IsEqual(const AttributeValue& other) const = 0;
    // False, and nothing changed, for another syntax.
    virtual bool Assign(const AttributeValue& other) = 0;
    // Another syntax orders by syntax number.
    virtual bool LessThan(const AttributeValue& other) const = 0;
    // "<syntax> is Specified" / "<syntax> is Unspecified".
    virtual CZString GetDumpDisplayString(bool verbose) const;
    // Writes nothing.
    virtual void Dump(bool verbose) const = 0;

    AttributeValueEnum GetAttributeValueType() const { return m_eSyntax; }
    bool IsSpecified() const { return m_bSpecified; }
    Transactor* GetTransactor() const { return m_pTransactor; }
    // Setting true is ignored while OkToSetToSpecified() refuses.
    void SetIsSpecified(bool specified);
    // This value as a list; ExceptionAttributeValueTypeMismatch when it is none.
    ListValue& GetListValue();
    const ListValue& GetListValue() const;

    CZString GetTypeDebugDisplayString() const { return GetDebugDisplayString(m_eSyntax); }
    // "AVTE_..." names; "UNKNOWN!" outside 1..14.
    static CZString GetDebugDisplayString(AttributeValueEnum syntax);

protected:
    AttributeValue(AttributeValueEnum syntax, bool specified) : m_eSyntax(syntax), m_bSpecified(specified) {}
    // Copies syntax and flag; a copy is never attached.
    AttributeValue(const AttributeValue& other) : m_eSyntax(other.m_eSyntax), m_bSpecified(other.m_bSpecified) {}
    // Copies the flag only: syntax and transactor stay.
    AttributeValue& operator=(const AttributeValue& other) {
        if (this != &other) m_bSpecified = other.m_bSpecified;
        return *this;
    }
    bool operator==(const AttributeValue& other) const { return m_bSpecified == other.m_bSpecified; }
    bool operator<(const AttributeValue& other) const { return m_eSyntax < other.m_eSyntax; }

    virtual bool OkToSetToSpecified() const;
    void BeginChange();
    void EndChange();
    // The specified flag without the change bracket, for setters that
    // already hold one.
    void SetSpecifiedFlag(bool specified) { m_bSpecified = specified; }

    // Keeps BeginChange/EndChange paired also when the change throws.
    class ChangeScope {
    public:
        explicit ChangeScope(AttributeValue& value) : m_value(value) { m_value.BeginChange(); }
        ~ChangeScope() { m_value.EndChange(); }
        ChangeScope(const ChangeScope&) = delete;
        ChangeScope& operator=(const ChangeScope&) = delete;

    private:
        AttributeValue& m_value;
    };

private:
    AttributeValueEnum m_eSyntax;
    bool m_bSpecified;
    Transactor* m_pTransactor = nullptr;
};
