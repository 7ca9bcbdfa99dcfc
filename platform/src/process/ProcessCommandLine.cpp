#include "platform/src/process/ProcessCommandLine.h"

namespace kqplatform {
namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

}  // namespace

std::vector<std::u16string> SplitCommandLine(std::u16string_view line) {
    std::vector<std::u16string> arguments;
    size_t i = 0;
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i == line.size()) return arguments;

    // The program's name: quotes group, backslashes are plain characters.
    std::u16string program;
    bool quoted = false;
    for (; i < line.size(); ++i) {
        if (line[i] == u'"') {
            quoted = !quoted;
        } else if (!quoted && IsBlank(line[i])) {
            break;
        } else {
            program.push_back(line[i]);
        }
    }
    arguments.push_back(program);

    for (;;) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        if (i == line.size()) break;
        std::u16string argument;
        bool inQuotes = false;
        while (i < line.size() && (inQuotes || !IsBlank(line[i]))) {
            if (line[i] == u'\\') {
                size_t count = 0;
                while (i + count < line.size() && line[i + count] == u'\\') ++count;
                i += count;
                if (i < line.size() && line[i] == u'"') {
                    argument.append(count / 2, u'\\');
                    if (count % 2 == 1) {
                        argument.push_back(u'"');
                        ++i;
                    }
                } else {
                    argument.append(count, u'\\');
                }
            } else if (line[i] == u'"') {
                if (inQuotes && i + 1 < line.size() && line[i + 1] == u'"') {
                    argument.push_back(u'"');
                    i += 2;
                } else {
                    inQuotes = !inQuotes;
                    ++i;
                }
            } else {
                argument.push_back(line[i++]);
            }
        }
        arguments.push_back(argument);
    }
    return arguments;
}

}  // namespace kqplatform
