/*
 * Pins down the behavior of CZString: copies that share a buffer until one is written, buffer
 * sizes, searching and editing with their return values, conversion from and to ANSI, formatting
 * and string resources. Contents are compared through a helper that copies the full length, while
 * sharing and reuse are checked by comparing the pointers from c_str. Several tests pass a string
 * its own text, or use copies on several threads, because both put the shared buffers under
 * strain.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>
#include "utilities/ground/CZString.h"
#include "tests/support/TestSupport.h"
#include "platform/windows/WinResource.h"
#include "platform/system/WinString.h"

namespace cz_string_test {

using kqtest::W;

namespace {
// Uses the length and not the terminator, so characters after an embedded 0 take part in
// comparisons.
std::u16string S(const CZString& s) { return std::u16string(s.c_str(), static_cast<size_t>(s.GetLength())); }
}  // namespace

TEST(CZStringTest, CopiesShareUntilOneWrites) {
    CZString a(u"hello");
    CZString b(a);
    // Equal pointers, not just equal text, prove that the copy took no buffer of its own.
    EXPECT_EQ(a.c_str(), b.c_str());
    struct Edit {
        const char* name;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*apply)(CZString&);
    };
    const Edit edits[] = {
        {"SetAt", [](CZString& s) { s.SetAt(0, u'J'); }},
        {"MakeUpper", [](CZString& s) { s.MakeUpper(); }},
        {"append", [](CZString& s) { s += u"!"; }},
        {"Filter", [](CZString& s) { CZString set(u"l"); s.Filter(set); }},
        {"Replace", [](CZString& s) { s.Replace(u"ll", u"LL"); }},
        {"Insert", [](CZString& s) { s.Insert(1, u'x'); }},
        {"Delete", [](CZString& s) { s.Delete(0, 1); }},
        {"TrimRight", [](CZString& s) { s.TrimRight(u'o'); }},
        {"GetBuffer", [](CZString& s) { s.GetBuffer(10)[0] = u'Q'; s.ReleaseBuffer(); }},
    };
    // Every edit changes "hello", so the second check proves the edit happened and the first that
    // it happened in a separate buffer.
    for (const Edit& edit : edits) {
        CZString original(u"hello");
        CZString copy(original);
        edit.apply(copy);
        EXPECT_EQ(S(original), u"hello") << edit.name;
        EXPECT_NE(S(copy), u"hello") << edit.name;
    }
}

TEST(CZStringTest, CopyOnWriteAcrossThreads) {
    // Copies of one buffer made, written and dropped on several threads at
    // once; any lost or double release shows up under the sanitizers.
    CZString shared(u"shared text of some length");
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The loop variable t is captured by value because it changes while threads run. The
        // string and the counter are captured by reference, which holds because all threads are
        // joined before they go out of scope.
        threads.emplace_back([&shared, &mismatches, t] {
            for (int i = 0; i < 2000; ++i) {
                CZString copy(shared);
                CZString another;
                another = copy;
                // In a third of the rounds SetAt is the first write and makes the separate buffer;
                // in the others the append below does. Thread 0 does so for i = 0, 3, 6, thread 1
                // for 1, 4, 7, so the threads mix both ways.
                if (i % 3 == t % 3) copy.SetAt(0, u'X');
                copy += u"!";
                // This copy was never written, so it must still show the original text after its
                // sibling changed.
                if (another.Compare(u"shared text of some length") != 0) ++mismatches;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(mismatches.load(), 0);
    EXPECT_EQ(S(shared), u"shared text of some length");
}

TEST(CZStringTest, EmptyStringsAndBufferSizes) {
    CZString empty;
    CZString alsoEmpty(empty);
    // Empty strings point to one common empty text and own no buffer, hence the allocated length
    // of 0.
    EXPECT_EQ(empty.c_str(), alsoEmpty.c_str());
    EXPECT_EQ(empty.GetAllocLength(), 0);
    EXPECT_TRUE(CZString(static_cast<const WCHAR*>(nullptr)).IsEmpty());
    EXPECT_TRUE(CZString(u'x', 0).IsEmpty());

    // Pairs of text length and expected capacity. Small lengths are rounded up, so 7 gets 12 and
    // 200 gets 256, while 513, just above the 512 step, gets exactly what it needs.
    const std::pair<int, int> sizes[] = {{1, 6}, {6, 6}, {7, 12}, {13, 16}, {25, 32}, {200, 256}, {512, 512}, {513, 513}};
    for (auto [length, alloc] : sizes) {
        CZString s(u'a', length);
        EXPECT_EQ(s.GetAllocLength(), alloc) << length;
    }

    // An unshared buffer emptied by assignment keeps its buffer; Empty drops it.
    CZString owned(u"abc");
    int alloc = owned.GetAllocLength();
    owned = u"";
    EXPECT_EQ(owned.GetAllocLength(), alloc);
    owned = u"abc";
    owned.Empty();
    EXPECT_EQ(owned.GetAllocLength(), 0);
}

TEST(CZStringTest, SubstringsAndSearch) {
    CZString hello(u"hello");
    EXPECT_EQ(S(hello.Mid(2, 100)), u"llo");
    // A negative start counts as 0 without shortening the count, so two characters come back.
    // Counts and starts beyond the end are cut without error.
    EXPECT_EQ(S(hello.Mid(-1, 2)), u"he");
    EXPECT_EQ(S(hello.Mid(10, 1)), u"");
    EXPECT_EQ(S(hello.Left(-3)), u"");
    // A result that covers the whole string shares its buffer instead of copying it.
    EXPECT_EQ(hello.Right(99).c_str(), hello.c_str());
    EXPECT_EQ(hello.Mid(0).c_str(), hello.c_str());
    EXPECT_EQ(S(hello.Right(2)), u"lo");
    // The argument is a set of characters whose order does not matter, not a text to look for.
    EXPECT_EQ(S(CZString(u"abc123").SpanIncluding(u"cba")), u"abc");
    EXPECT_EQ(S(CZString(u"abc123").SpanExcluding(u"321")), u"abc");

    CZString abc(u"abc");
    EXPECT_EQ(abc.Find(u'a', 5), -1);
    // An empty text is found at any start up to and including the length, here 3; one place
    // further gives -1.
    EXPECT_EQ(abc.Find(u"", 3), 3);
    EXPECT_EQ(abc.Find(u"", 4), -1);
    EXPECT_EQ(abc.Find(u"bc"), 1);
    EXPECT_EQ(abc.Find(u'c'), 2);
    EXPECT_EQ(CZString(u"abca").ReverseFind(u'a'), 3);
    EXPECT_EQ(abc.ReverseFind(u'z'), -1);
}

TEST(CZStringTest, EditingResults) {
    CZString s(u"hello");
    // Delete returns the length before the cut: 5 here although "hlo" has 3 characters, and 3 in
    // the next call although one is left.
    EXPECT_EQ(s.Delete(1, 2), 5);
    EXPECT_EQ(S(s), u"hlo");
    EXPECT_EQ(s.Delete(1, 99), 3);  // cut to what remains
    EXPECT_EQ(S(s), u"h");

    CZString ab(u"ab");
    // Insert returns the new length, unlike Delete. A position past the end appends, and a
    // negative one inserts at the front.
    EXPECT_EQ(ab.Insert(99, u'x'), 3);
    EXPECT_EQ(S(ab), u"abx");
    CZString ab2(u"ab");
    EXPECT_EQ(ab2.Insert(-5, u"yz"), 4);
    EXPECT_EQ(S(ab2), u"yzab");
    EXPECT_EQ(ab2.Insert(1, u""), 4);

    CZString abab(u"abab");
    EXPECT_EQ(abab.Replace(u"ab", u"xyz"), 2);
    EXPECT_EQ(S(abab), u"xyzxyz");
    // An empty search text matches nothing, and replacing a character by itself counts as 0
    // although x occurs twice.
    EXPECT_EQ(abab.Replace(u"", u"q"), 0);
    EXPECT_EQ(abab.Replace(u'x', u'x'), 0);
    EXPECT_EQ(abab.Replace(u'x', u'X'), 2);
    EXPECT_EQ(S(abab), u"XyzXyz");
    // A null replacement acts as an empty one and removes each match.
    EXPECT_EQ(abab.Replace(u"Xyz", nullptr), 2);
    EXPECT_EQ(S(abab), u"");

    // Occurrences after an embedded 0 are replaced too.
    const WCHAR embedded[] = {u'a', u'b', 0, u'a', u'b'};
    // The explicit length takes the 0 in as an ordinary character; the form without a length would
    // stop at "ab".
    CZString withZero(embedded, 5);
    EXPECT_EQ(withZero.Replace(u"ab", u"c"), 2);
    EXPECT_EQ(withZero.GetLength(), 3);
    EXPECT_EQ(S(withZero), std::u16string(u"c\0c", 3));

    CZString spaced(u" \t x y \r\n");
    // Without an argument the trims remove blanks, tabs and line ends, but only at the ends, so
    // the blank between x and y stays.
    spaced.TrimLeft();
    spaced.TrimRight();
    EXPECT_EQ(S(spaced), u"x y");
    CZString set(u"--a--");
    set.TrimLeft(u"-");
    set.TrimRight(u'-');
    EXPECT_EQ(S(set), u"a");

    CZString removing(u"banana");
    // Returns how many characters were removed, not the new length.
    EXPECT_EQ(removing.Remove(u'a'), 3);
    EXPECT_EQ(S(removing), u"bnn");

    CZString filtered(u"a1-b2_c3!");
    CZString extra(u"_");
    // Letters are kept, digits dropped, and the underscore survives only because it is in the
    // extra set. The result is the length that remains: 9 characters less 1, -, 2, 3 and ! make 4.
    EXPECT_EQ(filtered.Filter(true, false, extra), 4);
    EXPECT_EQ(S(filtered), u"ab_c");
    CZString upper(u"MixEd1");
    upper.MakeLower();
    EXPECT_EQ(S(upper), u"mixed1");
    upper.MakeReverse();
    EXPECT_EQ(S(upper), u"1dexim");
}

TEST(CZStringTest, SelfReferencingOperations) {
    CZString s(u"ab");
    // The source is the very buffer that has to grow, so it must not be freed or overwritten
    // before it is copied.
    s += s;
    EXPECT_EQ(S(s), u"abab");
    s = s.c_str() + 2;  // assigning a tail of the own text
    EXPECT_EQ(S(s), u"ab");
    // "ab" goes in after the first a, giving a + ab + b. Reading the source after the tail has
    // been moved would insert the wrong characters.
    s.Insert(1, s.c_str());
    EXPECT_EQ(S(s), u"aabb");
    s.Format(u"%s-%d", s.c_str(), 7);
    EXPECT_EQ(S(s), u"aabb-7");
    // The search text is the string's whole own content, which is replaced while it is still
    // needed as the pattern.
    s.Replace(s.c_str(), u"z");
    EXPECT_EQ(S(s), u"z");
}

TEST(CZStringTest, TokenizeKeepsEmptyPieces) {
    struct Case {
        const char16_t* text;
        std::vector<std::u16string> pieces;
    };
    // There is always one piece more than there are separators: the three commas in "a,,b," give
    // four pieces, and an empty text gives one empty piece.
    const Case cases[] = {
        {u"a,,b,", {u"a", u"", u"b", u""}},
        {u"", {u""}},
        {u"abc", {u"abc"}},
        {u",", {u"", u""}},
    };
    for (const Case& c : cases) {
        std::vector<CZString> pieces = CZString(c.text).Tokenize(u',');
        // Fatal on purpose, as the loop below indexes both lists by one count.
        ASSERT_EQ(pieces.size(), c.pieces.size()) << kqtest::N(c.text);
        for (size_t i = 0; i < pieces.size(); ++i) EXPECT_EQ(S(pieces[i]), c.pieces[i]);
    }
}

TEST(CZStringTest, PredicatesComparisonAndHash) {
    EXPECT_TRUE(CZString().IsBlank());
    EXPECT_TRUE(CZString(u"   ").IsBlank());
    // Only spaces count as blank here, although the trims above treat a tab as white space.
    EXPECT_FALSE(CZString(u"\t").IsBlank());
    EXPECT_FALSE(CZString().IsContainNumericCharsOnly());
    EXPECT_TRUE(CZString(u"0123").IsContainNumericCharsOnly());
    EXPECT_FALSE(CZString(u"12a").IsContainNumericCharsOnly());

    EXPECT_EQ(CZString(u"abc").Compare(u"abc"), 0);
    // The result is the difference of the first two characters that differ, d - c = 1. In the next
    // line the end of "ab" counts as 0, which gives 0 - c.
    EXPECT_EQ(CZString(u"abd").Compare(u"abc"), 1);
    EXPECT_EQ(CZString(u"ab").Compare(u"abc"), -u'c');
    EXPECT_EQ(CZString(u"ABC").CompareNoCase(u"abc"), 0);
    EXPECT_NE(CZString(u"\u00C4").CompareNoCase(u"\u00E4"), 0);  // ASCII folding only
    EXPECT_TRUE(CZString(u"a") < CZString(u"b"));
    EXPECT_TRUE(CZString(u"a") == CZString(u"a"));

    EXPECT_EQ(CZString().GetHashValue(), 0u);
    EXPECT_EQ(CZString(u"a").GetHashValue(), 97u);
    // Fits a hash that starts at 0 and takes 31 times the old value plus the next character: 97 *
    // 31 + 98 = 3105.
    EXPECT_EQ(CZString(u"ab").GetHashValue(), 3105u);
}

TEST(CZStringTest, AnsiConversion) {
    CZString fromAnsi("caf\xE9 \x80");  // Windows-1252: e-acute, euro sign
    EXPECT_EQ(S(fromAnsi), u"caf\u00E9 \u20AC");
    EXPECT_EQ(S(CZString("ab\0cd", 5)), std::u16string(u"ab\0cd", 5));

    char out[16];
    // Six characters and the terminator make 7. A buffer too small for all of it gives 0, not a
    // cut text with its length.
    EXPECT_EQ(fromAnsi.GetAsMultiByte(out, sizeof(out)), 7u);
    EXPECT_STREQ(out, "caf\xE9 \x80");
    EXPECT_EQ(fromAnsi.GetAsMultiByte(out, 3), 0u);
    EXPECT_EQ(fromAnsi.GetAsMultiByte(out, 0), 0u);
    std::vector<char> vec = fromAnsi.GetAsMultiByte();
    EXPECT_EQ(vec.size(), 7u);
    EXPECT_EQ(vec.back(), '\0');
}

// Plain ASCII is widened into the buffer: a shared one is left to its other
// owner, a large enough own one is reused, a small one is replaced.
TEST(CZStringTest, AsciiFromAnsiKeepsOtherOwnersAndBufferSizes) {
    CZString shared(u"shared text");
    CZString copy(shared);
    copy = "new";
    EXPECT_EQ(S(copy), u"new");
    EXPECT_EQ(S(shared), u"shared text");

    CZString own(u"a longer text than the next");
    // Kept to prove below that the shorter text was written into the same buffer; a new one would
    // normally have another address.
    const WCHAR* buffer = own.c_str();
    own = "short";
    EXPECT_EQ(S(own), u"short");
    EXPECT_EQ(own.GetLength(), 5);
    EXPECT_EQ(own.c_str(), buffer);

    CZString small(u"ab");
    small = "a text longer than the first buffer";
    EXPECT_EQ(S(small), u"a text longer than the first buffer");

    // The last two texts hold bytes above 0x7F, which need the code page and cannot simply be
    // widened. The expected text is built by hand, going through unsigned char because plain char
    // may be signed.
    for (const char* text : {"x", "bench-f001", "A-Z 0-9 ~!@#$%^&*()_+{}|:<>?", "mixed \xE9 end", "\x80"}) {
        std::u16string expected;
        for (const char* c = text; *c; ++c)
            expected += static_cast<unsigned char>(*c) == 0xE9   ? u'\u00E9'
                        : static_cast<unsigned char>(*c) == 0x80 ? u'\u20AC'
                                                                 : static_cast<char16_t>(*c);
        EXPECT_EQ(S(CZString(text)), expected) << text;
    }
    std::string longText(3000, 'q');
    EXPECT_EQ(CZString(longText.c_str()).GetLength(), 3000);
    EXPECT_EQ(CZString("").GetLength(), 0);
}

TEST(CZStringTest, FormatUsesRealArgumentTypes) {
    CZString s;
    // In a wide format %s takes wide text and %S narrow text. The 64-bit value 1 << 40 would lose
    // its high bits if it were read as an int, and 2.25 lies exactly between two tenths and is
    // rounded to the even one, 2.2.
    s.Format(u"%s|%S|%d|%ld|%I64d|%p|%5.1f|%c", u"wide", "narrow", -3, static_cast<LONG>(70000),
             static_cast<long long>(1) << 40, reinterpret_cast<void*>(0x1234), 2.25, u'Z');
    EXPECT_EQ(S(s), u"wide|narrow|-3|70000|1099511627776|0000000000001234|  2.2|Z");

    CZString longText(u'x', 5000);
    s.Format(u"[%s]", longText.c_str());
    // The 5000 characters and two brackets must come out uncut, so no fixed smaller buffer may
    // limit Format.
    EXPECT_EQ(s.GetLength(), 5002);
}

TEST(CZStringTest, BufferAccess) {
    CZString s(u"abc");
    // Asking for more room keeps the text "abc", so only the fourth character and a new terminator
    // need to be written.
    WCHAR* buffer = s.GetBuffer(20);
    EXPECT_GE(s.GetAllocLength(), 20);
    buffer[3] = u'd';
    buffer[4] = 0;
    // Without an argument the length is measured up to the terminator, which is why buffer[4] had
    // to be set. With an argument, as below, the text is cut to that length.
    s.ReleaseBuffer();
    EXPECT_EQ(S(s), u"abcd");
    s.ReleaseBuffer(2);
    EXPECT_EQ(S(s), u"ab");
    // Gives up the spare room, so the capacity shrinks to the two characters in use.
    s.FreeExtra();
    EXPECT_EQ(s.GetAllocLength(), 2);

    CZString locked(u"locked");
    locked.LockBuffer();
    CZString copy(locked);
    EXPECT_NE(copy.c_str(), locked.c_str());  // a locked buffer is never shared
    locked.UnlockBuffer();
    // Once the lock is off, copies share the buffer again.
    CZString shared(locked);
    EXPECT_EQ(shared.c_str(), locked.c_str());

    CZString set;
    // The length is fixed at 3 straight away, so the three characters count without a call to
    // ReleaseBuffer.
    WCHAR* setBuffer = set.GetBufferSetLength(3);
    setBuffer[0] = u'x';
    setBuffer[1] = u'y';
    setBuffer[2] = u'z';
    EXPECT_EQ(S(set), u"xyz");
}

TEST(CZStringTest, LoadStringOfLongResource) {
    HINSTANCE module = reinterpret_cast<HINSTANCE>(0x5000);
    CZString longText(u'r', 300);
    PlatformRegisterStringResource(module, 7, longText);
    PlatformRegisterStringResource(module, 8, u"short %d");
    CZString loaded;
    EXPECT_TRUE(loaded.LoadString(module, 7));
    EXPECT_EQ(loaded.GetLength(), 300);
    // A failed load also clears the target, so the 300 characters of the earlier load must be
    // gone.
    EXPECT_FALSE(loaded.LoadString(module, 99));
    EXPECT_TRUE(loaded.IsEmpty());
    // This form takes its format text from resource 8 of the module and the 5 as its argument.
    loaded.Format(module, 8, 5);
    EXPECT_EQ(S(loaded), u"short 5");
    // Removes both strings again, so they do not stay registered for later tests.
    PlatformUnregisterStringResources(module);
}

TEST(CZStringTest, FormatMessageInserts) {
    CZString s;
    // Inserts are picked by number and not by order. A bare %2 takes a wide text, !d! makes %1 an
    // integer, and %% gives one percent sign.
    s.FormatMessage(u"%2 then %1!d! %%", 42, u"first");
    EXPECT_EQ(S(s), u"first then 42 %");
}

}  // namespace cz_string_test
