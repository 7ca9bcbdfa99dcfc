/*
 * Implements one property sheet page made of molecules: it builds and lays out the content, claims
 * its window at WM_INITDIALOG and then answers the sheet's notifications. Activation registers the
 * molecules and leaving unregisters them, after validation where the page asks for it. Data model
 * events come in separately and can mark the page as changed, restore its defaults or open help.
 */
#include "uicomponent/framework/UITab.h"

#include "uicomponent/framework/UIEventProcessor.h"
#include "uicomponent/framework/UILayoutManager.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "platform/windows/WinDialog.h"
#include "platform/controls/WinPropSheet.h"
#include "datamodel/ground/ValueIds.h"

namespace {
constexpr unsigned kPageOrderKey = 26022;
constexpr int kValidateOnLeave = 1;  // validation kind: a page is left only when its molecules validate
}  // namespace

UITab::UITab(FeatureServices* featureServices, UIDataDrivenStringGenerator* stringGenerator,
             UIEventProcessor* eventProcessor, UIServices* services, ListOfFeaturesRef features,
             ProductData* productData, bool inPopup)
    : UIMoleculeContainer(featureServices, stringGenerator, eventProcessor, services, features, productData, 0),
      m_routing{nullptr, 0},
      m_inPopup(inPopup),
      m_pageSettingsCollected(false) {}

UITab::~UITab() = default;

void UITab::dump() const {
    WCHAR text[101] = {};
    if (m_dialog != nullptr) GetWindowTextW(m_dialog, text, 100);
    UIMoleculeContainer::dump();
}

// Builds the content before any window exists. A false result means an empty page; it is then
// neither laid out nor registered for events.
bool UITab::initializePage(UIContainerData* definition) {
    setDefinition(definition);
    m_routing.id = definition->getId();
    m_title = definition->getTitle();
    setSize(definition->getSize().first, definition->getSize().second);
    setMargins(definition->getTopMargin(), definition->getBottomMargin());
    buildColumns();
    if (!hasContent()) return false;
    UILayoutManager().layout(*this, false, 0, 0);
    for (DataModelIds::EventEnum event : {DataModelIds::EVENT_USER_CHANGED_DATA_MODEL,
                                          DataModelIds::EVENT_DRIVER_UI_DEFAULT, DataModelIds::EVENT_DRIVER_UI_HELP}) {
        m_featureServices->RegisterObserver(*this, EventId(event), kPageOrderKey);
    }
    return true;
}

// The sheet reads the answer to a notification from DWLP_MSGRESULT, and only when the dialog
// procedure reports the message as handled, so both the value and the result have to be set.
void UITab::answer(const _UIWindowsMessage& message, LONG_PTR value) {
    SetWindowLongPtrW(message.hwnd, DWLP_MSGRESULT, value);
    message.result = 1;
}

void UITab::notifyUserChange() {
    UIMoleculeContainer::notifyUserChange();
    if (m_dialog != nullptr) SendMessageW(GetParent(m_dialog), PSM_CHANGED, reinterpret_cast<WPARAM>(m_dialog), 0);
}

