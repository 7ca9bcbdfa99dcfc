// The modem link's packets byte for byte, the field and command records,
// and the exchange against the service's end on a pty with its faults.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/system/WinTime.h"
#include "registration/channels/Dumper.h"
#include "registration/record/FieldList.h"
#include "registration/channels/Packet.h"
#include "registration/channels/PacketExchanger.h"
#include "registration/channels/SerialDevice.h"
#include "registration/record/TextConversion.h"
#include "registration/channels/TransferPump.h"
#include "tests/fuzz/registration/PacketLineFuzzInput.h"
#include "tests/registration/channels/ModemPeers.h"
#include "tests/registration/RegistrationPeers.h"

namespace packet_test {

namespace {

// Checks the modem packets at two levels: in memory, by comparing finished bytes and reading
// records back, and over a pseudo-terminal, where a scripted peer plays the service. A packet is
// built with Start, Append and Finish, in that order, since Finish writes the checksum over what
// was appended; records are then read from the packet's current position, which the tests set to 0
// first. The exchange tests share one fixture that opens the device, starts the peer and resets
// the process-wide cancel flag and clock rate when it ends. A failed exchange arrives as a
// PacketExchangeFailure.
std::vector<BYTE> Bytes(const Packet& packet) {
    return std::vector<BYTE>(packet.GetData(), packet.GetData() + packet.GetSize());
}

// Turns "01 0A" into the bytes 1 and 10. Spaces are skipped only between bytes, so the digits must
// come in whole pairs.
std::vector<BYTE> Hex(const char* text) {
    std::vector<BYTE> bytes;
    for (const char* p = text; *p;) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        // Two characters are copied out first, since stoi on the bare pointer would run on through
        // digits written without a space.
        bytes.push_back(static_cast<BYTE>(std::stoi(std::string(p, 2), nullptr, 16)));
        p += 2;
    }
    return bytes;
}

TEST(PacketTest, HeadsSequenceNumbersAndChecksumsByteForByte) {
    Packet started;
    started.Start('D');
    started.Finish();
    // The 02 before the sequence number counts the sequence number and the type. The last two
    // bytes are the sum from the sequence number on, high byte first: 02 + 44 = 46.
    EXPECT_EQ(Bytes(started), Hex("01 00 00 00 00 02 02 44 00 46"));
    Packet created;
    created.Finish();
    EXPECT_EQ(Bytes(created), Hex("01 00 00 00 00 02 01 44 00 45"));
    EXPECT_TRUE(created.IsValid(true));

    Packet entry;
    entry.Start('D');
    std::vector<BYTE> bytes;
    Field(FieldTag("TYPE"), PmString(u"Register")).WriteTo(bytes);
    entry.Append(bytes.data(), static_cast<LONG>(bytes.size()));
    entry.Finish();
    // Eight bytes up to and including the type, 14 for "TYPE:Register" with its NUL, and two of
    // checksum. The length byte 10 is 16 in decimal: sequence number, type and the 14.
    ASSERT_EQ(entry.GetSize(), 24);
    EXPECT_EQ(Bytes(entry), Hex("01 00 00 00 00 10 02 44 54 59 50 45 3A 52 65 67 69 73 74 65 72 00 05 07"));

    // The construction's start counts: the 101st start is number 1 again.
    Packet counted;
    // Construction is start 1, so these 99 further starts bring the number to 100, the highest
    // before it wraps.
    for (int start = 2; start <= 100; ++start) counted.Start('D');
    EXPECT_EQ(counted.Sequence(), 100);
    FieldList none;
    // Even an empty list writes a closing ZZZZ entry of seven bytes, which makes the length 9. The
    // sum, 284 in hex, needs both checksum bytes.
    WriteFieldsToPacket(&counted, &none, 0);
    counted.Finish();
    EXPECT_EQ(Bytes(counted), Hex("01 00 00 00 00 09 64 44 5A 5A 5A 5A 3A 3A 00 02 84"));
    counted.Start('D');
    EXPECT_EQ(counted.Sequence(), 1);

    Packet ack('Y'), nak('N');
    ack.Finish();
    nak.Finish();
    EXPECT_EQ(Bytes(ack), Hex("01 00 00 00 00 02 01 59 00 5A"));
    EXPECT_EQ(Bytes(nak), Hex("01 00 00 00 00 02 01 4E 00 4F"));
    EXPECT_TRUE(ack.IsValid(false));
    // The argument chooses the kind of packet expected: true accepted the 'D' packet above and
    // refuses this 'Y', which false accepts.
    EXPECT_FALSE(ack.IsValid(true));
    // A byte changed breaks the checksum.
    ack[7] = 'N';
    // Finish is not run again, so the stored sum is still 5A while the bytes now add up to 01 + 4E
    // = 4F.
    EXPECT_FALSE(ack.IsValid(false));
}

TEST(PacketTest, TheExchangersAcknowledgementsAreTheirTenBytes) {
    packetfuzz::LineDevice line(nullptr, 0);
    PacketExchanger exchanger(false, &line);
    exchanger.SendAck();
    exchanger.SendNak();
    // Both carry sequence number 1: an acknowledgement does not continue the numbering of the one
    // before it.
    EXPECT_EQ(line.sent, Hex("01 00 00 00 00 02 01 59 00 5A 01 00 00 00 00 02 01 4E 00 4F"));
    // The setter returns the limit it replaces, so the first call shows the initial 100 and the
    // second the 7 just set.
    EXPECT_EQ(exchanger.SetRetryLimit(7), 100);
    EXPECT_EQ(exchanger.SetRetryLimit(9), 7);
    // Without a device nothing happens.
    PacketExchanger idle(false, nullptr);
    Packet packet;
    EXPECT_NO_THROW(idle.WaitForStartNak());
    EXPECT_NO_THROW(idle.SendPacket(packet));
    // A missing device reads as a refusal here, although SendPacket returns without throwing.
    EXPECT_EQ(idle.ReceiveAckNak(), 'N');
}

TEST(PacketTest, FieldRecordsLeaveOutTagsByTheirFlags) {
    FieldList fields;
    for (const char* tag : {"_CAL", "FNAM", "mNAM", ";REM", "EMPT"})
        fields.SetValue(FieldTag(tag), PmString(tag[0] == 'E' ? u"" : u"v\u00e9"));
    // When writing, flag 1 drops tags that begin with a lower-case letter and flag 2 those that
    // begin with '_'; 3 does both. The ';' tag is kept in all four cases, unlike when reading with
    // flag 1 below.
    struct Case {
        unsigned flags;
        std::vector<std::string> kept;
    } cases[] = {{0, {"_CAL", "FNAM", "mNAM", ";REM", "EMPT"}},
                 {1, {"_CAL", "FNAM", ";REM", "EMPT"}},
                 {2, {"FNAM", "mNAM", ";REM", "EMPT"}},
                 {3, {"FNAM", ";REM", "EMPT"}}};
    for (const Case& c : cases) {
        Packet packet;
        WriteFieldsToPacket(&packet, &fields, c.flags);
        packet.Finish();
        FieldList back;
        // Read with flag 0 so that only the writer's flags decide what is missing. The closing
        // ZZZZ entry does not appear in the count.
        ReadFieldsFromPacket(&packet, nullptr, &back, 0);
        ASSERT_EQ(back.GetCount(), static_cast<int>(c.kept.size())) << c.flags;
        for (size_t i = 0; i < c.kept.size(); ++i) EXPECT_TRUE(back.Find(FieldTag(c.kept[i].c_str())) != nullptr);
    }
    // An empty value is the tag, ':' and a NUL.
    std::vector<BYTE> bytes;
    Field(FieldTag("EMPT"), PmString()).WriteTo(bytes);
    EXPECT_EQ(bytes, Hex("45 4D 50 54 3A 00"));
    // Reading with flag 1 leaves out ';', '_' and lower-case tags, and
    // traces what it keeps, its values masked.
    Packet packet;
    WriteFieldsToPacket(&packet, &fields, 0);
    packet.Finish();
    kqtest::KeptTexts trace;
    FieldList read;
    ReadFieldsFromPacket(&packet, &trace, &read, 1);
    EXPECT_EQ(read.GetCount(), 2);
    EXPECT_EQ(read.GetValue(FieldTag("FNAM")), PmString(u"v\u00e9"));
    EXPECT_TRUE(trace.Holds(u"< FNAM >  **"));
    for (const std::u16string& line : trace.texts) EXPECT_EQ(line.find(u"v\u00e9"), std::u16string::npos);
    EXPECT_TRUE(trace.Holds(u"< EMPT >  "));
}

TEST(PacketTest, AValueWithoutItsNulEndsAtThePacketsEnd) {
    Packet packet;
    const char entries[] = "FNAM:Ann\0LNAM:Le";
    // sizeof counts past the NUL inside the text, where strlen would stop after "Ann". The 1 taken
    // off is the literal's own NUL, which leaves "Le" unterminated at the packet's end.
    packet.Append(reinterpret_cast<const BYTE*>(entries), sizeof(entries) - 1);
    FieldList read;
    ReadFieldsFromPacket(&packet, nullptr, &read, 0);
    EXPECT_EQ(read.GetCount(), 2);
    EXPECT_EQ(read.GetValue(FieldTag("LNAM")), PmString(u"Le"));
}

// A received packet of the given payload, read from offset 0.
void Received(Packet& packet, const std::vector<BYTE>& payload) {
    // Start drops the earlier payload, so one packet can serve several payloads in turn; otherwise
    // the empty one below would still yield the old records.
    packet.Start('D');
    packet.Append(payload.data(), static_cast<LONG>(payload.size()));
    packet.Finish();
    packet.SetPosition(0);
}

TEST(PacketTest, CommandRecordsComeOutInHostOrderAndOnlyWhole) {
    // SHWA with one integer; ADCT with six, one cut off by its own length;
    // an unknown command's data as it stands; a record longer than the rest.
    const std::vector<BYTE> payload =
        Hex("53 48 57 41 00 00 00 08 50 48 4F 4E 00 00 00 07"
            " 41 44 43 54 00 00 00 0C 43 49 54 59 00 00 00 01 00 00 00 02"
            " 58 58 58 58 00 00 00 08 54 41 47 31 00 00 00 03"
            " 54 58 54 4C 00 00 01 00 4C 4E 41 4D 00 00 00 01");
    Packet packet;
    Received(packet, payload);
    BYTE* record = nullptr;
    uint32_t length = 0;
    ASSERT_TRUE(Packet::NextRecord(&packet, &record, &length));
    // The length handed out includes the eight bytes of name and length: 8 + 8 = 16 here, 8 + 12 =
    // 20 for ADCT.
    EXPECT_EQ(length, 16u);
    EXPECT_EQ(*reinterpret_cast<uint32_t*>(record + 4), 8u);
    EXPECT_EQ(*reinterpret_cast<int32_t*>(record + 12), 7);
    ASSERT_TRUE(Packet::NextRecord(&packet, &record, &length));
    EXPECT_EQ(length, 20u);
    EXPECT_EQ(*reinterpret_cast<int32_t*>(record + 12), 1);
    EXPECT_EQ(*reinterpret_cast<int32_t*>(record + 16), 2);
    ASSERT_TRUE(Packet::NextRecord(&packet, &record, &length));
    // Compared as bytes, because the integer of an unknown command must keep the order it had on
    // the line.
    EXPECT_EQ(std::vector<BYTE>(record + 12, record + 16), Hex("00 00 00 03"));
    // The TXTL record claims 256 bytes: not handed out, and no further one.
    EXPECT_FALSE(Packet::NextRecord(&packet, &record, &length));
    EXPECT_FALSE(Packet::NextRecord(&packet, &record, &length));
    // A head alone, and an empty payload.
    Received(packet, Hex("53 48 57 41 00 00"));
    // Six bytes are fewer than the eight that name and length take, so there is no length to read.
    EXPECT_FALSE(Packet::NextRecord(&packet, &record, &length));
    Received(packet, {});
    EXPECT_FALSE(Packet::NextRecord(&packet, &record, &length));
}

// ---- The exchange against the service's end -------------------------------------

struct Exchange {
    // The cancel flag is cleared in case an earlier test left it set, which would end the exchange
    // early. The faster process clock shortens the real time spent waiting for timeouts.
    Exchange() {
        TransferCancelFlag() = 0;
        PlatformSetProcessClockRate(20);
    }
    ~Exchange() {
        device.Close();
        PlatformSetProcessClockRate(1);
        TransferCancelFlag() = 0;
    }
    // The device first, so the peer's first bytes find the tty raw.
    bool Start(const std::string& steps) {
        // The order matters: the pty must answer to the name COM2 before the device opens that
        // port. Open returns 0 on success.
        if (!pty.Ok() || !pty.NameAsPort(u"COM2") || device.Open() != 0) return false;
        peer.reset(new kqtest::ModemPeer(pty, "{\"max_seconds\": 30, \"steps\": " + steps + "}"));
        return peer->Started();
    }
    void SendRecord() {
        FieldList fields;
        fields.SetValue(FieldTag("FNAM"), PmString(u"Ann"));
        fields.SetValue(FieldTag("TYPE"), PmString(u"Register"));
        Packet packet;
        WriteFieldsToPacket(&packet, &fields, 0);
        packet.Finish();
        exchanger.SendPacket(packet);
    }
    // Members are destroyed in reverse order, so the peer goes before the pty it works on, and the
    // exchanger before the device it points to.
    kqtest::PtyPair pty;
    kqtest::KeptTexts trace;
    SerialDevice device{u"COM2"};
    PacketExchanger exchanger{false, &device};
    std::unique_ptr<kqtest::ModemPeer> peer;
};

// The closing brace is left off on purpose: each test adds it, after any fault option it wants in
// the same step.
const char kReply[] = "{\"do\": \"send\", \"records\": [[\"SETF\", \"FNAM\", [], \"Ann\"], [\"SHWA\", \"PHON\", [7]]]";

TEST(PacketExchangeTest, ARecordGoesOutAndTheCommandsComeBack) {
    Exchange line;
    line.device.SetTraceDisplayer(&line.trace);
    kqtest::KeptTexts dump;
    Dumper dumper(&dump);
    line.device.SetDumper(&dumper);
    ASSERT_TRUE(line.Start(std::string("[{\"do\": \"nak\"}, {\"do\": \"recv\"}, ") + kReply + "}]"));
    line.exchanger.WaitForStartNak();
    line.SendRecord();
    Packet reply;
    line.exchanger.ReceivePacket(reply, true, true, 0);
    // The peer logs on its own time, so its entry for the acknowledgement is awaited before the
    // log is counted.
    EXPECT_TRUE(line.peer->WaitFor("\"Y\""));
    EXPECT_EQ(line.peer->Count("\"FNAM\": \"Ann\""), 1) << line.peer->Log();
    reply.SetPosition(0);
    BYTE* record = nullptr;
    ASSERT_TRUE(Packet::NextRecord(&reply, &record));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(record), 4), "SETF");
    ASSERT_TRUE(Packet::NextRecord(&reply, &record));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(record), 4), "SHWA");
    EXPECT_EQ(*reinterpret_cast<int32_t*>(record + 12), 7);
    EXPECT_FALSE(Packet::NextRecord(&reply, &record));
    EXPECT_TRUE(line.trace.Holds(u"Packet is valid "));
    EXPECT_TRUE(line.trace.Holds(u"Sent Ack"));
    // The user's fields pass the dump masked; the acknowledgements are plain.
    line.device.SetDumper(nullptr);
    bool sentData = false, plainAck = false;
    for (const std::u16string& text : dump.texts) {
        EXPECT_EQ(text.find(u"Ann"), std::u16string::npos) << kqtest::N(text.c_str());
        EXPECT_EQ(text.find(u"Register"), std::u16string::npos) << kqtest::N(text.c_str());
        // The whole packet is 40 bytes: 9 for FNAM, 14 for TYPE, 7 for the closing entry and 10 of
        // head and checksum.
        sentData = sentData || text.find(u"Sent 40") != std::u16string::npos;
        // The acknowledgement's last five bytes, 02 01 59 00 5A, with a dot for each unprintable
        // one.
        plainAck = plainAck || text.find(u"..Y.Z") != std::u16string::npos;
    }
    EXPECT_TRUE(sentData);
    EXPECT_TRUE(plainAck);
}

