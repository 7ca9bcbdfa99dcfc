#include "uicomponent/controls/UIMenuItemIdAllocator.h"

#include "uicomponent/datalayer/UIMenuItemBaseData.h"
#include "datamodel/ground/DataModelIds.h"

namespace {

const int kKeyFactor = 10000;
const int kLastValueWithOwnId = 10146;

}  // namespace

UIMenuItemIdAllocator::UIMenuItemIdAllocator() : m_counter(0) {}

UIMenuItemIdAllocator::~UIMenuItemIdAllocator() = default;

int UIMenuItemIdAllocator::allocateId(int key, const UIMenuItemBaseData* item, const ListOfFeaturesRef& context) {
    int offset = -1;
    if (item != nullptr) {
        switch (item->getItemKind()) {
            case 0:
            case 8:
            case 9:
            case 10: {
                const int value = item->getValue();
                if (value != DataModelIds::VALUE_ANY && value <= kLastValueWithOwnId) offset = value % 3000 + 2000;
                break;
            }
            case 1:
                offset = (item->getActionCode() * 50 + item->getActionParameter() % 50) % 4000 + 5000;
                break;
            case 2:
            case 3:
            case 4:
            case 5:
            case 6:
                offset = static_cast<int>(item->getItemFeatureIdWithContext(context).GetFeatureId().GetFeatureEnum());
                break;
            default:
                break;
        }
    }
    if (offset == -1) offset = ++m_counter + 9000;
    return key * kKeyFactor + offset;
}
