#pragma once
// The user of a program run by a test as a child: the steps of the file
// KQ_USER_SCRIPT names, played on a thread of the program, and a watch that
// ends a program nobody is using any more. kqwinmain starts both.
//
// Steps, one a line ('#' comments and blank lines are skipped), each bounded
// by 10 s:
//   window <caption>        wait for a visible top-level window of that caption
//   click <id>              click the button of that id in the last window
//                           (a child, else its first visible descendant;
//                           <id>.<n>: the n-th visible descendant of that id)
//   type <id> <text>        click into the control of that id (as click
//                           finds it), then type the text
//   choose <id> <index>     choose the item of that index in the list, combo
//                           box or list view of that id, as a user clicks it
//   menu <text>             the next popup menu tracked picks the item of
//                           that text (before the click that opens it)
//   key <name|number>       press a key in the last window (return, escape,
//                           tab, space, up, down, left, right, or a number)
//   answer <button> [<path>] the next message box answers IDOK=1 ... IDNO=7;
//                           with a path (Windows form) it waits for that file
//                           to exist first (at most 10 s), as a user who
//                           answers later
//   print [<queue>]         the next print dialog prints on that queue (the
//                           default queue when none is named); a print
//                           dialog left unanswered is cancelled
//   file <path>             wait for the file (Windows form) to exist
//   capture <name>          a PNG of the last window, <name>.png in
//                           KQ_SCREENSHOTS/KQ_SCREENSHOT_NAME
// A step that fails ends the script; it is recorded in records/user-script
// (line, step, what failed).
//
// When every top-level window's thread has waited for input, with nothing to
// paint, for KQ_USER_WAIT_SECONDS (default 30) and the script has ended, the
// process ends with status 3 after recording the waiting windows' captions in
// records/user-waits and naming them in one line on standard error: no
// child run hangs, and a person at a terminal is told why it ended.
#include "platform/PlatformApi.h"
#include "platform/system/WinTypes.h"

KQPLATFORM_API void PlatformStartUserScript();
