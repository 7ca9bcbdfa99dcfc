#pragma once
// The wizard's removal of itself: the program file (a deleter program, or a
// delete at the next restart), the downloaded updates, the product registry
// key and the data file.
#include "platform/registry/WinRegistry.h"
#include "registration/script/FieldTag.h"
#include "registration/script/PmString.h"
#include "registration/wizard/UpdateFolder.h"

// The deleter, else the delete at the next restart; the update folder in
// either case.
void DeleteSelf(bool removeFolderSwitch);
// Starts the program resource "APPDELETER" ("CODE"); false without one.
bool RunDeleter(bool removeFolderSwitch);
// NT: the program file in the pending renames; 9x: "NUL=<short path>" in
// the "[rename]" section of the Windows folder's WININIT.INI.
void ScheduleSelfDelete();
// Adds "NUL=<shortPath>" to the "[rename]" section of the file.
bool AddWininitDelete(const PmString& iniPath, const PmString& shortPath);
// Deletes the files of the update folder and the folders above it while
// empty, up to "Pelmartech": only for a folder inside the updates tree of
// the application-data folder, with "." and ".." resolved and no symbolic
// link on the way; anything else deletes nothing.
void DeleteUpdateFolder();
// The key (read, create-subkey, set-value) and, with withSubkeys, all below it.
bool DeleteRegistryKey(HKEY root, const PmString& path, bool withSubkeys);
// The key and all below it, then each parent while it has no subkeys.
void DeleteKeyAndEmptyParents(HKEY root, const PmString& path);
// Deletes the data file when no product other than this one has a list.
void DeleteDataFileIfEmpty(const PmString& name, const FieldTag& manufacturer, const FieldTag& product);
