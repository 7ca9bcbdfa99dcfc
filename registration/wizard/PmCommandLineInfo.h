#pragma once
// The wizard's command line, as the driver installer and the reminders write
// it: /NAME=value options (four-letter field tags become header fields and
// are passed on to a restarted wizard), /language=code, FLAGS and
// SSI_SN_LOCATION, the commands REMIND, UNINSTALL and REGSTATUS; everything
// else goes to the framework.
#include <map>
#include <set>
#include <vector>

#include "platform/afx/CCommandLineInfo.h"
#include "registration/record/FieldList.h"
#include "registration/script/LangCode.h"
#include "registration/script/PmString.h"

class PmCommandLineInfo : public CCommandLineInfo {
public:
    enum { kRemind = 0, kUninstall = 1, kRegStatus = 2 };

    // headers receives the four-letter options; not owned.
    explicit PmCommandLineInfo(FieldList* headers);

    using CCommandLineInfo::ParseParam;
    void ParseParam(const WCHAR* param, BOOL flag, BOOL last) override;
    virtual void GetFlags(PmString& out) const { out = m_flags; }
    // "???" when no language option came.
    virtual void GetLanguage(LangCode& out) const { out = m_language; }
    virtual void GetSerialNumberLocation(PmString& out) const { out = m_serialNumberLocation; }
    virtual void GetCommands(std::vector<int>& out) const { out = m_commands; }
    virtual void GetOptions(std::map<PmString, PmString>& out) const { out = m_options; }
    virtual void RegisterCommand(const PmString& name, int index);
    virtual void RegisterOption(const PmString& name);
    // The command's index, or -1 (name upper-cased).
    virtual int LookupCommand(const PmString& name) const;
    virtual bool IsOption(const PmString& name) const;
    virtual void RegisterCommands();

    // The options a restarted wizard is given again: " /NAME=" and the value
    // quoted by Windows' argument rules, so splitting it gives the value back.
    const PmString& GetPassThrough() const { return m_passThrough; }

private:
    void PassOn(const PmString& name, const PmString& value);

    FieldList* m_headers;
    PmString m_flags;
    PmString m_serialNumberLocation;
    PmString m_passThrough;
    LangCode m_language;
    std::vector<int> m_commands;
    std::map<PmString, PmString> m_options;
    std::map<PmString, int> m_commandNames;
    std::set<PmString> m_optionNames;
};

// "value" as one argument by Windows' argument rules: quoted, a quote as \"
// and the backslashes before a quote or the closing quote doubled. A value
// that begins with a quote is wrapped in one more pair, which the option
// reader removes again.
PmString QuoteOptionValue(const PmString& value);
