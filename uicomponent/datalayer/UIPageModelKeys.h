#pragma once
// What a page model is chosen and searched by: the user interface's mode and
// the host's workflow (UIData::ChooseRoot), and a popup's DialogId.

// What the user interface shows: 1 the job's settings, 2 the printer's,
// 3 one page as a dialog, 4 the LAN-fax sheet.
enum UIMode : int { UI_MODE_DOCUMENT = 1, UI_MODE_PRINTER = 2, UI_MODE_DIALOG = 3, UI_MODE_LANFAX = 4 };
// The host's workflow; with 2 (the reduced one) the page model does not
// depend on the controller family.
typedef int Workflow;
// The key of a popup dialog or tabbed popup.
typedef int DialogId;
