#include "uicomponent/watermark/UIWatermarkMolecule.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/controls/UIControlIdAllocator.h"
#include "uicomponent/controls/InfoButton.h"
#include "uicomponent/framework/UIDebugLog.h"
#include "uicomponent/framework/UIEventProcessor.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "uicomponent/molecules/UINumberFeatureState.h"
#include "uicomponent/framework/UIPopupDialog.h"
#include "uicomponent/watermark/UIWatermarkPreviewImageControl.h"
#include "uicomponent/watermark/WatermarkEditingRules.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "datamodel/datamodeldll/capabilities/OptionCapability.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/dictionaries/PageSize.h"
#include "datamodel/datamodeldll/dictionaries/PageSizeDictionary.h"
#include "datamodel/datamodeldll/dictionaries/PageSizeDictionaryEntry.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "environment/ProductData.h"
#include "utilities/ground/ZelorException.h"
#include "utilities/utilitiesdll/strings/Dimension.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/dialogs/WinChooseDialogs.h"
#include "platform/dialogs/WinCommDlg.h"
#include "platform/shell/WinHtmlHelp.h"
#include "platform/windows/WinInput.h"
#include "platform/gdi/WinPaint.h"
#include "platform/system/WinString.h"
#include "platform/system/WinTime.h"
#include "platform/gdi/WinUserDraw.h"

namespace {

using namespace DataModelIds;

constexpr unsigned kWmOrderKey = 26017;
constexpr unsigned kWmEventOrderKey = 26022;
constexpr int kWmMoleculeType = 86;
constexpr int kWmPreviewControl = 30;
constexpr UINT kWmDecimalText = 10235;
// The position features in inch units hold tenths in this units value.
const Dimension::UnitsEnum kWmTenthsUnits = static_cast<Dimension::UnitsEnum>(10);

const UINT kWmTimeStampNames[8] = {114, 125, 115, 116, 117, 118, 119, 120};

const char16_t* const kWmTextFeatures[] = {u"zdrv-priv-ui-watermark-text", u"zdrv-priv-ui-lanfax-watermark-text"};
const char16_t* const kWmRegistered[] = {
    u"zdrv-priv-ui-watermark-text", u"zdrv-priv-ui-lanfax-watermark-text", u"zdrv-priv-ui-watermark-type-options",
    u"zdrv-priv-ui-watermark-timestamp-options", u"zdrv-priv-ui-watermark-preview",
    u"zdrv-priv-ui-watermark-edit-angle", u"zdrv-priv-ui-watermark-angle", u"zdrv-priv-ui-watermark-scale-density",
    u"zdrv-priv-ui-watermark-density", u"zdrv-priv-ui-watermark-horizontal", u"zdrv-priv-ui-watermark-vertical",
    u"zdrv-priv-ui-watermark-horizontal-milli", u"zdrv-priv-ui-watermark-vertical-milli",
    u"zdrv-priv-ui-lanfax-watermark-angle", u"zdrv-priv-ui-lanfax-watermark-scale",
    u"zdrv-priv-ui-watermark-orientation", u"zdrv-priv-ui-watermark-color-options", u"zdrv-priv-ui-watermark-scale",
    u"zdrv-priv-ui-watermark-name", u"zdrv-units", u"zdrv-priv-ui-lanfax-watermark-type-options",
    u"zdrv-priv-ui-lanfax-watermark-edit-angle"};
const EventEnum kWmEvents[] = {EVENT_DRIVER_UI_REQUEST_DRAW_WATERMARK, EVENT_DRIVER_UI_LAUNCH_COLOR,
                               EVENT_DRIVER_UI_LAUNCH_FONT,            EVENT_DRIVER_UI_CENTER,
                               EVENT_DRIVER_UI_LAUNCH_FILE_OPEN_DIALOG, EVENT_DRIVER_UI_WM_ONOK};

// The custom colours of every editor of the process, white until used.
COLORREF g_wmCustomColours[16];
bool g_wmCustomColoursSet = false;

const SYSTEMTIME* g_wmClock = nullptr;
SYSTEMTIME g_wmClockValue;

FeatureId WmFeature(const char16_t* keyword) { return FeatureId(CZString(keyword)); }

bool WmIs(const CZString& value, const char16_t* keyword) { return value == CZString(keyword); }

CZString WmFormat(const char16_t* format, double value) {
    CZString text;
    text.Format(format, value);
    return text;
}

// A number as "%1.1f" writes it, read back.
double WmOneDecimal(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%1.1f", value);
    return std::strtod(text, nullptr);
}

}  // namespace

void UIWatermarkMolecule::SetTimeStampClock(const SYSTEMTIME* universalTime) {
    if (universalTime == nullptr) {
        g_wmClock = nullptr;
        return;
    }
    g_wmClockValue = *universalTime;
    g_wmClock = &g_wmClockValue;
}

UIWatermarkMolecule::UIWatermarkMolecule(const _UIMoleculeInitStruct& init)
    : UIMolecule(init),
      m_printMode(false),
      m_editExisting(false),
      m_preview(nullptr),
      m_previewDefinition(nullptr),
      m_parentWindow(nullptr),
      m_controlRect{0, 0, 0, 0},
      m_previewRect{0, 0, 0, 0},
      m_unitsInches(false),
      m_unitFactor(25.4),
      m_nameFollowsText(false),
      m_textFollowsName(false),
      m_pictureChosen(false),
      m_pageWidth100(0),
      m_pageLength100(0),
      m_pageSizeMatched(false),
      m_helpClosePending(true),
      m_colourOption(true),
      m_registered(false) {
    m_watermark.scale = 1;
    m_watermark.font.faceName.Empty();
    m_watermark.font.escapement = 0;
    m_printMode = booleanOf(u"zdrv-priv-ui-wm");
    if (auto* popup = dynamic_cast<UIPopupDialog*>(m_container)) {
        m_editExisting = !popup->isNewItem();
        if (!m_editExisting) m_watermark.id = 0;
    }
    const WatermarkColour start = productPrintsColour() ? WatermarkColour{0, 0, 0} : WatermarkColour{255, 255, 255};
    m_watermark.colour = start;
    m_watermark.loadedColour = start;
    readDefinition();
}

UIWatermarkMolecule::~UIWatermarkMolecule() {
    if (m_registered) setRegistered(false);
    if (m_preview != nullptr && GetCapture() == m_preview->getHwnd()) ReleaseCapture();
    delete m_preview;
}

UIMolecule* UIWatermarkMolecule::Create(const _UIMoleculeInitStruct& init, int) { return new UIWatermarkMolecule(init); }

void UIWatermarkMolecule::readDefinition() {
    for (const UIControlData* control : m_definition->getControls()) {
        if (control->getType() == kWmPreviewControl && m_previewDefinition == nullptr) m_previewDefinition = control;
    }
    if (m_previewDefinition != nullptr) setSize(m_previewDefinition->getKindWord1(), m_previewDefinition->getKindWord2());
}

// ---- Features ----

FeatureIdWithContext UIWatermarkMolecule::top(const char16_t* keyword) const {
    FeatureIdWithContext path;
    path.PushFeature(WmFeature(keyword));
    return path;
}

