#pragma once
// The keywords of the feature and value dictionaries, and the texts of a
// page, area or popup that are one of them: what a user reads where the
// product's words belong.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/PickOneTestSupport.h"
#include "tests/kqgui/TvTabTestSupport.h"
#include "utilities/debuggingandexceptions/Exceptions.h"
#include "platform/PlatformTesting.h"
#include "platform/controls/WinListView.h"
#include "platform/controls/WinPropSheet.h"
#include "platform/controls/WinTreeView.h"

#ifndef KQ_DICTIONARY_ROWS
#error "KQ_DICTIONARY_ROWS names the folder of FeatureDictionary.tsv and ValueDictionary.tsv"
#endif

namespace kqguitest {

// A keyword that reads as words or as a number ("On", "Yes", "AM", "Adobe
// RGB", "2") is what the product shows for it too; it does not count.
inline bool KeywordReadsAsWords(const std::string& keyword) {
    if (keyword.empty() || keyword.find(' ') != std::string::npos) return true;
    bool digits = true, word = std::isupper(static_cast<unsigned char>(keyword[0])) != 0;
    for (char c : keyword) {
        digits = digits && std::isdigit(static_cast<unsigned char>(c)) != 0;
        word = word && std::isalpha(static_cast<unsigned char>(c)) != 0;
    }
    return digits || word;
}

// The "keyword" column of one dictionary table; the header line names the
// columns, "#" starts a comment.
inline void ReadKeywordColumn(const std::string& path, std::set<std::string>& keywords) {
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << path;
    std::string line;
    int column = -1;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cells;
        std::stringstream split(line);
        for (std::string cell; std::getline(split, cell, '\t');) cells.push_back(cell);
        if (column < 0) {
            for (size_t i = 0; i < cells.size(); ++i) {
                if (cells[i] == "keyword") column = static_cast<int>(i);
            }
            EXPECT_GE(column, 0) << path;
            if (column < 0) return;
            continue;
        }
        if (static_cast<size_t>(column) < cells.size() && !KeywordReadsAsWords(cells[column]))
            keywords.insert(cells[column]);
    }
}

// Every keyword of the feature and the value dictionary but those that read
// as words.
inline const std::set<std::string>& DictionaryKeywords() {
    static const std::set<std::string> keywords = [] {
        std::set<std::string> read;
        ReadKeywordColumn(std::string(KQ_DICTIONARY_ROWS) + "/FeatureDictionary.tsv", read);
        ReadKeywordColumn(std::string(KQ_DICTIONARY_ROWS) + "/ValueDictionary.tsv", read);
        return read;
    }();
    return keywords;
}

inline std::string TrimmedText(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t-");
    if (first == std::string::npos) return std::string();
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The pieces of a shown text a keyword could stand for: each line whole,
// without its leading dash, after a "Label: ", and each item of a list
// joined by ", ".
inline std::vector<std::string> ShownPieces(const std::string& text) {
    std::vector<std::string> pieces;
    std::string normal = text;
    for (char& c : normal) c = c == '\r' ? '\n' : c;
    std::stringstream lines(normal);
    for (std::string line; std::getline(lines, line, '\n');) {
        std::vector<std::string> parts = {line};
        const size_t colon = line.find(": ");
        if (colon != std::string::npos) parts.push_back(line.substr(colon + 2));
        for (const std::string& part : std::vector<std::string>(parts)) {
            for (size_t start = 0, end = 0; end != std::string::npos; start = end + 2) {
                end = part.find(", ", start);
                parts.push_back(part.substr(start, end == std::string::npos ? std::string::npos : end - start));
            }
        }
        for (const std::string& part : parts) {
            const std::string trimmed = TrimmedText(part);
            if (!trimmed.empty() && std::find(pieces.begin(), pieces.end(), trimmed) == pieces.end())
                pieces.push_back(trimmed);
        }
    }
    return pieces;
}

// What a control shows: its own text, a list's entries, a list view's
// cells, a tree's rows.
inline std::vector<std::string> ShownTexts(HWND control) {
    std::vector<std::string> texts = {Narrow(WindowText(control))};
    WCHAR name[32] = {};
    GetClassNameW(control, name, 32);
    const CZString kind(name);
    if (kind.CompareNoCase(u"ComboBox") == 0 || kind.CompareNoCase(u"ListBox") == 0) {
        for (const std::string& entry : EntriesOf(control)) texts.push_back(entry);
    } else if (kind.CompareNoCase(WC_TREEVIEWW) == 0) {
        for (const std::u16string& row : TvAllRows(control)) texts.push_back(Narrow(row));
    } else if (kind.CompareNoCase(WC_LISTVIEWW) == 0) {
        const int rows = static_cast<int>(SendMessageW(control, LVM_GETITEMCOUNT, 0, 0));
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < 8; ++column) {
                WCHAR cell[128] = {};
                LVITEMW item{};
                item.iSubItem = column;
                item.pszText = cell;
                item.cchTextMax = 128;
                SendMessageW(control, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
                if (cell[0] != 0) texts.push_back(Narrow(std::u16string(cell)));
            }
        }
    }
    return texts;
}

