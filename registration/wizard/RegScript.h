#pragma once
// The page-script parser: reads a script from the top, acts on its
// directives and keeps the named lists it reads. Directives that this layer
// does not act on yet are recognised and read over.
#include <functional>
#include <vector>

#include "registration/script/LangCode.h"
#include "registration/script/PmStrStream.h"
#include "registration/script/PmString.h"
#include "registration/script/PmStringList.h"

class FieldList;
class PmFont;
class PmRegPage;
class PmWind;
class RegWind;

// The process-wide reminder flags (REMINDFLAGS).
unsigned& ReminderFlagsInForce();

// The script resource of a language ("PAGES" + code, TEXT, UTF-16LE with a
// byte-order mark) as a new stream the caller deletes. Without one, shows
// "Error Starting No Data File" and ends the program with exit code 1.
PmStrStream* LoadPageScript(const LangCode& language);

// The directive's code (its index in the table), or -1 for an unknown name.
int LookupKeyword(const PmString& name);

class RegScript {
public:
    static constexpr int kMaxIncludeDepth = 16;
    using WindFactory = std::function<RegWind*(PmStrStream&)>;

    RegScript(PmStrStream* stream, const PmString& startText, const LangCode& language);
    RegScript(const RegScript&) = delete;
    RegScript& operator=(const RegScript&) = delete;
    ~RegScript();

    // Parses the given stream (or the current one) to END or its end;
    // always 0.
    int ParseScript(PmStrStream* stream = nullptr);
    // Parses the file as a nested script; a file that does not open is
    // skipped, and so is one nested deeper than kMaxIncludeDepth (a script
    // that includes itself). The path is in the Windows form.
    void IncludeFile(const PmString& path);
    // Clear, then parse the script of another language; 1.
    int Reload(const LangCode& language);
    // Forgets the stream and deletes every list and string table.
    void Clear();
    void Reset();
    // The first list of that name (exact), or null.
    PmStringList* FindList(const PmString& name) const;
    int GetListCount() const { return static_cast<int>(m_lists.size()); }

    // The wizard WIND makes; without a factory a plain RegWind.
    void SetWindFactory(WindFactory factory) { m_windFactory = std::move(factory); }
    // GETCOMMANDLINEHEADERS merges them into the wizard's headers; not owned.
    void SetCommandLineHeaders(const FieldList* headers) { m_commandLineHeaders = headers; }
    RegWind* GetRegWind() const { return m_wizard; }
    // The wizard, which the caller deletes; the parser forgets it.
    RegWind* ReleaseWizard();
    // The page becomes current page and parent; null makes the wizard the parent.
    void SetCurrentPage(PmRegPage* page);
    PmRegPage* GetCurrentPage() const { return m_page; }
    PmWind* GetParent() const { return m_parent; }
    // Lines the registration server sent, read into the page as a nested
    // script: INCLUDE, GETREGISTRY, FIELDFROMINI, LISTFROMINI,
    // GETEXTERNALFIELDS, PREFFILE and pictures from "file:" names are
    // refused with a debug line each.
    void ParseServerText(const PmString& text, PmRegPage* page);

    // The font FONT or USEFONT chose, applied to every control made after it.
    PmFont* GetCurrentFont() const { return m_font; }
    const LangCode& GetLanguage() const { return m_language; }
    const PmString& GetStartText() const { return m_startText; }

private:
    // One directive other than the flow ones; firstEdit as the parse loop keeps it.
    void ExecuteDirective(int code, bool& firstEdit);
    bool Refused(const WCHAR* directive);
    bool RefusesPicture(int pictureArgument);
    void MakePage(int kind);
    void SetFieldDirective(char kind);
    void GetRegistry();
    void FieldFromIni();
    void ListFromIni();
    void ReadConstraintRef();
    void SetConstraintTries();
    void GetExternalFields();
    void Accessibility();
    void Attach();
    // The current font on the controls the directive added to parent after
    // its first `before` children.
    void ApplyFontToNew(PmWind* parent, int before);
    void DeleteLists();
    void Include(PmStrStream& stream);

    PmStrStream* m_stream = nullptr;
    std::vector<PmStringList*> m_lists;
    PmString m_startText;
    LangCode m_language;
    bool m_nested = false;
    bool m_serverText = false;
    int m_includeDepth = 0;
    RegWind* m_wizard = nullptr;
    PmWind* m_parent = nullptr;
    PmRegPage* m_page = nullptr;
    PmRegPage* m_modemPage = nullptr;
    PmFont* m_font = nullptr;
    WindFactory m_windFactory;
    const FieldList* m_commandLineHeaders = nullptr;
};