FeatureIdWithContext UIWatermarkMolecule::pageSizeFeature() const {
    if (!m_printMode) return faxMember(u"zdrv-lanfax-coversheet-media-size");
    return printPageSize();
}

// The size option of the watermark's media collection, under the
// molecule's context ("zdrv-media-or-media-key-name" stands beside
// "media-col" in a media group: it holds no features).
FeatureIdWithContext UIWatermarkMolecule::printPageSize() const {
    FeatureIdWithContext path = m_features.GetFeatureIdWithContextRef();
    path.PushFeature(WmFeature(u"zdrv-watermark-col"))
        .PushFeature(WmFeature(u"media-col"))
        .PushFeature(WmFeature(u"zdrv-media-size-option"));
    return path;
}

FeatureIdWithContext UIWatermarkMolecule::faxMember(const char16_t* keyword) const {
    FeatureIdWithContext path;
    path.PushFeature(WmFeature(u"fax-out-col"))
        .PushFeature(WmFeature(u"zdrv-lanfax-coversheet-col"))
        .PushFeature(WmFeature(keyword));
    return path;
}

CZString UIWatermarkMolecule::optionOf(const FeatureIdWithContext& feature) const {
    ValueId value;
    if (!m_featureServices->GetOptionFeature(feature).GetValue(value, FeatureRef::UFAE_NO_ASSERT))
        return CZString(u"unspecified");
    return value.GetValueName();
}

void UIWatermarkMolecule::setOptionOf(const FeatureIdWithContext& feature, const CZString& value) {
    m_featureServices->GetOptionFeature(feature).SetValue(value);
}

CZString UIWatermarkMolecule::stringOf(const char16_t* keyword) const {
    CZString value;
    m_featureServices->GetStringFeature(top(keyword)).GetValue(value);
    return value;
}

void UIWatermarkMolecule::setString(const char16_t* keyword, const CZString& value) {
    m_featureServices->GetStringFeature(top(keyword)).SetValue(value);
}

int UIWatermarkMolecule::integerOf(const char16_t* keyword) const {
    int value = 0;
    m_featureServices->GetIntegerFeature(top(keyword)).GetValue(value);
    return value;
}

void UIWatermarkMolecule::setInteger(const char16_t* keyword, int value) {
    m_featureServices->GetIntegerFeature(top(keyword)).SetValue(value);
}

bool UIWatermarkMolecule::booleanOf(const char16_t* keyword) const {
    bool value = false;
    m_featureServices->GetBooleanFeature(top(keyword)).GetValue(value);
    return value;
}

double UIWatermarkMolecule::inchFeature(const char16_t* keyword) const {
    Dimension value;
    if (!m_featureServices->GetDimensionFeature(top(keyword)).GetValue(value)) return 0;
    return value.GetDoubleValue(kWmTenthsUnits) / 10;
}

void UIWatermarkMolecule::setInchFeature(const char16_t* keyword, double tenths) {
    m_featureServices->GetDimensionFeature(top(keyword)).SetValue(Dimension(tenths, kWmTenthsUnits));
}

const char16_t* UIWatermarkMolecule::textFeature() const {
    return m_printMode ? u"zdrv-priv-ui-watermark-text" : u"zdrv-priv-ui-lanfax-watermark-text";
}

const char16_t* UIWatermarkMolecule::typeFeature() const {
    return m_printMode ? u"zdrv-priv-ui-watermark-type-options" : u"zdrv-priv-ui-lanfax-watermark-type-options";
}

bool UIWatermarkMolecule::typeIs(const char16_t* printValue, const char16_t* faxValue) const {
    const CZString type = optionOf(top(typeFeature()));
    return WmIs(type, printValue) || (faxValue != nullptr && WmIs(type, faxValue));
}

CZString UIWatermarkMolecule::optionValue(const CZString& feature) const {
    FeatureIdWithContext path;
    path.PushFeature(FeatureId(feature));
    return optionOf(path);
}

void UIWatermarkMolecule::setOptionValue(const CZString& feature, const CZString& value) {
    FeatureIdWithContext path;
    path.PushFeature(FeatureId(feature));
    setOptionOf(path, value);
}

CZString UIWatermarkMolecule::stringValue(const CZString& feature) const {
    CZString value;
    FeatureIdWithContext path;
    path.PushFeature(FeatureId(feature));
    m_featureServices->GetStringFeature(path).GetValue(value);
    return value;
}

void UIWatermarkMolecule::setStringValue(const CZString& feature, const CZString& value) {
    FeatureIdWithContext path;
    path.PushFeature(FeatureId(feature));
    m_featureServices->GetStringFeature(path).SetValue(value);
}

bool UIWatermarkMolecule::productPrintsColour() const {
    CZString colour;
    return m_productData != nullptr && m_productData->GetInfo(ProductData::InfoColorCapable, colour) &&
           colour == CZString(u"Color");
}

int UIWatermarkMolecule::pixelsPerInch() const {
    HWND window = m_preview != nullptr ? m_preview->getHwnd() : m_parentWindow;
    HDC dc = GetDC(window);
    if (dc == nullptr) return 96;
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(window, dc);
    return dpi > 0 ? dpi : 96;
}

int UIWatermarkMolecule::screenPixelsPerInch() const { return pixelsPerInch(); }

// ---- Life cycle ----

void UIWatermarkMolecule::dump() const {
    UIMolecule::dump();
    if (m_preview != nullptr) m_preview->dump();
}

void UIWatermarkMolecule::setPosition(int x, int y) {
    const POINT offset{x - m_x, y - m_y};
    UIMolecule::setPosition(x, y);
    if (offset.x == 0 && offset.y == 0) return;
    if (m_preview != nullptr) m_preview->UIControl::move(offset, false);
    if (m_infoButton != nullptr) m_infoButton->move(offset, false);
}

void UIWatermarkMolecule::setShow(bool show) {
    UIMolecule::setShow(show);
    if (m_preview != nullptr) m_preview->setShow(show);
}

void UIWatermarkMolecule::collectSettingIds(SetOfSettingIds&, std::set<DialogId>&, std::set<DialogId>&) {}

