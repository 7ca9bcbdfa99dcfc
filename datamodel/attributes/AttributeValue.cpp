#include "datamodel/attributes/AttributeValue.h"

#include "datamodel/attributes/DebugNames.h"
#include "datamodel/attributes/ListValue.h"
#include "utilities/ground/ThrowSupport.h"
#include "datamodel/attributes/Transactor.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

AttributeValue::~AttributeValue() = default;

bool AttributeValue::IsList() const { return false; }

void AttributeValue::ProcessTransactorChange(Transactor* transactor) { m_pTransactor = transactor; }

CZString AttributeValue::GetDumpDisplayString(bool) const {
    return ZelorUtilities::formatString("%s is %s", GetTypeDebugDisplayString().c_str(),
                                        m_bSpecified ? u"Specified" : u"Unspecified");
}

void AttributeValue::SetIsSpecified(bool specified) {
    if (specified && !OkToSetToSpecified()) return;
    ChangeScope change(*this);
    m_bSpecified = specified;
}

bool AttributeValue::OkToSetToSpecified() const { return true; }

void AttributeValue::BeginChange() {
    if (m_pTransactor) m_pTransactor->BeginChange();
}

void AttributeValue::EndChange() {
    if (m_pTransactor) m_pTransactor->EndChange();
}

ListValue& AttributeValue::GetListValue() {
    if (IsList()) return static_cast<ListValue&>(*this);
    ZLR_THROW(ExceptionAttributeValueTypeMismatch, u"a value of %s is no list", GetTypeDebugDisplayString().c_str());
}

const ListValue& AttributeValue::GetListValue() const {
    if (IsList()) return static_cast<const ListValue&>(*this);
    ZLR_THROW(ExceptionAttributeValueTypeMismatch, u"a value of %s is no list", GetTypeDebugDisplayString().c_str());
}

CZString AttributeValue::GetDebugDisplayString(AttributeValueEnum syntax) {
    return DataModelDebugNames::NameOf(syntax, {{AVTE_UNSPECIFIED, "AVTE_UNSPECIFIED"},
                                                {AVTE_OPTION, "AVTE_OPTION"},
                                                {AVTE_INTEGER, "AVTE_INTEGER"},
                                                {AVTE_DIMENSION, "AVTE_DIMENSION"},
                                                {AVTE_STRING, "AVTE_STRING"},
                                                {AVTE_BOOLEAN, "AVTE_BOOLEAN"},
                                                {AVTE_RANGEOFINTEGER, "AVTE_RANGEOFINTEGER"},
                                                {AVTE_RANGEOFDIMENSION, "AVTE_RANGEOFDIMENSION"},
                                                {AVTE_PAGESIZE, "AVTE_PAGESIZE"},
                                                {AVTE_RESOLUTION, "AVTE_RESOLUTION"},
                                                {AVTE_LISTOFVALUES, "AVTE_LISTOFVALUES"},
                                                {AVTE_LISTOFATTRIBUTES, "AVTE_LISTOFATTRIBUTES"},
                                                {AVTE_BYTES, "AVTE_BYTES"},
                                                {AVTE_DATETIME, "AVTE_DATETIME"}});
}
