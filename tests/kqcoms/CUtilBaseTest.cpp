/*
 * Checks the request objects that sit on top of the codec, the OID lists they work on and the
 * error map they report to. A request builds its message from the records of its list, and parsing
 * the answer writes types, values and lengths back into those same records. The tests therefore
 * build first, read the request id, and then parse a hand-made answer carrying that id. Failures
 * leave a code for the calling thread, which TakeError fetches and thereby clears.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>
#include "communications/commdll/CErrorMap.h"
#include "communications/commdll/CUtilBase.h"
#include "communications/commdll/DeviceText.h"
#include "tests/support/TestSupport.h"

namespace c_util_base_test {

namespace {

using Bytes = std::vector<BYTE>;
using kqtest::W;

// Bodies from 128 bytes on take 0x82 and a two-byte length; the text of 300 bytes used below goes
// out as 82 01 2C.
Bytes Tlv(BYTE tag, const Bytes& body) {
    Bytes out{tag};
    if (body.size() < 0x80) {
        out.push_back(static_cast<BYTE>(body.size()));
    } else {
        out.push_back(0x82);
        out.push_back(static_cast<BYTE>(body.size() >> 8));
        out.push_back(static_cast<BYTE>(body.size()));
    }
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Writes four bytes whatever the value, so an id of 5 would go as 00 00 00 05 and not in the
// minimal form.
Bytes Id(INT32 id) {
    return {static_cast<BYTE>(id >> 24), static_cast<BYTE>(id >> 16), static_cast<BYTE>(id >> 8), static_cast<BYTE>(id)};
}

// The encoded OID of dotted text with small arcs.
Bytes OidBytes(const char* text) {
    // Expects nothing but digits and dots with at least two arcs: strtoul moves the position on,
    // and the loop ends when it reaches the end of the text.
    std::vector<unsigned> arcs;
    for (const char* p = text; *p;) {
        arcs.push_back(static_cast<unsigned>(std::strtoul(p, const_cast<char**>(&p), 10)));
        if (*p == '.') ++p;
    }
    Bytes out{static_cast<BYTE>(arcs[0] * 40 + arcs[1])};
    for (size_t i = 2; i < arcs.size(); ++i) {
        // An arc takes at most two groups of seven bits, so up to 16383: 300 becomes 0x82 0x2C,
        // from 300 >> 7 = 2 and 300 & 0x7f = 44.
        if (arcs[i] >= 128) out.push_back(static_cast<BYTE>(0x80 | (arcs[i] >> 7)));
        out.push_back(static_cast<BYTE>(arcs[i] & 0x7f));
    }
    return out;
}

// Each pair is OID text and a complete value element. The order is kept, which matters because
// answers are held against the list position by position.
Bytes Response(INT32 id, const std::vector<std::pair<const char*, Bytes>>& bindings) {
    Bytes list;
    for (const auto& binding : bindings) list = Cat({list, Tlv(0x30, Cat({Tlv(0x06, OidBytes(binding.first)), binding.second}))});
    Bytes body = Cat({Tlv(0x02, Id(id)), Tlv(0x02, {0}), Tlv(0x02, {0}), Tlv(0x30, list)});
    return Tlv(0x30, Cat({Tlv(0x02, {0}), Tlv(0x04, {'p'}), Tlv(0xA2, body)}));
}

// Reading also resets the code, so each check sees a failure since the last read. It must run on
// the thread that failed.
DWORD TakeError() {
    SXError error;
    CErrorMap::GetInstance()->GetErrorObj(error);
    return error.code;
}

// Leaves out the id pointer, which makes the request compare the answer's id with its own.
int Parse(CUtilBase& request, const Bytes& message) {
    return request.ParseResponse(message.data(), static_cast<int>(message.size()));
}

// Returns the length as it came but empties the buffer on 0 or less, so a failed build leaves no
// stale bytes to search.
int BuildInto(CUtilBase& request, Bytes& out) {
    out.assign(1734, 0);
    int length = request.BuildRequest(out.data(), 1734);
    out.resize(static_cast<size_t>(length > 0 ? length : 0));
    return length;
}

const char kText[] = "1.3.6.1.4.1.9.1.0";
const char kNumber[] = "1.3.6.1.4.1.9.2.0";
// The standard column for an interface's physical address: binary octets that may contain zeros.
const char kPhysical[] = "1.3.6.1.2.1.2.2.1.6.1";

TEST(CUtilBaseTest, SingleGetNeedsExactlyOneRecord) {
    CSimpleOIDList list;
    list.AddOID(W(kText).c_str());
    list.AddOID(W(kNumber).c_str());
    CSimpleSNMP single(&list, "public", "private");
    Bytes out;
    EXPECT_EQ(0, BuildInto(single, out));
    EXPECT_EQ(14002u, TakeError());
    // The request works on the caller's list and not on a snapshot, so taking out the second
    // record is enough for the same object to build.
    list.RemoveItem(1);
    EXPECT_GT(BuildInto(single, out), 0);
}

TEST(CUtilBaseTest, GetStoresValuesByTagAndTakesOnlyItsOwnAnswer) {
    CSimpleOIDList list;
    list.AddOID(W(kText).c_str());
    list.AddOID(W(kNumber).c_str());
    list.AddOID(W(kPhysical).c_str());
    CSimpleMultiSNMP multi;
    multi.SetList(&list);
    Bytes out;
    ASSERT_GT(BuildInto(multi, out), 0);
    // Read after the build, as the answers below have to carry the id of the request just made.
    const INT32 id = multi.GetRequestId();
    const Bytes answer = Response(id, {{kText, Tlv(0x04, Bytes(300, 'A'))},
                                       {kNumber, Tlv(0x43, {0x01, 0x00})},
                                       {kPhysical, Tlv(0x04, {0, 0, 0xAA, 1, 2, 3})}});
    // An answer with a foreign id is refused, and the right one is still accepted after it.
    EXPECT_EQ(-1, Parse(multi, Response(id + 1, {{kText, Tlv(0x04, {'x'})}})));
    EXPECT_EQ(14000u, TakeError());
    // The 4 is the success value of a GET, not a count: three records give it here, and one record
    // gives it in the GET-NEXT test.
    EXPECT_EQ(4, Parse(multi, answer));
    // The text of 300 bytes is cut to 255 characters, and the length tells what was stored.
    EXPECT_EQ(255, list[0]->length);
    EXPECT_EQ(std::u16string(255, u'A'), std::u16string(list[0]->value));
    EXPECT_EQ(0x43, list[1]->type);
    // The bytes 01 00 make 256. For a number the length field repeats the value instead of holding
    // a size.
    EXPECT_EQ(256, list[1]->intValue);
    EXPECT_EQ(256, list[1]->length);
    EXPECT_EQ(6, list[2]->length);
    // Each octet becomes one WCHAR. The comparison is by memory because a string would end at the
    // first zero.
    const WCHAR physical[] = {0, 0, 0xAA, 1, 2, 3};
    EXPECT_EQ(0, std::memcmp(physical, list[2]->value, sizeof physical));
    // The sweep's own ids: handed back, not compared.
    INT32 seen = 0;
    const Bytes other = Response(id + 5, {{kText, Tlv(0x04, {'x'})}, {kNumber, Tlv(0x02, {1})}, {kPhysical, Tlv(0x04, {'y'})}});
    EXPECT_EQ(4, multi.ParseResponse(other.data(), static_cast<int>(other.size()), &seen));
    EXPECT_EQ(id + 5, seen);
}

TEST(CUtilBaseTest, BindingFailuresKeepTheRecordsBefore) {
    CSimpleOIDList list;
    list.AddOID(W(kText).c_str());
    list.AddOID(W(kNumber).c_str());
    CSimpleMultiSNMP multi;
    multi.SetList(&list);
    Bytes out;
    ASSERT_GT(BuildInto(multi, out), 0);
    const INT32 id = multi.GetRequestId();
    // The second binding names another OID than the second record. The first record keeps its new
    // value, since nothing is rolled back, and the second stays untouched.
    EXPECT_EQ(-1, Parse(multi, Response(id, {{kText, Tlv(0x04, {'o', 'k'})}, {"1.3.6.1.4.1.9.3.0", Tlv(0x02, {1})}})));
    EXPECT_EQ(14000u, TakeError());
    EXPECT_EQ(u"ok", std::u16string(list[0]->value));
    EXPECT_EQ(0, list[1]->type);
    // The names match this time; the NULL value is what gets refused.
    EXPECT_EQ(-1, Parse(multi, Response(id, {{kText, Tlv(0x04, {'o', 'k'})}, {kNumber, Tlv(0x05, {})}})));
    EXPECT_EQ(14000u, TakeError());
}

TEST(CUtilBaseTest, GetNextReplacesTheOidAndStopsTextsAtNul) {
    CSimpleOIDList list;
    // The record's OID is empty, so the request starts from the OID given to its constructor.
    list.AddOID(u"");
    CSimpleGetNextSNMP next(u"1.3.6.1.4.1.9");
    next.SetList(&list);
    Bytes out;
    ASSERT_GT(BuildInto(next, out), 0);
    // The text ends at its zero byte, giving length 2, whereas the physical address in the GET
    // test keeps its zeros.
    EXPECT_EQ(4, Parse(next, Response(next.GetRequestId(), {{kText, Tlv(0x04, {'a', 'b', 0, 'c'})}})));
    EXPECT_EQ(kqtest::W(kText), std::u16string(list[0]->oid));
    EXPECT_EQ(u"ab", std::u16string(list[0]->value));
    EXPECT_EQ(2, list[0]->length);
    CSimpleGetNextSNMP none;
    none.SetList(&list);
    // The answer filled in this OID. With it cleared and no start OID in the object, there is
    // nothing to ask for.
    list[0]->oid[0] = 0;
    EXPECT_EQ(0, BuildInto(none, out));
    EXPECT_EQ(14002u, TakeError());
}

// Octet strings are kept byte for byte in the ANSI page, through a GET and a
// GET-NEXT; a model in UTF-8 reads as UTF-8 from the record, one in
// Windows-1252 as it was.
TEST(CUtilBaseTest, RecordsKeepTheBytesAndTextsReadAsUtf8WhenValid) {
    // C3 9C and CE A9 are U+00DC and U+03A9 in UTF-8. DC followed by '-' is not valid UTF-8, so
    // the second text must fall back to Windows-1252.
    const Bytes utf8 = {0xC3, 0x9C, '-', '9', ' ', 0xCE, 0xA9, 'm', 'e', 'g', 'a'}, ansi = {0xDC, '-', '9'};
    CSimpleOIDList list;
    list.AddOID(W(kText).c_str());
    list.AddOID(W(kNumber).c_str());
    CSimpleMultiSNMP multi;
    multi.SetList(&list);
    Bytes out;
    ASSERT_GT(BuildInto(multi, out), 0);
    EXPECT_EQ(4, Parse(multi, Response(multi.GetRequestId(), {{kText, Tlv(0x04, utf8)}, {kNumber, Tlv(0x04, ansi)}})));
    // The record holds one character per byte: C3 and 9C appear as U+00C3 and U+0153, their
    // Windows-1252 meanings. That can be turned back into the bytes, which lets FromRecord decode
    // them later.
    EXPECT_EQ(u"\u00C3\u0153-9 \u00CE\u00A9mega", std::u16string(list[0]->value));
    EXPECT_EQ(u"\u00DC-9 \u03A9mega", DeviceText::FromRecord(*list[0]));
    EXPECT_EQ(u"\u00DC-9", DeviceText::FromRecord(*list[1]));

    CSimpleOIDList one;
    one.AddOID(u"");
    CSimpleGetNextSNMP next(u"1.3.6.1.4.1.9");
    next.SetList(&one);
    ASSERT_GT(BuildInto(next, out), 0);
    EXPECT_EQ(4, Parse(next, Response(next.GetRequestId(), {{kText, Tlv(0x04, utf8)}})));
    EXPECT_EQ(u"\u00DC-9 \u03A9mega", DeviceText::FromRecord(*one[0]));
}

TEST(CUtilBaseTest, SetSendsValuesAsTheirTypesSay) {
    CSimpleOIDList list;
    SimpleOID* small = list.AddOID(W(kNumber).c_str());
    small->type = 2;
    small->intValue = 300;
    // 300 is 0x12C, so one byte sends 0x2C = 44.
    small->length = 1;  // only the low byte
    SimpleOID* text = list.AddOID(W(kText).c_str());
    text->type = 4;
    // Twelve bytes are five UTF-16 units and the closing zero. The length of 3 then sends only
    // "Hel".
    std::memcpy(text->value, u"Hello", 12);
    text->length = 3;
    CSetMultiSNMP set(&list, "public", "secret");
    Bytes out;
    ASSERT_GT(BuildInto(set, out), 0);
    const Bytes community = {0x04, 0x06, 's', 'e', 'c', 'r', 'e', 't'};
    EXPECT_NE(std::search(out.begin(), out.end(), community.begin(), community.end()), out.end());
    // OID and value are searched as one run, which ties the value to its own name.
    const Bytes value44 = Cat({Tlv(0x06, OidBytes(kNumber)), Tlv(0x02, {44})});
    EXPECT_NE(std::search(out.begin(), out.end(), value44.begin(), value44.end()), out.end());
    const Bytes hel = Cat({Tlv(0x06, OidBytes(kText)), Tlv(0x04, {'H', 'e', 'l'})});
    EXPECT_NE(std::search(out.begin(), out.end(), hel.begin(), hel.end()), out.end());
    // A SET reports 1 for its answer and 0 for a refused one, unlike the 4 and -1 of a GET. The
    // names count here, not the values: 'H' is accepted although "Hel" was sent.
    EXPECT_EQ(1, Parse(set, Response(set.GetRequestId(), {{kNumber, Tlv(0x02, {44})}, {kText, Tlv(0x04, {'H'})}})));
    EXPECT_EQ(0, Parse(set, Response(set.GetRequestId() + 1, {{kNumber, Tlv(0x02, {44})}, {kText, Tlv(0x04, {'H'})}})));
    // The right id and the right number of bindings, but the second name repeats the first instead
    // of matching the second record.
    EXPECT_EQ(0, Parse(set, Response(set.GetRequestId(), {{kNumber, Tlv(0x02, {44})}, {kNumber, Tlv(0x02, {1})}})));
    // A type the codec cannot send builds nothing.
    small->type = 0x41;
    EXPECT_EQ(0, BuildInto(set, out));
    EXPECT_EQ(14002u, TakeError());
    // Bare objects send the default communities.
    small->type = 2;
    CSetMultiSNMP bare;
    bare.SetList(&list);
    ASSERT_GT(BuildInto(bare, out), 0);
    const Bytes privateName = {0x04, 0x07, 'p', 'r', 'i', 'v', 'a', 't', 'e'};
    EXPECT_NE(std::search(out.begin(), out.end(), privateName.begin(), privateName.end()), out.end());
}

TEST(CUtilBaseTest, ListsOwnCopiesOrBorrowPointers) {
    SimpleOID record{};
    record.oid[0] = u'1';
    CSimpleOIDList owning;
    owning.AddItem(&record);
    EXPECT_NE(&record, owning[0]);
    CSimpleOIDList borrowing(false);
    // A borrowing list keeps the caller's pointer, so the record has to outlive it. AddOID would
    // need a record of the list's own and gives null here.
    borrowing.AddItem(&record);
    EXPECT_EQ(&record, borrowing[0]);
    EXPECT_EQ(nullptr, borrowing.AddOID(u"1.3"));
    EXPECT_EQ(-1, owning.RemoveItem(3));
    EXPECT_EQ(0, owning.InsertItem(&record, 0));
    // One added and one inserted; the refused removal changed nothing.
    EXPECT_EQ(2, owning.GetSize());
    std::u16string longOid(600, u'1');
    SimpleOID* cut = owning.AddOID(longOid.c_str());
    // The text is cut to 511 characters and still ends with its zero.
    EXPECT_EQ(511u, std::u16string(cut->oid).size());
}

TEST(CErrorMapTest, EachThreadReadsItsOwnCodeOnce) {
    DWORD first = 0, second = 0;
    std::thread a([&] {
        CErrorMap::GetInstance()->SetErrorCode(14005);
        // The pause gives both threads time to set their codes before either reads. With a single
        // shared code, both would then read the later one.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        first = TakeError();
    });
    std::thread b([&] {
        CErrorMap::GetInstance()->SetErrorCode(14000);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        second = TakeError();
    });
    // The joins come before the comparison, so the two plain variables need no lock.
    a.join();
    b.join();
    EXPECT_EQ(14005u, first);
    EXPECT_EQ(14000u, second);
    CErrorMap::GetInstance()->SetErrorCode(10048);
    SXError error;
    CErrorMap::GetInstance()->GetErrorObj(error);
    EXPECT_EQ(10048u, error.code);
    EXPECT_EQ(u"Only one usage of each socket address (protocol/network address/port) is normally permitted.\r\n",
              std::u16string(error.message));
    // The first read took the code and its message, so a second one finds 0.
    CErrorMap::GetInstance()->GetErrorObj(error);
    EXPECT_EQ(0u, error.code);
}

}  // namespace

}  // namespace c_util_base_test