// The keywords one control shows, then those of its visible children.
inline void CollectKeywordsShown(HWND control, std::string& found) {
    const std::set<std::string>& keywords = DictionaryKeywords();
    WCHAR name[32] = {};
    GetClassNameW(control, name, 32);
    const std::vector<std::string> texts = ShownTexts(control);
    // A list's entry is one value's text ("G3, automatic"): read whole. The
    // control's own text may be a summary of several.
    const bool entries = CZString(name).CompareNoCase(u"ComboBox") == 0 || CZString(name).CompareNoCase(u"ListBox") == 0 ||
                         CZString(name).CompareNoCase(WC_LISTVIEWW) == 0;
    for (const std::string& text : texts) {
        const std::vector<std::string> pieces =
            entries ? std::vector<std::string>{TrimmedText(text)} : ShownPieces(text);
        for (const std::string& piece : pieces) {
            if (keywords.count(piece) == 0) continue;
            // The control's id and its first texts say which one it is.
            found += Narrow(std::u16string(name)) + " " + std::to_string(GetDlgCtrlID(control)) + " '" + piece +
                     "' (of '" + texts.front() + (texts.size() > 1 ? "', '" + texts[1] : std::string()) + "'); ";
        }
    }
    for (HWND child = GetWindow(control, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsWindowVisible(child)) CollectKeywordsShown(child, found);
    }
}

// The texts of the window's visible controls, at any depth, that are a
// keyword of the dictionaries, by class and text; empty when none is.
inline std::string KeywordsShown(HWND window) {
    std::string found;
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsWindowVisible(child)) CollectKeywordsShown(child, found);
    }
    return found;
}

// Every page of the sheet selected in turn: the keywords each shows, by
// its tab title; empty when no page shows one.
inline std::string KeywordsOnEveryPage(HWND sheet) {
    std::string found;
    const int pages = TabCount(sheet);
    for (int i = 0; i < pages; ++i) {
        PostMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(i), 0);
        PlatformWaitForIdle(sheet, kUserWait);
        HWND page = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
        const std::string shown = page != nullptr ? KeywordsShown(page) : std::string();
        if (!shown.empty()) found += "page '" + Narrow(TabTitle(sheet, i)) + "': " + shown + "\n";
    }
    // The off-tab areas' controls are the frame's own children, beside the
    // pages.
    for (HWND child = GetWindow(sheet, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        WCHAR name[32] = {};
        GetClassNameW(child, name, 32);
        if (CZString(name).CompareNoCase(u"#32770") == 0 || !IsWindowVisible(child)) continue;
        std::string shown;
        CollectKeywordsShown(child, shown);
        if (!shown.empty()) found += "frame: " + shown + "\n";
    }
    return found;
}

// Runs OPEN, which shows the popup captioned CAPTION modally; once it has
// settled the scripted user reads it and cancels it. Answers the keywords it
// shows, "not shown" when it never appeared, or what OPEN raised.
inline std::string KeywordsInPopup(const std::u16string& caption, const std::function<void()>& open) {
    std::string found = "not shown";
    PlatformScriptedUser user([&] {
        HWND window = PlatformWaitForWindow(nullptr, u"#32770", caption.c_str(), -1, kUserWait);
        ASSERT_NE(window, nullptr) << Narrow(caption);
        PlatformWaitForIdle(window, kUserWait);
        found = KeywordsShown(window);
        PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
    });
    try {
        open();
    } catch (const ZelorException& raised) {
        found = std::string("raised ") + raised.what();
    }
    EXPECT_EQ(user.Finish(), "") << Narrow(caption);
    return found;
}

}  // namespace kqguitest