// Faults of the service's answer: how the wizard's receive ends, and what
// the service saw of it.
TEST(PacketExchangeTest, FaultsOfTheAnswerAreRefusedRetriedOrFail) {
    struct Case {
        const char* name;
        std::string fault;
        bool received;
        const char* peerSaw;  // in the peer's log
        int times;
    } cases[] = {
        {"one bad checksum", ", \"badsum\": 1", true, "\"type\": \"N\", \"attempt\": 0", 1},
        {"six bad checksums", ", \"badsum\": 6", false, "\"type\": \"N\"", 6},
        {"a huge length", ", \"huge\": true", true, "\"to\": \"huge\"", 1},
        {"a repeat", ", \"repeat\": true", true, "\"type\": \"Y\", \"to\": \"repeat\"", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exchange line;
        // A second, different answer shows that the two ends are still in step after the fault:
        // GOTO cannot be mistaken for a repeated SETF.
        const std::string second = ", {\"do\": \"send\", \"records\": [[\"GOTO\", \"PAGE\", [3]]]}";
        ASSERT_TRUE(line.Start(std::string("[{\"do\": \"recv\"}, ") + kReply + c.fault + "}" + second + "]"));
        line.SendRecord();
        Packet reply;
        bool received = true;
        // The failure is caught rather than expected outright, because three of the four cases
        // must succeed. Only six bad checksums in a row end the receive.
        try {
            line.exchanger.ReceivePacket(reply, true, true, 0);
        } catch (const PacketExchangeFailure& failure) {
            EXPECT_EQ(failure.code, -1);
            received = false;
        }
        EXPECT_EQ(received, c.received);
        if (received) {
            reply.SetPosition(0);
            BYTE* record = nullptr;
            ASSERT_TRUE(Packet::NextRecord(&reply, &record));
            EXPECT_EQ(std::string(reinterpret_cast<char*>(record), 4), "SETF");
            // The repeat is acknowledged and skipped: the next is the second.
            Packet next;
            line.exchanger.ReceivePacket(next, true, true, 0);
            next.SetPosition(0);
            ASSERT_TRUE(Packet::NextRecord(&next, &record));
            EXPECT_EQ(std::string(reinterpret_cast<char*>(record), 4), "GOTO");
        }
        EXPECT_TRUE(line.peer->WaitFor(c.peerSaw, 5000, c.times)) << line.peer->Log();
        // WaitFor gives the peer time to reach the number, and the exact count then rules out one
        // retry or acknowledgement too many.
        EXPECT_EQ(line.peer->Count(c.peerSaw), c.times) << line.peer->Log();
    }
}

TEST(PacketExchangeTest, ACutRecordIsNotHandedOut) {
    Exchange line;
    ASSERT_TRUE(line.Start(std::string("[{\"do\": \"recv\"}, ") + kReply + ", \"cut\": true}]"));
    line.SendRecord();
    Packet reply;
    // The receive itself succeeds, so the cut shows only when the records are taken out: SETF is
    // whole and SHWA is refused.
    line.exchanger.ReceivePacket(reply, true, true, 0);
    reply.SetPosition(0);
    BYTE* record = nullptr;
    ASSERT_TRUE(Packet::NextRecord(&reply, &record));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(record), 4), "SETF");
    EXPECT_FALSE(Packet::NextRecord(&reply, &record));
}

