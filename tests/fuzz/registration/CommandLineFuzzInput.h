#pragma once
// One fuzz input as the registration program's command line (UTF-16LE, up to
// a NUL), split by the framework and read by PmCommandLineInfo. The options
// it passes on, read again, must give the same header fields, serial-number
// location and no command.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/afx/CWinApp.h"
#include "registration/record/FieldList.h"
#include "registration/wizard/PmCommandLineInfo.h"

namespace commandlinefuzz {

struct Reading {
    FieldList headers;
    PmString location;
    PmString passThrough;
    std::vector<int> commands;
};

inline void Read(const std::u16string& line, Reading& reading) {
    static CWinApp* app = new CWinApp(u"fuzz");
    app->m_lpCmdLine = line;
    PmCommandLineInfo info(&reading.headers);
    app->ParseCommandLine(info);
    info.GetSerialNumberLocation(reading.location);
    info.GetCommands(reading.commands);
    reading.passThrough = info.GetPassThrough();
}

inline bool SameHeaders(const FieldList& a, const FieldList& b) {
    if (a.GetCount() != b.GetCount()) return false;
    for (int i = 1; i <= a.GetCount(); ++i) {  // positions from 1
        if (b.GetValue(a.GetAt(i)->GetTag()) != a.GetValue(a.GetAt(i)->GetTag())) return false;
    }
    return true;
}

inline bool Run(const std::uint8_t* data, std::size_t size) {
    std::u16string line;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const char16_t c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (c == u'\0') break;
        line.push_back(c);
    }
    Reading first, again;
    Read(line, first);
    Read(first.passThrough.str(), again);
    return SameHeaders(first.headers, again.headers) && again.location == first.location && again.commands.empty() &&
           again.passThrough == first.passThrough;
}

}  // namespace commandlinefuzz
