#include "lanfax/ldapphonebook/OldPhonebook.h"
#include "environment/User.h"
#include "platform/files/WinFile.h"
#include "platform/registry/WinProfile.h"

namespace {

constexpr int kPathRoom = 260;

bool Exists(const CZString& path) {
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

CZString Join(CZString folder, const WCHAR* name) {
    folder.TrimRight(u'\\');
    CZString path;
    path.Format(u"%s\\%s", folder.c_str(), name);
    return path;
}

CZString OldFile() {
    WCHAR windows[kPathRoom] = {};
    const UINT length = GetWindowsDirectoryW(windows, kPathRoom);
    if (length > 0 && length < kPathRoom) {
        const CZString ini = Join(CZString(windows), u"faxsetup.ini");
        if (Exists(ini)) {
            char named[kPathRoom] = {};
            GetPrivateProfileStringA("Fax Setup", "Phonebook", "", named, kPathRoom,
                                     ini.GetAsMultiByte().data());
            const CZString file(named);
            if (!file.IsEmpty() && Exists(file)) return file;
        }
    }
    WCHAR temp[kPathRoom] = {};
    const DWORD tempLength = GetTempPathW(kPathRoom, temp);
    if (tempLength > 0 && tempLength < kPathRoom) {
        const CZString file = Join(CZString(temp), u"default.pb");
        if (Exists(file)) return file;
    }
    return CZString();
}

}  // namespace

OldPhonebook::OldPhonebook() {
    const CZString personal = User(u"PrinterDriver").GetPersonalFolder();
    m_zpdFile = Join(personal, u"default.pb");
    if (!Exists(m_zpdFile)) {
        m_zpdFile.Empty();
        m_oldFile = OldFile();
        if (!m_oldFile.IsEmpty()) {
            const CZString name = m_oldFile.Mid(m_oldFile.ReverseFind(u'\\') + 1);
            m_oldInNewLocation = Join(personal, name.c_str());
        }
    }
    m_newFile = Join(personal, u"default.zpb");
}

CZString OldPhonebook::MoveOldFileToNewLocation() const {
    if (!m_oldFile.IsEmpty() && CopyFileW(m_oldFile, m_oldInNewLocation, TRUE)) return m_oldInNewLocation;
    return m_newFile;
}
