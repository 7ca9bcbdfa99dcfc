#pragma once
// WatermarkDefinition: the watermark the editor holds while it is open, in
// the units of the per-user store (offsets in inches, paper in tenths of a
// millimetre as oriented, font height in points).
#include <cstdint>
#include "uicomponent/ground/KqGuiApi.h"
#include "utilities/ground/CZString.h"

enum WatermarkKind { WatermarkKindText = 0, WatermarkKindTimeStamp = 1, WatermarkKindPicture = 2 };

struct WatermarkColour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const WatermarkColour& other) const {
        return red == other.red && green == other.green && blue == other.blue;
    }
    bool isBlack() const { return red == 0 && green == 0 && blue == 0; }
};

struct WatermarkFont {
    int pointSize = 72;
    int cellHeight = 0;  // -(points x pixels per inch / 72), for drawing
    int escapement = 450;
    int weight = 0;
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t charSet = 0;
    CZString faceName = CZString(u"Arial");
};

struct WatermarkDefinition {
    int id = 0;  // 0: not yet saved
    WatermarkKind kind = WatermarkKindText;
    CZString textName;
    CZString timeStampName;
    CZString pictureName;
    CZString text;
    float offsetX = 0;  // inches, positive to the right
    float offsetY = 0;  // inches, positive upwards
    int rawOffsetX = 0;  // hundredths as read
    int rawOffsetY = 0;
    int density = 25;
    uint8_t paperId = 1;
    int paperWidth = 0;
    int paperLength = 0;
    bool portrait = true;
    int16_t version = 4;
    WatermarkColour colour;
    WatermarkColour loadedColour;
    WatermarkColour rememberedColour;
    WatermarkFont font;
    int dateTimeAutoUpdate = 0;
    uint8_t timeStampFormat = 0;
    int scale = 100;
    CZString picturePath;
    int colourCapable = 0;
    bool colourEnabled = false;
    bool colourPreview = false;

    // The name of the definition's kind.
    const CZString& nameOfKind() const;
};

// The time-stamp layouts by index, the values of the layout option.
extern const WCHAR* const kWatermarkTimeStampLayouts[8];
