#pragma once
// The startup definition file "StartupCore.xml" (or "ZelorStartupCore.xml")
// beside the program: opened once at start, and read for the current menu
// class into the record DataBin at every class change.
#include <memory>

#include "platform/system/WinTypes.h"
#include "startup/DataBin.h"
#include "utilities/ground/CZString.h"
#include "utilities/xmlparser/MicrosoftXmlParser.h"
#include "utilities/xmlparser/XmlDom.h"

// An error that ends the program's start; StartupErrorReport shows it.
struct StartupStartError {
    enum Kind {
        kNoXmlParser,   // the parser cannot be made (last error ERROR_NO_TOKEN)
        kCannotParse,   // the file is missing or not well-formed
        kOther          // anything else: the last error's display text
    };
    Kind kind;
    DWORD lastError;
};

// The message box of a start error, without owner, with the error icon.
void ReportStartupError(const StartupStartError& error);

class StartupDocument {
public:
    // Makes the program's folder (without a trailing backslash) current,
    // parses the definition file and works out the media root. Raises
    // StartupStartError.
    explicit StartupDocument(const CZString& programFolder);
    ~StartupDocument();
    StartupDocument(const StartupDocument&) = delete;
    StartupDocument& operator=(const StartupDocument&) = delete;

    XmlDomNode& Root() { return *m_root; }
    // The program's folder, without a trailing backslash.
    const CZString& ProgramFolder() const { return m_programFolder; }
    // The program's folder with DirectoryLevel levels taken off; empty when
    // no backslash is left.
    const CZString& MediaRoot() const { return m_mediaRoot; }

    // The first element of name below the document element: its text, cut
    // to most characters; false when there is none.
    bool GlobalText(const WCHAR* name, CZString& text, int most);

private:
    std::unique_ptr<MicrosoftXmlParser> m_parser;
    std::unique_ptr<XmlDomNode> m_root;
    CZString m_programFolder;
    CZString m_mediaRoot;
};

// The executable's folder, without a trailing backslash.
CZString StartupProgramFolder();

// Reads the current menu class of the document into the record. False when
// a required element was missing (what was read stays; the later steps are
// not done).
bool ReadStartupDefinition(DataBin& bin, StartupDocument& document);

// The program's document, set by WinMain while it lives.
StartupDocument* StartupDefinitionDocument();
void SetStartupDefinitionDocument(StartupDocument* document);
