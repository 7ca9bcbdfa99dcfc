// The font dialog: the built-in template, the faces of the platform's
// FreeType fonts, and the answers tests queue.
#include <dirent.h>
#include <sys/stat.h>
#include <algorithm>
#include <deque>
#include <mutex>
#include <string>
#include <vector>
#include <ft2build.h>
#include FT_FREETYPE_H
#include "platform/src/dialogs/CommonDialogError.h"
#include "platform/src/windows/TemplateBuilder.h"
#include "platform/src/windows/WindowManager.h"
#include "platform/PlatformTesting.h"
#include "platform/dialogs/WinChooseDialogs.h"
#include "platform/dialogs/WinCommDlg.h"
#include "platform/windows/WinDialog.h"
#include "platform/controls/WinListBox.h"
#include "platform/windows/WinMessageBox.h"

namespace kqplatform::fontdialog {
namespace {

// Runs the modal font dialog: Run checks the request, works out the screen or printer resolution,
// builds a template and blocks until the dialog ends. The choices come from the TrueType files in
// the font folder, scanned once and grouped into families. FontRun keeps lists that match the
// combo boxes row for row, and ChosenFont turns the selected rows into a LOGFONTW for both the
// sample and the result. The face decides which styles exist, so it is filled or changed before
// the style. A timer plays queued answers through the same controls and notifications a user would
// set off.
constexpr UINT_PTR kFontAnswerTimer = 0x4346;
constexpr UINT kFontAnswerPeriod = 10;
constexpr size_t kFontMaxRecords = 100;
// Must stay in ascending order, because FillSizes inserts an unlisted size with a binary search.
const int kFontSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
// COLORREF keeps red in the low byte, so 0x000080 is a dark red and 0x800000 a dark blue. Each
// entry pairs with the name at the same index below.
const COLORREF kFontColours[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
                                   0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
const char16_t* const kFontColourNames[16] = {u"Black", u"Maroon", u"Green", u"Olive", u"Navy",    u"Purple",
                                              u"Teal",  u"Gray",   u"Silver", u"Red",  u"Lime",    u"Yellow",
                                              u"Blue",  u"Fuchsia", u"Aqua",  u"White"};

// The lock covers both lists, since the dialog and the test calls may run on different threads.
struct FontAnswerStore {
    std::mutex lock;
    std::deque<PlatformFontDialogAnswer> queued;
    std::deque<PlatformFontDialogRecord> records;
};

FontAnswerStore& FontAnswers() {
    // Created once and left allocated, so it can still be used during static destruction.
    static auto* store = new FontAnswerStore;
    return *store;
}

struct FontStyle {
    std::u16string name;
    bool bold = false;
    bool italic = false;
};

struct FontFamily {
    std::u16string name;
    std::vector<FontStyle> styles;  // regular, italic, bold, bold italic order
};

std::u16string FromLatin(const char* text) {
    std::u16string out;
    // Each byte becomes one UTF-16 unit. The unsigned cast stops sign extension, which would turn
    // 0xE9 into 0xFFE9. A null name gives an empty string.
    for (const char* p = text ? text : ""; *p; ++p) out.push_back(static_cast<unsigned char>(*p));
    return out;
}

// The families of the font folder's faces, read once.
const std::vector<FontFamily>& InstalledFamilies() {
    // A static initialiser, so the first caller scans the folder while others wait. The vector
    // stays unchanged afterwards, which lets FamilyDrawing hand out pointers into it.
    static const std::vector<FontFamily>* families = [] {
        auto* found = new std::vector<FontFamily>;
        FT_Library library = nullptr;
        // A FreeType failure leaves the list empty for the rest of the process, and Run then
        // reports that there are no fonts.
        if (FT_Init_FreeType(&library) != 0) return found;
        if (DIR* folder = opendir(KQ_FONT_DIR)) {
            while (dirent* entry = readdir(folder)) {
                const std::string name = entry->d_name;
                // The length test keeps the subtraction from wrapping on short names such as "."
                // and "..". The match is case-sensitive.
                if (name.size() < 4 || name.compare(name.size() - 4, 4, ".ttf") != 0) continue;
                FT_Face face = nullptr;
                // A file FreeType cannot open is skipped, so one bad font does not empty the list.
                if (FT_New_Face(library, (std::string(KQ_FONT_DIR) + "/" + name).c_str(), 0, &face) != 0) continue;
                // The strings belong to the face, so they are copied out before FT_Done_Face frees
                // them.
                FontStyle style{FromLatin(face->style_name), (face->style_flags & FT_STYLE_FLAG_BOLD) != 0,
                                (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0};
                const std::u16string family = FromLatin(face->family_name);
                FT_Done_Face(face);
                auto at = std::find_if(found->begin(), found->end(), [&](const FontFamily& f) { return f.name == family; });
                // The insertion may move the vector's storage, so at is replaced by the iterator
                // that insert returns.
                if (at == found->end()) at = found->insert(found->end(), FontFamily{family, {}});
                // One style per weight and slant: of faces alike ("Book",
                // "ExtraLight", "Condensed") the plainest name.
                auto same = std::find_if(at->styles.begin(), at->styles.end(), [&](const FontStyle& s) {
                    return s.bold == style.bold && s.italic == style.italic;
                });
                // A shorter name replaces a longer one of the same weight and slant: "Book" takes
                // the place of "ExtraLight". On equal lengths the first one read stays.
                if (same == at->styles.end()) at->styles.push_back(style);
                else if (style.name.size() < same->name.size()) *same = style;
            }
            closedir(folder);
        }
        FT_Done_FreeType(library);
        for (FontFamily& family : *found)
            std::sort(family.styles.begin(), family.styles.end(), [](const FontStyle& a, const FontStyle& b) {
                // The key gives regular 0, italic 1, bold 2 and bold italic 3, which puts the
                // regular style first where the family has one.
                return a.bold * 2 + a.italic < b.bold * 2 + b.italic;
            });
        std::sort(found->begin(), found->end(), [](const FontFamily& a, const FontFamily& b) { return a.name < b.name; });
        return found;
    }();
    return *families;
}

// The installed family a face name draws with (as the GDI maps it).
const FontFamily* FamilyDrawing(const std::u16string& face) {
    const std::vector<FontFamily>& families = InstalledFamilies();
    // A listed name is matched first, ignoring case through Fold, which avoids opening a font
    // file.
    for (const FontFamily& family : families)
        if (wm::Fold(family.name) == wm::Fold(face)) return &family;
    LOGFONTW font{};
    // At most LF_FACESIZE - 1 characters are copied, so the zeroed struct keeps its terminator.
    std::copy(face.begin(), face.begin() + std::min<size_t>(face.size(), LF_FACESIZE - 1), font.lfFaceName);
    // For a name that is not installed, the GDI's choice of file is opened and its family name
    // looked up in the list. An alias thus gets the styles of the font it is really drawn with.
    const std::string file = PlatformGdiFontFile(font);
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return nullptr;
    FT_Face loaded = nullptr;
    std::u16string family;
    if (FT_New_Face(library, file.c_str(), 0, &loaded) == 0) {
        family = FromLatin(loaded->family_name);
        FT_Done_Face(loaded);
    }
    FT_Done_FreeType(library);
    for (const FontFamily& installed : families)
        if (installed.name == family) return &installed;
    return nullptr;
}

// Lives on Run's stack for the length of the modal call; the dialog reaches it through DWLP_USER.
struct FontRun {
    CHOOSEFONTW* request = nullptr;
    HWND dialog = nullptr;
    HFONT sampleFont = nullptr;
    int pixelsPerInch = 96;
    // These three vectors must keep the same order as their combo boxes, since a selected row is
    // used directly as an index.
    std::vector<std::u16string> faces;  // the face combo box's
    std::vector<FontStyle> styles;      // the style combo box's
    std::vector<int> sizes;             // the size combo box's
    // Set from CF_EFFECTS before the template is built. The effect controls exist only when it is
    // true, so code that touches them checks it first.
    bool effects = false;
    PlatformFontDialogRecord record;
};

using kqplatform::TemplateBuilder;
enum : WORD { kFontButton = 0x80, kFontStatic = 0x82, kFontCombo = 0x85 };

TemplateBuilder FontTemplate(bool effects) {
    TemplateBuilder built(DS_MODALFRAME | DS_CENTER | DS_3DLOOK | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU, 250,
                          effects ? 178 : 148, u"Font");
    // There is no sorting style here, so rows stay in the order they were added and match the
    // vectors. A drop-down list also rules out free text.
    const DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    built.Add(SS_LEFT, 7, 7, 100, 9, stc1, kFontStatic, u"&Font:");
    // A combo box's height in a template includes its opened list, hence 120 for a control that
    // looks one line high.
    built.Add(list, 7, 17, 100, 120, cmb1, kFontCombo, u"");
    built.Add(SS_LEFT, 112, 7, 70, 9, stc2, kFontStatic, u"Font st&yle:");
    built.Add(list, 112, 17, 70, 100, cmb2, kFontCombo, u"");
    built.Add(SS_LEFT, 187, 7, 56, 9, stc3, kFontStatic, u"&Size:");
    built.Add(list, 187, 17, 56, 120, cmb3, kFontCombo, u"");
    short y = 38;
    if (effects) {
        built.Add(BS_GROUPBOX, 7, y, 100, 60, grp1, kFontButton, u"Effects");
        built.Add(BS_AUTOCHECKBOX | WS_TABSTOP, 13, y + 12, 88, 10, chx1, kFontButton, u"Stri&keout");
        built.Add(BS_AUTOCHECKBOX | WS_TABSTOP, 13, y + 24, 88, 10, chx2, kFontButton, u"&Underline");
        built.Add(SS_LEFT, 13, y + 37, 30, 9, stc4, kFontStatic, u"&Color:");
        built.Add(list, 43, y + 35, 58, 100, cmb4, kFontCombo, u"");
        y = static_cast<short>(y + 66);
    }
    // Without the effects group the sample takes over the full width and the dialog is 30 units
    // shorter.
    built.Add(BS_GROUPBOX, effects ? 112 : 7, 38, effects ? 131 : 236, 60, grp2, kFontButton, u"Sample");
    built.Add(SS_CENTER | SS_CENTERIMAGE, effects ? 117 : 12, 50, effects ? 121 : 226, 42, stc5, kFontStatic,
              u"AaBbYyZz");
    built.Add(BS_DEFPUSHBUTTON | WS_TABSTOP, 130, effects ? 158 : 128, 55, 14, IDOK, kFontButton, u"OK");
    built.Add(BS_PUSHBUTTON | WS_TABSTOP, 188, effects ? 158 : 128, 55, 14, IDCANCEL, kFontButton, u"Cancel");
    (void)y;
    return built;
}

// Gives -1 when nothing is selected, so callers check the range before indexing.
int ComboSelection(HWND dialog, int id) { return static_cast<int>(SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0)); }

void Notify(HWND dialog, int id, WORD code) {
    // Setting a selection in code sends no CBN_SELCHANGE, so the message is sent by hand to make
    // the dialog react.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// The font the controls describe.
LOGFONTW ChosenFont(const FontRun& run) {
    LOGFONTW font{};
    const int face = ComboSelection(run.dialog, cmb1), style = ComboSelection(run.dialog, cmb2),
              size = ComboSelection(run.dialog, cmb3);
    // Falls back to 10 points when no size row is selected.
    const int points = size >= 0 && size < static_cast<int>(run.sizes.size()) ? run.sizes[size] : 10;
    // A negative height asks for the character height without internal leading, which is how point
    // sizes are defined. At 96 pixels per inch, 10 points gives -13 and 12 points gives -16.
    font.lfHeight = -MulDiv(points, run.pixelsPerInch, 72);
    const FontStyle* chosen = style >= 0 && style < static_cast<int>(run.styles.size()) ? &run.styles[style] : nullptr;
    // A style is reduced to bold or normal weight, so a style named "Light" also comes out as 400.
    font.lfWeight = chosen != nullptr && chosen->bold ? FW_BOLD : 400;
    font.lfItalic = chosen != nullptr && chosen->italic ? 1 : 0;
    if (run.effects) {
        font.lfStrikeOut = IsDlgButtonChecked(run.dialog, chx1) == BST_CHECKED ? 1 : 0;
        font.lfUnderline = IsDlgButtonChecked(run.dialog, chx2) == BST_CHECKED ? 1 : 0;
    }
    // The controls offer no character set, so the caller's is carried through when it supplied a
    // font.
    if (run.request->Flags & CF_INITTOLOGFONTSTRUCT) font.lfCharSet = run.request->lpLogFont->lfCharSet;
    if (face >= 0 && face < static_cast<int>(run.faces.size())) {
        const std::u16string& name = run.faces[face];
        std::copy(name.begin(), name.begin() + std::min<size_t>(name.size(), LF_FACESIZE - 1), font.lfFaceName);
    }
    return font;
}

void UpdateSample(FontRun& run) {
    const LOGFONTW font = ChosenFont(run);
    HFONT made = CreateFontIndirectW(&font);
    // The control is given the new font before the old one is deleted, because a static control
    // does not own its font and would otherwise draw with a dead handle.
    SendDlgItemMessageW(run.dialog, stc5, WM_SETFONT, reinterpret_cast<WPARAM>(made), TRUE);
    if (run.sampleFont != nullptr) DeleteObject(run.sampleFont);
    run.sampleFont = made;
}

// Fills the styles of the chosen face, keeping the wanted one when it has it.
void FillStyles(FontRun& run, bool bold, bool italic) {
    HWND combo = GetDlgItem(run.dialog, cmb2);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    const int face = ComboSelection(run.dialog, cmb1);
    const FontFamily* family =
        face >= 0 && face < static_cast<int>(run.faces.size()) ? FamilyDrawing(run.faces[face]) : nullptr;
    // A face with no known family still gets one style, so the combo box is not left empty.
    run.styles = family != nullptr ? family->styles : std::vector<FontStyle>{FontStyle{u"Regular", false, false}};
    // Row 0 is the fallback: asking for bold italic from a family that has just regular and bold
    // selects regular.
    int chosen = 0;
    for (size_t i = 0; i < run.styles.size(); ++i) {
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(run.styles[i].name.c_str()));
        if (run.styles[i].bold == bold && run.styles[i].italic == italic) chosen = static_cast<int>(i);
    }
    SendMessageW(combo, CB_SETCURSEL, chosen, 0);
}

void FillSizes(FontRun& run, int points) {
    const CHOOSEFONTW& request = *run.request;
    const bool limited = (request.Flags & CF_LIMITSIZE) != 0;
    run.sizes.clear();
    // The limits include both ends: with 10 to 12, the sizes 10, 11 and 12 remain.
    for (int size : kFontSizes)
        if (!limited || (size >= request.nSizeMin && size <= request.nSizeMax)) run.sizes.push_back(size);
    // A size within the limits but missing from the table is added in its sorted place, so 13
    // lands between 12 and 14. One outside the limits is left out and the first row is selected
    // instead.
    if (points > 0 && (!limited || (points >= request.nSizeMin && points <= request.nSizeMax)) &&
        std::find(run.sizes.begin(), run.sizes.end(), points) == run.sizes.end()) {
        run.sizes.insert(std::upper_bound(run.sizes.begin(), run.sizes.end(), points), points);
    }
    HWND combo = GetDlgItem(run.dialog, cmb3);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    int chosen = 0;
    for (size_t i = 0; i < run.sizes.size(); ++i) {
        const std::u16string text = FromLatin(std::to_string(run.sizes[i]).c_str());
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        if (run.sizes[i] == points) chosen = static_cast<int>(i);
    }
    SendMessageW(combo, CB_SETCURSEL, chosen, 0);
}

void InitFontDialog(FontRun& run) {
    const CHOOSEFONTW& request = *run.request;
    const bool fromFont = (request.Flags & CF_INITTOLOGFONTSTRUCT) != 0;
    const LOGFONTW* given = fromFont ? request.lpLogFont : nullptr;
    std::u16string face = given != nullptr ? std::u16string(given->lfFaceName) : std::u16string();
    for (const FontFamily& family : InstalledFamilies()) run.faces.push_back(family.name);
    // A face that is not installed but that the GDI can draw is listed under the name the caller
    // gave, so choosing OK at once returns that same name.
    if (!face.empty() && FamilyDrawing(face) != nullptr &&
        std::none_of(run.faces.begin(), run.faces.end(), [&](const std::u16string& f) { return wm::Fold(f) == wm::Fold(face); })) {
        run.faces.push_back(face);
        std::sort(run.faces.begin(), run.faces.end());
    }
    HWND faces = GetDlgItem(run.dialog, cmb1);
    int chosen = 0;
    for (size_t i = 0; i < run.faces.size(); ++i) {
        SendMessageW(faces, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(run.faces[i].c_str()));
        // Row 0 stays selected when the caller's face is not listed.
        if (wm::Fold(run.faces[i]) == wm::Fold(face)) chosen = static_cast<int>(i);
    }
    SendMessageW(faces, CB_SETCURSEL, chosen, 0);
    run.record.faces = run.faces;
    // The faces must already be filled and selected, since FillStyles reads that combo box.
    // Weights of 600 and up count as bold.
    FillStyles(run, given != nullptr && given->lfWeight >= 600, given != nullptr && given->lfItalic != 0);
    int points = 10;
    if (given != nullptr && given->lfHeight != 0) {
        // The sign is dropped, so cell heights and character heights are converted alike.
        const int height = given->lfHeight < 0 ? -given->lfHeight : given->lfHeight;
        // The reverse of the conversion in ChosenFont: a height of -13 at 96 pixels per inch is
        // 9.75, which rounds back to 10 points.
        points = MulDiv(height, 72, run.pixelsPerInch);
    }
    FillSizes(run, points);
    if (run.effects) {
        if (given != nullptr) {
            CheckDlgButton(run.dialog, chx1, given->lfStrikeOut ? BST_CHECKED : BST_UNCHECKED);
            CheckDlgButton(run.dialog, chx2, given->lfUnderline ? BST_CHECKED : BST_UNCHECKED);
        }
        HWND colours = GetDlgItem(run.dialog, cmb4);
        int colour = 0;
        for (int i = 0; i < 16; ++i) {
            SendMessageW(colours, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kFontColourNames[i]));
            // A colour that is not among the sixteen leaves black selected.
            if (kFontColours[i] == request.rgbColors) colour = i;
        }
        SendMessageW(colours, CB_SETCURSEL, colour, 0);
    }
    // Read back from the controls, so the record holds the face really selected, which may differ
    // from the one asked for.
    const LOGFONTW first = ChosenFont(run);
    run.record.face = first.lfFaceName;
    run.record.pointSize = points;
    // Needs the combo boxes filled, because it builds its font from their selections.
    UpdateSample(run);
    SetTimer(run.dialog, kFontAnswerTimer, kFontAnswerPeriod, nullptr);
}

void PressFontOk(FontRun& run) {
    CHOOSEFONTW& request = *run.request;
    // Must be built before the caller's struct is overwritten, since ChosenFont may still read the
    // character set from it. Fields the dialog does not set come back as zero.
    const LOGFONTW font = ChosenFont(run);
    *request.lpLogFont = font;
    const int size = ComboSelection(run.dialog, cmb3);
    const int points = size >= 0 && size < static_cast<int>(run.sizes.size()) ? run.sizes[size] : 10;
    // The struct counts in tenths of a point, so 10 points is stored as 100.
    request.iPointSize = points * 10;
    // Without the effects controls the caller's colour is left as it was.
    if (run.effects) {
        const int colour = ComboSelection(run.dialog, cmb4);
        request.rgbColors = kFontColours[colour >= 0 && colour < 16 ? colour : 0];
    }
    request.nFontType = static_cast<WORD>(SCREEN_FONTTYPE | (font.lfWeight >= FW_BOLD ? BOLD_FONTTYPE : REGULAR_FONTTYPE) |
                                          (font.lfItalic ? ITALIC_FONTTYPE : 0));
    run.record.chosen = true;
    run.record.chosenFace = font.lfFaceName;
    run.record.chosenPointSize = points;
    EndDialog(run.dialog, IDOK);
}

// Holds the window manager's lock for the lookup alone, so the tick can send messages afterwards
// without it.
bool FontSettled(HWND dialog) {
    std::lock_guard<std::mutex> guard(wm::GetState().lock);
    std::shared_ptr<wm::Window> found = wm::FindLocked(dialog);
    return found && found->captured;
}

// Selects text in a combo box as a user does, telling the dialog; false when it is not listed.
bool ChooseText(FontRun& run, int id, const std::u16string& text) {
    // Starting at -1 searches from the first row, and the whole text has to match, not just its
    // beginning.
    const LRESULT at = SendDlgItemMessageW(run.dialog, id, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(text.c_str()));
    if (at < 0) return false;
    SendDlgItemMessageW(run.dialog, id, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    Notify(run.dialog, id, CBN_SELCHANGE);
    return true;
}

void FontAnswerTick(FontRun& run) {
    // The queue is not touched until the window is ready, so no answer is lost to an early tick.
    if (!FontSettled(run.dialog)) return;
    PlatformFontDialogAnswer answer;
    {
        FontAnswerStore& store = FontAnswers();
        // The lock ends with this block, before the answer is played and the dialog's handlers
        // run.
        std::lock_guard<std::mutex> guard(store.lock);
        if (!store.queued.empty()) {
            answer = store.queued.front();
            store.queued.pop_front();
        }
    }
    if (answer.kind == PlatformFontDialogAnswer::Cancel) {
        PlatformClickButton(GetDlgItem(run.dialog, IDCANCEL));
        return;
    }
    // A refusal shows a message and returns without pressing OK, so the dialog stays open.
    auto refuse = [&](const std::u16string& text) {
        MessageBoxW(run.dialog, text.c_str(), u"Font", MB_OK | MB_ICONWARNING);
    };
    // The face goes first because changing it refills the styles; a style chosen earlier would be
    // looked up in the old list. Empty text leaves the selection as it is.
    if (!answer.face.empty() && !ChooseText(run, cmb1, answer.face)) {
        refuse(u"There is no font with that name.\nChoose a font from the list of fonts.");
        return;
    }
    if (!answer.style.empty() && !ChooseText(run, cmb2, answer.style)) {
        refuse(u"This font is not available in that style.\nChoose a style from the list of styles.");
        return;
    }
    if (answer.pointSize > 0) {
        const std::u16string text = FromLatin(std::to_string(answer.pointSize).c_str());
        if (!ChooseText(run, cmb3, text)) {
            const CHOOSEFONTW& request = *run.request;
            // An unlisted size is refused when outside the limits, otherwise added. With limits of
            // 8 to 12, an answer of 14 brings up the message and 13 points without limits gets a
            // row of its own.
            if ((request.Flags & CF_LIMITSIZE) &&
                (answer.pointSize < request.nSizeMin || answer.pointSize > request.nSizeMax)) {
                refuse(u"Size must be between " + FromLatin(std::to_string(request.nSizeMin).c_str()) + u" and " +
                       FromLatin(std::to_string(request.nSizeMax).c_str()) + u" points.");
                return;
            }
            FillSizes(run, answer.pointSize);
            // FillSizes selects the row silently, so the sample needs this notice to follow.
            Notify(run.dialog, cmb3, CBN_SELCHANGE);
        }
    }
    if (run.effects) {
        auto setCheck = [&](int id, int wanted) {
            // A negative value means leave the box alone, zero means clear and anything else means
            // checked.
            if (wanted < 0) return;
            // A click toggles the box, so it is sent only when the present state differs from the
            // wanted one.
            if ((IsDlgButtonChecked(run.dialog, id) == BST_CHECKED) != (wanted != 0))
                PlatformClickButton(GetDlgItem(run.dialog, id));
        };
        setCheck(chx1, answer.strikeOut);
        setCheck(chx2, answer.underline);
        if (answer.colourIndex >= 0 && answer.colourIndex < 16) ChooseText(run, cmb4, kFontColourNames[answer.colourIndex]);
    }
    PlatformClickButton(GetDlgItem(run.dialog, IDOK));
}

INT_PTR FontDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* run = reinterpret_cast<FontRun*>(lParam);
        run->dialog = dialog;
        // Stored before initialisation, because messages handled during it look the run up here.
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        InitFontDialog(*run);
        return TRUE;
    }
    auto* run = reinterpret_cast<FontRun*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (run == nullptr) return FALSE;
    switch (message) {
    case WM_TIMER:
        if (wParam != kFontAnswerTimer) return FALSE;
        FontAnswerTick(*run);
        return TRUE;
    case WM_COMMAND: {
        const WORD id = LOWORD(wParam), code = HIWORD(wParam);
        if (id == IDOK && code == BN_CLICKED) {
            PressFontOk(*run);
        } else if (id == IDCANCEL && code == BN_CLICKED) {
            EndDialog(dialog, IDCANCEL);
        } else if (id == cmb1 && code == CBN_SELCHANGE) {
            // The old style is read before FillStyles replaces the list, so a bold choice carries
            // over to the new face where it has a bold.
            const int style = ComboSelection(dialog, cmb2);
            const bool valid = style >= 0 && style < static_cast<int>(run->styles.size());
            FillStyles(*run, valid && run->styles[style].bold, valid && run->styles[style].italic);
            UpdateSample(*run);
        } else if ((id == cmb2 || id == cmb3) && code == CBN_SELCHANGE) {
            UpdateSample(*run);
        } else if ((id == chx1 || id == chx2) && code == BN_CLICKED) {
            UpdateSample(*run);
        } else {
            return FALSE;
        }
        return TRUE;
    }
    case WM_DESTROY:
        // Stops the ticks before the window goes, as a tick needs both the dialog and its run.
        KillTimer(dialog, kFontAnswerTimer);
        return FALSE;
    default:
        return FALSE;
    }
}

BOOL FontFails(DWORD error) {
    kqplatform::filedialog::SetExtendedError(error);
    return FALSE;
}

}  // namespace

