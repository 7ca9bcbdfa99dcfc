#pragma once
// The edit field (EDIT): typed text, single-line or, when taller than 24
// script units, multi-line. With a constraint whose allowed-character list
// is checked while typing, refused characters beep and pasted text passes
// the same filter character by character.
#include "platform/afx/CEdit.h"
#include "registration/elements/PmWind.h"

class PmStrStream;

class PmEdit : public CEdit, public PmWind {
public:
    // Reads tag, rectangle and the initial text (the rest of the line, "_"
    // alone being empty); firstOnPage gives it the group style.
    PmEdit(PmStrStream& stream, PmWind* owner, bool firstOnPage);
    // For the program's own fields: nothing is read; the rectangle is scaled.
    PmEdit(const FieldTag& tag, RECT rect, int controlId, unsigned style, PmWind* owner);
    ~PmEdit() override;

    // Also limits the text to the constraint's maximum length.
    void SetConstraint(Constraint* constraint) override;

    // Feeds the clipboard's text (Unicode, else ANSI) to the edit as typed
    // characters.
    void PasteFiltered();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // True when the typed character was dealt with here (refused or pasted).
    bool FilterCharacter(WCHAR c);
};
