#include "utilities/attributebytes/AttributeBytesIdFactory.h"

#include "utilities/ground/ThrowSupport.h"

std::unique_ptr<AttributeBytesId> AttributeBytesIdFactory::CreateAttributeBytesId(
    AttributeBytesId::AttributeBytesIdEnum code) const {
    std::unique_ptr<AttributeBytesId> id;
    switch (code) {
        case AttributeBytesId::ABIDE_FEATURE: id = std::make_unique<AttributeBytesFeatureId>(); break;
        case AttributeBytesId::ABIDE_NEWFEATURE: id = std::make_unique<AttributeBytesNewFeatureId>(); break;
        case AttributeBytesId::ABIDE_VALUE: id = std::make_unique<AttributeBytesValueId>(); break;
        case AttributeBytesId::ABIDE_NEWVALUE: id = std::make_unique<AttributeBytesNewValueId>(); break;
        case AttributeBytesId::ABIDE_LISTOFVALUESITEM: id = std::make_unique<AttributeBytesListOfValuesItemId>(); break;
        case AttributeBytesId::ABIDE_CAPABILITY: id = std::make_unique<AttributeBytesCapabilityId>(); break;
        case AttributeBytesId::ABIDE_NEWCAPABILITY: id = std::make_unique<AttributeBytesNewCapabilityId>(); break;
        case AttributeBytesId::ABIDE_NAMESPACE: id = std::make_unique<AttributeBytesNameSpacesId>(); break;
        default: ZLR_THROW_EMPTY(ExceptionUnhandledSyntax);
    }
    id->Dump(false);
    return id;
}
