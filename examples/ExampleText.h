// What the examples share: their command lines, paths and output are in the
// locale's encoding, UTF-8 (CZString's narrow forms are the ANSI code
// page's, Windows-1252 by default); their options; the product data fault;
// how a failure is said (one line on standard error, with its cause).
#pragma once

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "platform/files/WinFile.h"
#include "platform/system/WinError.h"
#include "platform/system/WinFormatMessage.h"
#include "platform/system/WinString.h"
#include "utilities/ground/CZString.h"
#include "utilities/ground/ZelorException.h"

inline CZString FromUtf8(const std::string& text) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    if (size <= 0) return CZString();
    std::vector<WCHAR> wide(static_cast<size_t>(size), u'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), size);
    return CZString(wide.data());
}

inline std::string Utf8(const CZString& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return std::string();
    std::string narrow(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &narrow[0], size, nullptr, nullptr);
    narrow.resize(static_cast<size_t>(size) - 1);
    return narrow;
}

// The system's words for an error (GetLastError), without the line end.
inline std::string SystemText(DWORD error) {
    WCHAR text[256] = {};
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                        text, 256, nullptr);
    std::string said = Utf8(CZString(std::u16string(text, length).c_str()));
    while (!said.empty() && (said.back() == '\n' || said.back() == '\r')) said.pop_back();
    return said.empty() ? "error " + std::to_string(error) : said;
}

// A command line: the options ("--help", and "--cancel" where the program
// takes it) among the other arguments; "--" ends the options, so a folder
// whose name starts with "-" can be named.
struct ExampleArguments {
    bool help = false;
    bool cancel = false;
    std::vector<std::string> positional;
    std::string fault;  // an option the program does not know
};

inline ExampleArguments ReadExampleArguments(int argc, char** argv, bool takesCancel) {
    ExampleArguments arguments;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (options && std::strcmp(argument, "--") == 0) {
            options = false;
        } else if (options && argument[0] == '-' && argument[1] != '\0') {
            if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
                arguments.help = true;
            } else if (takesCancel && std::strcmp(argument, "--cancel") == 0) {
                arguments.cancel = true;
            } else if (arguments.fault.empty()) {
                arguments.fault = std::string("unknown option \"") + argument + "\"";
            }
        } else {
            arguments.positional.emplace_back(argument);
        }
    }
    return arguments;
}

// Why a queue's model has no product data: its driver folder lacks the
// product cabinet, or the cabinet lacks the model.
inline std::string NoProductData(const std::string& queue, const std::string& model, const CZString& cabinet) {
    if (GetFileAttributesW(cabinet.c_str()) == INVALID_FILE_ATTRIBUTES)
        return "queue \"" + queue + "\": its driver has no product cabinet: " + Utf8(cabinet) +
               " is missing (an installed driver carries its model's product cabinet in its driver folder)";
    return "queue \"" + queue + "\": its model \"" + model + "\" (zModelId) is not in the product data of its driver (" +
           Utf8(cabinet) + ")";
}

// The text on one line: each run of line breaks and tabs becomes one blank.
inline std::string OneLine(const std::string& text) {
    std::string line;
    bool broken = false;
    for (char c : text) {
        if (c == '\r' || c == '\n' || c == '\t') {
            broken = true;
            continue;
        }
        if (broken && !line.empty() && line.back() != ' ' && c != ' ') line += ' ';
        broken = false;
        line += c;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

// What an exception says to a user: its cause (a library's exception's
// description goes to the debug output, KQ_DEBUG_OUTPUT=1).
inline std::string CauseOf(const std::exception& e) {
    return Utf8(ZelorException::ReportExceptionForUserDisplay(e));
}

// A failure, as every example says it: "error: " and the text, one line of
// standard error.
inline void PrintFailure(const std::string& text) { std::fprintf(stderr, "error: %s\n", OneLine(text).c_str()); }
