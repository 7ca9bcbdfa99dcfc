// Windows path syntax: absolute forms, normalisation and formatting.
#include <unistd.h>
#include "platform/src/files/PathResolve.h"
#include "platform/src/files/PathText.h"
#include "platform/system/WinError.h"
#include "platform/files/WinPath.h"

namespace kqplatform {
namespace {

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

bool IsWildcard(char16_t c) { return c == u'*' || c == u'?'; }

bool IsValidName(std::u16string_view name, bool wildcards) {
    for (char16_t c : name) {
        if (c < 0x20 || c == u'<' || c == u'>' || c == u':' || c == u'"' || c == u'|') return false;
        if (IsWildcard(c) && !wildcards) return false;
    }
    return true;
}

std::vector<std::u16string> SplitComponents(std::u16string_view text) {
    std::vector<std::u16string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = start;
        while (end < text.size() && !IsSeparator(text[end])) ++end;
        if (end > start) parts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

}  // namespace

std::u16string CurrentDirectoryWindows() {
    std::string folder(4096, '\0');
    if (getcwd(folder.data(), folder.size()) == nullptr) return u"C:\\";
    folder.resize(folder.find('\0'));
    return PlatformLinuxPathToWindows(folder);
}

bool ParseWindowsPath(std::u16string_view input, unsigned flags, WindowsPath& out, DWORD& error) {
    std::u16string text(input);
    if (text.empty()) {
        error = ERROR_PATH_NOT_FOUND;
        return false;
    }
    if (text[0] == u'/' && (text.size() == 1 || !IsSeparator(text[1]))) {
        text = PlatformLinuxPathToWindows(NarrowPath(text));
    }
    for (char16_t& c : text) {
        if (c == u'/') c = u'\\';
    }
    if (text.compare(0, 4, u"\\\\?\\") == 0) {
        text.erase(0, 4);
        if (text.size() >= 4 && EqualNoCase(std::u16string_view(text).substr(0, 4), u"UNC\\")) {
            text = u"\\\\" + text.substr(4);
        }
    } else if (text.compare(0, 4, u"\\\\.\\") == 0) {
        // The device namespace has no files behind it here.
        error = ERROR_PATH_NOT_FOUND;
        return false;
    }

    WindowsPath result;
    std::u16string_view rest;
    if (text.compare(0, 2, u"\\\\") == 0) {
        size_t serverEnd = text.find(u'\\', 2);
        size_t shareEnd = serverEnd == std::u16string::npos ? serverEnd : text.find(u'\\', serverEnd + 1);
        if (serverEnd == std::u16string::npos || serverEnd == 2 || shareEnd == serverEnd + 1) {
            error = ERROR_BAD_NETPATH;
            return false;
        }
        result.unc = true;
        result.server = text.substr(2, serverEnd - 2);
        result.share = text.substr(serverEnd + 1, shareEnd == std::u16string::npos
                                                      ? std::u16string::npos
                                                      : shareEnd - serverEnd - 1);
        if (result.share.empty()) {
            error = ERROR_BAD_NETPATH;
            return false;
        }
        rest = shareEnd == std::u16string::npos ? std::u16string_view()
                                                : std::u16string_view(text).substr(shareEnd);
    } else if (text.size() >= 2 && IsLetter(text[0]) && text[1] == u':') {
        result.drive = FoldCase(text[0]);
        rest = std::u16string_view(text).substr(2);
        if (rest.empty() || !IsSeparator(rest[0])) {
            WindowsPath current;
            DWORD ignored = 0;
            if (ParseWindowsPath(CurrentDirectoryWindows(), 0, current, ignored) && !current.unc &&
                current.drive == result.drive) {
                result.parts = current.parts;
            }
        }
    } else {
        if (!ParseWindowsPath(CurrentDirectoryWindows(), 0, result, error)) return false;
        result.trailingSeparator = false;
        if (IsSeparator(text[0])) result.parts.clear();
        rest = text;
    }

    std::vector<std::u16string> parts = SplitComponents(rest);
    const bool trailing = !rest.empty() && IsSeparator(rest.back());
    if (!trailing && !parts.empty() && parts.back() != u"." && parts.back() != u"..") {
        std::u16string& last = parts.back();
        bool pattern = (flags & kParseWildcardsInLast) &&
                       last.find_first_of(u"*?") != std::u16string::npos;
        if (!pattern) {
            while (!last.empty() && (last.back() == u'.' || last.back() == u' ')) last.pop_back();
            if (last.empty()) parts.pop_back();
        }
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::u16string& part = parts[i];
        if (part == u".") continue;
        if (part == u"..") {
            if (!result.parts.empty()) result.parts.pop_back();
            continue;
        }
        bool wildcards = (flags & kParseWildcardsInLast) && i + 1 == parts.size();
        if ((flags & kParseCheckNames) && !IsValidName(part, wildcards)) {
            error = ERROR_INVALID_NAME;
            return false;
        }
        result.parts.push_back(part);
    }
    result.trailingSeparator = trailing && !result.parts.empty();
    out = std::move(result);
    return true;
}

std::u16string FormatWindowsPath(const WindowsPath& path) {
    std::u16string text;
    if (path.unc) {
        text = u"\\\\" + path.server + u"\\" + path.share;
    } else {
        text.push_back(path.drive);
        text.push_back(u':');
        if (path.parts.empty()) text.push_back(u'\\');
    }
    for (const std::u16string& part : path.parts) {
        text.push_back(u'\\');
        text += part;
    }
    if (path.trailingSeparator) text.push_back(u'\\');
    return text;
}

}  // namespace kqplatform
