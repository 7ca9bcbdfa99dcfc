#include "uicomponent/featuremolecules/UIAccountingComboBoxMolecule.h"

#include "uicomponent/featuremolecules/UIAccountingStatus.h"
#include "uicomponent/controls/UIControlIdAllocator.h"
#include "uicomponent/controls/UITextControl.h"

UIAccountingComboBoxMolecule::UIAccountingComboBoxMolecule(const _UIMoleculeInitStruct& init)
    : UIComboBoxMolecule(init), m_status(nullptr) {}

UIAccountingComboBoxMolecule::~UIAccountingComboBoxMolecule() { delete m_status; }

UIMolecule* UIAccountingComboBoxMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UIAccountingComboBoxMolecule(init);
}

void UIAccountingComboBoxMolecule::setPosition(int x, int y) {
    const POINT offset{x - m_x, y - m_y};
    UIComboBoxMolecule::setPosition(x, y);
    if (m_status != nullptr && (offset.x != 0 || offset.y != 0)) m_status->UIControl::move(offset, false);
}

void UIAccountingComboBoxMolecule::initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) {
    UIComboBoxMolecule::initialize(dialog, font, boldFont, toolTips);
    const int id = m_idAllocator->allocateId(m_feature.GetFeatureId().GetFeatureEnum(), 79, -1, -1) + 4;
    m_status = UIAccountingStatus::MakeStatusLabel(dialog, id, *m_services, font, boldFont, m_x, m_y,
                                                   m_columnWidth > 0 ? m_columnWidth : m_width);
    updateStatusText();
}

void UIAccountingComboBoxMolecule::updateStatusText() {
    UIAccountingStatus::SetStatusText(m_status, UIAccountingStatus::PromptIsNever(*m_featureServices));
}

void UIAccountingComboBoxMolecule::registerForNotifications() {
    updateStatusText();
    UIComboBoxMolecule::registerForNotifications();
    UIAccountingStatus::Watch(*m_featureServices, *this, {FeatureIds::kZdrvDevAccountingPromptOption}, true);
}

void UIAccountingComboBoxMolecule::unregisterForNotifications() {
    UIComboBoxMolecule::unregisterForNotifications();
    UIAccountingStatus::Watch(*m_featureServices, *this, {FeatureIds::kZdrvDevAccountingPromptOption}, false);
}

void UIAccountingComboBoxMolecule::showControls(bool show) {
    UIComboBoxMolecule::showControls(show);
    if (m_status != nullptr) m_status->UIControl::setShow(show);
}

void UIAccountingComboBoxMolecule::ProcessNotification(const INotification& notification, unsigned priority) {
    UIComboBoxMolecule::ProcessNotification(notification, priority);
    if (UIAccountingStatus::CountChanges(notification, {FeatureIds::kZdrvDevAccountingPromptOption}) > 0)
        updateStatusText();
}
