/*
 * Shows a strip of molecules on a property sheet's frame instead of on a page. initializeArea
 * sizes it from its definition and builds the molecules, setOffset places it, and the first page's
 * WM_INITDIALOG then makes the controls. The offset must be set before that message, because the
 * layout reads it there once.
 */
#include "uicomponent/framework/UIOffTab.h"

#include "uicomponent/framework/UILayoutManager.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "platform/windows/WinDialog.h"

namespace {
constexpr int kPrinterDisplayExtraHeight = 18;
}  // namespace

UIOffTab::UIOffTab(FeatureServices* featureServices, UIDataDrivenStringGenerator* stringGenerator,
                   UIEventProcessor* eventProcessor, UIServices* services, ListOfFeaturesRef features,
                   ProductData* productData, int idBase)
    : UIMoleculeContainer(featureServices, stringGenerator, eventProcessor, services, features, productData, idBase),
      m_x(0),
      m_y(0) {}

UIOffTab::~UIOffTab() = default;

void UIOffTab::dump() const { UIMoleculeContainer::dump(); }

int UIOffTab::getId() { return m_definition != nullptr ? m_definition->getId() : 0; }

void UIOffTab::setOffset(int x, int y) {
    m_x = x;
    m_y = y;
}

bool UIOffTab::initializeArea(UIContainerData* definition) {
    setDefinition(definition);
    int height = definition->getSize().second;
    // Only a top area can grow: a defined height of 40 becomes 58 when the display feature is
    // supported.
    if (definition->getId() == kTop) {
        FeatureIdWithContext display;
        display.PushFeature(FeatureId(CZString(u"zdrv-mpd-printer-display")));
        if (m_featureServices->IsFeatureSupported(display, true)) height += kPrinterDisplayExtraHeight;
    }
    setSize(definition->getSize().first, height);
    setMargins(definition->getTopMargin(), definition->getBottomMargin());
    buildColumns();
    return hasContent();
}

bool UIOffTab::handleMessage(const _UIWindowsMessage& message) {
    if (m_dialog == nullptr) {
        if (message.message != WM_INITDIALOG) return false;
        const HWND frame = GetParent(message.hwnd);
        if (frame == nullptr) return false;
        UILayoutManager().layout(*this, false, m_x, m_y);
        // The message is const and names the page, so a copy carries the frame's handle to
        // initDialog. The result is still written to the caller's message.
        _UIWindowsMessage onFrame = message;
        onFrame.hwnd = frame;
        initDialog(onFrame, getId());
        registerMolecules();
        message.result = 1;
        return true;
    }
    if (message.hwnd != m_dialog) return false;
    for (UIMolecule* molecule : m_molecules) {
        if (molecule->handleMessage(message)) return true;
    }
    return false;
}
