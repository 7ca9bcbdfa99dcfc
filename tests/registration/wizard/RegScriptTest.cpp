// The page-script parser: directive lines, skipping, ending, including,
// reloading, the argument readers and the script resources by language.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>

#include "platform/PlatformTesting.h"
#include "platform/files/WinFile.h"
#include "platform/windows/WinResource.h"
#include "platform/process/WinThread.h"
#include "registration/script/PmStringTable.h"
#include "registration/wizard/RegScript.h"
#include "registration/script/ScriptReader.h"
#include "tests/registration/ScriptResources.h"

namespace reg_script_test {

namespace {

using kqtest::Entries;
using kqtest::RegisterScript;

// Parses text as a whole script.
class Parsed {
public:
    // The script is given the address of the stream, so the stream member must be declared first:
    // it is then built before the parser and destroyed after it. Parsing is finished when the
    // constructor returns.
    explicit Parsed(const std::u16string& text) : m_stream(text), m_script(&m_stream, PmString(), LangCode("EN")) {
        m_script.ParseScript();
    }
    // String tables belong to the process and not to the parser, so they would outlive this object
    // and be found by the next test.
    ~Parsed() { ClearStringTables(); }
    RegScript& operator*() { return m_script; }
    std::u16string List(const char16_t* name) { return Entries(m_script, name); }

private:
    PmStrStream m_stream;
    RegScript m_script;
};

std::u16string ProgramFolder() {
    WCHAR path[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH + 1);
    std::u16string folder(path, length);
    // The + 1 keeps the trailing backslash, so a file name can be appended directly: C:\a\t.exe
    // gives C:\a\.
    return folder.substr(0, folder.rfind(u'\\') + 1);
}

// A file in the program's folder, removed again.
class ProgramFolderFile {
public:
    ProgramFolderFile(const char16_t* stem, const std::string& text) {
        // The process id in the name keeps test processes that run side by side from using the
        // same file; stem "x-" and id 42 give x-42.txt.
        name = stem;
        for (char c : std::to_string(getpid())) name += static_cast<char16_t>(c);
        name += u".txt";
        path = ProgramFolder() + name;
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        // A constructor can't use ASSERT, which returns from the function, so a failure is only
        // recorded here.
        EXPECT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        CloseHandle(file);
    }
    // An INCLUDE line opens the file during parsing, so this object has to live until the script
    // has been parsed.
    ~ProgramFolderFile() { DeleteFileW(path.c_str()); }
    std::u16string name;
    std::u16string path;
};

TEST(RegScriptTest, DirectiveTableHoldsTheNinetyThreeNames) {
    // Index 0 and index 92 for the last name, END, fix the table at 93 entries. The lookup is by
    // exact case and whole name; anything else gives -1.
    EXPECT_EQ(LookupKeyword(PmString(u"LIST")), 0);
    EXPECT_EQ(LookupKeyword(PmString(u"STRINGTABLE")), 34);
    EXPECT_EQ(LookupKeyword(PmString(u"SETRADIOCOLOR")), 91);
    EXPECT_EQ(LookupKeyword(PmString(u"END")), 92);
    EXPECT_EQ(LookupKeyword(PmString(u"list")), -1);
    EXPECT_EQ(LookupKeyword(PmString(u"ENDS")), -1);
}

TEST(RegScriptTest, MarkAndCommentParseAsWithout) {
    const std::u16string body = u">LIST COLORS\r\nred\r\n>STRINGTABLE CAPT ENGL\r\n1 Title\r\n>END\r\n";
    {
        // The inner block ends this parser's life and so clears its string tables. The title found
        // after it can then only come from the second script.
        Parsed plain(body);
        EXPECT_EQ(plain.List(u"COLORS"), u"red");
        EXPECT_EQ(TableString(FieldTag("CAPT"), 1), u"Title");
    }
    // The literal is split because a hexadecimal escape takes in every hex digit that follows:
    // written as one piece, the A of the comment would become part of the character number.
    Parsed marked(u"\xfeff" u"A comment line before any directive\r\n" + body);
    EXPECT_EQ(marked.List(u"COLORS"), u"red");
    EXPECT_EQ(TableString(FieldTag("CAPT"), 1), u"Title");
}

TEST(RegScriptTest, IndentedAndRepeatedMarksRunWrongCaseDoesNot) {
    // The unknown ">list" line isn't run, yet it still ends the list before it: DOUBLE holds only
    // "b", and "c" goes nowhere.
    Parsed script(
        u"  \t>LIST INDENTED\r\na\r\n>>LIST DOUBLE\r\nb\r\n>list LOWER\r\nc\r\n>CMNT a comment\r\n"
        u">WIND TAG 0 0 10 10 0x10 Title\r\n>PAGE P1 0 0 1 1 1 Page\r\n>LIST AFTER\r\nd\r\n");
    EXPECT_EQ(script.List(u"INDENTED"), u"a");
    EXPECT_EQ(script.List(u"DOUBLE"), u"b");
    EXPECT_EQ(script.List(u"LOWER"), u"<none>");
    EXPECT_EQ(script.List(u"AFTER"), u"d");
    // INDENTED, DOUBLE and AFTER; the lower-case line created none.
    EXPECT_EQ((*script).GetListCount(), 3);
}

TEST(RegScriptTest, SkipNestsAndEndStopsOutsideIt) {
    // The two SKIP lines raise the depth to 2 and the first ENDSKIP lowers it to 1, so the list,
    // the table and even END are passed over. The next ENDSKIP brings it to 0, and the extra one
    // does no harm. AFTER is then read, and the END behind it stops the script before LATE.
    Parsed skipped(
        u">SKIP\r\n>SKIP\r\n>ENDSKIP\r\n>LIST INSIDE\r\nq\r\n>STRINGTABLE SKPT ENGL\r\n1 t\r\n>END\r\n>ENDSKIP\r\n"
        u">ENDSKIP\r\n>LIST AFTER\r\nok\r\n>END\r\n>LIST LATE\r\nno\r\n");
    EXPECT_EQ(skipped.List(u"INSIDE"), u"<none>");
    EXPECT_EQ(FindStringTable(FieldTag("SKPT"), FieldTag("ENGL")), nullptr);
    EXPECT_EQ(skipped.List(u"AFTER"), u"ok");
    EXPECT_EQ(skipped.List(u"LATE"), u"<none>");
}

TEST(RegScriptTest, TextArgumentsAndWords) {
    PmStrStream table(std::u16string(u"CAPT ENGL\r\n1 Welcome\r\n"));
    // The pointer isn't kept because the constructor registers the table itself, which is how
    // "=CAPT:1" finds it. ClearStringTables at the end drops it again.
    new PmStringTable(table);
    struct Case {
        const char16_t* line;
        const char16_t* text;
    };
    // A number not in the table gives an empty text, but a reference whose tag has only three
    // letters is kept as plain text. \x21 becomes "!", since 0x21 is its code, while an unknown
    // escape or one with a single digit stays as written. An empty line passes the reading on to
    // the next one.
    const Case cases[] = {
        {u"  =CAPT:1  \r\n", u"Welcome"}, {u"=CAPT:2\r\n", u""},          {u"=CAP:1\r\n", u"=CAP:1"},
        {u"bang\\x21\r\n", u"bang!"},     {u"keep \\q\r\n", u"keep \\q"}, {u"short \\x2\r\n", u"short \\x2"},
        {u"\r\nnext line\r\n", u"next line"},
    };
    for (const Case& c : cases) {
        PmStrStream line{std::u16string(c.line)};
        EXPECT_EQ(ReadTextArg(line), c.text);
    }
    // Inside and outside quotes, \" stands for a quote character. The third word's quote is never
    // closed, so the word ends at the line feed and the next read starts on the following line.
    PmStrStream words(std::u16string(u"\"two words\" plain\\\"q \"un\\\"closed\nnext"));
    EXPECT_EQ(ReadWord(words), u"two words");
    EXPECT_EQ(ReadWord(words), u"plain\"q");
    EXPECT_EQ(ReadWord(words), u"un\"closed");
    EXPECT_EQ(ReadWord(words), u"next");
    // At the end of the stream the result is an empty word.
    EXPECT_EQ(ReadWord(words), u"");
    ClearStringTables();
}

TEST(RegScriptTest, LongArgumentsKeepTheirLimits) {
    PmStrStream text(std::u16string(1500, u't') + u"\r\nafter\r\n");
    // Text beyond the limit is discarded and not left for the next read: of 1500 characters 477
    // are dropped, and the following call gets "after".
    EXPECT_EQ(ReadTextArg(text).GetLength(), 1023);
    EXPECT_EQ(ReadTextArg(text), u"after");
    PmStrStream rest(std::u16string(200, u'r') + u"\r\nafter\r\n");
    // The limit here allows 99 characters; the other 101 are read past in the same way.
    EXPECT_EQ(ReadTrimmedLine(rest, kRestOfLineLimit).GetLength(), 99);
    EXPECT_EQ(ReadTrimmedLine(rest, kRestOfLineLimit), u"after");
    PmStrStream word(std::u16string(150, u'w') + u" second");
    // The remaining 51 characters of the long word are skipped too; otherwise they would come back
    // as a word of their own.
    EXPECT_EQ(ReadPlainWord(word), PmString(std::u16string(99, u'w')));
    EXPECT_EQ(ReadPlainWord(word), u"second");
}

TEST(RegScriptTest, IncludePresentMissingAndTooLong) {
    // END in an included file ends that file only. The list NOT behind it is never read, but the
    // including script carries on with AFTER.
    ProgramFolderFile include(u"regscript-include-", ">LIST INCLUDED\r\nfrom the file\r\n>END\r\n>LIST NOT\r\nx\r\n");
    // A file that doesn't exist and a name of 300 characters are both passed over, and the
    // directives after them still run.
    std::u16string script = u">INCLUDE " + include.name +
                            u"\r\n>LIST AFTER\r\nstill parsed\r\n>INCLUDE no-such-file.txt\r\n>INCLUDE " +
                            std::u16string(300, u'n') + u"\r\n>LIST LAST\r\nz\r\n";
    Parsed parsed(script);
    EXPECT_EQ(parsed.List(u"INCLUDED"), u"from the file");
    EXPECT_EQ(parsed.List(u"NOT"), u"<none>");
    EXPECT_EQ(parsed.List(u"AFTER"), u"still parsed");
    EXPECT_EQ(parsed.List(u"LAST"), u"z");
}

TEST(RegScriptTest, ScriptIncludingItselfEnds) {
    // The file has to contain its own name, which is needed before the object exists. It must be
    // put together exactly as ProgramFolderFile does it: stem, process id, ".txt".
    std::string name = "regscript-self-" + std::to_string(getpid()) + ".txt";
    ProgramFolderFile self(u"regscript-self-", ">LIST SELF\r\nagain\r\n>INCLUDE " + name + "\r\n");
    Parsed parsed(u">INCLUDE " + self.name + u"\r\n>LIST AFTER\r\ndone\r\n");
    PmStringList* first = (*parsed).FindList(PmString(u"SELF"));
    ASSERT_NE(first, nullptr);
    // Each level of inclusion adds one more list named SELF, since lists of the same name aren't
    // merged. The depth limit ends this after kMaxIncludeDepth of them, and AFTER is the one
    // extra.
    EXPECT_EQ((*parsed).GetListCount(), RegScript::kMaxIncludeDepth + 1);
    EXPECT_EQ(parsed.List(u"AFTER"), u"done");
}

TEST(RegScriptTest, LoadPageScriptByLanguage) {
    RegisterScript(u"PAGESEN", u">LIST WHICH\r\nEN\r\n");
    RegisterScript(u"PAGESFR", u">LIST WHICH\r\nFR\r\n");
    RegisterScript(u"PAGESDE", u">LIST WHICH\r\nDE\r\n");
    RegisterScript(u"PAGESZH", u">LIST WHICH\r\nZH\r\n");
    // The alias is what leads CHS to the ZH script; no script is registered under a name made from
    // CHS itself.
    SetLanguageAlias(LangCode("CHS"), LangCode("ZH"));
    struct Case {
        const char* code;
        const char16_t* found;
    };
    // Covers a lower-case code, a three-letter code that finds the DE script, a language with no
    // script of its own that falls back to EN, and the alias.
    for (const Case& c : {Case{"fr", u"FR"}, Case{"DEU", u"DE"}, Case{"XX", u"EN"}, Case{"CHS", u"ZH"}}) {
        // The caller owns the stream. It is declared before the parser that points to it, so it is
        // destroyed after it.
        std::unique_ptr<PmStrStream> stream(LoadPageScript(LangCode(c.code)));
        // The stream starts with the byte order mark still unread; ParseScript has to get past it.
        EXPECT_EQ(stream->Peek(), 0xFEFF);
        RegScript script(stream.get(), PmString(), LangCode(c.code));
        script.ParseScript();
        EXPECT_EQ(Entries(script, u"WHICH"), c.found) << c.code;
    }
}

TEST(RegScriptTest, ReloadDropsTheFirstLanguagesListsAndTables) {
    RegisterScript(u"PAGESEN", u">LIST ENONLY\r\nen\r\n>STRINGTABLE CAPT ENGL\r\n1 English\r\n");
    RegisterScript(u"PAGESFR", u">LIST FRONLY\r\nfr\r\n");
    std::unique_ptr<PmStrStream> stream(LoadPageScript(LangCode("EN")));
    RegScript script(stream.get(), PmString(u"start"), LangCode("EN"));
    script.ParseScript();
    EXPECT_EQ(Entries(script, u"ENONLY"), u"en");
    // Reload fetches the other language's script by itself and reports 1 here. The lists and
    // tables of the first language must go first, or texts of both would be mixed.
    EXPECT_EQ(script.Reload(LangCode("FR")), 1);
    EXPECT_EQ(Entries(script, u"ENONLY"), u"<none>");
    EXPECT_EQ(Entries(script, u"FRONLY"), u"fr");
    EXPECT_EQ(FindStringTable(FieldTag("CAPT"), FieldTag("ENGL")), nullptr);
    EXPECT_EQ(script.GetLanguage(), LangCode("FR"));
    // This test uses RegScript directly, so no Parsed destructor clears the shared tables for it.
    ClearStringTables();
}

// Runs at process exit and prints the recorded boxes to stderr, because that is the output a death
// test compares. Cutting each character to a byte is enough for the ASCII texts expected here.
void ReportMessageBoxes() {
    for (const PlatformMessageBoxRecord& box : PlatformMessageBoxRecords()) {
        std::fprintf(stderr, "box [%s] [%s]\n", std::string(box.caption.begin(), box.caption.end()).c_str(),
                     std::string(box.text.begin(), box.text.end()).c_str());
    }
}

// GoogleTest runs suites whose names end in DeathTest first, so the scripts registered by the
// tests above aren't there yet and the load fails as wanted.
TEST(RegScriptDeathTest, NoScriptShowsTheErrorAndEndsWithOne) {
    // LoadPageScript ends the process, so it runs in a child. The exit handler must be registered
    // before the call, which doesn't return.
    EXPECT_EXIT(
        {
            std::atexit(ReportMessageBoxes);
            LoadPageScript(LangCode("EN"));
        },
        ::testing::ExitedWithCode(1), "box \\[Error\\] \\[Error Starting No Data File\\]");
}

}  // namespace

}  // namespace reg_script_test
