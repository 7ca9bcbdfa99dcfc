#pragma once
// The framework's tool bar: a "ToolbarWindow32" child along the top of its
// frame, its buttons and their images loaded from the program's resources
// (RT_TOOLBAR and the bitmap of the same id). A click on a button sends its
// command to the frame.
#include "platform/afx/CWnd.h"

#define AFX_IDW_TOOLBAR 0xE800
#define RT_TOOLBAR MAKEINTRESOURCEW(241)

class CToolBar : public CWnd {
public:
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE, UINT id = AFX_IDW_TOOLBAR);
    // The RT_TOOLBAR resource (version 1: the image width and height, the
    // count, then each button's command id, 0 a separator) and its bitmap,
    // one image per button in order. FALSE when either is missing or the
    // resource is not of that form.
    BOOL LoadToolBar(UINT resourceId);
    int GetCount() const;
    UINT GetItemID(int index) const;  // ID_SEPARATOR (0) for a separator
    void GetItemRect(int index, LPRECT rect) const;
    int CommandToIndex(UINT id) const;
};
