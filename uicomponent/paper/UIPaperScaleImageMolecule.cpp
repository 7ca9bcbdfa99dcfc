/*
 * Shows two stacked image controls, a page and a document, and keeps their pictures, scale and
 * alignment in step with the current settings. The constructor reads the definition, initialize
 * creates the controls from it, and registering starts observation and does the first refresh.
 * After that, a change in the current settings leads to refreshPicture, and a state change in the
 * capabilities leads to refreshVisibility. Both read what they need from the feature services
 * again, so a notification serves only as a trigger. A definition without an image leaves both
 * control pointers null, and the methods that use them check for that.
 */
#include "uicomponent/paper/UIPaperScaleImageMolecule.h"

#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/controls/UIControlIdAllocator.h"
#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/ground/UIDllMain.h"
#include "uicomponent/controls/UIImageControl.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "uicomponent/molecules/UINumberFeatureState.h"
#include "uicomponent/controls/UIScaledImageControl.h"
#include "uicomponent/controls/UIToolTips.h"
#include "constraintengine/rules/features/InterpretedState.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesNode.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureRef.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/gdi/WinPaint.h"
#include "platform/windows/WinUser.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace paperscale {
constexpr int kImageKind = 27;
// Picture numbers for setImage, looked up in the UI DLL's module. A page picture and a document
// picture are chosen together in For.
constexpr int kPortraitPage = 11268, kLandscapePage = 11267, kPortraitDocument = 11265, kLandscapeDocument = 11266,
              kOtherDocument = 11290;
constexpr unsigned kOrderKey = 26017;

// The anchor values in grid order: top row, middle row, bottom row.
constexpr int kAnchors[] = {7460, 7466, 7463, 7461, 7467, 7464, 7462, 7468, 7465};

// What one orientation needs: the two picture numbers, and the size and top left corner of the
// area the document may use on the page picture.
struct Orientation {
    int page;
    int document;
    SIZE area;     // dialog units
    POINT origin;  // dialog units
};

// Portrait is the only value that gives the upright page. Every other value gets the landscape
// page with its area and origin, and only the document picture then tells landscape itself from
// the rest.
Orientation For(int orientation) {
    if (orientation == ValueIds::kZdrvMsOrientation_MsPortrait)
        return {kPortraitPage, kPortraitDocument, SIZE{59, 72}, POINT{12, 3}};
    return {kLandscapePage,
            orientation == ValueIds::kZdrvMsOrientation_MsLandscape ? kLandscapeDocument : kOtherDocument, SIZE{78, 55},
            POINT{3, 11}};
}
}  // namespace paperscale

// m_image has to be null before readDefinition runs, because that method takes an image only while
// none is set. The controls stay null until initialize.
UIPaperScaleImageMolecule::UIPaperScaleImageMolecule(const _UIMoleculeInitStruct& init)
    : UIMolecule(init), m_page(nullptr), m_document(nullptr), m_image(nullptr), m_pagePicture(0), m_documentPicture(0) {
    UIPaperScaleImageMolecule::readDefinition();
}

UIPaperScaleImageMolecule::~UIPaperScaleImageMolecule() {
    delete m_document;
    delete m_page;
}

UIMolecule* UIPaperScaleImageMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UIPaperScaleImageMolecule(init);
}

// The first control of the image type that also casts to UIImageControlData wins; later ones are
// ignored. Its kind words 1 and 2 are the width and height, used here for the molecule and in
// initialize for both controls.
void UIPaperScaleImageMolecule::readDefinition() {
    for (const UIControlData* control : m_definition->getControls()) {
        if (control->getType() == paperscale::kImageKind && m_image == nullptr) {
            m_image = dynamic_cast<const UIImageControlData*>(control);
        }
    }
    if (m_image != nullptr) setSize(m_image->getKindWord1(), m_image->getKindWord2());
}

// Puts the molecule's own feature context under the path, unlike the calls that pass an empty
// FeatureIdWithContext.
FeatureIdWithContext UIPaperScaleImageMolecule::path(const std::vector<int>& features) {
    return UIData::makePathFeatureContext(features, getFeatures());
}