void UIWatermarkMolecule::initialize(HWND dialog, HFONT font, HFONT, UIToolTips* toolTips) {
    m_toolTips = toolTips;
    m_parentWindow = dialog;
    if (m_previewDefinition != nullptr) {
        const int id = m_idAllocator->allocateId(1, kWmMoleculeType, -1, -1);
        m_preview = new UIWatermarkPreviewImageControl(
            dialog, id, *m_services, font, POINT{m_x, m_y},
            SIZE{m_previewDefinition->getKindWord1(), m_previewDefinition->getKindWord2()}, true);
        if (m_previewDefinition->getKindWord8() != 0)
            m_preview->setCursor(m_previewDefinition->getKindRecord().word(36));
        UINumberFeatureState::AddTip(m_toolTips, m_preview->getHwnd(), m_previewDefinition->getTooltipId());
    }
    WatermarkFont& wmFont = m_watermark.font;
    wmFont.faceName = CZString(u"Arial");
    wmFont.escapement = 450;
    wmFont.pointSize = 72;
    wmFont.cellHeight = -MulDiv(72, pixelsPerInch(), 72);
    if (m_preview != nullptr) {
        const POINT at = m_preview->getLocationInPixels();
        const SIZE size = m_preview->getDimensionInPixels();
        m_controlRect = RECT{at.x, at.y, at.x + size.cx, at.y + size.cy};
    }
    m_printMode = booleanOf(u"zdrv-priv-ui-wm");
    m_store = std::make_unique<WatermarkDefinitionStore>(m_watermark, *this, m_printMode);
    m_store->storePath();
    if (m_editExisting) {
        m_currentValue = m_printMode ? m_featureServices->GetOptionFeature(top(u"zdrv-watermark")).GetValue()
                                     : m_featureServices->GetOptionFeature(faxMember(u"zdrv-lanfax-coversheet-watermark")).GetValue();
        const CZString name = m_currentValue.GetValueName();
        m_watermark.id = name == CZString(u"unspecified") ? -1 : static_cast<int>(std::trunc(Number(name).GetDoubleValue()));
        refreshColourFlags();
        if (m_watermark.id <= 0) {
            // Nothing chosen, or no watermark: a new one, saved under a new id.
            m_watermark.id = -1;
            startUnstoredDefinition();
        } else {
            m_store->readWatermarkDefinition();
        }
        publishDefinition();
    } else {
        setOptionOf(top(u"zdrv-priv-ui-watermark-color-options"), CZString(u"zdrv-priv-ui-watermark-color"));
        m_watermark.rememberedColour = WatermarkColour();
        refreshColourFlags();
        setDefaults();
        readOrientation();
        m_watermark.density = 25;
    }
    syncPageSize();
    fitPreview();
}

void UIWatermarkMolecule::setDefaults() {
    for (const char16_t* feature : {u"zdrv-priv-ui-watermark-horizontal", u"zdrv-priv-ui-watermark-vertical"})
        setInchFeature(feature, 0);
    for (const char16_t* feature : {u"zdrv-priv-ui-watermark-horizontal-milli", u"zdrv-priv-ui-watermark-vertical-milli"})
        setInteger(feature, 0);
    setInteger(u"zdrv-priv-ui-watermark-angle", 45);
    setInteger(u"zdrv-priv-ui-lanfax-watermark-angle", 45);
    setInteger(u"zdrv-priv-ui-watermark-density", 25);
    setInteger(u"zdrv-priv-ui-watermark-scale", 100);
    setInteger(u"zdrv-priv-ui-lanfax-watermark-scale", 100);
    setString(u"zdrv-priv-ui-watermark-name", CZString());
    setString(textFeature(), CZString());
    setOptionOf(top(u"zdrv-units"), CZString(u"drv-units-inches"));
    if (m_printMode) setOptionOf(pageSizeFeature(), CZString(u"na-letter"));
    CZString orientation = optionOf(top(u"zdrv-ms-orientation"));
    if (orientation == CZString(u"ms-rotated-landscape")) orientation = CZString(u"ms-landscape");
    if (orientation == CZString(u"ms-portrait") || orientation == CZString(u"ms-landscape"))
        setOptionOf(top(u"zdrv-priv-ui-watermark-orientation"), orientation);
    setOptionOf(top(u"zdrv-priv-ui-watermark-type-options"), CZString(u"zdrv-priv-ui-watermark-type-text"));
    setOptionOf(top(u"zdrv-priv-ui-lanfax-watermark-type-options"), CZString(u"zdrv-priv-ui-lanfax-watermark-type-text"));
    setString(u"zdrv-priv-ui-watermark-edit-choosefile", CZString());
    setOptionOf(top(u"zdrv-units"),
                CZString(OperatingSystem().IsMetricCountry() ? u"drv-units-millimeters" : u"drv-units-inches"));
}

void UIWatermarkMolecule::startUnstoredDefinition() {
    WatermarkDefinition& d = m_watermark;
    d.kind = WatermarkKindText;
    d.textName.Empty();
    d.timeStampName.Empty();
    d.pictureName.Empty();
    d.text.Empty();
    d.picturePath.Empty();
    d.offsetX = d.offsetY = 0;
    d.rawOffsetX = d.rawOffsetY = 0;
    d.density = 100;
    d.scale = 100;
    d.portrait = true;
    const bool letter = OperatingSystem().UseEnglishPaperSizes();
    d.paperId = letter ? 1 : 9;
    d.paperWidth = letter ? 2159 : 2100;
    d.paperLength = letter ? 2794 : 2970;
    setString(textFeature(), CZString());
    setString(u"zdrv-priv-ui-watermark-edit-choosefile", CZString());
    setOptionOf(top(typeFeature()), CZString(m_printMode ? u"zdrv-priv-ui-watermark-type-text"
                                                         : u"zdrv-priv-ui-lanfax-watermark-type-text"));
}

void UIWatermarkMolecule::publishDefinition() {
    WatermarkDefinition& d = m_watermark;
    readUnits();
    if (m_unitsInches) {
        for (const char16_t* feature : {u"zdrv-priv-ui-watermark-horizontal-milli", u"zdrv-priv-ui-watermark-vertical-milli"})
            setInteger(feature, 0);
    } else {
        for (const char16_t* feature : {u"zdrv-priv-ui-watermark-horizontal", u"zdrv-priv-ui-watermark-vertical"})
            setInchFeature(feature, 0);
    }
    pushOffsetX();
    pushOffsetY();
    setInteger(u"zdrv-priv-ui-watermark-angle", d.font.escapement / 10);
    setInteger(u"zdrv-priv-ui-lanfax-watermark-angle", d.font.escapement / 10);
    setInteger(u"zdrv-priv-ui-watermark-density", d.density);
    if (d.kind == WatermarkKindPicture) {
        setOptionOf(top(typeFeature()), CZString(m_printMode ? u"zdrv-priv-ui-watermark-type-picture"
                                                             : u"zdrv-priv-ui-lanfax-watermark-type-picture"));
        setString(u"zdrv-priv-ui-watermark-name", d.pictureName);
        setInteger(u"zdrv-priv-ui-watermark-scale", d.scale);
        setInteger(u"zdrv-priv-ui-lanfax-watermark-scale", d.scale);
        setString(u"zdrv-priv-ui-watermark-edit-choosefile", d.picturePath);
        setString(u"zdrv-priv-ui-lanfax-watermark-edit-choosefile", d.picturePath);
        loadPicture();
        buildPalette();
        drawPicture();
    } else if (d.kind == WatermarkKindText) {
        setString(u"zdrv-priv-ui-watermark-name", d.textName);
        m_textMemory = d.text;
        m_nameFollowsText = m_textFollowsName = false;
    } else {
        setString(u"zdrv-priv-ui-watermark-name", d.timeStampName);
    }
    setOptionOf(top(u"zdrv-priv-ui-watermark-orientation"), CZString(d.portrait ? u"ms-portrait" : u"ms-landscape"));
    setOptionOf(top(u"zdrv-priv-ui-watermark-color-options"), CZString(u"zdrv-priv-ui-watermark-color"));
}

