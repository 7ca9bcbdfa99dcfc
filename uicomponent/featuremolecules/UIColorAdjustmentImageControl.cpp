#include "uicomponent/featuremolecules/UIColorAdjustmentImageControl.h"

#include "uicomponent/ground/UIDllMain.h"
#include "platform/gdi/WinBitmapResource.h"
#include "platform/windows/WinDialog.h"
#include "platform/gdi/WinPicture.h"

namespace {

enum Parameter { kLightness, kContrast, kSaturation, kCyanRed, kMagentaGreen, kYellowBlue };

// The profiles: a tone term, nine matrix terms, nine further terms.
const float kNeutral[19] = {0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0};
const float kGrayscale[19] = {0,    0.3f,  0.3f,  0.3f,  0.59f, 0.59f, 0.59f, 0.11f, 0.11f, 0.11f,
                              0.7f, 0.7f,  0.7f,  0.41f, 0.41f, 0.41f, 0.89f, 0.89f, 0.89f};
const float kVivid[19] = {-0.2f, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0};
const float kLcd[19] = {0.2f, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0};
const float kScientific[19] = {-0.2f, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0};
const float kSwop[19] = {0, 0.92f, 0, 0.02f, 0, 0.8f, 0.3f, 0, 0.23f, 0.71f, 0, 0.81f, 0.98f, 0.98f, 0, 0.74f, 1, 1, 0};
const float kCommercial[19] = {0, 0.9f, 0.02f, 0, 0, 0.8f, 0.2f, 0, 0, 0.8f, 0, 0.93f, 0.98f, 0.98f, 0, 0.8f, 1, 1, 0};
const float kSnap[19] = {0,    0.8f, 0.1f, 0.05f, 0.1f, 0.7f, 0.3f, 0.2f, 0.1f, 0.65f,
                         0.1f, 0.6f, 0.8f, 0.8f,  0.1f, 0.6f, 0.9f, 0.9f, 0};
const float kEuroscale[19] = {0, 0.9f, 0, 0, 0, 0.8f, 0.25f, 0, 0.22f, 0.7f, 0, 0.8f, 0.98f, 0.98f, 0, 0.75f, 1, 1, 0};
const float kIsoCoated[19] = {-0.05f, 0.93f, 0, 0, 0, 0.9f, 0.1f, 0, 0.11f, 0.9f,
                              0,      0.87f, 0.99f, 0.96f, 0, 0.77f, 1, 1, 0};
const float kIsoUncoated[19] = {0.2f, 0.93f, 0, 0, 0, 0.9f, 0.1f, 0, 0.11f, 0.9f,
                                0,    0.87f, 0.99f, 0.96f, 0, 0.77f, 1, 1, 0};

// The option values of the colour-effects and colour-correction settings.
const float* ProfileFor(int value) {
    switch (value) {
        case 5971:  // monochrome-grayscale (colour effects)
        case 6018:  // monochrome-grayscale
            return kGrayscale;
        case 6015:  // vivid-rgb
        case 6041:  // vivid-color
            return kVivid;
        case 6042: return kLcd;         // simulate-lcd-display
        case 6044: return kScientific;  // srgb-scientific
        case 6061: return kSwop;        // swop
        case 6063:                      // commercial
        case 6076:                      // japan-color
            return kCommercial;
        case 6074: return kSnap;         // snap
        case 6075: return kEuroscale;    // euroscale
        case 6077: return kIsoCoated;    // iso-coated
        case 6078: return kIsoUncoated;  // iso-uncoated
        default: return kNeutral;
    }
}

ColorPreviewTransform g_transform = &cp_adjust_pixels;

LONG StrideOf(LONG width) { return (width * 3 + 3) & ~3L; }

}  // namespace

UIColorAdjustmentImageControl::UIColorAdjustmentImageControl(HWND parent, int id, UIServices& services, HFONT font,
                                                             POINT location, SIZE size, bool visible, int bitmapId,
                                                             int divisor)
    : UIDrawingSurfaceControl(parent, id, services, font, location, size, visible, SS_BLACKFRAME),
      m_memoryDc(nullptr),
      m_memoryBitmap(nullptr),
      m_bitmap(nullptr),
      m_description{},
      m_output(nullptr),
      m_source(nullptr),
      m_table(nullptr),
      m_parameters{},
      m_divisor(divisor),
      m_phrases(nullptr),
      m_phraseCount(0) {
    LoadPixels(bitmapId);
}

UIColorAdjustmentImageControl::~UIColorAdjustmentImageControl() {
    if (m_bitmap != nullptr) DeleteObject(m_bitmap);
    if (m_memoryBitmap != nullptr) DeleteObject(m_memoryBitmap);
    if (m_memoryDc != nullptr) DeleteDC(m_memoryDc);
    if (m_output != nullptr) GlobalFree(m_output);
    if (m_source != nullptr) GlobalFree(m_source);
    FreePhrases();
}

ColorPreviewTransform UIColorAdjustmentImageControl::setPreviewTransform(ColorPreviewTransform transform) {
    ColorPreviewTransform previous = g_transform;
    g_transform = transform;
    return previous;
}

