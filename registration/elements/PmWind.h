#pragma once
// An element of a wizard page: a node of the one element tree of pages,
// page elements and the wizard. Commands travel up (SendCommand, then each
// HandleCommand passes to the owner), events go to the element's
// attachments (PerformEvent), lookups search down (FindByTag and the rest).
// An element owns its children; the window, where it has one, is the
// element's own framework window (or null for window-less elements).
#include <memory>

#include "platform/gdi/WinGdi.h"
#include "platform/afx/CWnd.h"
#include "registration/script/Attachable.h"
#include "registration/script/FieldTag.h"
#include "registration/script/PmList.h"
#include "registration/script/PmString.h"

class Constraint;
class PmFont;

// Style bits of the elements (their meaning depends on the kind).
enum PmStyle : unsigned {
    kStyleBoolean = 0x2,               // PmControl: the value is boolean
    kStyleDefaultButton = 0x8,         // push button: the page's default button
    kStyleKeepsTemplate = 0x80000,     // the first text is kept as the text template
    kStyleStartsHidden = 0x100000,     // push button, combo box
    kStyleHandCursor = 0x200000,       // clear button
    kStyleFocusRectangle = 0x800000,   // clear button: a tab stop drawing a focus rectangle
};

// The default style flags of edit and combo controls made after DEFAULTFLAG.
unsigned& DefaultControlFlags();

// Commands the elements send themselves.
constexpr int kCommandStateChanged = 1001;

struct PmColor {
    unsigned short red = 0;
    unsigned short green = 0;
    unsigned short blue = 0;
    COLORREF ToColorRef() const { return RGB(red, green, blue); }
    static PmColor FromColorRef(COLORREF colour);
};

class PmWind : public Attachable {
public:
    PmWind();
    explicit PmWind(PmWind* owner);  // appends itself to the owner's children
    // Suppresses commands, destroys the children (first to last), leaves the
    // owner, then the attachments are detached.
    ~PmWind() override;

    // Always empty (0, 0, 0, 0): no element keeps its rectangle.
    virtual void GetRect(RECT* out) const;
    // Moves and sizes the window in its parent's client area, keeping its z-order.
    virtual void SetRect(const RECT& rect);
    virtual void OffsetBy(int dx, int dy);
    virtual void MoveTo(int x, int y);
    virtual void Resize(int width, int height);
    virtual bool CanShow() { return true; }
    // Shows or hides the window; answers CanShow.
    virtual bool Show(bool show);
    virtual void GetTag(FieldTag* out) const { *out = m_tag; }
    virtual void SetTag(const FieldTag& tag) { m_tag = tag; }
    // With kStyleKeepsTemplate the first text also becomes the text template.
    virtual void SetText(const WCHAR* text);
    // The window text, at most capacity characters with the terminator.
    virtual WCHAR* GetText(WCHAR* buffer, int capacity);
    // SetText, then PerformEvent(kEventValueChanged).
    virtual void SetValue(const WCHAR* text);
    // The value's leading decimal digits (0 when none).
    virtual int GetNumber();
    // GetValue; *second gets the second value, or becomes null without one.
    virtual WCHAR* GetValueAndSecond(WCHAR* value, int capacity, WCHAR** second, int secondCapacity);
    virtual WCHAR* GetValue(WCHAR* buffer, int capacity) { return GetText(buffer, capacity); }
    // Null without a second value.
    virtual WCHAR* GetSecondValue(WCHAR* buffer, int capacity);
    // The name; the tag when the name is empty. buffer holds 256 characters.
    virtual WCHAR* GetName(WCHAR* buffer);
    virtual void SetControlId(int id);
    virtual int GetControlId();
    // Passes the command to the owner; 0 without owner.
    virtual int HandleCommand(PmWind* sender, int command, int argument);
    // HandleCommand on itself, then on each listener; nothing while
    // commands are suppressed.
    virtual void SendCommand(int command, int argument);
    virtual void AddListener(PmWind* element);
    virtual int GetChildCount() const { return m_children.GetCount(); }
    virtual void AddChild(PmWind* element);
    // Itself when the tags match, else the children depth first.
    virtual PmWind* FindByTag(const FieldTag& tag);
    // Itself when its window text (256 characters) equals text, else the
    // children depth first; null for a null or empty text.
    virtual PmWind* FindByText(const WCHAR* text);
    virtual const PmList& GetChildren() const { return m_children; }
    virtual unsigned GetStyle() const { return m_style; }
    virtual unsigned SetStyle(unsigned flags);
    virtual void AddStyle(unsigned bits) { m_style |= bits; }
    virtual bool SuppressCommands(bool suppress);
    // The constraint's check of GetValue (with the name, when there is one),
    // then PerformEvent(kEventValidate).
    virtual bool Validate();
    // Not owned: the constraints are the process-wide list's.
    virtual void SetConstraint(Constraint* constraint) { m_constraint = constraint; }
    Constraint* GetConstraint() const { return m_constraint; }
    virtual void SelectText(int first, int last);
    virtual void ShowElement(const FieldTag& tag, bool show);
    virtual void EnableElement(const FieldTag& tag, bool enable);
    virtual void SetAlignment(WCHAR, WCHAR) {}
    // The font on the window, its alignment letters, its colour as text and
    // font colour, then Refresh; nothing for null.
    virtual void ApplyFont(PmFont* font);
    virtual void AddBorder();
    // Null removes the template.
    virtual void SetTextTemplate(const WCHAR* text);
    virtual const PmString* GetTextTemplate() const { return m_textTemplate.get(); }
    virtual void Clear() { SetValue(u""); }
    // Refresh on every child in order.
    virtual void Refresh();
    virtual void OnPageLeft() {}
    virtual COLORREF GetTextColor() const { return m_textColor.ToColorRef(); }
    // Text "label^value": the label is shown, the value becomes the second value.
    virtual void SplitSecondValue();

    PmWind* GetOwner() const { return m_owner; }
    CWnd* GetWindow() const { return m_window; }
    HWND GetHwnd() const { return m_window != nullptr ? m_window->m_hWnd : nullptr; }
    PmWind* GetChild(int index) const;
    void RemoveChild(PmWind* element);
    void SetName(const WCHAR* text);
    static PmWind* FindRoot(PmWind* element);

protected:
    void Reset();
    void SetWindow(CWnd* window) { m_window = window; }
    void SetTextColor(const PmColor& colour) { m_textColor = colour; }
    const PmColor& GetFontColor() const { return m_fontColor; }

private:
    CWnd* m_window = nullptr;
    FieldTag m_tag;
    PmWind* m_owner = nullptr;
    Constraint* m_constraint = nullptr;
    PmList m_children;  // PmWind pointers, owned
    unsigned m_style = 0;
    bool m_commandsSuppressed = false;
    std::unique_ptr<PmString> m_secondValue;
    std::unique_ptr<PmString> m_textTemplate;
    PmString m_name;
    PmList m_listeners;  // PmWind pointers, not owned
    PmColor m_textColor;
    PmColor m_fontColor;
};
