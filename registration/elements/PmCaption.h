#pragma once
// A caption (CAPTION, SUBCAPTION): a static text drawn transparently in the
// element's text colour, which follows high contrast.
#include "platform/afx/CStatic.h"
#include "registration/elements/PmWind.h"

class PmStrStream;

class PmCaption : public CStatic, public PmWind {
public:
    // Reads tag, rectangle and text; a subcaption keeps its text as the
    // text template.
    PmCaption(PmStrStream& stream, PmWind* owner, bool subcaption = false);
    ~PmCaption() override;

    // 'C' centred, 'R' right-aligned; the second letter is not used.
    void SetAlignment(WCHAR first, WCHAR second) override;
    // Captions keep their text when fields are cleared.
    void Clear() override {}
    // The window-text colour in contrast mode, else the font colour.
    void Refresh() override;
};
