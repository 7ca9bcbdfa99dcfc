#pragma once
// One fuzz input as the page script resource: loaded by language and parsed
// to its end. Its INCLUDE lines may name the files of the program folder's
// "pagescript-fuzz" folder (one of them includes itself). The parse must end,
// read nothing past the script, and leave no list or table after Clear.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/WinFile.h"
#include "platform/windows/WinResource.h"
#include "platform/process/WinThread.h"
#include "registration/script/PmStringTable.h"
#include "registration/wizard/RegScript.h"
#include "registration/wizard/RegWind.h"

namespace pagescriptfuzz {

inline std::u16string ProgramFolder() {
    WCHAR path[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH + 1);
    std::u16string folder(path, length);
    return folder.substr(0, folder.rfind(u'\\') + 1);
}

inline void WriteIncludeFile(const std::u16string& folder, const char16_t* name, const std::string& text) {
    const std::u16string path = folder + name;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

// The files INCLUDE "pagescript-fuzz\<name>" finds.
inline void PrepareIncludeFolder() {
    static bool prepared = false;
    if (prepared) return;
    prepared = true;
    const std::u16string folder = ProgramFolder() + u"pagescript-fuzz\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    WriteIncludeFile(folder, u"lists.txt", ">LIST FUZZ\r\none\r\n_\r\n>STRINGTABLE FUZZ ENGL\r\n1 text\\n\r\n>END\r\n");
    WriteIncludeFile(folder, u"self.txt", ">LIST SELF\r\nagain\r\n>INCLUDE pagescript-fuzz\\self.txt\r\n");
    WriteIncludeFile(folder, u"skip.txt", ">SKIP\n>LIST\n>ENDSKIP\n>STRINGTABLE\n");
}

inline bool Run(const std::uint8_t* data, std::size_t size) {
    PrepareIncludeFolder();
    // An exact-size copy: a read past the resource is a sanitizer finding.
    std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[size ? size : 1]);
    if (size) std::copy(data, data + size, bytes.get());
    PlatformRegisterResource(nullptr, u"PAGESEN", u"TEXT", bytes.get(), static_cast<DWORD>(size));
    bool clean = false;
    {
        std::unique_ptr<PmStrStream> stream(LoadPageScript(LangCode("EN")));
        RegScript script(stream.get(), PmString(), LangCode("EN"));
        script.ParseScript();
        delete script.ReleaseWizard();
        script.Clear();
        clean = script.GetListCount() == 0 && TheStringTables().GetCount() == 0;
    }
    PlatformUnregisterResources(nullptr);
    return clean;
}

}  // namespace pagescriptfuzz
