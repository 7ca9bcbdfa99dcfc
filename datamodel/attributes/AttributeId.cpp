#include "datamodel/attributes/AttributeId.h"

#include "datamodel/attributes/ListOfValuesItemId.h"

AttributeId::~AttributeId() = default;

CZString AttributeId::GetDumpDisplayString(bool) const { return GetDebugDisplayString(m_eType); }

CZString AttributeId::GetDebugDisplayString(AttributeIdEnum type) {
    switch (type) {
        case AIDE_FEATURE: return CZString(u"Feature");
        case AIDE_CAPABILITY: return CZString(u"Capability");
        case AIDE_LISTITEM: return CZString(u"ItemId");
        case AIDE_VALUE: return CZString(u"ValueId");
    }
    return CZString(u"UNKNOWN!");
}

std::unique_ptr<AttributeId> AttributeId::ResolveToSpecificAttributeId(std::vector<ListOfValuesItemId>& itemIds) const {
    if (m_eType == AIDE_LISTITEM && !itemIds.empty()) {
        std::unique_ptr<AttributeId> resolved(new ListOfValuesItemId(itemIds.front()));
        itemIds.erase(itemIds.begin());
        return resolved;
    }
    return Clone();
}