void UIWatermarkMolecule::setRegistered(bool registered) {
    if (registered == m_registered) return;
    m_registered = registered;
    std::vector<FeatureIdWithContext> features;
    for (const char16_t* keyword : kWmRegistered) features.push_back(top(keyword));
    features.push_back(printPageSize());
    features.push_back(faxMember(u"zdrv-lanfax-coversheet-media-size"));
    const SettingsInstanceId any(SETTINGS_ANY);
    for (const FeatureIdWithContext& feature : features) {
        if (registered) {
            m_featureServices->RegisterObserver(*this, any, feature, kWmOrderKey);
        } else {
            m_featureServices->UnregisterObserver(*this, any, feature, kWmOrderKey);
        }
    }
    for (EventEnum event : kWmEvents) {
        if (registered) {
            m_featureServices->RegisterObserver(*this, EventId(event), kWmEventOrderKey);
        } else {
            m_featureServices->UnregisterObserver(*this, EventId(event), kWmEventOrderKey);
        }
    }
}

void UIWatermarkMolecule::registerForNotifications() {
    setRegistered(true);
    if (m_preview != nullptr) m_preview->setRedraw(true, false);
    updateVisibility();
}

void UIWatermarkMolecule::unregisterForNotifications() { setRegistered(false); }

void UIWatermarkMolecule::updateVisibility() {
    UINumberFeatureState state(*m_featureServices, top(u"zdrv-anchor-point"));
    setShow(!state.isHidden());
}

void UIWatermarkMolecule::markPreview(bool invalidate) {
    if (m_preview != nullptr) m_preview->setRedraw(true, invalidate);
}

// ---- Messages and notifications ----

bool UIWatermarkMolecule::handleMessage(const _UIWindowsMessage& message) {
    const auto x = static_cast<int>(LOWORD(static_cast<DWORD>(message.lParam)));
    const auto y = static_cast<int>(HIWORD(static_cast<DWORD>(message.lParam)));
    switch (message.message) {
        case WM_COMMAND:
            if (m_preview != nullptr && m_previewDefinition != nullptr && m_previewDefinition->getKindWord8() != 0 &&
                reinterpret_cast<HWND>(message.lParam) == m_preview->getHwnd())
                return false;
            if (LOWORD(message.wParam) == kRestoreColourCommand) m_watermark.rememberedColour = m_previousRememberedColour;
            break;
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP:
        case UIWatermarkPreviewImageControl::kButtonUp:
            endDrag();
            break;
        case UIWatermarkPreviewImageControl::kDrawRequest:
            if (message.lParam != 0) m_eventProcessor->notifyDataModel(EVENT_DRIVER_UI_REQUEST_DRAW_WATERMARK,
                                                                         reinterpret_cast<void*>(message.lParam));
            break;
        case UIWatermarkPreviewImageControl::kButtonDown:
            m_drag.beginDrag(m_watermark, x, y);
            // The surface holds the mouse while dragging: the dialog's own
            // moves and button-up end the drag.
            if (m_preview != nullptr) SetCapture(m_preview->getHwnd());
            pushOffsetX();
            pushOffsetY();
            redrawForKind();
            break;
        case UIWatermarkPreviewImageControl::kMouseMove:
            if (m_drag.dragging()) dragTo(x, y);
            break;
        case kListNew:
        case kListUpdate: {
            const bool added = message.message == kListNew;
            const EventEnum event = m_printMode
                                        ? (added ? EVENT_UPDATE_WATERMARK_LIST_NEW : EVENT_UPDATE_WATERMARK_LIST_UPDATE)
                                        : (added ? EVENT_UPDATE_LANFAX_WATERMARK_LIST_NEW
                                                 : EVENT_UPDATE_LANFAX_WATERMARK_LIST_UPDATE);
            m_eventProcessor->notifyDataModel(event, reinterpret_cast<void*>(message.lParam));
            break;
        }
        default:
            break;
    }
    return handleCommonMessage(message, m_preview);
}

void UIWatermarkMolecule::endDrag() {
    if (!m_drag.dragging()) return;
    m_drag.endDrag();
    if (m_preview != nullptr && GetCapture() == m_preview->getHwnd()) ReleaseCapture();
    redrawForKind();
}

void UIWatermarkMolecule::ProcessNotification(const INotification& notification, unsigned) {
    if (const auto* event = dynamic_cast<const EventNotification*>(&notification)) {
        switch (event->GetEventId().GetEventEnum()) {
            case EVENT_DRIVER_UI_LAUNCH_FONT: launchFontDialog(); break;
            case EVENT_DRIVER_UI_LAUNCH_COLOR: launchColourDialog(); break;
            case EVENT_DRIVER_UI_LAUNCH_FILE_OPEN_DIALOG: launchPictureDialog(); break;
            case EVENT_DRIVER_UI_CENTER: backToCentre(); break;
            case EVENT_DRIVER_UI_REQUEST_DRAW_WATERMARK:
                if (event->GetParam() != nullptr) drawWatermark(*static_cast<const WatermarkDrawRecord*>(event->GetParam()));
                break;
            case EVENT_DRIVER_UI_WM_ONOK: commit(); break;
            default: break;
        }
        return;
    }
    for (const FeatureChangeNotification* change : UINumberFeatureState::FeatureChanges(notification)) {
        const int instance = change->GetSettingsInstanceId().GetSettingsEnum();
        if (instance == SETTINGS_CAPABILITIES &&
            change->GetFeatureChangeId().GetFeatureChangeEnum() == FEAT_CHANGE_STATE_CHANGED) {
            updateVisibility();
            continue;
        }
        if (instance != SETTINGS_CURRENT) continue;
        const tagFeatureEnum feature = change->GetSettingIdWithContext().GetSetting().GetFeatureEnum();
        const auto is = [feature](const char16_t* keyword) { return feature == WmFeature(keyword).GetFeatureEnum(); };
        if (is(m_printMode ? u"zdrv-media-size-option" : u"zdrv-lanfax-coversheet-media-size")) {
            syncPageSize();
            fitPreview();
            redrawForType();
        } else if (is(u"zdrv-units")) {
            unitsChanged();
        } else if (is(u"zdrv-priv-ui-watermark-name")) {
            nameChanged();
        } else if (is(u"zdrv-priv-ui-watermark-type-options") || is(u"zdrv-priv-ui-lanfax-watermark-type-options") ||
                   is(u"zdrv-priv-ui-watermark-timestamp-options")) {
            typeChanged();
        } else if (is(u"zdrv-priv-ui-watermark-text") || is(u"zdrv-priv-ui-lanfax-watermark-text")) {
            textChanged();
        } else if (is(u"zdrv-priv-ui-watermark-angle") || is(u"zdrv-priv-ui-watermark-edit-angle") ||
                   is(u"zdrv-priv-ui-lanfax-watermark-edit-angle")) {
            readAngle();
            const CZString type = optionOf(top(u"zdrv-priv-ui-watermark-type-options"));
            if (WmIs(type, u"zdrv-priv-ui-watermark-type-text")) refreshText();
            if (WmIs(type, u"zdrv-priv-ui-watermark-type-timestamp")) refreshTimeStamp();
        } else if (is(u"zdrv-priv-ui-lanfax-watermark-angle")) {
            readAngle();
            if (WmIs(optionOf(top(u"zdrv-priv-ui-lanfax-watermark-type-options")), u"zdrv-priv-ui-lanfax-watermark-type-text"))
                refreshText();
        } else if (is(u"zdrv-priv-ui-watermark-density") || is(u"zdrv-priv-ui-watermark-scale-density")) {
            readDensity();
            redrawForType();
        } else if (is(u"zdrv-priv-ui-watermark-color-options")) {
            refreshColourFlags();
            redrawForType();
        } else if (is(u"zdrv-priv-ui-watermark-preview")) {
            markPreview(true);
        } else if (is(u"zdrv-priv-ui-watermark-orientation")) {
            readOrientation();
            syncPageSize();
            fitPreview();
            redrawForType();
        } else if (is(u"zdrv-priv-ui-watermark-scale")) {
            m_watermark.scale = integerOf(u"zdrv-priv-ui-watermark-scale");
            if (m_watermark.kind == WatermarkKindPicture) drawPicture();
        } else if (is(u"zdrv-priv-ui-lanfax-watermark-scale")) {
            auto scale = m_featureServices->GetIntegerFeature(top(u"zdrv-priv-ui-lanfax-watermark-scale"));
            int value = 0;
            if (scale.IsSpecified() && scale.GetValue(value)) {
                m_watermark.scale = value;
                if (m_watermark.kind == WatermarkKindPicture) drawPicture();
            }
        } else if (is(u"zdrv-priv-ui-watermark-horizontal") || is(u"zdrv-priv-ui-watermark-horizontal-milli")) {
            readUnits();
            offsetChanged(true);
        } else if (is(u"zdrv-priv-ui-watermark-vertical") || is(u"zdrv-priv-ui-watermark-vertical-milli")) {
            readUnits();
            offsetChanged(false);
        }
    }
}

