#include "registration/wizard/PmCommandLineInfo.h"

#include "registration/script/FieldTag.h"

namespace {

PmString Upper(const PmString& text) {
    PmString upper = text;
    upper.MakeUpper();
    return upper;
}

// A value the option reader takes back as it is: one beginning with a quote
// loses its first and last characters there.
std::u16string Wrapped(const PmString& value) {
    const std::u16string text = value.str();
    return !text.empty() && text[0] == u'"' ? u"\"" + text + u"\"" : text;
}

// text quoted as one argument by Windows' argument rules.
std::u16string ArgumentQuoted(const std::u16string& text) {
    std::u16string quoted = u"\"";
    size_t backslashes = 0;
    for (char16_t c : text) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == u'"' ? 2 * backslashes + 1 : backslashes, u'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, u'\\');
    quoted += u'"';
    return quoted;
}

}  // namespace

PmString QuoteOptionValue(const PmString& value) { return PmString(ArgumentQuoted(Wrapped(value))); }

PmCommandLineInfo::PmCommandLineInfo(FieldList* headers) : m_headers(headers) { RegisterCommands(); }

void PmCommandLineInfo::RegisterCommands() {
    RegisterCommand(PmString(u"REMIND"), kRemind);
    RegisterCommand(PmString(u"UNINSTALL"), kUninstall);
    RegisterCommand(PmString(u"REGSTATUS"), kRegStatus);
}

void PmCommandLineInfo::RegisterCommand(const PmString& name, int index) { m_commandNames[Upper(name)] = index; }

void PmCommandLineInfo::RegisterOption(const PmString& name) { m_optionNames.insert(Upper(name)); }

int PmCommandLineInfo::LookupCommand(const PmString& name) const {
    auto found = m_commandNames.find(Upper(name));
    return found != m_commandNames.end() ? found->second : -1;
}

bool PmCommandLineInfo::IsOption(const PmString& name) const { return m_optionNames.count(Upper(name)) != 0; }

void PmCommandLineInfo::PassOn(const PmString& name, const PmString& value) {
    if (!m_passThrough.IsEmpty()) m_passThrough += u' ';
    // A name with a blank or quote is quoted with its value as one argument.
    if (name.str().find_first_of(u" \t\"") != std::u16string::npos) {
        m_passThrough += PmString(ArgumentQuoted(u"/" + name.str() + u"=" + Wrapped(value)));
    } else {
        m_passThrough += PmString(u"/") + name + PmString(u"=") + QuoteOptionValue(value);
    }
}

void PmCommandLineInfo::ParseParam(const WCHAR* param, BOOL flag, BOOL last) {
    const PmString argument(param);
    PmString name = argument;
    PmString value;
    const int equals = argument.Find(u'=');
    if (equals > 0) {
        name = argument.Left(equals);
        value = argument.Mid(equals + 1);
        if (value.GetAt(0) == u'"') value = value.GetLength() >= 2 ? value.Mid(1, value.GetLength() - 2) : PmString();
    }
    bool taken = true;
    if (equals > 0 && name == u"language") {
        m_language.AssignWide(value.c_str());
    } else if (equals > 0 && name == u"SSI_SN_LOCATION") {
        m_serialNumberLocation = value;
        m_passThrough += PmString(u" /SSI_SN_LOCATION=") + QuoteOptionValue(value);
    } else if (equals > 0 && name == u"FLAGS") {
        m_flags = value;
    } else if (name.GetLength() == 4 && !value.IsEmpty() && name != u"PROD") {
        FieldTag tag;
        tag.AssignWide(name.c_str());
        if (m_headers != nullptr) m_headers->SetValue(tag, value);
        PassOn(name, value);
    } else if (!value.IsEmpty()) {
        if (IsOption(name)) m_options[Upper(name)] = value;
    } else {
        const int command = LookupCommand(name);
        if (command >= 0) {
            m_commands.push_back(command);
        } else {
            taken = false;
        }
    }
    if (taken) {
        ParseLast(last);
    } else {
        CCommandLineInfo::ParseParam(param, flag, last);
    }
}
