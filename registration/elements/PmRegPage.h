#pragma once
// A page of the wizard: its background (bitmap, style and colour in force
// when it was made), its extra lines and its error page.
#include <memory>
#include <optional>

#include "registration/script/FieldTag.h"
#include "registration/elements/PmBasicDialog.h"
#include "registration/script/PmList.h"

// The page a failed check of the page leads to (SETERRORHANDLER).
class PmErrorHandler {
public:
    virtual ~PmErrorHandler() = default;
    void Set(const FieldTag& tag, WCHAR letter) {
        m_tag = tag;
        m_letter = letter;
        m_set = true;
    }
    const FieldTag& GetTag() const { return m_tag; }
    WCHAR GetLetter() const { return m_letter; }
    bool IsSet() const { return m_set; }

private:
    FieldTag m_tag;
    WCHAR m_letter = u'P';
    bool m_set = false;
};

class PmRegPage : public PmBasicDialog {
public:
    // Reads tag, rectangle, a number and the title (not applied when it
    // starts with '_').
    PmRegPage(PmStrStream& stream, PmWind* owner);
    ~PmRegPage() override;

    virtual void AddExtraLine(const WCHAR* text);
    virtual const PmList& GetExtraLines() const { return m_extraLines; }
    virtual void SetErrorPage(const FieldTag& tag, WCHAR letter) { m_errorHandler.Set(tag, letter); }
    // A page that is shown is erased and repainted at once.
    bool Show(bool show) override;
    CWnd* GetOwnerWindow() const { return GetOwner() != nullptr ? GetOwner()->GetWindow() : nullptr; }

    const PmErrorHandler& GetErrorHandler() const { return m_errorHandler; }
    bool IsNotYetShown() const { return m_notYetShown != 0; }
    void SetShownOnce() { m_notYetShown = 0; }
    HBITMAP GetBackgroundBitmap() const { return m_background; }

protected:
    DECLARE_MESSAGE_MAP()
    LRESULT OnEraseBackground(WPARAM, LPARAM);
    LRESULT OnControlColour(WPARAM, LPARAM);
    LRESULT OnStaticColour(WPARAM, LPARAM);
    LRESULT OnPageColour(WPARAM, LPARAM);
    LRESULT OnRightButton(WPARAM, LPARAM) { return 0; }
    LRESULT OnCommandMessage(WPARAM, LPARAM);

private:
    BYTE m_notYetShown = 1;
    PmList m_extraLines;  // PmString pointers, owned
    PmErrorHandler m_errorHandler;
    HBITMAP m_background = nullptr;
    unsigned m_backgroundStyle = 0;
    std::optional<COLORREF> m_colour;
};