// Opening and sending: what makes them fail.
TEST(PacketExchangeTest, NoStartNoAcknowledgementSilenceAndCancelFail) {
    // Each run must throw. The peer's log then shows how far the exchange got, and atMostMs bounds
    // how long it took to give up.
    struct Case {
        const char* name;
        const char* steps;
        std::function<void(Exchange&)> run;
        const char* peerSaw;
        int times;
        LONG atMostMs;  // process clock
    } cases[] = {
        {"no start NAK in three packets", "[{\"do\": \"ack\"}, {\"do\": \"ack\"}, {\"do\": \"ack\"}]",
         [](Exchange& line) { line.exchanger.WaitForStartNak(); }, "\"event\": \"step\"", 3, 100000},
        {"six unacknowledged sends", "[{\"do\": \"recv\", \"nak_all\": true}]",
         [](Exchange& line) { line.SendRecord(); }, "\"packet\"", 6, 100000},
        {"cancel", "[{\"do\": \"recv\"}]",
         [](Exchange& line) {
             // Set only now because the fixture's constructor clears the flag. The packet still
             // goes out once, but the wait for its acknowledgement ends early instead of leading
             // to resends.
             TransferCancelFlag() = 1;
             line.SendRecord();
         },
         "\"packet\"", 1, 3000},
        {"silence", "[{\"do\": \"recv\"}, {\"do\": \"silence\", \"seconds\": 20}]",
         [](Exchange& line) {
             // This send has to be acknowledged, so that the failure comes from the receive that
             // follows; the logged silence step shows that the peer got past it.
             line.SendRecord();
             Packet reply;
             line.exchanger.ReceivePacket(reply, true, true, 0);
         },
         "\"do\": \"silence\"", 1, 200000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exchange line;
        ASSERT_TRUE(line.Start(c.steps));
        // Read after Start, so that opening the port and launching the peer do not count against
        // the limit.
        const LONG start = ProcessClock();
        EXPECT_THROW(c.run(line), PacketExchangeFailure);
        EXPECT_LT(ProcessClock() - start, c.atMostMs);
        EXPECT_TRUE(line.peer->WaitFor(c.peerSaw, 5000, c.times)) << line.peer->Log();
        EXPECT_EQ(line.peer->Count(c.peerSaw), c.times) << line.peer->Log();
    }
}

}  // namespace

}  // namespace packet_test
