#include "uicomponent/featuremolecules/UIAccountingEditMolecule.h"

#include "uicomponent/featuremolecules/UIAccountingStatus.h"
#include "uicomponent/controls/UIControlIdAllocator.h"
#include "uicomponent/controls/UIEditControl.h"
#include "uicomponent/framework/UIEventProcessor.h"
#include "uicomponent/controls/UITextControl.h"

UIAccountingEditMolecule::UIAccountingEditMolecule(const _UIMoleculeInitStruct& init)
    : UIEditMolecule(init), m_status(nullptr) {}

UIAccountingEditMolecule::~UIAccountingEditMolecule() { delete m_status; }

UIMolecule* UIAccountingEditMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UIAccountingEditMolecule(init);
}

void UIAccountingEditMolecule::setPosition(int x, int y) {
    const POINT offset{x - m_x, y - m_y};
    UIEditMolecule::setPosition(x, y);
    if (m_status != nullptr && (offset.x != 0 || offset.y != 0)) m_status->UIControl::move(offset, false);
}

void UIAccountingEditMolecule::initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) {
    UIEditMolecule::initialize(dialog, font, boldFont, toolTips);
    const int id = m_idAllocator->allocateId(m_feature.GetFeatureId().GetFeatureEnum(), 80, -1, -1) + 4;
    m_status = UIAccountingStatus::MakeStatusLabel(dialog, id, *m_services, font, boldFont, m_x, m_y,
                                                   m_columnWidth > 0 ? m_columnWidth : m_width);
}

void UIAccountingEditMolecule::updateStatus() {
    const int feature = m_feature.GetFeatureId().GetFeatureEnum();
    const bool required = UIAccountingStatus::IsRequired(*m_featureServices, feature);
    UIAccountingStatus::SetStatusText(m_status, required);
    if (feature == FeatureIds::kZdrvJobAccountId && m_edit != nullptr) m_edit->setRequired(required);
    if (m_eventProcessor != nullptr) m_eventProcessor->notifyDataModel(DataModelIds::EVENT_DRIVER_UI_VALIDATE, nullptr);
}

bool UIAccountingEditMolecule::validate() {
    if (UIAccountingStatus::PromptIsNever(*m_featureServices)) return UIEditMolecule::validate();
    return m_edit == nullptr || UIAccountingStatus::AcceptsPromptedEntry(*m_featureServices, m_feature, m_edit->getText());
}

void UIAccountingEditMolecule::registerForNotifications() {
    updateStatus();
    UIEditMolecule::registerForNotifications();
    UIAccountingStatus::Watch(*m_featureServices, *this,
                              {FeatureIds::kZdrvDevAccountingPromptOption, FeatureIds::kJobAccountType}, true);
}

void UIAccountingEditMolecule::unregisterForNotifications() {
    UIEditMolecule::unregisterForNotifications();
    UIAccountingStatus::Watch(*m_featureServices, *this,
                              {FeatureIds::kZdrvDevAccountingPromptOption, FeatureIds::kJobAccountType}, false);
}

void UIAccountingEditMolecule::showControls() {
    UIEditMolecule::showControls();
    // Alike the box, which the feature's state may hide.
    if (m_status != nullptr) m_status->UIControl::setShow(m_edit != nullptr ? m_edit->getIsVisable() : m_shown);
}

void UIAccountingEditMolecule::ProcessNotification(const INotification& notification, unsigned priority) {
    UIEditMolecule::ProcessNotification(notification, priority);
    const int changes = UIAccountingStatus::CountChanges(
        notification, {FeatureIds::kZdrvDevAccountingPromptOption, FeatureIds::kJobAccountType});
    for (int i = 0; i < changes; ++i) updateStatus();
}

// ---- UIFEAccountingEditMolecule ----

UIFEAccountingEditMolecule::UIFEAccountingEditMolecule(const _UIMoleculeInitStruct& init) : UIEditMolecule(init) {}

UIMolecule* UIFEAccountingEditMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UIFEAccountingEditMolecule(init);
}

bool UIFEAccountingEditMolecule::validate() {
    if (UIAccountingStatus::PromptIsNever(*m_featureServices)) return UIEditMolecule::validate();
    return m_edit == nullptr || UIAccountingStatus::AcceptsPromptedEntry(*m_featureServices, m_feature, m_edit->getText());
}