// ---- Editing rules ----

void UIWatermarkMolecule::refreshColourFlags() {
    WatermarkDefinition& d = m_watermark;
    if (WmIs(optionOf(top(u"zdrv-priv-ui-watermark-color-options")), u"zdrv-priv-ui-watermark-color")) {
        if (productPrintsColour() && m_printMode) d.colourEnabled = true;
        m_colourOption = d.colourPreview = true;
        d.colourCapable = 1;
    } else {
        m_colourOption = d.colourPreview = false;
        d.colourCapable = 0;
    }
}

void UIWatermarkMolecule::readAngle() {
    m_watermark.font.escapement =
        10 * integerOf(m_printMode ? u"zdrv-priv-ui-watermark-angle" : u"zdrv-priv-ui-lanfax-watermark-angle");
}

void UIWatermarkMolecule::readDensity() { m_watermark.density = integerOf(u"zdrv-priv-ui-watermark-density"); }

void UIWatermarkMolecule::readOrientation() {
    m_watermark.portrait = !WmIs(optionOf(top(u"zdrv-priv-ui-watermark-orientation")), u"ms-landscape");
}

void UIWatermarkMolecule::readUnits() {
    const CZString units = optionOf(top(u"zdrv-units"));
    if (WmIs(units, u"drv-units-millimeters")) m_unitsInches = false;
    if (WmIs(units, u"drv-units-inches")) m_unitsInches = true;
}

void UIWatermarkMolecule::refreshText() {
    m_watermark.text = stringOf(textFeature());
    markPreview(true);
}

void UIWatermarkMolecule::refreshTimeStamp() {
    if (WmIs(optionOf(top(u"zdrv-priv-ui-watermark-type-options")), u"zdrv-priv-ui-watermark-type-text")) {
        refreshText();
        return;
    }
    const int layout = WatermarkEditingRules::timeStampLayoutOf(optionOf(top(u"zdrv-priv-ui-watermark-timestamp-options")));
    if (layout >= 0) {
        m_watermark.timeStampFormat = static_cast<uint8_t>(layout);
        if (m_watermark.timeStampName.IsEmpty()) {
            m_watermark.timeStampName = TextResourceLoader::LoadStringW(kWmTimeStampNames[layout]);
            setString(u"zdrv-priv-ui-watermark-name", m_watermark.timeStampName);
        }
    }
    markPreview(true);
}

CZString UIWatermarkMolecule::currentTimeStamp() const {
    SYSTEMTIME now{};
    if (g_wmClock != nullptr) {
        now = *g_wmClock;
    } else {
        FILETIME file{};
        GetSystemTimeAsFileTime(&file);
        FileTimeToSystemTime(&file, &now);
    }
    return WatermarkEditingRules::formatTimeStamp(m_watermark.timeStampFormat, now);
}

void UIWatermarkMolecule::nameChanged() {
    WatermarkDefinition& d = m_watermark;
    if (d.text == d.timeStampName) d.text.Empty();
    d.textName = stringOf(u"zdrv-priv-ui-watermark-name");
    switch (d.kind) {
        case WatermarkKindText: m_textMemory = d.textName; break;
        case WatermarkKindTimeStamp: d.timeStampName = d.textName; break;
        case WatermarkKindPicture: d.pictureName = d.textName; break;
    }
    if (d.text.IsBlank() && !d.textName.IsBlank()) {
        m_textFollowsName = true;
        m_nameFollowsText = false;
    } else if (d.kind == WatermarkKindText && d.text.GetLength() < d.textName.GetLength()) {
        m_nameFollowsText = false;
    }
    if (m_textFollowsName) setString(textFeature(), d.textName);
}

void UIWatermarkMolecule::textChanged() {
    WatermarkDefinition& d = m_watermark;
    d.text = stringOf(textFeature());
    if (d.textName.IsBlank() && !d.text.IsBlank()) {
        m_nameFollowsText = true;
        m_textFollowsName = false;
    } else if (d.textName.GetLength() < d.text.GetLength()) {
        m_textFollowsName = false;
    }
    if (m_nameFollowsText) setString(u"zdrv-priv-ui-watermark-name", d.text);
    refreshText();
}

void UIWatermarkMolecule::typeChanged() {
    WatermarkDefinition& d = m_watermark;
    const CZString type = optionOf(top(typeFeature()));
    if (WmIs(type, u"zdrv-priv-ui-watermark-type-text") || WmIs(type, u"zdrv-priv-ui-lanfax-watermark-type-text")) {
        d.kind = WatermarkKindText;
        const CZString name = stringOf(u"zdrv-priv-ui-watermark-name");
        if (name == d.timeStampName || name == d.pictureName) {
            if (!(name == m_textMemory)) {
                d.text = m_textMemory;
                setString(u"zdrv-priv-ui-watermark-name", m_textMemory);
                setString(textFeature(), d.text);
            } else {
                m_textMemory.Empty();
                d.text.Empty();
                setString(u"zdrv-priv-ui-watermark-text", CZString());
                setString(u"zdrv-priv-ui-watermark-name", CZString());
            }
        }
        refreshText();
    } else if (WmIs(type, u"zdrv-priv-ui-watermark-type-timestamp")) {
        d.kind = WatermarkKindTimeStamp;
        d.timeStampName.Empty();
        setString(u"zdrv-priv-ui-watermark-name", CZString());
        d.dateTimeAutoUpdate = 1;
        refreshTimeStamp();
    } else if (WmIs(type, u"zdrv-priv-ui-watermark-type-picture") ||
               WmIs(type, u"zdrv-priv-ui-lanfax-watermark-type-picture")) {
        if (d.pictureName.IsEmpty())
            setString(m_printMode ? u"zdrv-priv-ui-watermark-edit-choosefile" : u"zdrv-priv-ui-lanfax-watermark-edit-choosefile",
                      CZString());
        setString(u"zdrv-priv-ui-watermark-name", d.pictureName);
        d.kind = WatermarkKindPicture;
        loadPicture();
        computeFitScale();
        buildPalette();
        drawPicture();
    }
}