void UIPaperScaleImageMolecule::initialize(HWND dialog, HFONT font, HFONT, UIToolTips* toolTips) {
    m_toolTips = toolTips;
    // The page uses this id and the document the next one, so the two controls can be told apart.
    const int base = m_idAllocator->allocateId(FeatureIds::kZdrvJob, FeatureIds::kSaveDocumentFormat, -1, -1);
    if (m_image == nullptr) return;
    const SIZE size{m_image->getKindWord1(), m_image->getKindWord2()};
    m_page = new UIImageControl(dialog, base, *m_services, font, POINT{m_x, m_y}, size, true, false, false);
    // The document gets the same position and size as the page and so covers the same rectangle.
    // Cursor and tooltip are attached to this control alone.
    m_document =
        new UIScaledImageControl(dialog, base + 1, *m_services, font, POINT{m_x, m_y}, size, SIZE{24, 30}, true);
    if (m_image->hasCursor()) m_document->setCursor(m_image->getCursorType());
    if (toolTips != nullptr && m_image->getTooltipId() != 0) {
        toolTips->AddToolAndTipMessage(m_document->getHwnd(), TextResourceLoader::GetInstance(),
                                       MAKEINTRESOURCEW(m_image->getTooltipId()));
    }
}

void UIPaperScaleImageMolecule::setPosition(int x, int y) {
    // The offset must be taken from the old m_x and m_y, before the base class is given the new
    // position. Moving from (10, 20) to (15, 20) shifts both controls by (5, 0).
    const POINT offset{x - m_x, y - m_y};
    UIMolecule::setPosition(x, y);
    if (offset.x == 0 && offset.y == 0) return;
    if (m_page != nullptr) m_page->UIControl::move(offset, false);
    if (m_document != nullptr) m_document->UIControl::move(offset, false);
}

void UIPaperScaleImageMolecule::observe(bool on) {
    using FeatureIds::kMediaCol;
    using FeatureIds::kZdrvMediaSizeOption;
    // One list serves both registering and unregistering, so the two calls match feature by
    // feature. refreshPicture does not read the two media sizes itself; observing them makes it
    // ask for the automatic scale again when a size changes.
    const FeatureIdWithContext features[] = {
        UIData::makePathFeatureContext({FeatureIds::kZdrvMsOrientation}, FeatureIdWithContext()),
        UIData::makePathFeatureContext({FeatureIds::kZdrvAnchorPoint}, FeatureIdWithContext()),
        UIData::makePathFeatureContext({FeatureIds::kZdrvScalingFitTo}, FeatureIdWithContext()),
        path({FeatureIds::kZdrvEffectiveCol, FeatureIds::kMediaCol, FeatureIds::kZdrvMediaSizeOption}),
        path({FeatureIds::kZdrvApplicationCol, FeatureIds::kMediaCol, FeatureIds::kZdrvMediaSizeOption})};
    for (const FeatureIdWithContext& feature : features) {
        if (on) {
            // Observing any settings instance brings in both current values and capabilities;
            // ProcessNotification separates them by instance.
            m_featureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_ANY), feature,
                                                paperscale::kOrderKey);
        } else {
            m_featureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_ANY), feature,
                                                  paperscale::kOrderKey);
        }
    }
}

// Notifications report only later changes, so the two refreshes pick up the values and states that
// already exist.
void UIPaperScaleImageMolecule::registerForNotifications() {
    observe(true);
    refreshPicture();
    refreshVisibility();
}

void UIPaperScaleImageMolecule::unregisterForNotifications() { observe(false); }

// One notification can carry several changes, and each is handled on its own. Changes in other
// instances, and capability changes other than a state change, are ignored.
void UIPaperScaleImageMolecule::ProcessNotification(const INotification& notification, unsigned) {
    for (const FeatureChangeNotification* change : UINumberFeatureState::FeatureChanges(notification)) {
        const int instance = change->GetSettingsInstanceId().GetSettingsEnum();
        if (instance == DataModelIds::SETTINGS_CURRENT) {
            refreshPicture();
        } else if (instance == DataModelIds::SETTINGS_CAPABILITIES &&
                   change->GetFeatureChangeId().GetFeatureChangeEnum() == DataModelIds::FEAT_CHANGE_STATE_CHANGED) {
            refreshVisibility();
        }
    }
}

