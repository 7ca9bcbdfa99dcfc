// How one XML-RPC call reads the body of a 200 answer: the result by its
// type, a fault's code and text, and what is no XML-RPC answer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "registration/channels/RpcCall.h"

namespace rpc_call_test {

namespace {

// The value is pasted in unescaped, so a caller passes either a whole typed element or bare text
// that is valid inside XML. Bare text makes the untyped string case.
std::string Response(const std::string& value) {
    return "<?xml version=\"1.0\"?><methodResponse><params><param><value>" + value +
           "</value></param></params></methodResponse>";
}

std::string Fault(const std::string& members) {
    return "<?xml version=\"1.0\"?><methodResponse><fault><value><struct>" + members +
           "</struct></value></fault></methodResponse>";
}

std::string Member(const char* name, const std::string& value) {
    return std::string("<member><name>") + name + "</name><value>" + value + "</value></member>";
}

// One answer body, followed by what the decoded call must report: the return value of
// DecodeResponse, the status, the error text and the result type.
struct DecodeCase {
    const char* name;
    std::string body;
    bool success;
    LONG status;
    const char16_t* error;
    int type;
};

TEST(RpcCallTest, AnswersDecodeByTheirType) {
    // The return value, not the status, tells failure: a fault whose code is no integer ends with
    // status 0 and an empty text, yet decoding returns false. A readable fault hands its code over
    // as the status, here 801, while a body that is not XML gives -3.
    const DecodeCase cases[] = {
        {"string", Response("<string>ok</string>"), true, 0, u"", RpcCall::kString},
        {"untyped string", Response("ok"), true, 0, u"", RpcCall::kString},
        {"integer", Response("<int>-7</int>"), true, 0, u"", RpcCall::kInteger},
        {"boolean", Response("<boolean>1</boolean>"), true, 0, u"", RpcCall::kBoolean},
        {"fault 801",
         Fault(Member("faultCode", "<int>801</int>") + Member("faultString", "<string>No updates.</string>")), false,
         801, u"No updates.", RpcCall::kStruct},
        {"fault code no integer", Fault(Member("faultCode", "<string>x</string>")), false, 0, u"", RpcCall::kStruct},
        {"member names are case-sensitive", Response("<struct>" + Member("faultcode", "<int>5</int>") + "</struct>"),
         true, 0, u"", RpcCall::kStruct},
        {"struct without fault members", Response("<struct>" + Member("a", "<int>1</int>") + "</struct>"), true, 0,
         u"", RpcCall::kStruct},
        {"array", Response("<array><data><value><int>1</int></value></data></array>"), true, 0, u"", RpcCall::kArray},
        {"not XML", "HTTP is not XML", false, -3, u"Invalid server response", RpcCall::kNone},
        // The library reads an answer without a value as an empty one.
        {"no value", "<?xml version=\"1.0\"?><methodResponse></methodResponse>", true, 0, u"", RpcCall::kEmpty},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh call per case keeps the status, text or type of one answer from showing up in
        // the next. No request is sent, because DecodeResponse takes the body directly.
        RpcCall call(nullptr, PmString(u"/xmlrpc/2"), PmString(u"sendRegistration"), false);
        EXPECT_EQ(c.success, call.DecodeResponse(c.body.data(), c.body.size()));
        EXPECT_EQ(c.status, call.GetStatus());
        EXPECT_EQ(std::u16string(c.error), call.GetErrorText().c_str());
        EXPECT_EQ(c.type, call.GetResultType());
        // Each getter answers only for its own type.
        PmString text;
        // The start values 0 and false differ from the expected -7 and true, so a getter that
        // returns true without writing its result is noticed.
        int number = 0;
        bool flag = false;
        EXPECT_EQ(c.type == RpcCall::kString, call.GetStringResult(text));
        EXPECT_EQ(c.type == RpcCall::kInteger, call.GetIntResult(number));
        EXPECT_EQ(c.type == RpcCall::kBoolean, call.GetBoolResult(flag));
        if (c.type == RpcCall::kString) {
            EXPECT_EQ(std::u16string(u"ok"), text.c_str());
        }
        if (c.type == RpcCall::kInteger) {
            EXPECT_EQ(-7, number);
        }
        if (c.type == RpcCall::kBoolean) {
            EXPECT_TRUE(flag);
        }
    }
}

TEST(RpcCallTest, Base64ResultEndsAsAUtf16Text) {
    // The sizes 0, 1 and 4 cover an empty result, an odd one and even ones. The bytes are given
    // with an explicit length where they contain zeros, since a plain literal would end at the
    // first zero.
    const struct {
        const char* encoded;
        std::string bytes;
    } cases[] = {
        {"", ""},
        {"YQ==", "a"},                                   // odd: the terminator still lies inside
        {"aABpAA==", std::string("h\0i\0", 4)},          // UTF-16LE "hi"
        {"AAEC/w==", std::string("\x00\x01\x02\xff", 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoded);
        const std::string body = Response(std::string("<base64>") + c.encoded + "</base64>");
        RpcCall call(nullptr, PmString(u"/xmlrpc/2"), PmString(u"appUpdateDownload"), false);
        ASSERT_TRUE(call.DecodeResponse(body.data(), body.size()));
        const BYTE* bytes = nullptr;
        // Starts at a count that no case expects, so the empty result must really write 0 here.
        size_t count = 99;
        ASSERT_TRUE(call.GetBase64Result(bytes, count));
        // Stops the test on a wrong count, because memcmp below reads that many bytes from both
        // sides.
        ASSERT_EQ(c.bytes.size(), count);
        EXPECT_EQ(0, std::memcmp(bytes, c.bytes.data(), count));
        // Rounds the count up to the next even offset, where a UTF-16 unit starts. One byte gives
        // 2, so bytes 2 and 3 must be zero; four bytes give 4, so bytes 4 and 5 must be. For the
        // empty result these are bytes 0 and 1, so even then the pointer has to lead to readable
        // memory.
        const size_t end = count + count % 2;
        EXPECT_EQ(0, bytes[end]);
        EXPECT_EQ(0, bytes[end + 1]);
        // Picks the "hi" case by its zero second byte; the other four-byte case has 0x01 there.
        // The comparison reads up to a zero unit, which the two checks above have just
        // established.
        if (count == 4 && c.bytes[1] == 0) {
            EXPECT_EQ(std::u16string(u"hi"), reinterpret_cast<const char16_t*>(bytes));
        }
    }
}

}  // namespace

}  // namespace rpc_call_test