void UIWatermarkMolecule::launchFontDialog() {
    WatermarkFont& f = m_watermark.font;
    LOGFONTW font{};
    font.lfHeight = f.cellHeight;
    font.lfEscapement = f.escapement;
    font.lfOrientation = f.escapement;
    font.lfWeight = f.weight;
    font.lfItalic = f.italic;
    font.lfUnderline = f.underline;
    font.lfStrikeOut = f.strikeOut;
    font.lfCharSet = f.charSet;
    const int faceLength = std::min(f.faceName.GetLength(), LF_FACESIZE - 1);
    std::copy(f.faceName.c_str(), f.faceName.c_str() + faceLength, font.lfFaceName);
    CHOOSEFONTW request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = GetForegroundWindow();
    request.lpLogFont = &font;
    request.Flags = CF_SCREENFONTS | CF_TTONLY | CF_FORCEFONTEXIST | CF_INITTOLOGFONTSTRUCT;
    if (!ChooseFontW(&request)) return;
    f.cellHeight = font.lfHeight;
    f.weight = font.lfWeight;
    f.italic = font.lfItalic;
    f.underline = font.lfUnderline;
    f.strikeOut = font.lfStrikeOut;
    f.charSet = font.lfCharSet;
    f.escapement = font.lfEscapement;
    f.faceName = CZString(font.lfFaceName);
    f.pointSize = WatermarkEditingRules::boundedPointSize(request.iPointSize);
    const CZString type = optionOf(top(u"zdrv-priv-ui-watermark-type-options"));
    if (WmIs(type, u"zdrv-priv-ui-watermark-type-text")) {
        readAngle();
        refreshText();
    } else if (WmIs(type, u"zdrv-priv-ui-watermark-type-timestamp")) {
        readAngle();
        refreshTimeStamp();
    }
}

void UIWatermarkMolecule::launchColourDialog() {
    WatermarkDefinition& d = m_watermark;
    m_colourOption = true;
    if (!g_wmCustomColoursSet) {
        std::fill(std::begin(g_wmCustomColours), std::end(g_wmCustomColours), RGB(255, 255, 255));
        g_wmCustomColoursSet = true;
    }
    CHOOSECOLORW request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = GetForegroundWindow();
    request.rgbResult = RGB(d.colour.red, d.colour.green, d.colour.blue);
    request.lpCustColors = g_wmCustomColours;
    request.Flags = CC_RGBINIT;
    if (ChooseColorW(&request)) {
        refreshColourFlags();
        d.colour = WatermarkColour{GetRValue(request.rgbResult), GetGValue(request.rgbResult), GetBValue(request.rgbResult)};
        const CZString type = optionOf(top(u"zdrv-priv-ui-watermark-type-options"));
        if (WmIs(type, u"zdrv-priv-ui-watermark-type-text")) refreshText();
        if (WmIs(type, u"zdrv-priv-ui-watermark-type-timestamp")) refreshTimeStamp();
    }
    m_previousRememberedColour = d.rememberedColour;
    d.rememberedColour = d.colour;
}

void UIWatermarkMolecule::launchPictureDialog() {
    WatermarkDefinition& d = m_watermark;
    WCHAR file[MAX_PATH] = {0};
    static const WCHAR kFilter[] = u"Image Files *.bmp *.jpg *.gif\0*.BMP;*JPG;*.GIF\0";
    OPENFILENAMEW request{};
    request.lStructSize = sizeof request;
    request.lpstrFilter = kFilter;
    request.nFilterIndex = 1;
    request.lpstrFile = file;
    request.nMaxFile = MAX_PATH;
    request.Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    if (GetOpenFileNameW(&request)) {
        m_pictureChosen = true;
        d.picturePath = CZString(file);
    }
    d.pictureName = stringOf(u"zdrv-priv-ui-watermark-name");
    if (d.pictureName.IsEmpty()) {
        d.pictureName = WatermarkEditingRules::fileTitle(d.picturePath);
        setString(u"zdrv-priv-ui-watermark-name", d.pictureName);
    }
    setString(m_printMode ? u"zdrv-priv-ui-watermark-edit-choosefile" : u"zdrv-priv-ui-lanfax-watermark-edit-choosefile",
              d.picturePath);
    loadPicture();
    computeFitScale();
    buildPalette();
    setInteger(m_printMode ? u"zdrv-priv-ui-watermark-scale" : u"zdrv-priv-ui-lanfax-watermark-scale", d.scale);
    drawPicture();
}

void UIWatermarkMolecule::pushOffsetX() {
    readUnits();
    const float offset = m_watermark.offsetX;
    if (m_unitsInches) {
        m_unitFactor = 1.0;
        CZString text = WmFormat(u"%.1f", WatermarkEditingRules::snapTenth(offset));
        if (text.CompareNoCase(u"-0.0") == 0) text = CZString(u"0.0");
        setInchFeature(u"zdrv-priv-ui-watermark-horizontal", WmOneDecimal(_wtof(text.c_str())) * 10);
    } else {
        m_unitFactor = 25.4;
        CZString text = WmFormat(u"%.0f", WatermarkEditingRules::snapTenth(offset * 25.4));
        if (text == CZString(u"-0")) text = CZString(u"0");
        setInteger(u"zdrv-priv-ui-watermark-horizontal-milli", _wtoi(text.c_str()));
    }
}

void UIWatermarkMolecule::pushOffsetY() {
    readUnits();
    const float offset = m_watermark.offsetY;
    if (m_unitsInches) {
        m_unitFactor = 1.0;
        CZString text = WmFormat(u"%.1f", WatermarkEditingRules::snapTenth(offset));
        if (text.CompareNoCase(u"-0.0") == 0) text = CZString(u"0.0");
        setInchFeature(u"zdrv-priv-ui-watermark-vertical", WmOneDecimal(_wtof(text.c_str())) * 10);
    } else {
        m_unitFactor = 25.4;
        CZString text = WmFormat(u"%.0f", WatermarkEditingRules::snapTenth(offset * 25.4));
        if (text == CZString(u"-0")) text = CZString(u"0");
        setInteger(u"zdrv-priv-ui-watermark-vertical-milli", _wtoi(text.c_str()));
    }
}

