#pragma once
// UIColorAdjustmentImageControl: the colour-adjustment preview. It keeps
// the untouched pixels of a sample bitmap of the library's resources, runs
// the colour library's preview transform over them with the chosen profile,
// the six slider parameters and the user's colour phrases, and paints the
// result.
#include "uicomponent/controls/UIDrawingSurfaceControl.h"
#include "uicomponent/colorlibrary/ColorPreviewTransform.h"

class UIColorAdjustmentImageControl : public UIDrawingSurfaceControl {
public:
    // bitmapId: an RT_BITMAP resource of the UI library. Every parameter is
    // a setting value divided by divisor.
    UIColorAdjustmentImageControl(HWND parent, int id, UIServices& services, HFONT font, POINT location, SIZE size,
                                  bool visible, int bitmapId, int divisor);
    ~UIColorAdjustmentImageControl() override;

    // The profile of an option value (any value without one of its own: the
    // neutral profile).
    void setAdjustmentType(int value, bool redraw);
    void setLightness(int value, bool redraw);
    void setContrast(int value, bool redraw);
    void setSaturation(int value, bool redraw);
    // The three colour balances are stored negated.
    void setCyanRed(int value, bool redraw);
    void setMagentaGreen(int value, bool redraw);
    void setYellowBlue(int value, bool redraw);
    // All of them, then a redraw.
    void applyAdjustments(int type, int lightness, int saturation, int contrast, int cyanRed, int magentaGreen,
                          int yellowBlue);
    // A replacement of another size than the first bitmap is refused: the
    // preview keeps the bitmap it has.
    void setBitmap(int bitmapId, bool redraw);
    // Takes the phrases (made with new[], as is the null-terminated array).
    void setImagePlanes(char** phrases, int count, bool redraw);

    void draw(HWND window, HDC dc) override;
    // Handles nothing.
    LRESULT processMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

    // The transform the previews call (the colour library's at first);
    // answers the one it replaces.
    static ColorPreviewTransform setPreviewTransform(ColorPreviewTransform transform);

private:
    bool LoadPixels(int bitmapId);
    void Recompute();
    void FreePhrases();

    HDC m_memoryDc;
    HBITMAP m_memoryBitmap;
    HBITMAP m_bitmap;
    BITMAPINFOHEADER m_description;
    HGLOBAL m_output;
    HGLOBAL m_source;
    const float* m_table;
    float m_parameters[6];  // lightness, contrast, saturation, cyan-red, magenta-green, yellow-blue
    int m_divisor;
    char** m_phrases;
    int m_phraseCount;
};
