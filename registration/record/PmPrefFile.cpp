#include "registration/record/PmPrefFile.h"

#include <string>

#include "registration/script/WizardDebugLine.h"

namespace {

bool IsPlainFileName(const PmString& name) {
    if (name.IsEmpty() || name == u"." || name == u"..") return false;
    for (int i = 0; i < name.GetLength(); ++i) {
        const WCHAR c = name.GetAt(i);
        if (c == u'\\' || c == u'/' || c == u':' || c < 0x20) return false;
    }
    return true;
}

}  // namespace

PmPrefFile::PmPrefFile(const PmString& name, bool inProductFolder) {
    PmString path = name;
    if (inProductFolder) {
        if (!IsPlainFileName(name)) {
            WizardDebugLine(PmString(u"PmPrefFile: not a file name of the product folder: ") + name);
            return;
        }
        bool writable = false;
        const PmString folder = GetProductDataFolder(writable);
        if (!writable) return;
        path = folder + PmString(u"\\") + name;
    }
    if (!SetFilePath(path)) {
        WizardDebugLine(u"PmPrefFile: the preferences path is longer than 259 characters; not opened");
        return;
    }
    CFileException error;
    m_opened = Open(m_filePath, modeCreate | modeReadWrite | shareDenyWrite, &error) != FALSE;
    if (!m_opened) WizardDebugLine(PmString(u"PmPrefFile: the preferences file cannot be opened: ") + path);
}

PmPrefFile::~PmPrefFile() = default;

bool PmPrefFile::WriteFields(const FieldList& fields) {
    if (!m_opened) return false;
    std::u16string text;
    for (int i = 1; i <= fields.GetCount(); ++i) {
        const Field* field = fields.GetAt(i);
        WCHAR tag[5];
        field->GetTag().ToWide(tag);
        text += std::u16string(tag, 4) + u":" + field->str() + u"\r\n";
    }
    std::string bytes;
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    try {
        Write(bytes.data(), static_cast<UINT>(bytes.size()));
        return true;
    } catch (const CFileException&) {
        WizardDebugLine(PmString(u"PmPrefFile: the preferences file cannot be written: ") + GetFilePath());
        return false;
    }
}
