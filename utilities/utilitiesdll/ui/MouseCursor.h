#pragma once
// MouseCursor: shows a cursor for the life of the scope and then the one it
// replaced, on the same thread.
#include "utilities/ground/KqUtilApi.h"
#include "platform/windows/WinUser.h"

class KQUTIL_API MouseCursor {
public:
    // name: a cursor name or MAKEINTRESOURCEW id of instance; instance null
    // for a system cursor (IDC_WAIT, ...). Nothing changes, and nothing is
    // restored, when no cursor is shown or the cursor cannot be loaded.
    MouseCursor(LPCWSTR name, HINSTANCE instance);
    ~MouseCursor();

    MouseCursor(const MouseCursor&) = delete;
    MouseCursor& operator=(const MouseCursor&) = delete;

private:
    HCURSOR m_previous;
    bool m_restore;
};
