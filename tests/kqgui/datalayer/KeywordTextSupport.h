#pragma once
// The keywords of the feature and value dictionaries and of the UI's own
// rows, and the texts of a page, area or popup that are one of them or made
// from one: what a user reads where the product's words belong; and the
// controls that let a user edit what only the UI counts with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/PickOneTestSupport.h"
#include "tests/kqgui/RootTourSupport.h"
#include "tests/kqgui/TvTabTestSupport.h"
#include "utilities/ground/Exceptions.h"
#include "platform/PlatformTesting.h"
#include "platform/controls/WinEdit.h"
#include "platform/controls/WinListView.h"
#include "platform/controls/WinPropSheet.h"
#include "platform/controls/WinTreeView.h"

#ifndef KQ_DICTIONARY_ROWS
#error "KQ_DICTIONARY_ROWS names the folder of FeatureDictionary.tsv and ValueDictionary.tsv"
#endif
#ifndef KQ_UI_ROWS
#error "KQ_UI_ROWS names the folder of the UI's private feature and value rows"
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

// The rows of one table, each with its "keyword" cell and its "number"
// cell (empty without that column); the header line names the columns, "#"
// starts a comment.
inline std::vector<std::pair<std::string, std::string>> ReadKeywordRows(const std::string& path) {
    std::vector<std::pair<std::string, std::string>> rows;
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << path;
    std::string line;
    int column = -1, numberColumn = -1;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cells;
        std::stringstream split(line);
        for (std::string cell; std::getline(split, cell, '\t');) cells.push_back(cell);
        if (column < 0) {
            for (size_t i = 0; i < cells.size(); ++i) {
                if (cells[i] == "keyword") column = static_cast<int>(i);
                if (cells[i] == "number") numberColumn = static_cast<int>(i);
            }
            EXPECT_GE(column, 0) << path;
            if (column < 0) return rows;
            continue;
        }
        if (static_cast<size_t>(column) >= cells.size()) continue;
        const bool numbered = numberColumn >= 0 && static_cast<size_t>(numberColumn) < cells.size();
        rows.emplace_back(cells[column], numbered ? cells[numberColumn] : std::string());
    }
    return rows;
}

// The "keyword" column of one dictionary table, but the keywords that read
// as words.
inline void ReadKeywordColumn(const std::string& path, std::set<std::string>& keywords) {
    for (const auto& row : ReadKeywordRows(path)) {
        if (!KeywordReadsAsWords(row.first)) keywords.insert(row.first);
    }
}

// The tables of the UI's own features and values.
inline std::vector<std::string> UiKeywordTables() {
    const std::string rows = KQ_UI_ROWS;
    return {rows + "/UIPrivateFeatures.tsv", rows + "/UILanFaxFeatures.tsv", rows + "/UIPrivateValues.tsv",
            rows + "/UILanFaxValues.tsv"};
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

// ---- Texts made from keywords ----

// The lower-case words of a text, letters and digits.
inline std::vector<std::string> WordsOf(const std::string& text) {
    std::vector<std::string> words(1);
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
            words.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (c != '&' && !words.back().empty()) {
            words.emplace_back();
        }
    }
    if (words.back().empty()) words.pop_back();
    return words;
}

// Words that make a keyword's own words a phrase ("Text and graphics").
inline bool ReadsAsAPhrase(const std::vector<std::string>& words) {
    static const std::set<std::string> phraseWords = {"a",    "all", "an", "and", "at", "by",   "first",
                                                      "for",  "from", "in", "last", "not", "of", "on",
                                                      "or",   "per", "than", "the", "to", "when", "with"};
    for (const std::string& word : words) {
        if (phraseWords.count(word) != 0) return true;
    }
    return false;
}

// How a keyword reads once dressed as words, joined without blanks: its
// words, and its words without those that say where the feature lives,
// with the abbreviations spelled out.
inline std::vector<std::string> DressedForms(const std::string& keyword) {
    static const std::set<std::string> noise = {"zdrv", "priv", "ui", "dev", "device", "drv", "col", "fax", "lanfax"};
    static const std::vector<std::pair<std::string, std::string>> spelled = {
        {"ldap", "directory"}, {"bw", "blackandwhite"}, {"jt", "jobticket"}, {"mru", "recent"},
        {"finshing", "finishing"}};
    std::string plain, meaning;
    std::stringstream split(keyword);
    for (std::string part; std::getline(split, part, '-');) {
        for (char& c : part) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (part.empty()) continue;
        plain += part;
        if (noise.count(part) != 0) continue;
        std::string word = part;
        for (const auto& abbreviation : spelled) {
            if (part == abbreviation.first) word = abbreviation.second;
        }
        meaning += word;
    }
    return {plain, meaning};
}

