#include "uicomponent/molecules/UINonDataModelListMolecule.h"

#include "uicomponent/controls/IComboListControl.h"
#include "uicomponent/controls/InfoButton.h"
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/controls/UIControlIdAllocator.h"
#include "uicomponent/controls/UIListBoxControl.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "uicomponent/molecules/UIStandardMoleculeSupport.h"
#include "uicomponent/controls/UITextControl.h"
#include "datamodel/attributes/SetOfSettingIds.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "platform/controls/WinListBox.h"

using namespace UIStandardMolecules;

namespace {
constexpr int kNdmListKind = 2;
constexpr int kNdmTextKind = 12;
constexpr int kNdmRecordKind = 23;
constexpr int kNdmIdNumber = 28;
constexpr int kRefillListEvent = 21013;
}  // namespace

UINonDataModelListMolecule::UINonDataModelListMolecule(const _UIMoleculeInitStruct& init)
    : UIMolecule(init),
      m_parent(nullptr),
      m_labelDefinition(nullptr),
      m_listDefinition(nullptr),
      m_recordDefinition(nullptr),
      m_hasLabel(false),
      m_listId(-1),
      m_registered(false),
      m_listFeature(FeatureId(DataModelIds::FEATURE_ANY)) {
    readDefinition();
}

UINonDataModelListMolecule::~UINonDataModelListMolecule() {
    if (m_registered) unregisterForNotifications();
    m_label.reset();
    m_list.reset();
}

void UINonDataModelListMolecule::readDefinition() {
    int listHeight = 0;
    for (const UIControlData* control : m_definition->getControls()) {
        if (control->getType() == kNdmTextKind) {
            m_labelDefinition = control;
            m_hasLabel = true;
        } else if (control->getType() == kNdmListKind) {
            m_listDefinition = control;
            listHeight = control->getKindWord3();
        } else if (control->getType() == kNdmRecordKind) {
            m_recordDefinition = control;
        }
    }
    setSize(-1, listHeight + (m_hasLabel ? 9 : 0));
}

void UINonDataModelListMolecule::initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips*) {
    m_parent = dialog;
    if (m_recordDefinition != nullptr) m_listFeature = m_recordDefinition->getListFeatureIdWithContext(getFeatures());
    const int base = m_idAllocator->allocateId(m_listFeature.GetFeatureId().GetFeatureEnum(), kNdmIdNumber, -1, -1);
    if (m_listDefinition != nullptr) {
        m_listId = base;
        m_list = std::make_unique<UIListBoxControl>(dialog, base, *m_services, font,
                                                    POINT{m_x, m_y + (m_hasLabel ? 9 : 0)},
                                                    SIZE{m_columnWidth, m_listDefinition->getKindWord3()}, true,
                                                    LBS_MULTIPLESEL, true);
    }
    if (m_labelDefinition != nullptr) {
        m_label = std::make_unique<UITextControl>(dialog, base + 1, *m_services, font, boldFont, POINT{m_x, m_y},
                                                  SIZE{m_columnWidth, 8}, true, 0);
        m_label->boldText(m_labelDefinition->isBold());
        m_label->ITextControl::setText(m_labelDefinition->getLabel());
    }
}

int UINonDataModelListMolecule::addEntry(const CZString& text, std::unique_ptr<UIComboListItem> data) {
    if (!m_list) return -1;
    const int index = m_list->addString(text);
    if (data) {
        m_list->setItemData(index, data.get());
        m_entryData.push_back(std::move(data));
    }
    return index;
}

void UINonDataModelListMolecule::clearEntries() {
    if (m_list) m_list->resetContent();
    m_entryData.clear();
}

void UINonDataModelListMolecule::getSelectedItemData(std::vector<UIComboListItem*>& out) {
    if (!m_list) return;
    const int count = m_list->getCount();
    for (int index = 0; index < count; ++index) {
        if (SendMessageW(m_list->UIControl::getHwnd(), LB_GETSEL, static_cast<WPARAM>(index), 0) <= 0) continue;
        if (UIComboListItem* data = m_list->getItemData(index)) out.push_back(data);
    }
}

void UINonDataModelListMolecule::storeSelectionCount() {
    if (!m_list || IsNoFeature(m_listFeature)) return;
    m_featureServices->GetIntegerFeature(m_listFeature).SetValue(m_list->getSelectedCount());
}

bool UINonDataModelListMolecule::handleMessage(const _UIWindowsMessage& message) {
    if (message.message == WM_COMMAND && m_list && reinterpret_cast<HWND>(message.lParam) == m_list->UIControl::getHwnd()) {
        if (HIWORD(message.wParam) == LBN_SELCHANGE) {
            storeSelectionCount();
            return true;
        }
        if (HIWORD(message.wParam) == LBN_DBLCLK) {
            activateItem();
            return true;
        }
    }
    return handleCommonMessage(message, m_list.get());
}

void UINonDataModelListMolecule::dump() const {
    if (m_label) m_label->dump();
    if (m_list) m_list->dump();
}

void UINonDataModelListMolecule::setPosition(int x, int y) {
    const POINT offset{x - m_x, y - m_y};
    UIMolecule::setPosition(x, y);
    if (m_label) m_label->UIControl::move(offset, false);
    if (m_list) m_list->move(offset, false);
    if (m_infoButton != nullptr) m_infoButton->move(offset, false);
}

bool UINonDataModelListMolecule::validate() {
    if (m_recordDefinition != nullptr && m_recordDefinition->getKindWord2() != 0) return true;
    return m_list && m_list->getSelectedCount() > 0;
}

void UINonDataModelListMolecule::registerForNotifications() {
    if (!m_registered) {
        m_featureServices->RegisterObserver(*this, EventId(static_cast<DataModelIds::EventEnum>(kRefillListEvent)),
                                            kEventOrderKey);
        m_registered = true;
    }
    fillList(true);
}

void UINonDataModelListMolecule::unregisterForNotifications() {
    if (!m_registered) return;
    m_featureServices->UnregisterObserver(*this, EventId(static_cast<DataModelIds::EventEnum>(kRefillListEvent)),
                                          kEventOrderKey);
    m_registered = false;
}

void UINonDataModelListMolecule::ProcessNotification(const INotification& notification, unsigned) {
    const auto* event = dynamic_cast<const EventWithFeatureNotification*>(&notification);
    if (event == nullptr || event->GetEventId().GetEventEnum() != kRefillListEvent) return;
    if (event->GetFeatureIdWithContext().GetFeatureId().GetFeatureEnum() != m_listFeature.GetFeatureId().GetFeatureEnum()) {
        return;
    }
    refreshList();
}

int UINonDataModelListMolecule::getAvailability() { return 1; }

void UINonDataModelListMolecule::setShow(bool show) {
    if (m_label) m_label->UIControl::setShow(show);
    if (m_list) m_list->setShow(show);
}

void UINonDataModelListMolecule::collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>&,
                                                   std::set<DialogId>&) {
    if (!IsNoFeature(m_listFeature)) settings.InsertSetting(m_listFeature);
}

void UINonDataModelListMolecule::refreshList() {}
void UINonDataModelListMolecule::activateItem() {}
