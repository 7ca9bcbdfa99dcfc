#pragma once
// The installation report: an XHTML page of the installation's outcome, the
// installed and failed items and their errors, written as UTF-8 (and one
// NUL) into status.htm, into a template of the same name when it holds all
// eleven markers. Every text put in is escaped for XHTML before the path
// variables are expanded in the whole page.
#include "utilities/ground/CZString.h"

struct InstallerChoice;
class PathVariableTable;

// The markers, in the order of the pieces that replace them.
extern const WCHAR* const kStatusPageMarkers[11];

// &, <, > and " as XHTML entities.
CZString EscapeXhtml(const CZString& text);

// False, nothing written, for outcome 0 or no elements; else true when the
// report file exists after writing.
bool WriteStatusPage(int outcome, const CZString& reportPath, const PathVariableTable& variables, int installType,
                     const InstallerChoice& choice);