bool UIColorAdjustmentImageControl::LoadPixels(int bitmapId) {
    HBITMAP bitmap = LoadBitmapW(GetUIDllModuleHandle(), MAKEINTRESOURCEW(bitmapId));
    if (bitmap == nullptr) return false;
    BITMAP shape{};
    GetObjectW(bitmap, sizeof shape, &shape);
    if (m_source == nullptr) {
        m_description = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), shape.bmWidth, shape.bmHeight, shape.bmPlanes,
                                         24, BI_RGB, 0, 0, 0, 0, 0};
        const SIZE_T bytes = static_cast<SIZE_T>(StrideOf(shape.bmWidth)) * static_cast<SIZE_T>(shape.bmHeight);
        m_output = GlobalAlloc(GHND, bytes);
        m_source = GlobalAlloc(GHND, bytes);
        if (m_output == nullptr || m_source == nullptr) {
            if (m_output != nullptr) m_output = GlobalFree(m_output);
            if (m_source != nullptr) m_source = GlobalFree(m_source);
            DeleteObject(bitmap);
            return false;
        }
    } else if (shape.bmWidth != m_description.biWidth || shape.bmHeight != m_description.biHeight) {
        // Its rows would not fit the blocks made for the first bitmap.
        DeleteObject(bitmap);
        return false;
    }
    if (m_bitmap != nullptr) DeleteObject(m_bitmap);
    m_bitmap = bitmap;
    BITMAPINFOHEADER description = m_description;
    HDC dc = GetDC(m_parent);
    GetDIBits(dc, m_bitmap, 0, static_cast<UINT>(shape.bmHeight), GlobalLock(m_source),
              reinterpret_cast<BITMAPINFO*>(&description), DIB_RGB_COLORS);
    GlobalUnlock(m_source);
    ReleaseDC(m_parent, dc);
    return true;
}

void UIColorAdjustmentImageControl::setAdjustmentType(int value, bool redraw) {
    m_table = ProfileFor(value);
    if (redraw) Recompute();
}

void UIColorAdjustmentImageControl::setLightness(int value, bool redraw) {
    m_parameters[kLightness] = static_cast<float>(value) / static_cast<float>(m_divisor);
    if (redraw) Recompute();
}

void UIColorAdjustmentImageControl::setContrast(int value, bool redraw) {
    m_parameters[kContrast] = static_cast<float>(value) / static_cast<float>(m_divisor);
    if (redraw) Recompute();
}

void UIColorAdjustmentImageControl::setSaturation(int value, bool redraw) {
    m_parameters[kSaturation] = static_cast<float>(value) / static_cast<float>(m_divisor);
    if (redraw) Recompute();
}

void UIColorAdjustmentImageControl::setCyanRed(int value, bool redraw) {
    m_parameters[kCyanRed] = -static_cast<float>(value) / static_cast<float>(m_divisor);
    if (redraw) Recompute();
}

void UIColorAdjustmentImageControl::setMagentaGreen(int value, bool redraw) {
    m_parameters[kMagentaGreen] = -static_cast<float>(value) / static_cast<float>(m_divisor);
    if (redraw) Recompute();
}

void UIColorAdjustmentImageControl::setYellowBlue(int value, bool redraw) {
    m_parameters[kYellowBlue] = -static_cast<float>(value) / static_cast<float>(m_divisor);
    if (redraw) Recompute();
}

void UIColorAdjustmentImageControl::applyAdjustments(int type, int lightness, int saturation, int contrast,
                                                     int cyanRed, int magentaGreen, int yellowBlue) {
    setAdjustmentType(type, false);
    setLightness(lightness, false);
    setSaturation(saturation, false);
    setContrast(contrast, false);
    setCyanRed(cyanRed, false);
    setMagentaGreen(magentaGreen, false);
    setYellowBlue(yellowBlue, false);
    Recompute();
}

void UIColorAdjustmentImageControl::setBitmap(int bitmapId, bool redraw) {
    LoadPixels(bitmapId);
    if (redraw) Recompute();
}

void UIColorAdjustmentImageControl::FreePhrases() {
    if (m_phrases == nullptr) return;
    for (int i = 0; i < m_phraseCount; ++i) delete[] m_phrases[i];
    delete[] m_phrases;
    m_phrases = nullptr;
    m_phraseCount = 0;
}

void UIColorAdjustmentImageControl::setImagePlanes(char** phrases, int count, bool redraw) {
    FreePhrases();
    m_phrases = phrases;
    m_phraseCount = phrases != nullptr ? count : 0;
    if (redraw) Recompute();
}

void UIColorAdjustmentImageControl::Recompute() {
    if (m_source == nullptr || m_output == nullptr) return;
    const LONG width = m_description.biWidth, height = m_description.biHeight;
    const unsigned char* source = static_cast<const unsigned char*>(GlobalLock(m_source));
    unsigned char* output = static_cast<unsigned char*>(GlobalLock(m_output));
    // Rows of blue, green, red: the red byte is the third.
    const unsigned char* const sourcePlanes[3] = {source + 2, source + 1, source};
    unsigned char* const outputPlanes[3] = {output + 2, output + 1, output};
    g_transform(sourcePlanes, outputPlanes, 3, static_cast<int>(width * height), static_cast<int>(width),
                static_cast<int>(StrideOf(width) - width * 3), m_table, m_parameters, m_phrases);
    GlobalUnlock(m_output);
    GlobalUnlock(m_source);
    invalidateOnParent(FALSE);
}

void UIColorAdjustmentImageControl::draw(HWND, HDC dc) {
    if (m_output == nullptr) return;
    const LONG width = m_description.biWidth, height = m_description.biHeight;
    SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                      static_cast<UINT>(height), GlobalLock(m_output), reinterpret_cast<const BITMAPINFO*>(&m_description),
                      DIB_RGB_COLORS);
    GlobalUnlock(m_output);
}

LRESULT UIColorAdjustmentImageControl::processMessage(HWND, UINT, WPARAM, LPARAM, bool&) { return 1; }
