#pragma once
// UIMessageHandler: the base of every object that receives window messages
// (page managers, popup dialogs, pages, molecules, controls), and
// _UIWindowsMessage, the record passed down the chain.
#include "uicomponent/ground/KqGuiApi.h"
#include "platform/windows/WinUser.h"

// The window kinds, the levels of the message manager's lists.
enum UIMessageLevel : int { kPageLevel = 0, kSheetLevel = 1, kDialogLevel = 2, kMessageLevelCount = 3 };

// Handlers get the record by constant reference and answer through result,
// which the one that deals with the message sets.
struct _UIWindowsMessage {
    int level;  // the window kind: 0 page, 1 property-sheet frame, 2 popup dialog
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    mutable LRESULT result;  // 0 when the record is made
};

class UIMessageHandler {
public:
    virtual ~UIMessageHandler();
    // True when the handler dealt with the message.
    virtual bool handleMessage(const _UIWindowsMessage& message) = 0;
    virtual void dump() const;
};