void UIWatermarkMolecule::offsetChanged(bool horizontal) {
    CZString text;
    if (m_unitsInches) {
        text = WmFormat(u"%1.1f", inchFeature(horizontal ? u"zdrv-priv-ui-watermark-horizontal" : u"zdrv-priv-ui-watermark-vertical"));
        m_unitFactor = 1.0;
    } else {
        text.Format(u"%d", integerOf(horizontal ? u"zdrv-priv-ui-watermark-horizontal-milli"
                                                : u"zdrv-priv-ui-watermark-vertical-milli"));
        m_unitFactor = 25.4;
    }
    const CZString separator = TextResourceLoader::LoadStringW(kWmDecimalText);
    if (!separator.IsEmpty() && !(separator == CZString(u"."))) text.Replace(separator.c_str(), u".");
    bool ok = false;
    const double value = WatermarkEditingRules::parseDecimal(text, 2, ok) / m_unitFactor;
    float& offset = horizontal ? m_watermark.offsetX : m_watermark.offsetY;
    if (!text.IsEmpty()) {
        offset = static_cast<float>(value);
        if (!WatermarkEditingRules::clampOffset(offset, horizontal ? m_pageWidth100 : m_pageLength100)) {
            if (horizontal) pushOffsetX(); else pushOffsetY();
        }
        redrawForKind();
    } else {
        offset = 0;
        if (horizontal) pushOffsetX(); else pushOffsetY();
    }
}

void UIWatermarkMolecule::unitsChanged() {
    const CZString units = optionOf(top(u"zdrv-units"));
    if (WmIs(units, u"drv-units-millimeters")) {
        setInteger(u"zdrv-priv-ui-watermark-horizontal-milli",
                   static_cast<int>(static_cast<float>(inchFeature(u"zdrv-priv-ui-watermark-horizontal")) * 25.4));
        setInteger(u"zdrv-priv-ui-watermark-vertical-milli",
                   static_cast<int>(static_cast<float>(inchFeature(u"zdrv-priv-ui-watermark-vertical")) * 25.4));
    } else if (WmIs(units, u"drv-units-inches")) {
        for (const auto& pair : {std::make_pair(u"zdrv-priv-ui-watermark-horizontal-milli", u"zdrv-priv-ui-watermark-horizontal"),
                                 std::make_pair(u"zdrv-priv-ui-watermark-vertical-milli", u"zdrv-priv-ui-watermark-vertical")}) {
            double v = integerOf(pair.first) / 25.4;
            v = WatermarkEditingRules::snapTenth(WatermarkEditingRules::snapTenth(v));
            setInchFeature(pair.second, WmOneDecimal(v) * 10);
        }
    }
}

void UIWatermarkMolecule::backToCentre() {
    m_watermark.offsetX = m_watermark.offsetY = 0;
    setInchFeature(u"zdrv-priv-ui-watermark-horizontal", 0);
    setInchFeature(u"zdrv-priv-ui-watermark-vertical", 0);
    setInteger(u"zdrv-priv-ui-watermark-horizontal-milli", 0);
    setInteger(u"zdrv-priv-ui-watermark-vertical-milli", 0);
    const CZString type = optionOf(top(u"zdrv-priv-ui-watermark-type-options"));
    if (WmIs(type, u"zdrv-priv-ui-watermark-type-text")) {
        refreshText();
    } else if (WmIs(type, u"zdrv-priv-ui-watermark-type-timestamp")) {
        refreshTimeStamp();
    } else if (WmIs(type, u"zdrv-priv-ui-watermark-type-picture")) {
        loadPicture();
        buildPalette();
        drawPicture();
    }
}

void UIWatermarkMolecule::syncPageSize() {
    WatermarkDefinition& d = m_watermark;
    const FeatureIdWithContext option = pageSizeFeature();
    CZString value = optionOf(option);
    if (m_printMode) {
        if (value == CZString(u"unspecified") || !m_pageSizeMatched) {
            PageSizeDictionary dictionary(nullptr);
            const PageSizeDictionary::EntryRefs found =
                dictionary.GetPageSizeEntryRefs(Dimension(static_cast<LONG>(d.paperWidth), Dimension::TENTHS_OF_MILLIMETERS),
                                                Dimension(static_cast<LONG>(d.paperLength), Dimension::TENTHS_OF_MILLIMETERS));
            if (!found.empty()) {
                value = found.front()->GetValueId().GetValueName();
                m_pageSizeMatched = true;
            }
            if (!(value == CZString(u"unspecified"))) setOptionOf(option, value);
        }
    } else if (value == CZString(u"unspecified")) {
        value = CZString(u"na-letter");
        setOptionOf(option, value);
    }
    ValueId size;
    m_featureServices->GetOptionFeature(option).GetValue(size, FeatureRef::UFAE_NO_ASSERT);
    const PageSize page = m_featureServices->GetMediaHandlerRef().GetPageSize(size);
    // Thousandths of a millimetre, rounded, to tenths.
    const auto tenths = [](const Dimension& length) {
        return static_cast<int>(std::floor(length.GetDoubleValue(Dimension::THOUSANDTHS_OF_MILLIMETERS) + 0.499999)) / 100;
    };
    d.paperWidth = tenths(page.GetWidth());
    d.paperLength = tenths(page.GetLength());
    if (!d.portrait) std::swap(d.paperWidth, d.paperLength);
    m_pageWidth100 = static_cast<int>(d.paperWidth / 2.54);
    m_pageLength100 = static_cast<int>(d.paperLength / 2.54);
    if (m_preview != nullptr) m_preview->setPageSize(d.paperWidth, d.paperLength);
    WatermarkEditingRules::clampOffset(d.offsetX, m_pageWidth100);
    WatermarkEditingRules::clampOffset(d.offsetY, m_pageLength100);
    pushOffsetX();
    pushOffsetY();
    m_drag.setPage(m_previewRect.right - m_previewRect.left, m_previewRect.bottom - m_previewRect.top, d.paperWidth,
                   d.paperLength, m_pageWidth100, m_pageLength100);
}

// ---- Preview ----

void UIWatermarkMolecule::fitPreview() {
    m_previewRect = WatermarkPreview::fitPreview(m_controlRect, m_watermark.paperWidth, m_watermark.paperLength);
    m_drag.setPage(m_previewRect.right - m_previewRect.left, m_previewRect.bottom - m_previewRect.top,
                   m_watermark.paperWidth, m_watermark.paperLength, m_pageWidth100, m_pageLength100);
    if (m_preview != nullptr && m_preview->getHwnd() != nullptr)
        MoveWindow(m_preview->getHwnd(), m_previewRect.left, m_previewRect.top, m_previewRect.right - m_previewRect.left,
                   m_previewRect.bottom - m_previewRect.top, TRUE);
}

void UIWatermarkMolecule::redrawForKind() {
    switch (m_watermark.kind) {
        case WatermarkKindText: refreshText(); break;
        case WatermarkKindTimeStamp: refreshTimeStamp(); break;
        case WatermarkKindPicture: drawPicture(); break;
    }
}

