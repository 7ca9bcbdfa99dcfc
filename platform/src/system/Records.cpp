// The machine root's record files: one append per line, so lines of several
// processes never mix.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <string>
#include <vector>

#include "platform/system/MachineRoot.h"
#include "platform/system/PlatformRecords.h"
#include "platform/src/files/PathText.h"

namespace {

// Off at the start, and checked by appending alone: PlatformReadRecords reads whatever is there
// regardless.
std::atomic<bool> g_recordToRoot{false};

// Keeps tabs and line ends out of the stored field, since those separate fields and lines. The
// backslash is doubled too; otherwise a field holding a backslash and a "t" would come back as a
// tab.
std::string Escaped(const std::u16string& field) {
    std::u16string text;
    for (char16_t c : field) {
        switch (c) {
        case u'\\': text += u"\\\\"; break;
        case u'\t': text += u"\\t"; break;
        case u'\r': text += u"\\r"; break;
        case u'\n': text += u"\\n"; break;
        default: text += c;
        }
    }
    return kqplatform::NarrowPath(text);
}

std::u16string Unescaped(const std::string& field) {
    const std::u16string text = kqplatform::WidePath(field);
    std::u16string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (text[i] != u'\\' || i + 1 == text.size()) {
            plain += text[i];
            continue;
        }
        const char16_t next = text[++i];
        // Characters other than t, r and n stand for themselves, which also turns a doubled
        // backslash back into one.
        plain += next == u't' ? u'\t' : next == u'r' ? u'\r' : next == u'n' ? u'\n' : next;
    }
    return plain;
}

std::string RecordsFolder() { return PlatformMachineRoot() + "/records"; }

}  // namespace

void PlatformRecordToMachineRoot(BOOL on) { g_recordToRoot.store(on != FALSE); }

BOOL PlatformRecordsToMachineRoot() { return g_recordToRoot.load() ? TRUE : FALSE; }

// Does nothing while recording is off. Failures are not reported: the caller can't tell whether
// the line was stored.
void PlatformAppendRecord(const char* name, const std::vector<std::u16string>& fields) {
    if (!g_recordToRoot.load() || name == nullptr) return;
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) line += (i ? "\t" : "") + Escaped(fields[i]);
    line += "\n";
    const std::string folder = RecordsFolder();
    // Fails harmlessly when the folder exists; if it can't be made, the open below fails and the
    // record is dropped.
    mkdir(folder.c_str(), 0777);
    // O_APPEND moves each write to the current end of the file, and the line goes out in a single
    // write, so processes don't overwrite each other's records.
    const int file = open((folder + "/" + name).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (file < 0) return;
    const ssize_t written = write(file, line.data(), line.size());
    (void)written;
    close(file);
}

// Gives one list of fields per line; a file that can't be opened gives no lines.
std::vector<std::vector<std::u16string>> PlatformReadRecords(const char* name) {
    std::vector<std::vector<std::u16string>> lines;
    if (name == nullptr) return lines;
    std::ifstream file(RecordsFolder() + "/" + name);
    std::string line;
    while (std::getline(file, line)) {
        std::vector<std::u16string> fields;
        size_t start = 0;
        for (;;) {
            const size_t tab = line.find('\t', start);
            // Splits on the raw tab first and unescapes each piece afterwards; the other way
            // round, a tab inside a field would split it. An empty line yields one empty field.
            fields.push_back(Unescaped(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start)));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        lines.push_back(std::move(fields));
    }
    return lines;
}
