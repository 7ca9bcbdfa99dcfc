// The expansion of page exceptions and inserts in exported documents.
#include <memory>
#include "datamodel/attributes/Attribute.h"
#include "datamodel/attributes/IntegerValue.h"
#include "datamodel/attributes/ListOfAttributes.h"
#include "datamodel/attributes/ListOfValues.h"
#include "datamodel/attributes/RangeOfIntegerValue.h"
#include "datamodel/specialpages/ExceptionItem.h"
#include "datamodel/specialpages/InsertItem.h"
#include "datamodel/specialpages/SpecialPagesServices.h"
#include "datamodel/specialpages/SpecialPagesSummaryItemList.h"
#include "datamodel/translators/AttributeTranslatorForXml.h"
#include "datamodel/translators/ZelorDomDocument.h"
#include "utilities/ground/ThrowSupport.h"
#include "datamodel/specialpages/SpecialPageIds.h"

using namespace DataModelIds::SpecialPageIds;

void AttributeTranslatorForXml::ExportExceptionsOrInserts(const Settings& settings, const ListValue& list,
                                                          const AttributeFilter& filter,
                                                          const SettingIdWithContext& context,
                                                          SpecialPageSummaryItem::OrderEnum order,
                                                          ZelorDomDocument& document, XmlDomElement& parent,
                                                          bool isTopLevel, bool closeCategories) const {
    try {
        SpecialPagesSummaryItemList summary;
        // The services only read here; they take the store by reference.
        std::unique_ptr<const SpecialPagesServices> services = SpecialPagesServices::PopulateSummaryList(
            m_pSpecialPages->GetFeatureRefComponents(), const_cast<Settings&>(settings), order, summary);
        std::unique_ptr<AttributeValue> copy = list.Clone();
        ListValue& items = copy->GetListValue();
        document.BeginChildLevel(parent);
        for (const SharedPtr<SpecialPageSummaryItem>& line : summary.GetItemList()) {
            const unsigned index = line->GetSpecialPageItem().GetIndexInSettings();
            if (index >= items.GetNumItems()) continue;
            Attribute& item = items.GetAttributeByIndex(index);
            AttributeValue* value = item.GetAttributeValue();
            if (!value || value->GetAttributeValueType() != AttributeValue::AVTE_LISTOFATTRIBUTES) continue;
            ListOfAttributes& members = static_cast<ListOfAttributes&>(value->GetListValue());
            if (order == SpecialPageSummaryItem::ORDER_INSERT) {
                const InsertSummaryItem* insert = dynamic_cast<const InsertSummaryItem*>(line.Get());
                if (!insert) continue;
                members.SetAttribute(FeatureId(kInsertAfterPageNumber),
                                     std::unique_ptr<AttributeValue>(new IntegerValue(static_cast<int>(insert->GetAfterPage()))));
                members.SetAttribute(FeatureId(kInsertCount),
                                     std::unique_ptr<AttributeValue>(new IntegerValue(static_cast<int>(insert->GetQuantity()))));
            } else {
                const ExceptionSummaryItem* exception = dynamic_cast<const ExceptionSummaryItem*>(line.Get());
                if (!exception) continue;
                std::unique_ptr<ListOfValues> pages(new ListOfValues(AttributeValue::AVTE_RANGEOFINTEGER));
                pages->AddAttributeValue(std::unique_ptr<AttributeValue>(
                    new RangeOfIntegerValue(static_cast<int>(exception->GetPageRange().GetFrom()),
                                            static_cast<int>(exception->GetPageRange().GetTo()))));
                members.SetAttribute(FeatureId(kPages), std::move(pages));
            }
            ExportAttributeInstance(settings, item, filter, context, document, parent,
                                    E_EXPORT_NO_INSERT_OR_EXCEPTION_EXPANSION, isTopLevel, closeCategories);
        }
        document.EndChildLevel(parent, closeCategories);
    } catch (const ZpifParseException&) {
        throw;
    } catch (...) {
        ZLR_THROW_ZPIF(ZpifParseException::DOMEXCEPTION_DURING_NODE_CREATION,
                       u"an XML node of the special pages cannot be made: %s",
                       ZelorExceptionSupport::CurrentExceptionText().c_str());
    }
}
