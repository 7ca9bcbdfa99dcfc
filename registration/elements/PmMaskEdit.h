#pragma once
// The masked edit (MASKEDIT): types over the blank form of its mask
// constraint, each character checked by the mask's key filter. Without a
// mask constraint it takes no typed character.
#include <memory>

#include "registration/elements/Constraint.h"
#include "registration/elements/PmEdit.h"

class PmMaskEdit : public PmEdit {
public:
    PmMaskEdit(PmStrStream& stream, PmWind* owner, bool firstOnPage) : PmEdit(stream, owner, firstOnPage) {}

    // A mask constraint builds the key filter, null removes it; any other
    // constraint is ignored.
    void SetConstraint(Constraint* constraint) override;
    // Cut to the mask's positions; an empty text shows the blank form.
    void SetValue(const WCHAR* text) override;
    // Empty for the untouched blank form when the constraint says so.
    WCHAR* GetValue(WCHAR* buffer, int capacity) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    PmString WindowText() const;
    void PutText(const PmString& text);
    void PutCaret(int position);
    void TypeCharacter(WCHAR c);
    // The text with positions first..last-1 (at least one) back to the blank form.
    PmString Blanked(const PmString& text, int first, int last) const;
    // The first position the value still fails, -1 when none; blank tells
    // an empty or untouched value.
    int FirstUnfilled(bool& blank);

    std::unique_ptr<KeyFilter> m_filter;
};
