#pragma once
// UIInsertsDialog: the popup of inserts (DialogIds 134 to 139), over the
// temporary insert collection. Its OK takes over every molecule's pending
// input, works out the pages the inserts go after (page 0, before the first
// page, and the pages of "zdrv-priv-ui-inserts-range-string" within the
// bounds of "insert-after-page-number", as the insert option and
// "zdrv-priv-ui-special-pages-are-inserts-same-type" ask) and hands them to
// the special-pages services in one transaction, undone on a failure. The
// typed ranges are counted before any page number is listed: more than 250
// pages show the limit box at once, whatever the bounds. Every failure is
// shown in a warning box and keeps the dialog open. The popup launcher makes
// it with the opener's SpecialPageEditRequest. UI thread only.
#include <vector>
#include "uicomponent/framework/UIPopupDialog.h"

struct SpecialPageEditRequest;

class UIInsertsDialog : public UIPopupDialog {
public:
    // request: borrowed, may be null (then the dialog adds inserts).
    UIInsertsDialog(const _UIPopupDialogInitStruct& init, SpecialPageEditRequest* request);
    ~UIInsertsDialog() override;

    bool onOK() override;

    // The pages of the OK into pages: 0 when !sameType or atStart, then,
    // when !sameType or !atStart, the pages of text (no open ends) within
    // minimum and maximum, range by range. False after a warning box over
    // owner: the text's own, or the limit's when the pages would be more
    // than 250 (counted from the ranges, none listed then).
    static bool CollectInsertPages(HWND owner, const CZString& text, bool sameType, bool atStart, unsigned minimum,
                                   unsigned maximum, std::vector<unsigned>& pages);

private:
    SpecialPageEditRequest* m_request;
};