void UIWatermarkMolecule::redrawForType() {
    const CZString type = optionOf(top(typeFeature()));
    if (WmIs(type, u"zdrv-priv-ui-watermark-type-text") || WmIs(type, u"zdrv-priv-ui-lanfax-watermark-type-text")) {
        refreshText();
    } else if (WmIs(type, u"zdrv-priv-ui-watermark-type-timestamp")) {
        refreshTimeStamp();
    } else if (WmIs(type, u"zdrv-priv-ui-watermark-type-picture") ||
               WmIs(type, u"zdrv-priv-ui-lanfax-watermark-type-picture")) {
        loadPicture();
        buildPalette();
        drawPicture();
    }
}

void UIWatermarkMolecule::drawWatermark(const WatermarkDrawRecord& record) {
    const CZString type = optionOf(top(typeFeature()));
    if (WmIs(type, u"zdrv-priv-ui-watermark-type-picture") || WmIs(type, u"zdrv-priv-ui-lanfax-watermark-type-picture")) {
        // The surface's repaint covers what drawPicture drew on the dialog:
        // the picture goes onto its page as well.
        stretchPicture(record.dc, record.page.right - record.page.left + 4, record.page.bottom - record.page.top + 4);
        return;
    }
    const CZString text = WmIs(type, u"zdrv-priv-ui-watermark-type-timestamp") ? currentTimeStamp() : m_watermark.text;
    RECT page = record.page;
    WatermarkPreview::drawText(record.dc, page, m_watermark, text, m_drag.dragging());
}

void UIWatermarkMolecule::stretchPicture(HDC dc, int width, int height) {
    const WatermarkDefinition& d = m_watermark;
    const BITMAPINFO* info = m_picture.drawingInfo();
    const uint8_t* rows = m_picture.drawingRows();
    if (dc == nullptr || info == nullptr || rows == nullptr || d.paperWidth <= 0 || d.paperLength <= 0) return;
    const int w = width - 4, h = height - 4;
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, 3, 3, w - 3, h - 3);
    int wImg = 0, hImg = 0;
    m_picture.sizeInTenthMm(wImg, hImg);
    const RECT at = WatermarkPreview::pictureRect(width, height, d.paperWidth, d.paperLength, wImg, hImg, d.scale,
                                                  d.offsetX, d.offsetY);
    HPALETTE old = nullptr;
    if (m_picture.palette() != nullptr) {
        old = SelectPalette(dc, m_picture.palette(), FALSE);
        RealizePalette(dc);
    }
    const BITMAPINFOHEADER& header = info->bmiHeader;
    StretchDIBits(dc, at.left, at.top, at.right, at.bottom, 0, 0, header.biWidth, std::abs(header.biHeight), rows, info,
                  DIB_RGB_COLORS, SRCCOPY);
    if (old != nullptr) SelectPalette(dc, old, FALSE);
    RestoreDC(dc, saved);
}

void UIWatermarkMolecule::drawPicture() {
    if (m_parentWindow == nullptr) return;
    HDC dialog = GetDC(m_parentWindow);
    if (dialog == nullptr) return;
    const int w = m_previewRect.right - m_previewRect.left, h = m_previewRect.bottom - m_previewRect.top;
    HDC offscreen = CreateCompatibleDC(dialog);
    HBITMAP bitmap = offscreen != nullptr && w > 0 && h > 0 ? CreateCompatibleBitmap(dialog, w + 20, h + 20) : nullptr;
    if (bitmap != nullptr) {
        HGDIOBJ replaced = SelectObject(offscreen, bitmap);
        const RECT all{0, 0, w + 20, h + 20};
        FillRect(offscreen, &all, GetSysColorBrush(COLOR_BTNFACE));
        const RECT shadow{5, 5, w + 15, h + 16};
        FillRect(offscreen, &shadow, GetSysColorBrush(COLOR_BTNSHADOW));
        const RECT page{1, 1, w - 5, h - 4};
        HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
        FillRect(offscreen, &page, white);
        DeleteObject(white);
        stretchPicture(offscreen, w, h);
        BitBlt(dialog, m_previewRect.left, m_previewRect.top, w, h, offscreen, 0, 0, SRCCOPY);
        SelectObject(offscreen, replaced);
        DeleteObject(bitmap);
    }
    if (offscreen != nullptr) DeleteDC(offscreen);
    ReleaseDC(m_parentWindow, dialog);
}

void UIWatermarkMolecule::loadPicture() { m_picture.loadPicture(m_watermark.picturePath); }

void UIWatermarkMolecule::computeFitScale() {
    if (!m_pictureChosen || !m_picture.loaded()) return;
    m_watermark.scale = m_picture.computeFitScale(m_watermark.paperWidth, m_watermark.paperLength);
}

void UIWatermarkMolecule::buildPalette() {
    if (!m_picture.loaded()) return;
    refreshColourFlags();
    m_picture.buildPalette(m_watermark.density, m_colourOption, m_watermark.colourEnabled, m_watermark.colourCapable != 0);
}

void UIWatermarkMolecule::dragTo(int x, int y) {
    if (!m_drag.dragTo(m_watermark, x, y)) return;
    pushOffsetX();
    pushOffsetY();
    redrawForKind();
}

// ---- OK ----

void UIWatermarkMolecule::selectSavedWatermark() {
    const WatermarkDefinition& d = m_watermark;
    // The name of the kind saved (a picture edited into a text keeps its
    // old picture name, which names nothing any more).
    const CZString name = d.nameOfKind();
    if (name.IsEmpty()) return;
    OptionFeatureRef option = m_featureServices->GetOptionFeature(top(u"zdrv-watermark"));
    if (std::unique_ptr<const OptionCapability> options = option.GetOptionCapabilities()) {
        for (int i = 0; i < options->GetNumberOfValues(); ++i) {
            const ValueId& value = options->GetOptionWithState(static_cast<unsigned>(i)).GetValueId();
            if (value.GetDisplayString() == name) {
                option.SetValue(value);
                return;
            }
        }
    }
    CZString line;
    line.Format(u"no value of \"zdrv-watermark\" is named \"%s\"; the selection stays", name.c_str());
    UIWriteDebugLine(line, u"UIWatermarkMolecule::commit");
}

void UIWatermarkMolecule::commit() {
    if (m_store == nullptr) return;
    const bool saved = m_store->saveWatermark(m_parentWindow);
    // The watermark is saved: a selection the model refuses leaves the
    // selection as it was.
    if (saved && m_printMode) {
        try {
            selectSavedWatermark();
        } catch (const ZelorException& failure) {
            CZString line(u"the saved watermark could not be selected: ");
            line += failure.GetExceptionMesage();
            UIWriteDebugLine(line, u"UIWatermarkMolecule::commit");
        }
    }
    if (m_helpClosePending) {
        HtmlHelpW(nullptr, nullptr, HH_CLOSE_ALL, 0);
        m_helpClosePending = false;
    }
    m_featureServices->GetBooleanFeature(top(u"zdrv-priv-ui-wm")).SetValue(false);
    if (saved && m_parentWindow != nullptr)
        SendMessageW(m_parentWindow, m_editExisting ? kListUpdate : kListNew, 0, static_cast<LPARAM>(m_watermark.id));
}
