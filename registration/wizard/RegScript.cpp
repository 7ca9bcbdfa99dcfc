#include "registration/wizard/RegScript.h"

#include <cstdlib>
#include <string>

#include "platform/files/WinFile.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/windows/WinResource.h"
#include "platform/system/WinString.h"
#include "platform/process/WinThread.h"
#include "registration/elements/PageBackground.h"
#include "registration/script/PageScriptDirectiveRows.h"
#include "registration/wizard/RegWind.h"
#include "registration/wizard/ResUpdate.h"
#include "registration/script/PmStringTable.h"
#include "registration/script/ScriptReader.h"

namespace {

// The codes of the directives this layer acts on.
const int kList = LookupKeyword(PmString(u"LIST"));
const int kStringTable = LookupKeyword(PmString(u"STRINGTABLE"));
const int kSkip = LookupKeyword(PmString(u"SKIP"));
const int kEndSkip = LookupKeyword(PmString(u"ENDSKIP"));
const int kInclude = LookupKeyword(PmString(u"INCLUDE"));
const int kEnd = LookupKeyword(PmString(u"END"));

// WIND and the page directives: windows that take no font.
bool IsWindowDirective(int code) {
    static const int codes[] = {LookupKeyword(PmString(u"WIND")), LookupKeyword(PmString(u"PAGE")),
                                LookupKeyword(PmString(u"METHODPAGE")), LookupKeyword(PmString(u"MODEMPAGE"))};
    for (int known : codes)
        if (code == known) return true;
    return false;
}

// The program's own folder, with its trailing backslash.
PmString ProgramFolder() {
    WCHAR path[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH + 1);
    if (length == 0 || length > MAX_PATH) return PmString();
    PmString folder(path, static_cast<int>(length));
    return folder.Left(folder.ReverseFind(u'\\') + 1);
}

}  // namespace

int LookupKeyword(const PmString& name) {
    for (int code = 0; code < PageScriptDirectiveRows::kCount; ++code) {
        if (name == PageScriptDirectiveRows::kNames[code]) return code;
    }
    return -1;
}

PmStrStream* LoadPageScript(const LangCode& language) {
    HRSRC resource = FindLanguageResource(u"PAGES", u"TEXT", language);
    if (!resource) {
        MessageBoxW(nullptr, u"Error Starting No Data File", u"Error", MB_OK | MB_TOPMOST);
        std::exit(1);
    }
    const BYTE* bytes = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, resource)));
    const DWORD characters = bytes ? SizeofResource(nullptr, resource) / 2 : 0;
    std::u16string text(characters, u'\0');
    for (DWORD i = 0; i < characters; ++i) text[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return new PmStrStream(std::move(text));
}

RegScript::RegScript(PmStrStream* stream, const PmString& startText, const LangCode& language) {
    Reset();
    m_stream = stream;
    m_startText = startText;
    m_language = language;
}

RegScript::~RegScript() {
    if (m_wizard != nullptr) m_wizard->SetParser(nullptr);
    DeleteLists();
}

void RegScript::Reset() {
    m_language = LangCode("EN");
    m_stream = nullptr;
    m_startText.Empty();
    m_nested = false;
    m_page = nullptr;
    m_modemPage = nullptr;
    m_font = nullptr;
    m_parent = m_wizard;
    PageBackgroundInForce().colour.reset();
}

void RegScript::DeleteLists() {
    for (PmStringList* list : m_lists) delete list;
    m_lists.clear();
}

void RegScript::Clear() {
    m_stream = nullptr;
    m_page = nullptr;
    m_modemPage = nullptr;
    m_font = nullptr;
    m_parent = m_wizard;
    DeleteLists();
    ClearStringTables();
}

PmStringList* RegScript::FindList(const PmString& name) const {
    for (PmStringList* list : m_lists) {
        if (list->GetName() == name) return list;
    }
    return nullptr;
}

int RegScript::ParseScript(PmStrStream* stream) {
    if (stream) m_stream = stream;
    int skipDepth = 0;
    bool ended = false;
    bool firstEdit = false;
    while (m_stream && !ended && !m_stream->AtEnd()) {
        for (int c = m_stream->Get(); c != PmStrStream::kEnd && c != '>'; c = m_stream->Get()) {
        }
        PmString name = ReadWord(*m_stream);
        int leading = 0;
        while (name.GetAt(leading) == u'>') ++leading;
        name = name.Mid(leading);
        const int code = LookupKeyword(name);
        if (skipDepth > 0) {
            if (code == kSkip) ++skipDepth;
            else if (code == kEndSkip) --skipDepth;
            continue;
        }
        if (code == kSkip) {
            skipDepth = 1;
        } else if (code == kEnd) {
            ended = true;
        } else if (code == kList) {
            PmStringList* list = new PmStringList;
            list->ReadFromScript(*m_stream);
            m_lists.push_back(list);
        } else if (code == kStringTable) {
            new PmStringTable(*m_stream);  // the registry keeps it
        } else if (code == kInclude) {
            if (Refused(u"INCLUDE")) continue;
            const PmString file = ReadPlainWord(*m_stream);
            SkipRestOfLine(*m_stream);
            const PmString folder = ProgramFolder();
            // A path past the platform's limit is skipped like a missing file.
            if (!file.IsEmpty() && !folder.IsEmpty() && folder.GetLength() + file.GetLength() < MAX_PATH) {
                IncludeFile(folder + file);
            }
        } else if (code >= 0) {
            PmWind* parent = m_parent;
            const int before = parent != nullptr ? parent->GetChildCount() : 0;
            try {
                ExecuteDirective(code, firstEdit);
            } catch (const RegWindLoadedUpdate&) {
                // The stored update was read in place of the rest of this
                // script, to its end.
                if (m_nested) throw;
                m_stream = nullptr;
                return 0;
            }
            if (!IsWindowDirective(code)) ApplyFontToNew(parent, before);
        }
    }
    if (m_wizard != nullptr) {
        m_wizard->SetDefaultHeaders();
        if (!m_nested) m_wizard->GoToFirstPage();
    }
    return 0;
}

void RegScript::IncludeFile(const PmString& path) {
    if (m_includeDepth >= kMaxIncludeDepth) return;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    // Single-byte text read in text mode: each byte one character, CR LF
    // read as LF.
    std::u16string text;
    BYTE buffer[4096];
    DWORD got = 0;
    bool carriageReturn = false;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        for (DWORD i = 0; i < got; ++i) {
            if (carriageReturn && buffer[i] != '\n') text += u'\r';
            carriageReturn = buffer[i] == '\r';
            if (!carriageReturn) text += static_cast<char16_t>(buffer[i]);
        }
    }
    if (carriageReturn) text += u'\r';
    CloseHandle(file);
    PmStrStream stream(std::move(text));
    Include(stream);
}

void RegScript::Include(PmStrStream& stream) {
    PmStrStream* saved = m_stream;
    const bool wasNested = m_nested;
    m_nested = true;
    ++m_includeDepth;
    try {
        ParseScript(&stream);
    } catch (const RegWindLoadedUpdate&) {
        --m_includeDepth;
        m_nested = wasNested;
        m_stream = saved;
        throw;
    }
    --m_includeDepth;
    m_nested = wasNested;
    m_stream = saved;
}

int RegScript::Reload(const LangCode& language) {
    Clear();
    m_language = language;
    PmStrStream* stream = LoadPageScript(language);
    ParseScript(stream);
    delete stream;
    m_stream = nullptr;
    return 1;
}
