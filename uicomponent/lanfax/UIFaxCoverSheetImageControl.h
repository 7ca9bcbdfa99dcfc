#pragma once
// UIFaxCoverSheetImageControl: the miniature of the LAN-fax cover sheet: a
// white letter or A4 page with a drop shadow, drawn at the screen's dpi on a
// kept off-screen bitmap (rebuilt when the paper changes), with the sender
// block, the recipients and the notes, scaled into the control by one
// StretchBlt (unturned on a right-to-left page). Each paint sends
// WM_APP + 1002 to its window with the page record, through which the
// page's watermark may be drawn.
#include <string>
#include <vector>
#include "uicomponent/controls/UIDrawingSurfaceControl.h"
#include "datamodel/ground/ValueIds.h"

class UIFaxCoverSheetImageControl : public UIDrawingSurfaceControl {
public:
    static constexpr UINT kDrawWatermarkMessage = WM_APP + 1002;
    static constexpr int kLetter = ValueIds::kZdrvMediaSizeOption_NaLetter;
    static constexpr int kA4 = 6436;
    static constexpr int kShadow = 20;
    // What kDrawWatermarkMessage carries in lParam.
    struct DrawRecord {
        HDC dc;
        LONG left, top, right, bottom;
    };

    UIFaxCoverSheetImageControl(HWND parent, int id, UIServices& services, HFONT font, POINT location, SIZE size);
    ~UIFaxCoverSheetImageControl() override;

    void setShowCoverSheet(bool show, bool repaint);
    // 5001 (no value) counts as letter.
    void setMediaSize(int paper);
    void refresh();
    void setNotes(const CZString& notes, bool repaint);
    void setRecipientInfo(bool show, const CZString& text, bool repaint);
    void setShowSenderInfo(bool show, bool repaint);
    void setSenderName(const CZString& text, bool repaint);
    void setSenderOrganization(const CZString& text, bool repaint);
    void setSenderEmail(const CZString& text, bool repaint);
    void setSenderVoiceNumber(const CZString& text, bool repaint);
    void setSenderFaxNumber(const CZString& text, bool repaint);

    void draw(HWND window, HDC dc) override;
    LRESULT processMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

    // The page at dpi: (0, 0)-(W, H).
    static RECT PageRect(int dpi, int paper);
    // area narrowed to the page's proportions by their difference.
    static RECT FitToPage(const RECT& area, const RECT& page);

    int getPaperSize() const { return m_paperSize; }
    bool isCoverSheetShown() const { return m_showCoverSheet; }
    bool isRecipientInfoShown() const { return m_showRecipients; }
    const CZString& getRecipientText() const { return m_recipientText; }
    // The off-screen bitmap's size (0 x 0 before the first paint).
    SIZE getOffscreenSize() const { return m_offscreenSize; }
    // The texts the last paint drew, in order.
    const std::vector<CZString>& getDrawnTexts() const { return m_drawnTexts; }

private:
    bool buildOffscreen(HDC dc, const RECT& page);
    void releaseOffscreen();
    void drawTexts(const RECT& page, int dpi);
    void drawText(const CZString& text, RECT& rect, UINT format);
    void repaint(bool asked, bool erase);

    int m_paperSize = kLetter;
    bool m_showCoverSheet = false;
    bool m_showRecipients = false;
    bool m_rebuild = true;
    bool m_showSender = false;
    CZString m_notes;
    CZString m_recipientText;
    CZString m_senderName;
    CZString m_senderOrganization;
    CZString m_senderEmail;
    CZString m_senderVoiceNumber;
    CZString m_senderFaxNumber;
    HDC m_offscreen = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previousBitmap = nullptr;
    SIZE m_offscreenSize{0, 0};
    std::vector<CZString> m_drawnTexts;
};
