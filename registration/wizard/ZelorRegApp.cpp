#include "registration/wizard/ZelorRegApp.h"

#include "platform/controls/WinCommonControls.h"
#include "platform/system/WinLocale.h"
#include "platform/windows/WinMessageBox.h"
#include "registration/channels/Displayer.h"
#include "registration/channels/PrintMeDoc.h"
#include "registration/channels/PrintMeView.h"
#include "registration/wizard/RegAppSupport.h"
#include "registration/wizard/RegWind.h"

ZelorRegApp::ZelorRegApp()
    : CWinApp(u"enrolapp"),
      m_headers(new FieldList),
      m_commandLineInfo(new PmCommandLineInfo(m_headers.get())) {}

ZelorRegApp::~ZelorRegApp() {
    DestroyWizard();
    delete gTraceDisplayer;
    gTraceDisplayer = nullptr;
    m_parser.reset();
    m_commandLineInfo.reset();
    m_headers.reset();
}

void ZelorRegApp::AddPrintTemplate() {
    if (m_printTemplate) return;
    m_printTemplate = std::make_unique<CSingleDocTemplate>(128, RUNTIME_CLASS(CPrintMeDoc), RUNTIME_CLASS(CMainFrame),
                                                           RUNTIME_CLASS(CPrintMeView));
    if (m_printTemplate->OpenDocumentFile(nullptr) == nullptr)
        WizardDebugLine(u"ZelorRegApp: the printed form's document could not be made");
}

BOOL ZelorRegApp::InitInstance() {
    INITCOMMONCONTROLSEX controls = {sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    SetRegistryKey(u"PelmarTech");
    AddPrintTemplate();
    m_nCmdShow = SW_HIDE;
    if (gTraceDisplayer == nullptr) gTraceDisplayer = new TextDisplayer;

    ParseCommandLine(*m_commandLineInfo);
    if (!ProcessShellCommand(*m_commandLineInfo)) return FALSE;
    PmString flags;
    m_commandLineInfo->GetFlags(flags);
    m_passThrough = m_commandLineInfo->GetPassThrough();

    SetLanguageAlias(LangCode("CHS"), LangCode("ZH"));
    m_commandLineInfo->GetLanguage(m_language);
    if (m_language == LangCode()) {
        WCHAR name[256] = {};
        GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SABBREVLANGNAME, name, 255);
        PmString upper(name);
        upper.MakeUpper();
        m_language.AssignWide(upper.c_str());
    }
    SetCurrentLanguage(m_language);
    if (!RunWizard(flags)) {
        m_exitCode = 1;
        return FALSE;
    }
    RegWind* wizard = m_parser->GetRegWind();
    wizard->SetRelaunchArguments(m_passThrough);
    if (!wizard->PerformCommandLine(*m_commandLineInfo)) return FALSE;
    wizard->ShowWizard(-1);
    return TRUE;
}

BOOL ZelorRegApp::RunWizard(const PmString& flags) {
    PmStrStream* stream = LoadPageScript(m_language);
    m_parser.reset(new RegScript(stream, flags, m_language));
    m_parser->SetWindFactory([](PmStrStream& line) -> RegWind* { return new ZelorRegWind(line); });
    m_parser->SetCommandLineHeaders(m_headers.get());
    m_parser->ParseScript();
    delete stream;
    m_pMainWnd = m_parser->GetRegWind();
    // The wizard's window is made by the script's WIND directive, which the
    // wizard engine acts on; a script that makes none cannot start.
    if (m_pMainWnd == nullptr) {
        MessageBoxW(nullptr, u"The registration wizard cannot start: its page script defines no wizard window.",
                    u"Error", MB_OK | MB_ICONERROR | MB_TOPMOST);
        return FALSE;
    }
    return TRUE;
}

int ZelorRegApp::ExitInstance() {
    if (m_pMainWnd != nullptr && m_pMainWnd->m_hWnd != nullptr) m_pMainWnd->ShowWindow(SW_HIDE);
    DestroyWizard();
    const int framework = CWinApp::ExitInstance();
    return m_exitCode != 0 ? m_exitCode : framework;
}

void ZelorRegApp::DestroyWizard() {
    if (m_parser != nullptr) delete m_parser->ReleaseWizard();
    m_pMainWnd = nullptr;
}
