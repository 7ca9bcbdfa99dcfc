#include "installer/installer2/steps/InternetShortcuts.h"

#include "installer/installer2/records/InstallerContext.h"
#include "installer/installer2/records/PathVariableTable.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"
#include "utilities/utilitiesdll/files/SimpleFile.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

namespace {

void WriteShortcut(const PathVariableTable& variables, const ShortcutDefinition& shortcut, const WCHAR* rootVariable) {
    if (!variables.Contains(CZString(rootVariable))) return;
    CZString name = TextResourceLoader::LoadStringFromResourceIdString(shortcut.name);
    variables.Expand(name);
    CZString folder = TextResourceLoader::LoadStringFromResourceIdString(shortcut.path);
    variables.Expand(folder);
    CZString url = shortcut.url;
    variables.Expand(url);
    CZString file;
    file.Format(u"%s\\%s\\%s.url", variables.GetValue(CZString(rootVariable)).c_str(), folder.c_str(), name.c_str());
    variables.Expand(file);
    CZString parent = ZelorUtilities::getPathFromFileName(file);
    parent.TrimRight(u'\\');
    if (!parent.IsEmpty() && !OperatingSystem::FileExists(parent)) OperatingSystem::CreateDirectoryW(parent);
    try {
        SimpleFile(file, SimpleFile::RawBytes).WriteTheFile(InternetShortcutBytes(url));
    } catch (...) {
    }
}

}  // namespace

ByteBuffer InternetShortcutBytes(const CZString& url) {
    CZString text;
    text.Format(u"[InternetShortcut]\n\nURL=%s", url.c_str());
    return ZelorUtilities::UTF8_Encode(text.c_str(), -1);
}

void CreateInternetShortcuts(const InstallerSettings& settings, const PathVariableTable& variables) {
    for (const ShortcutDefinition& shortcut : settings.shortcuts) {
        if (shortcut.type == 0 || shortcut.type == 1) WriteShortcut(variables, shortcut, u"!STARTMENUPROGRAMSDIR!");
        if (shortcut.type == 0 || shortcut.type == 2) WriteShortcut(variables, shortcut, u"!FAVORITESDIR!");
    }
}
