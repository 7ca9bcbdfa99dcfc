#pragma once
// UIControl: the wrapper of one child window that a molecule puts on a page
// or popup. It knows its dialog id and the page's font, and keeps its
// placement both in the units it was made with (dialog units, as the page
// definitions give them) and in pixels. Concrete wrappers derive from it,
// create their window in their constructor (createControlWindow) and
// destroy it in their destructor; the owning molecule hands them the page's
// messages through handleMessage.
#include "uicomponent/ground/UIMessageHandler.h"
#include "utilities/ground/CZString.h"
#include "platform/gdi/WinGdi.h"

class DialogConversion;
class UIServices;

class UIControl : public UIMessageHandler {
public:
    // Converts the rectangle to pixels with the services' dialog conversion
    // unless inPixels. Makes no window.
    UIControl(HWND parent, int id, UIServices& services, HFONT parentFont, POINT location, SIZE size, bool inPixels);
    ~UIControl() override;
    UIControl(const UIControl&) = delete;
    UIControl& operator=(const UIControl&) = delete;

    // Handles nothing.
    bool handleMessage(const _UIWindowsMessage& message) override;
    void dump() const override;

    HWND getHwnd() const { return m_hwnd; }
    int getId() const { return m_id; }
    HFONT getParentFont() const { return m_parentFont; }
    bool getClearOnDisable() const { return m_clearOnDisable; }
    bool getIsVisable() const { return m_visible; }
    POINT getLocationInPixels() const { return m_pixelLocation; }
    SIZE getDimensionInPixels() const { return m_pixelSize; }
    // As given at construction; moves and resizes do not change them.
    POINT getLocationInDialogUnits() const { return m_location; }
    SIZE getDimensionInDialogUnits() const { return m_size; }

    void setEnable(bool enable);
    void setShow(bool show);
    // Read by the owner when it colours a disabled list or edit: the text is
    // then drawn in the window colour, so that no value shows.
    void setClearOnDisable(bool clear) { m_clearOnDisable = clear; }
    // By an offset; in dialog units each component is converted by its size
    // and keeps its sign.
    void move(POINT offset, bool inPixels);
    void setSize(SIZE size, bool inPixels);
    void setLocation(POINT location, bool inPixels);

    // The whole text, through the parent and the id.
    CZString getText() const;
    void setText(const CZString& text);
    void clearText();
    // The window's own caption (labels of check boxes, group boxes, radio
    // buttons, sliders and spins).
    void setCaption(const CZString& caption);
    // The pixel size less the 10 x 8 dialog-unit box of a check mark or
    // radio dot: the room left for the label.
    SIZE getTextAreaSize() const;

protected:
    // The window of a concrete wrapper: class and style (WS_CHILD is
    // added) at the pixel rectangle, as child id the control's id, with the
    // parent's font. Returns the window, also kept as the own window; null
    // when it cannot be made.
    HWND createControlWindow(LPCWSTR className, DWORD style);
    // A size in dialog units as pixels.
    SIZE ToPixels(SIZE units) const;

    HWND m_parent;
    HWND m_hwnd;

private:
    DialogConversion& m_conversion;
    HFONT m_parentFont;
    int m_id;
    POINT m_location;
    SIZE m_size;
    POINT m_pixelLocation;
    SIZE m_pixelSize;
    bool m_clearOnDisable;
    bool m_visible;
};
