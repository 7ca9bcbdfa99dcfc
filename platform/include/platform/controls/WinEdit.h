#pragma once
// The edit control ("Edit"): single- and multi-line text with a caret and a
// selection, driven by keys, the mouse and the EM_* messages, with Windows
// numbers and notifications.
//
// Text and selection: positions are character indexes; the selection runs
// from its anchor to the caret (EM_GETSEL answers them in order). Multi-line
// text breaks lines at "\r\n" (the return key inserts it; in a dialog,
// without ES_WANTRETURN, only Ctrl+Return does, the return key being the
// dialog's, as Tab and Escape always are); without
// ES_AUTOHSCROLL or WS_HSCROLL long lines wrap after the last blank that
// fits (a longer word at the edge). Typed characters, Backspace, Delete,
// cut, paste, clear, undo and EM_REPLACESEL are changes: each sets the
// modify flag and sends the parent WM_COMMAND EN_UPDATE, then EN_CHANGE.
// WM_SETTEXT clears the flag, the undo and the selection (caret at 0) and
// sends both too, except in a multi-line edit. Changes that would pass the
// text limit (default 32767; WM_SETTEXT is not held to it) keep what fits
// and send EN_MAXTEXT first; so does text that would leave a single-line
// edit without ES_AUTOHSCROLL at its right edge, or a multi-line one
// without ES_AUTOVSCROLL or WS_VSCROLL below its last line.
//
// Keys: arrows, Home and End (Ctrl: words, the whole text), Page Up and
// Page Down, with Shift extending the selection; Ctrl+C, Ctrl+Insert copy,
// Ctrl+X, Shift+Delete cut, Ctrl+V, Shift+Insert paste, Ctrl+Z undoes.
// ES_READONLY refuses every change by the user (a typed character, Backspace
// and Delete beep) but moves the caret, selects and copies; ES_NUMBER refuses (and beeps for) a
// typed character other than a digit. A password edit (ES_PASSWORD, single
// line) shows each character as its password character ("*" at first) and
// never copies or cuts. The mouse: a press places the caret (Shift: extends
// the selection) and takes the focus, a drag selects, a double click selects
// the word (a run of non-blanks, or of blanks) under it.
//
// Undo keeps one step: the text and selection before the last change, a run
// of typed characters or of deletions by Backspace or Delete counting as
// one; undoing is itself undone by the next undo.
//
// Painting: the font of WM_SETFONT, a WS_EX_CLIENTEDGE sunken edge or a
// WS_BORDER line, the brush and colours the parent answers to
// WM_CTLCOLOREDIT (WM_CTLCOLORSTATIC while disabled or read-only),
// COLOR_GRAYTEXT while disabled, the selection in COLOR_HIGHLIGHT and
// COLOR_HIGHLIGHTTEXT (only while focused unless ES_NOHIDESEL). The caret
// is the thread's (WinCaret.h): WM_SETFOCUS makes it one pixel wide and a
// line high and shows it (a subclass that swallows the message leaves the
// edit without one; one that calls CreateCaret after it gives it its own
// shape), every message handled while focused moves it to the edit's caret
// position, WM_KILLFOCUS destroys it. ES_CENTER and ES_RIGHT align each line.
// Focus changes send EN_SETFOCUS and EN_KILLFOCUS. ES_UPPERCASE, ES_LOWERCASE
// and ES_OEMCONVERT are accepted and change nothing.
#include "platform/windows/WinDialog.h"

// Styles.
#define ES_LEFT 0x0000L
#define ES_CENTER 0x0001L
#define ES_RIGHT 0x0002L
#define ES_MULTILINE 0x0004L
#define ES_UPPERCASE 0x0008L
#define ES_LOWERCASE 0x0010L
#define ES_PASSWORD 0x0020L
#define ES_AUTOVSCROLL 0x0040L
#define ES_AUTOHSCROLL 0x0080L
#define ES_NOHIDESEL 0x0100L
#define ES_OEMCONVERT 0x0400L
#define ES_READONLY 0x0800L
#define ES_WANTRETURN 0x1000L
#define ES_NUMBER 0x2000L

// Notifications (the high word of WM_COMMAND's wParam).
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
#define EN_ERRSPACE 0x0500
#define EN_MAXTEXT 0x0501

// Messages. EM_SETSEL (WinDialog.h): wParam the anchor, lParam the caret
// (-1: the end); an anchor of -1 drops the selection at the caret. Neither
// it nor EM_SETMODIFY scrolls; EM_SCROLLCARET and EM_REPLACESEL do.
#define EM_GETSEL 0x00B0             // wParam, lParam: DWORD* or null; MAKELONG(start, end), -1 past 65535
#define EM_LINESCROLL 0x00B6         // multi-line: wParam characters across, lParam lines down
#define EM_SCROLLCARET 0x00B7
#define EM_GETMODIFY 0x00B8
#define EM_SETMODIFY 0x00B9          // wParam the flag
#define EM_GETLINECOUNT 0x00BA       // lines as shown (wrapped ones count); 1 when empty
#define EM_REPLACESEL 0x00C2         // wParam TRUE: undoable; lParam the text
#define EM_LIMITTEXT 0x00C5          // wParam the limit (0: the largest)
#define EM_SETLIMITTEXT EM_LIMITTEXT
#define EM_CANUNDO 0x00C6
#define EM_UNDO 0x00C7               // TRUE when it undid (a single-line edit: always), as WM_UNDO
#define EM_SETPASSWORDCHAR 0x00CC    // wParam the character, 0: none (ES_PASSWORD follows it)
#define EM_GETFIRSTVISIBLELINE 0x00CE  // multi-line: the top line; else the first character seen
#define EM_SETREADONLY 0x00CF        // wParam TRUE sets ES_READONLY, FALSE clears it
#define EM_GETPASSWORDCHAR 0x00D2
#define EM_GETLIMITTEXT 0x00D5
#define EM_POSFROMCHAR 0x00D6        // wParam an index; MAKELONG(x, y) in the client area, -1 past the text
#define EM_CHARFROMPOS 0x00D7        // lParam MAKELPARAM(x, y) in the client area; MAKELONG(the nearest caret index, its line)
// The cue shown in grey while the edit is empty (multi-line edits too);
// wParam TRUE keeps it while the edit has the focus. TRUE.
#define EM_SETCUEBANNER 0x1501       // lParam the text (null: none)
#define EM_GETCUEBANNER 0x1502       // wParam the buffer, lParam its characters; TRUE when copied