// Every keyword of the dictionaries and of the UI's own rows, by the forms
// it takes dressed as words (DressedForms: the first of each, its plain
// words, under "=" before it).
inline const std::map<std::string, std::string>& KeywordsByDressedForm() {
    static const std::map<std::string, std::string> forms = [] {
        std::map<std::string, std::string> read;
        std::vector<std::string> tables = {std::string(KQ_DICTIONARY_ROWS) + "/FeatureDictionary.tsv",
                                           std::string(KQ_DICTIONARY_ROWS) + "/ValueDictionary.tsv"};
        for (const std::string& table : UiKeywordTables()) tables.push_back(table);
        for (const std::string& table : tables) {
            for (const auto& row : ReadKeywordRows(table)) {
                if (row.first.find('-') == std::string::npos) continue;
                const std::vector<std::string> dressed = DressedForms(row.first);
                read.emplace("=" + dressed[0], row.first);
                read.emplace(dressed[1], row.first);
                // Its words without the driver's prefix ("Ui offset none").
                const std::vector<std::string> words = WordsOf(row.first);
                if (words.size() > 1 && (words.front() == "zdrv" || words.front() == "drv"))
                    read.emplace("=" + dressed[0].substr(words.front().size()), row.first);
            }
        }
        return read;
    }();
    return forms;
}

// The keyword a shown text is made from: three words or more, with no
// punctuation of their own, that are a keyword's own words, with or without
// the driver's prefix (unless they read as a phrase), or its words spelled
// out (see DressedForms); empty
// when the text is the product's own words.
inline std::string KeywordMadeInto(const std::string& text) {
    std::string body = text;
    while (!body.empty() && (body.back() == ':' || body.back() == '.' || body.back() == ' ')) body.pop_back();
    if (body.find_first_of(",;:()/") != std::string::npos) return std::string();
    const std::vector<std::string> words = WordsOf(body);
    if (words.size() < 3) return std::string();
    std::string joined;
    for (const std::string& word : words) joined += word;
    const std::map<std::string, std::string>& forms = KeywordsByDressedForm();
    // A keyword's own words one by one are made from it, unless a phrase.
    const auto plain = forms.find("=" + joined);
    if (plain != forms.end()) {
        const std::vector<std::string> own = WordsOf(plain->second);
        if (own == words) return ReadsAsAPhrase(words) ? std::string() : plain->second;
        // Without the driver's prefix: a phrase may still be its words spelled out.
        if (!own.empty() && std::vector<std::string>(own.begin() + 1, own.end()) == words && !ReadsAsAPhrase(words))
            return plain->second;
    }
    const auto spelled = forms.find(joined);
    return spelled == forms.end() ? std::string() : spelled->second;
}

// The numbers of the UI's features that only count, select or report: the
// item and selection counts of its lists, the features named for a state
// the code works out (ending "-state"), and the state features (form "list"
// or "single" in the UI's own table), which hold the state of a button, menu
// item or box; no user edits them.
inline const std::set<int>& InternalFeatureNumbers() {
    static const std::set<int> numbers = [] {
        std::set<int> read;
        const std::string state = "-state";
        for (const std::string& table : UiKeywordTables()) {
            for (const auto& row : ReadKeywordRows(table)) {
                const std::string& keyword = row.first;
                if (row.second.empty()) continue;
                if (keyword.size() > state.size() &&
                    keyword.compare(keyword.size() - state.size(), state.size(), state) == 0) {
                    read.insert(std::stoi(row.second));
                    continue;
                }
                const size_t at = keyword.rfind("-count");
                if (at == std::string::npos) continue;
                if (keyword.find_first_not_of("0123456789", at + 6) != std::string::npos) continue;
                read.insert(std::stoi(row.second));
            }
        }
        std::ifstream in(std::string(KQ_UI_ROWS) + "/UIPrivateFeatures.tsv");
        EXPECT_TRUE(in.good());
        int numberColumn = -1, formColumn = -1;
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#') continue;
            std::vector<std::string> cells;
            std::stringstream split(line);
            for (std::string cell; std::getline(split, cell, '\t');) cells.push_back(cell);
            if (numberColumn < 0) {
                for (size_t i = 0; i < cells.size(); ++i) {
                    if (cells[i] == "number") numberColumn = static_cast<int>(i);
                    if (cells[i] == "form") formColumn = static_cast<int>(i);
                }
                EXPECT_GE(formColumn, 0);
                if (numberColumn < 0 || formColumn < 0) break;
                continue;
            }
            if (static_cast<size_t>(std::max(numberColumn, formColumn)) >= cells.size()) continue;
            const std::string& form = cells[formColumn];
            if (form == "list" || form == "single") read.insert(std::stoi(cells[numberColumn]));
        }
        return read;
    }();
    return numbers;
}

