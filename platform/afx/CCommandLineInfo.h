#pragma once
// What the program's command line asks of the framework: the standard
// switches and a document name. CWinApp::ParseCommandLine calls ParseParam
// once per argument; a derived class takes the arguments it knows and hands
// the rest to this one.
#include <string>

#include "platform/afx/CObject.h"

class CCommandLineInfo : public CObject {
public:
    enum {
        FileNew,
        FileOpen,
        FilePrint,
        FilePrintTo,
        FileDDE,
        AppRegister,
        AppUnregister,
        FileNothing = -1
    };

    CCommandLineInfo() = default;
    ~CCommandLineInfo() override = default;

    // One argument; flag is set when it began with '/' or '-', which is then
    // removed; last for the last argument. Switches: "p" print, "pt" print
    // to (the printer, driver and port follow), "dde", "Automation",
    // "Embedding", "Register"/"Regserver", "Unregister"/"Unregserver" (case
    // ignored); other switches are ignored. The first other argument is the
    // document's name (FileOpen unless a print switch came first).
    virtual void ParseParam(const WCHAR* param, BOOL flag, BOOL last);
    // The narrow form: the ANSI text widened, then as above.
    virtual void ParseParam(const char* param, BOOL flag, BOOL last);

    BOOL m_bShowSplash = TRUE;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;
    int m_nShellCommand = FileNew;
    std::u16string m_strFileName;
    std::u16string m_strPrinterName;
    std::u16string m_strDriverName;
    std::u16string m_strPortName;

protected:
    // What the last argument settles (a document name opens it), for a
    // derived class that took the last argument itself.
    void ParseLast(BOOL last);

private:
    void ParseFlag(const std::u16string& flag);
    void ParseNonFlag(const std::u16string& text);
    int m_printToArgument = 0;
};