float UIPaperScaleImageMolecule::scaleFactor() {
    const FeatureIdWithContext percentage =
        UIData::makePathFeatureContext({FeatureIds::kZdrvScalingFitTo}, FeatureIdWithContext());
    std::unique_ptr<FeatureRef> reference = m_featureServices->GetFeature(percentage);
    std::unique_ptr<CapabilitiesNode> capabilities = reference ? reference->GetCapabilities() : nullptr;
    if (capabilities && capabilities->GetInterpretedState().IsCleared()) return 1.0f;
    int value = 0;
    m_featureServices->GetIntegerFeature(percentage).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
    const int automatic = m_featureServices->GetMediaHandlerRef().CalculateAutoScale();
    // An automatic scale of 0 (an extreme size ratio) would make the factor
    // infinite.
    if (automatic <= 0) return 1.0f;
    // Both operands are converted first, since an integer division would drop the fraction: 50
    // against an automatic 100 gives 0.5, and 120 against 80 gives 1.5.
    return static_cast<float>(value) / static_cast<float>(automatic);
}

void UIPaperScaleImageMolecule::refreshPicture() {
    if (m_page == nullptr || m_document == nullptr) return;
    m_document->setScale(scaleFactor());
    ValueId anchor;
    m_featureServices
        ->GetOptionFeature(UIData::makePathFeatureContext({FeatureIds::kZdrvAnchorPoint}, FeatureIdWithContext()))
        .GetValue(anchor, FeatureRef::UFAE_NO_ASSERT);
    // The index is the position in the three by three grid: 7467 is at index 4, the centre. A
    // value not in the table leaves 0, the top left.
    int index = 0;
    for (int i = 0; i < 9; ++i) {
        if (paperscale::kAnchors[i] == anchor.GetValueEnum()) index = i;
    }
    m_document->setAlignment(index);
    ValueId orientation;
    m_featureServices
        ->GetOptionFeature(UIData::makePathFeatureContext({FeatureIds::kZdrvMsOrientation}, FeatureIdWithContext()))
        .GetValue(orientation, FeatureRef::UFAE_NO_ASSERT);
    const paperscale::Orientation chosen = paperscale::For(orientation.GetValueEnum());
    const int type = m_image != nullptr ? m_image->getKindWord0() : 0;
    m_pagePicture = chosen.page;
    m_documentPicture = chosen.document;
    m_page->setImage(GetUIDllModuleHandle(), type, chosen.page);
    m_document->setImageArea(chosen.area);
    // Only the left and top carry information here, the document's origin on the page. The size of
    // the area went in through setImageArea.
    m_document->setImageRect(RECT{chosen.origin.x, chosen.origin.y, 1, 1});
    m_document->setImage(GetUIDllModuleHandle(), type, chosen.document);
    // Asks for the background to be erased too, so the next paint does not draw over the previous
    // document picture.
    InvalidateRect(m_document->getHwnd(), nullptr, TRUE);
}

void UIPaperScaleImageMolecule::refreshVisibility() {
    std::unique_ptr<FeatureRef> reference = m_featureServices->GetFeature(
        UIData::makePathFeatureContext({FeatureIds::kZdrvAnchorPoint}, FeatureIdWithContext()));
    std::unique_ptr<CapabilitiesNode> capabilities = reference ? reference->GetCapabilities() : nullptr;
    // Only an explicit hidden state hides the pictures. Without a feature reference or
    // capabilities they stay visible.
    setShow(!(capabilities && capabilities->GetInterpretedState().IsHidden()));
}

void UIPaperScaleImageMolecule::setShow(bool show) {
    UIMolecule::setShow(show);
    if (m_page != nullptr) m_page->setShow(show);
    if (m_document != nullptr) m_document->setShow(show);
}

bool UIPaperScaleImageMolecule::handleMessage(const _UIWindowsMessage& message) {
    if (m_document == nullptr) return false;
    // m_image needs no null check here, because the document control exists only when initialize
    // found an image. A command from a document with its own cursor is reported as not handled;
    // other messages go to the document first and to the page only if the document did not take
    // them.
    if (message.message == WM_COMMAND && m_image->hasCursor() &&
        reinterpret_cast<HWND>(message.lParam) == m_document->getHwnd()) {
        return false;
    }
    return handleCommonMessage(message, m_document) || handleCommonMessage(message, m_page);
}