bool UITab::handleMessage(const _UIWindowsMessage& message) {
    if (message.message == WM_INITDIALOG) {
        if (m_dialog != nullptr) return false;
        const auto* page = reinterpret_cast<const PROPSHEETPAGEW*>(message.lParam);
        const auto* block = page != nullptr ? reinterpret_cast<const UIRoutingBlock*>(page->lParam) : nullptr;
        // Several pages may be offered the same WM_INITDIALOG. Comparing the block's address with
        // this page's own routing block finds the one it was meant for, even if two pages had
        // equal ids.
        return block == &m_routing && initDialog(message, static_cast<int>(block->id));
    }
    // False leaves the message to another page.
    if (m_dialog == nullptr || message.hwnd != m_dialog) return false;
    if (message.message == WM_NOTIFY) {
        switch (reinterpret_cast<const NMHDR*>(message.lParam)->code) {
            case PSN_SETACTIVE:
                // Paired with unregisterMolecules in PSN_KILLACTIVE. A refused leave does not
                // unregister, so the page stays registered while it remains in front.
                registerMolecules();
                m_eventProcessor->notifyDataModel(DataModelIds::EVENT_DRIVER_UI_TAB_ACTIVATED, m_dialog);
                m_eventProcessor->setHelpId(getHelpId());
                break;
            case PSN_KILLACTIVE: {
                bool valid = true;
                if (m_definition->getValidationKind() == kValidateOnLeave) {
                    for (UIMolecule* molecule : m_molecules) valid = molecule->validate() && valid;
                }
                // Pending input is committed first so that the saved page state follows it, and
                // the molecules are unregistered last. None of this happens when the page refuses
                // to be left.
                if (valid) {
                    commitPendingInput();
                    savePageState();
                    unregisterMolecules();
                }
                // TRUE keeps the page in front and FALSE lets the sheet move on.
                answer(message, valid ? FALSE : TRUE);
                return true;
            }
            // Every molecule is validated here whatever the page's validation kind. Input needs no
            // commit, because the sheet sends PSN_KILLACTIVE to the active page before PSN_APPLY.
            // PSNRET_INVALID keeps the sheet open.
            case PSN_APPLY: {
                bool valid = true;
                for (UIMolecule* molecule : m_molecules) valid = molecule->validate() && valid;
                answer(message, valid ? PSNRET_NOERROR : PSNRET_INVALID);
                return true;
            }
            case PSN_QUERYCANCEL:
                answer(message, FALSE);
                // FALSE above permits the cancel. Only a page outside a popup reports it as a
                // cancel of the main dialog.
                if (!m_inPopup) m_eventProcessor->notifyDataModel(DataModelIds::EVENT_DRIVER_UI_MAIN_CANCEL, nullptr);
                return true;
            default:
                break;
        }
    }
    // Molecules are asked in order until one takes the message. PSN_SETACTIVE also gets here,
    // after the page has done its own part.
    for (UIMolecule* molecule : m_molecules) {
        if (molecule->handleMessage(message)) return true;
    }
    return false;
}

void UITab::ProcessNotification(const INotification& notification, unsigned) {
    const auto* event = dynamic_cast<const EventNotification*>(&notification);
    if (event == nullptr) return;
    switch (event->GetEventId().GetEventEnum()) {
        case DataModelIds::EVENT_USER_CHANGED_DATA_MODEL:
            if (m_dialog != nullptr) {
                SendMessageW(GetParent(m_dialog), PSM_CHANGED, reinterpret_cast<WPARAM>(m_dialog), 0);
            }
            break;
        case DataModelIds::EVENT_DRIVER_UI_DEFAULT: {
            // The event names the dialog it is meant for, so of all the registered pages only that
            // one resets its settings.
            if (m_dialog == nullptr || event->GetParam() != m_dialog) break;
            // The ids are collected at the first reset and reused for later ones.
            if (!m_pageSettingsCollected) {
                collectAllSettingIds(m_pageSettings);
                m_pageSettingsCollected = true;
            }
            m_featureServices->SetToDefaultValues(m_pageSettings,
                                                  static_cast<DataModelIds::FeaturesParticipatingInFormatEnum>(213),
                                                  DataModelIds::IOECONTEXT_EXCLUSIVE, DataModelIds::IOEFE_INCLUSIVE);
            FeatureIdWithContext saved;
            saved.PushFeature(FeatureId(CZString(u"zdrv-saved-settings")));
            ValueId value;
            m_featureServices->GetOptionFeature(saved).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
            // The page is marked as changed only if the saved-settings feature does not stand at
            // its default entry after the reset.
            if (value.GetValueEnum() != ValueIds::kZdrvSavedSettings_DrvSavedSettingsDefaultSettings)
                notifyUserChange();
            break;
        }
        case DataModelIds::EVENT_DRIVER_UI_HELP:
            if (m_dialog != nullptr && event->GetParam() == m_dialog) m_eventProcessor->launchHelp(getHelpId());
            break;
        default:
            break;
    }
}