BOOL Run(LPCHOOSEFONTW request) {
    if (request == nullptr) return FontFails(CDERR_INITIALIZATION);
    if (request->lStructSize != sizeof(CHOOSEFONTW)) return FontFails(CDERR_STRUCTSIZE);
    const DWORD flags = request->Flags;
    // A request for printer fonts alone is refused; it passes when screen fonts are asked for too.
    if (request->lpLogFont == nullptr || (flags & (CF_ENABLEHOOK | CF_ENABLETEMPLATE | CF_ENABLETEMPLATEHANDLE)) ||
        ((flags & CF_PRINTERFONTS) && !(flags & CF_SCREENFONTS)))
        return FontFails(CDERR_INITIALIZATION);
    // Equal limits are allowed and leave a single size to choose from.
    if ((flags & CF_LIMITSIZE) && request->nSizeMin > request->nSizeMax) return FontFails(CFERR_MAXLESSTHANMIN);
    if (request->hwndOwner != nullptr && !IsWindow(request->hwndOwner)) return FontFails(CDERR_DIALOGFAILURE);
    if (InstalledFamilies().empty()) return FontFails(CFERR_NOFONTS);
    FontRun run;
    run.request = request;
    run.effects = (flags & CF_EFFECTS) != 0;
    // The caller's device context decides the resolution when there is one. Otherwise the screen's
    // is borrowed, and just that one is released below.
    HDC dc = request->hDC != nullptr ? request->hDC : GetDC(nullptr);
    run.pixelsPerInch = GetDeviceCaps(dc, LOGPIXELSY);
    if (request->hDC == nullptr) ReleaseDC(nullptr, dc);
    // The resolution is a divisor in InitFontDialog, so a zero or negative answer is replaced.
    if (run.pixelsPerInch <= 0) run.pixelsPerInch = 96;
    run.record.flags = flags;
    const TemplateBuilder built = FontTemplate(run.effects);
    const INT_PTR result =
        DialogBoxIndirectParamW(nullptr, built.Get(), request->hwndOwner, FontDialogProc, reinterpret_cast<LPARAM>(&run));
    // The sample control used this font until the dialog ended, so it is deleted after the modal
    // call and not inside it.
    if (run.sampleFont != nullptr) DeleteObject(run.sampleFont);
    {
        FontAnswerStore& store = FontAnswers();
        std::lock_guard<std::mutex> guard(store.lock);
        store.records.push_back(run.record);
        // The list stays at 100 entries by dropping the oldest, whichever way the dialogs ended.
        if (store.records.size() > kFontMaxRecords) store.records.pop_front();
    }
    if (result == -1) return FontFails(CDERR_DIALOGFAILURE);
    // A cancelled dialog also returns FALSE, and the zero error is what sets it apart from a
    // failure.
    kqplatform::filedialog::SetExtendedError(0);
    return result == IDOK ? TRUE : FALSE;
}

}  // namespace kqplatform::fontdialog

BOOL ChooseFontW(LPCHOOSEFONTW request) { return kqplatform::fontdialog::Run(request); }

void PlatformQueueFontDialogAnswer(const PlatformFontDialogAnswer& answer) {
    auto& store = kqplatform::fontdialog::FontAnswers();
    std::lock_guard<std::mutex> guard(store.lock);
    store.queued.push_back(answer);
}

std::vector<PlatformFontDialogRecord> PlatformFontDialogRecords() {
    auto& store = kqplatform::fontdialog::FontAnswers();
    std::lock_guard<std::mutex> guard(store.lock);
    return {store.records.begin(), store.records.end()};
}

// Clears unplayed answers along with the records, so neither carries over into the next test.
void PlatformResetFontDialogs() {
    auto& store = kqplatform::fontdialog::FontAnswers();
    std::lock_guard<std::mutex> guard(store.lock);
    store.queued.clear();
    store.records.clear();
}
