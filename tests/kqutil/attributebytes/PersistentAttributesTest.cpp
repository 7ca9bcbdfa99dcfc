#include <gtest/gtest.h>

#include "utilities/attributebytes/AttributeBytesIndexedList.h"
#include "tests/kqutil/attributebytes/AttributeBytesSamples.h"
#include "utilities/compression/CabCompressedBuffer.h"
#include "utilities/utilitiesdll/library/DriverVersion.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/attributebytes/PersistentAttributes.h"
#include "utilities/attributebytes/PersistentAttributesBody.h"

namespace persistent_attributes_test {

using abtest::Hex;
using abtest::ToHex;

namespace {

std::string RunningVersion() { return ToHex(gkoCurrentBuildDriverVersion.GetVersionAsByteBuffer()); }

ByteBuffer Header(const std::string& sizeAndFormat, const std::string& version) {
    return Hex(sizeAndFormat + " " + version);
}

// The blob of the given container bytes, through the same body stage the
// class uses.
ByteBuffer Blob(const ByteBuffer& header, const ByteBuffer& containerState) {
    ByteBuffer blob = header;
    blob.append(PersistentAttributesBody::CreateBodyState(containerState));
    return blob;
}

ByteBuffer Blob(const ByteBuffer& header, const AttributeBytesNameSpaces& content) {
    ByteBuffer state;
    content.GetAttributeBytesNameSpacesState(state);
    return Blob(header, state);
}

AttributeBytesNameSpaces WithNameSpace(LONG number, const AttributeBytesRawList& records) {
    AttributeBytesNameSpaces content;
    content.SetNameSpaceAttributes(AttributeBytesNameSpacesId(number), records);
    return content;
}

}  // namespace

TEST(PersistentAttributesTest, DefaultBlobIsHeaderThenEmptyContainer) {
    PersistentAttributes blob;
    ByteBuffer state = blob.GetPersistentAttributesState();
    EXPECT_EQ(blob.GetPersistentAttributesStateSize(), state.size());
    EXPECT_EQ(ToHex(ByteBuffer(state.begin(), state.begin() + 16)), ToHex(Hex("10 00 00 00 01 00 07 20 " + RunningVersion())));
    EXPECT_TRUE(blob.GetAttributeBytesNameSpaces().IsEmpty());

    DriverVersion version;
    PersistentAttributes read(state, false, &version);
    EXPECT_TRUE(version == gkoCurrentBuildDriverVersion);
    EXPECT_TRUE(read.GetAttributeBytesNameSpaces().IsEmpty());
    EXPECT_EQ(read.GetPersistentAttributesState(), state);
}

TEST(PersistentAttributesTest, EveryValueKindSurvivesTheWholeRoad) {
    AttributeBytesIndexedList settings;
    LONG feature = 1;
    for (const auto& sample : abtest::OneValueOfEveryKind())
        settings.SetAttributeBytes(AttributeBytesFeatureId(feature++), *sample.second);
    AttributeBytesRawList records;
    records.ImportFromIndexedList(settings);
    ByteBuffer blob = PersistentAttributes(WithNameSpace(23002, records)).GetPersistentAttributesState();

    for (bool keepCompressed : {false, true}) {
        SCOPED_TRACE(keepCompressed);
        PersistentAttributes read(blob, keepCompressed, nullptr);
        AttributeBytesRawList back;
        read.GetAttributeBytesListForNameSpace(AttributeBytesNameSpacesId(23002), back);
        AttributeBytesIndexedList indexed;
        indexed.ImportFromRawList(back);
        ASSERT_EQ(indexed.GetNumberOfAttributeBytes(), settings.GetNumberOfAttributeBytes());
        feature = 1;
        for (const auto& sample : abtest::OneValueOfEveryKind()) {
            SCOPED_TRACE(sample.first);
            EXPECT_TRUE(indexed.GetAttributeBytesRef(AttributeBytesFeatureId(feature++))
                            .GetAttributeBytesValue()
                            .IsEqual(*sample.second));
        }
    }
}

TEST(PersistentAttributesTest, BadHeadersAreRefusedAndKeepTheObject) {
    AttributeBytesNameSpaces content = WithNameSpace(1, abtest::TwoRecordList());
    std::string v = RunningVersion();
    const ByteBuffer refused[] = {
        ByteBuffer(),
        Hex("10 00 00 00 01 00 07 20 00 00 00 00 00 00 00"),  // 15 bytes
        Blob(Header("0F 00 00 00 01 00 07 20", v), content),
        Blob(Header("11 00 00 00 01 00 07 20", v), content),
        Blob(Header("10 00 00 00 00 00 07 20", v), content),
        Blob(Header("10 00 00 00 01 00 08 20", v), content),
        Blob(Header("10 00 00 00 02 00 07 20", v), content),
    };
    PersistentAttributes object(content);
    ByteBuffer before = object.GetPersistentAttributesState();
    for (const ByteBuffer& blob : refused) {
        SCOPED_TRACE(ToHex(blob));
        DriverVersion version(9, 9, 9, 9);
        for (bool keepCompressed : {false, true}) {
            EXPECT_THROW(object.ImportPersistentAttributesState(blob, version, keepCompressed),
                         ExceptionMissingOrBadPersistentAttributesFormat);
            EXPECT_THROW(PersistentAttributes(blob, keepCompressed, nullptr),
                         ExceptionMissingOrBadPersistentAttributesFormat);
        }
        EXPECT_TRUE(version == DriverVersion(9, 9, 9, 9));
        EXPECT_EQ(object.GetPersistentAttributesState(), before);
    }
    EXPECT_TRUE(object.GetAttributeBytesNameSpaces().Exists(AttributeBytesNameSpacesId(1)));
}

TEST(PersistentAttributesTest, DamagedContentFailsWhenDecoded) {
    ByteBuffer header = Header("10 00 00 00 01 00 07 20", RunningVersion());
    ByteBuffer content;
    WithNameSpace(1, abtest::TwoRecordList()).GetAttributeBytesNameSpacesState(content);
    ByteBuffer badMagic = content;
    badMagic[0] = 'X';
    ByteBuffer damaged = Blob(header, badMagic);
    ByteBuffer cutContent(content.begin(), content.end() - 3);
    ByteBuffer cut = Blob(header, cutContent);

    // Without keeping compressed, the import decodes and fails at once.
    EXPECT_THROW(PersistentAttributes(damaged, false, nullptr), ExceptionMissingOrBadAttributeBytesFormat);
    EXPECT_THROW(PersistentAttributes(cut, false, nullptr), ExceptionNotEnoughBytesForDesiredDataType);

    // Kept compressed, the failure shows on first use, and again on the next.
    PersistentAttributes lazy(damaged, true, nullptr);
    EXPECT_EQ(lazy.GetPersistentAttributesState(), damaged);
    EXPECT_THROW(lazy.GetAttributeBytesNameSpaces(), ExceptionMissingOrBadAttributeBytesFormat);
    AttributeBytesRawList out;
    EXPECT_THROW(lazy.GetAttributeBytesListForNameSpace(AttributeBytesNameSpacesId(1), out),
                 ExceptionMissingOrBadAttributeBytesFormat);
    EXPECT_THROW(PersistentAttributes::DumpStateData(damaged, true), ExceptionMissingOrBadAttributeBytesFormat);
    PersistentAttributes::DumpStateData(damaged, false);

    // A header alone has no compressed-buffer footer.
    EXPECT_THROW(PersistentAttributes(header, true, nullptr).GetAttributeBytesNameSpaces(),
                 ExceptionMissingOrBadCompressedBufferFooter);
}

TEST(PersistentAttributesTest, ContentAndVersionStamps) {
    ByteBuffer otherBuild = Blob(Header("10 00 00 00 01 00 07 20", "01 00 02 00 03 00 04 00"),
                                 WithNameSpace(2, abtest::TwoRecordList()));
    DriverVersion version;
    PersistentAttributes object(otherBuild, true, &version);
    EXPECT_TRUE(version == DriverVersion(1, 2, 3, 4));
    EXPECT_EQ(object.GetPersistentAttributesState(), otherBuild);

    AttributeBytesRawList out = abtest::TwoRecordList();
    object.GetAttributeBytesListForNameSpace(PersistentAttributes::GetMsDeviceCapabilitiesNameSpaceId(), out);
    EXPECT_TRUE(out.IsEmpty());
    object.GetAttributeBytesListForNameSpace(PersistentAttributes::GetDataModelDevicePropNameSpaceId(), out);
    EXPECT_TRUE(out == abtest::TwoRecordList());
    EXPECT_EQ(object.GetPersistentAttributesState(), otherBuild);  // getters never change the blob

    // Copies carry the decoded content.
    PersistentAttributes copy(object);
    EXPECT_TRUE(copy.GetAttributeBytesNameSpaces().Exists(AttributeBytesNameSpacesId(2)));

    AttributeBytesNameSpaces content = object.GetAttributeBytesNameSpaces();
    content.SetNameSpaceAttributes(PersistentAttributes::GetDataModelDocPropNameSpaceId(), AttributeBytesRawList());
    object.SetAttributeBytesNameSpaces(content);
    ByteBuffer restamped = object.GetPersistentAttributesState();
    EXPECT_EQ(ToHex(ByteBuffer(restamped.begin() + 8, restamped.begin() + 16)), RunningVersion());
    PersistentAttributes read(restamped, false, &version);
    EXPECT_TRUE(version == gkoCurrentBuildDriverVersion);
    EXPECT_EQ(read.GetAttributeBytesNameSpaces().GetNumberOfNameSpaces(), 2u);
    EXPECT_EQ(copy.GetAttributeBytesNameSpaces().GetNumberOfNameSpaces(), 1u);
}

TEST(PersistentAttributesTest, HeaderChecks) {
    PersistentAttributes::PersistentAttributesHeaderType header;
    PersistentAttributes::InitializeHeaderStructure(header);
    EXPECT_TRUE(PersistentAttributes::IsCurrentVersionHeader(header));
    header.wDriverVersion[0] = 0xFFFF;  // the driver version takes no part
    EXPECT_TRUE(PersistentAttributes::IsCurrentVersionHeader(header));
    header.dwFormatVersion = 0x20070002;
    EXPECT_FALSE(PersistentAttributes::IsCurrentVersionHeader(header));
    EXPECT_EQ(PersistentAttributes::GetDataModelDocPropNameSpaceId().GetNameSpaceId(), 1);
    EXPECT_EQ(PersistentAttributes::GetDataModelDevicePropNameSpaceId().GetNameSpaceId(), 2);
    EXPECT_EQ(PersistentAttributes::GetMsDeviceCapabilitiesNameSpaceId().GetNameSpaceId(), 3);
}

TEST(PersistentAttributesTest, BodyIsACompressedBufferOfTheContainer) {
    // Large settings: many namespaces of many records, and a big blob value.
    AttributeBytesNameSpaces large;
    for (LONG space = 1; space <= 12; ++space) {
        AttributeBytesIndexedList settings;
        for (LONG feature = 1; feature <= 400; ++feature) {
            CZString text;
            text.Format(u"value %ld of namespace %ld", feature, space);
            settings.SetAttributeBytes(AttributeBytesFeatureId(feature), AttributeBytesStringValue(text));
        }
        ByteBuffer blob;
        for (int i = 0; i < 70000; ++i) blob.push_back(static_cast<unsigned char>((i * 31 + space) % 251));
        settings.SetAttributeBytes(AttributeBytesFeatureId(1000), AttributeBytesDataBlobValue(blob));
        AttributeBytesRawList records;
        records.ImportFromIndexedList(settings);
        large.SetNameSpaceAttributes(AttributeBytesNameSpacesId(space), records);
    }
    const AttributeBytesNameSpaces empty;

    const AttributeBytesNameSpaces* const contents[] = {&large, &empty};
    for (const AttributeBytesNameSpaces* content : contents) {
        SCOPED_TRACE(content == &empty ? "empty" : "large");
        ByteBuffer containerState;
        content->GetAttributeBytesNameSpacesState(containerState);
        ByteBuffer blob = PersistentAttributes(*content).GetPersistentAttributesState();

        // The body is a compressed-buffer state that decodes to the container.
        ByteBuffer body(blob.begin() + 16, blob.end());
        std::unique_ptr<CabCompressedBuffer> compressed = CabCompressedBuffer::CreateWithBufferState(body);
        EXPECT_EQ(compressed->GetOriginalDataSize(), static_cast<LONG>(containerState.size()));
        ByteBuffer decoded;
        compressed->GetOriginalData(decoded);
        EXPECT_EQ(decoded, containerState);
        if (content == &large) {
            EXPECT_LT(body.size(), containerState.size() / 2);
        }

        for (bool keepCompressed : {false, true}) {
            PersistentAttributes read(blob, keepCompressed, nullptr);
            ByteBuffer back;
            read.GetAttributeBytesNameSpaces().GetAttributeBytesNameSpacesState(back);
            EXPECT_EQ(back, containerState);
        }
    }
}

TEST(PersistentAttributesTest, BodyStatingAnotherSizeIsRefused) {
    ByteBuffer header = Header("10 00 00 00 01 00 07 20", RunningVersion());
    ByteBuffer containerState;
    WithNameSpace(1, abtest::TwoRecordList()).GetAttributeBytesNameSpacesState(containerState);
    ByteBuffer body = PersistentAttributesBody::CreateBodyState(containerState);
    ByteBuffer lying = body;
    lying[lying.size() - 5] += 1;  // low byte of the stated original size
    ByteBuffer blob = header;
    blob.append(lying);
    EXPECT_THROW(PersistentAttributes(blob, false, nullptr), ExceptionMissingOrBadCompressedBufferFooter);
    PersistentAttributes lazy(blob, true, nullptr);
    EXPECT_THROW(lazy.GetAttributeBytesNameSpaces(), ExceptionMissingOrBadCompressedBufferFooter);
}

}  // namespace persistent_attributes_test