// The shown controls under window (at any depth) that let the user edit a
// feature only the UI counts with (InternalFeatureNumbers); a control
// bound to a UI feature below 2331 has ten times its number as its id, a
// spin's arrows one more.
inline std::string InternalControlsEditable(HWND window) {
    struct Search {
        std::string faults;
    } search;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM lParam) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lParam);
            // Disabled ones too: a greyed box still offers the value as the
            // user's to edit.
            if (!IsWindowVisible(child)) return TRUE;
            WCHAR name[32] = {};
            GetClassNameW(child, name, 32);
            const CZString kind(name);
            const LONG style = GetWindowLongW(child, GWL_STYLE);
            const bool editable = (kind.CompareNoCase(u"Edit") == 0 && (style & ES_READONLY) == 0) ||
                                  kind.CompareNoCase(u"msctls_updown32") == 0 ||
                                  kind.CompareNoCase(u"msctls_trackbar32") == 0 ||
                                  kind.CompareNoCase(u"ComboBox") == 0;
            const int id = GetDlgCtrlID(child);
            if (!editable || id <= 0 || id >= 23310) return TRUE;
            if (InternalFeatureNumbers().count(id / 10) != 0) {
                s->faults += Narrow(std::u16string(name)) + " " + std::to_string(id) + " edits feature " +
                             std::to_string(id / 10) + "; ";
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.faults;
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
            const std::string madeFrom = KeywordMadeInto(piece);
            if (keywords.count(piece) == 0 && madeFrom.empty()) continue;
            // The control's id and its first texts say which one it is.
            found += Narrow(std::u16string(name)) + " " + std::to_string(GetDlgCtrlID(control)) + " '" + piece +
                     "' (of '" + texts.front() + (texts.size() > 1 ? "', '" + texts[1] : std::string()) + "')" +
                     (madeFrom.empty() ? std::string() : " made from `" + madeFrom + "`") + "; ";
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

// Everything the tour finds wrong with a page or popup as the user sees
// it: keywords or texts made from them where words belong, a control that
// edits what only the UI counts with, a window beyond the screen, a blank
// caption, choices nothing names, a picture that draws nothing or a number;
// empty when none.
inline std::string TourFaults(HWND window) {
    std::string faults;
    const std::string keywords = KeywordsShown(window);
    if (!keywords.empty()) faults += "keywords: " + keywords + "\n";
    const std::string internal = InternalControlsEditable(window);
    if (!internal.empty()) faults += "internal features editable: " + internal + "\n";
    return faults + ShownFaults(window);
}

// Every page of the sheet selected in turn: what is wrong with each
// (TourFaults), by its tab title, and the keywords of the frame's areas;
// empty when nothing is.
inline std::string TourFaultsOnEveryPage(HWND sheet) {
    std::string found;
    const int pages = TabCount(sheet);
    for (int i = 0; i < pages; ++i) {
        PostMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(i), 0);
        PlatformWaitForIdle(sheet, kUserWait);
        HWND page = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
        const std::string shown = page != nullptr ? TourFaults(page) : std::string();
        if (!shown.empty()) found += "page '" + Narrow(TabTitle(sheet, i)) + "': " + shown;
    }
    // The off-tab areas' controls are the frame's own children, beside the
    // pages.
    for (HWND child = GetWindow(sheet, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        WCHAR name[32] = {};
        GetClassNameW(child, name, 32);
        if (CZString(name).CompareNoCase(u"#32770") == 0 || !IsWindowVisible(child)) continue;
        std::string shown;
        CollectKeywordsShown(child, shown);
        shown += InternalControlsEditable(child) + BlankCaptions(child);
        if (!shown.empty()) found += "frame: " + shown + "\n";
    }
    return found;
}

// The blank combo boxes of a popup (BlankCombos); a tabbed popup's pages
// each selected in turn, by tab title; empty when none.
inline std::string BlankCombosOfPopup(HWND popup) {
    if (reinterpret_cast<HWND>(SendMessageW(popup, PSM_GETTABCONTROL, 0, 0)) == nullptr) return BlankCombos(popup);
    std::string found;
    const int pages = TabCount(popup);
    for (int i = 0; i < pages; ++i) {
        PostMessageW(popup, PSM_SETCURSEL, static_cast<WPARAM>(i), 0);
        PlatformWaitForIdle(popup, kUserWait);
        HWND page = reinterpret_cast<HWND>(SendMessageW(popup, PSM_GETCURRENTPAGEHWND, 0, 0));
        const std::string blank = page != nullptr ? BlankCombos(page) : std::string();
        if (!blank.empty()) found += "page '" + Narrow(TabTitle(popup, i)) + "': " + blank;
    }
    return found;
}

// Runs OPEN, which shows the popup captioned CAPTION modally; once it has
// settled the scripted user reads it and cancels it. Answers what is wrong
// with it (TourFaults), "not shown" when it never appeared, or what OPEN
// raised; BLANK, when given, receives its blank combo boxes
// (BlankCombosOfPopup).
inline std::string TourFaultsInPopup(const std::u16string& caption, const std::function<void()>& open,
                                     std::string* blank = nullptr) {
    std::string found = "not shown";
    PlatformScriptedUser user([&] {
        HWND window = PlatformWaitForWindow(nullptr, u"#32770", caption.c_str(), -1, kUserWait);
        ASSERT_NE(window, nullptr) << Narrow(caption);
        PlatformWaitForIdle(window, kUserWait);
        found = TourFaults(window);
        if (blank != nullptr) *blank = BlankCombosOfPopup(window);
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
