/*
 * Ties the OK button of a tabbed popup to the validity of its pages. The first page dialog to be
 * initialised reveals the sheet window and its button, and from then on a validate event from the
 * data model triggers a fresh check. Other messages go straight on to the pages.
 */
#include "uicomponent/framework/UIPopupTabManager.h"

#include "uicomponent/ground/UIServices.h"
#include "uicomponent/framework/UITab.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "platform/windows/WinDialog.h"

namespace {
constexpr unsigned long kAllOffTabAreas = 15;
constexpr unsigned kPopupSheetOrderKey = 26022;
constexpr int kAlwaysValid = 3;  // validation kind of a page that is not asked
}  // namespace

UIPopupTabManager::UIPopupTabManager(UIServices* services, UIMessageManager* messageManager, HINSTANCE instance,
                                     FeatureServices* featureServices, UIDataDrivenStringGenerator* stringGenerator,
                                     ProductData* productData, UIEventProcessor* eventProcessor, UIMode uiMode)
    : UITabManager(services, messageManager, instance, featureServices, stringGenerator, productData,
                   eventProcessor, uiMode, kAllOffTabAreas),
      m_sheet(nullptr),
      m_okButton(nullptr) {
    // From here on the validate event can arrive, even before any window exists; updateOkButton
    // then returns early because the button is still null.
    m_inPopup = true;
    featureServices->RegisterObserver(*this, EventId(DataModelIds::EVENT_DRIVER_UI_VALIDATE), kPopupSheetOrderKey);
}

UIPopupTabManager::~UIPopupTabManager() = default;

bool UIPopupTabManager::handlePrimaryMessage(const _UIWindowsMessage& message) {
    if (message.message != WM_INITDIALOG) return offerToPages(message);
    m_services->getDialogConversion().initDialogConversions(message.hwnd);
    if (!getOffTabs().empty()) handleSheetMessage(message);
    const bool taken = offerToPages(message);
    // Taken once, from the first page; later pages share the same parent. The first check follows
    // offerToPages, so that page has had its WM_INITDIALOG before it is validated.
    if (m_sheet == nullptr) {
        m_sheet = GetParent(message.hwnd);
        m_okButton = GetDlgItem(m_sheet, IDOK);
        updateOkButton();
    }
    return taken;
}

void UIPopupTabManager::updateOkButton() {
    if (m_okButton == nullptr) return;
    bool valid = true;
    for (UITab* page : m_pages) {
        const UIContainerData* definition = page->getDefinition();
        if (definition != nullptr && definition->getValidationKind() == kAlwaysValid) continue;
        // validate stands on the left so that it runs for every molecule even after one has
        // failed. With results true, false, true all three are called and valid ends false; the
        // other order would stop calling after the second.
        for (UIMolecule* molecule : page->getMolecules()) valid = molecule->validate() && valid;
    }
    EnableWindow(m_okButton, valid ? TRUE : FALSE);
}

void UIPopupTabManager::ProcessNotification(const INotification& notification, unsigned) {
    const auto* event = dynamic_cast<const EventNotification*>(&notification);
    if (event != nullptr && event->GetEventId().GetEventEnum() == DataModelIds::EVENT_DRIVER_UI_VALIDATE) {
        updateOkButton();
    }
}
