#pragma once
// The page-script parser: reads a script from the top, acts on its
// directives and keeps the named lists it reads. Directives that this layer
// does not act on yet are recognised and read over.
#include <vector>

#include "registration/LangCode.h"
#include "registration/PmStrStream.h"
#include "registration/PmString.h"
#include "registration/PmStringList.h"

// The script resource of a language ("PAGES" + code, TEXT, UTF-16LE with a
// byte-order mark) as a new stream the caller deletes. Without one, shows
// "Error Starting No Data File" and ends the program with exit code 1.
PmStrStream* LoadPageScript(const LangCode& language);

// The directive's code (its index in the table), or -1 for an unknown name.
int LookupKeyword(const PmString& name);

class RegScript {
public:
    static constexpr int kMaxIncludeDepth = 16;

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

    const LangCode& GetLanguage() const { return m_language; }
    const PmString& GetStartText() const { return m_startText; }

private:
    void DeleteLists();
    void Include(PmStrStream& stream);

    PmStrStream* m_stream = nullptr;
    std::vector<PmStringList*> m_lists;
    PmString m_startText;
    LangCode m_language;
    bool m_nested = false;
    int m_includeDepth = 0;
};
