#pragma once
// The Internet shortcuts of the configuration: ".url" files in the Start
// menu's programs folder (types 0 and 1) and the favourites (0 and 2).
#include "utilities/ground/CZString.h"

struct InstallerSettings;
class ByteBuffer;
class PathVariableTable;

// The file's bytes: "[InternetShortcut]\n\nURL=<url>" in UTF-8, one NUL.
ByteBuffer InternetShortcutBytes(const CZString& url);

// One file per definition and folder variable that exists; a file that
// cannot be written is skipped.
void CreateInternetShortcuts(const InstallerSettings& settings, const PathVariableTable& variables);
