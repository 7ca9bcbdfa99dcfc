#pragma once
// The registration program's application object: it reads the command line,
// chooses the language, loads that language's page script and runs the
// wizard the script describes.
#include <memory>

#include "platform/afx/CWinApp.h"
#include "registration/record/FieldList.h"
#include "registration/script/LangCode.h"
#include "registration/wizard/PmCommandLineInfo.h"
#include "platform/afx/CSingleDocTemplate.h"
#include "registration/wizard/RegScript.h"

class ZelorRegApp : public CWinApp {
public:
    ZelorRegApp();
    ~ZelorRegApp() override;

    // True when the wizard runs; false when the shell command declined to go
    // on or the wizard could not start (ExitInstance then gives 1).
    BOOL InitInstance() override;
    // Hides and destroys a wizard still there, then the framework's exit.
    int ExitInstance() override;
    // Loads and parses the page script of the application's language; true
    // when it made the wizard's window.
    BOOL RunWizard(const PmString& flags);
    // The printed form's template (resource 128) with its document, frame
    // and view, which the mail and fax methods print through.
    void AddPrintTemplate();
    CSingleDocTemplate* GetPrintTemplate() const { return m_printTemplate.get(); }

    const LangCode& GetLanguage() const { return m_language; }
    const FieldList& GetHeaders() const { return *m_headers; }
    const PmString& GetPassThrough() const { return m_passThrough; }
    const PmCommandLineInfo& GetCommandLineInfo() const { return *m_commandLineInfo; }
    RegScript* GetParser() const { return m_parser.get(); }

private:
    void DestroyWizard();
    std::unique_ptr<RegScript> m_parser;
    std::unique_ptr<CSingleDocTemplate> m_printTemplate;
    LangCode m_language;
    std::unique_ptr<FieldList> m_headers;
    PmString m_passThrough;
    std::unique_ptr<PmCommandLineInfo> m_commandLineInfo;
    int m_exitCode = 0;
};
