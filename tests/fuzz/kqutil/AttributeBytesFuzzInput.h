/*
 * Runs hostile or random bytes through one attribute-bytes reader per call and checks that reading
 * and writing agree. Run takes the reader from the first byte and hands a copy of the rest to one
 * of the Walk or Read functions. These keep no state between calls and report in two ways: a
 * refusal travels as an exception up to Run, which turns it into an Outcome, while a broken check
 * ends the process in Require. The list-shaped readers share WalkRecords, which descends into
 * nested lists.
 */
#pragma once
// One fuzz input through the attribute-bytes readers: the first byte picks
// the reader, the rest is its input. Whatever a reader accepts is written out
// and read back, and must come back equal; a mismatch aborts. Refusals are
// the exceptions of the family and are answered as an Outcome.
#include <cstdlib>
#include <memory>
#include "utilities/attributebytes/AttributeBytes.h"
#include "utilities/attributebytes/AttributeBytesId.h"
#include "utilities/attributebytes/AttributeBytesIndexedList.h"
#include "utilities/attributebytes/AttributeBytesNameSpaces.h"
#include "utilities/attributebytes/AttributeBytesRawList.h"
#include "utilities/attributebytes/AttributeBytesValue.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/attributebytes/PersistentAttributes.h"

namespace abfuzz {

// The order decides which first byte reaches which reader, and kReaderCount must stay last because
// Run uses it as the modulus: byte 8 gives 8 % 6 = 2, kRawList.
enum Reader { kIdentifiers, kValues, kRawList, kIndexedList, kNameSpaces, kPersistentAttributes, kReaderCount };

enum Outcome {
    kAccepted,
    kNotEnoughBytes,
    kBadAttributeBytesFormat,
    kUnhandledSyntax,
    kDuplicateId,
    kTypeMismatch,
    kBadPersistentFormat,
    kOtherRefusal
};

// Aborts instead of throwing, so no handler in Run can turn a breach into an ordinary refusal.
inline void Require(bool condition) {
    if (!condition) std::abort();
}

// Walks every record of a list, and of the lists nested in its values.
inline void WalkRecords(const AttributeBytesRawList& list, int depth) {
    AttributeBytesRawListIterator iterator = list.GetRawListIterator();
    while (list.IsValidRawListIterator(iterator)) {
        // The offset must grow with each record; an iterator that stayed put would keep this loop
        // running forever.
        DWORD before = iterator.GetOffset();
        AttributeBytesSharedPtr record = list.GetNextAttributeBytesFromRawListIterator(iterator);
        Require(iterator.GetOffset() > before);
        AttributeBytes back(record->GetAttributeBytesState());
        Require(back == *record);
        const AttributeBytesValue& value = record->GetAttributeBytesValue();
        // Bounds the recursion on deeply nested input: records at depth 16 are still compared, but
        // lists inside them are not opened.
        if (value.IsList() && depth < 16) {
            AttributeBytesRawList nested;
            value.GetListValue().GetValue(nested);
            WalkRecords(nested, depth + 1);
        }
    }
}

inline void WalkIdentifiers(unsigned char* cursor, unsigned int remaining) {
    while (remaining > 0) {
        // Kept because the read moves cursor forward and lowers remaining, which is also what ends
        // the loop.
        unsigned char* start = cursor;
        std::unique_ptr<AttributeBytesId> id = AttributeBytesId::WalkBufferToGetTypeAndCreateIdentifier(cursor, remaining);
        ByteBuffer state = id->GetTypeAndIdentifierState();
        // Identifiers have one form: what was read is exactly what is written.
        Require(state == ByteBuffer(start, static_cast<unsigned long>(cursor - start)));
        unsigned char* again = state.data();
        unsigned int left = static_cast<unsigned int>(state.size());
        // The && makes left be read after the call has lowered it; zero means the second read used
        // up the whole written state.
        Require(AttributeBytesId::WalkBufferToGetTypeAndCreateIdentifier(again, left)->IsEqual(*id) && left == 0);
    }
}

// Unlike identifiers, values are not compared with the input bytes, only with what their own
// written state reads back as.
inline void WalkValues(unsigned char* cursor, unsigned int remaining) {
    while (remaining > 0) {
        std::unique_ptr<AttributeBytesValue> value = AttributeBytesValue::WalkBufferToGetTypeAndCreateValue(cursor, remaining);
        ByteBuffer state = value->GetTypeAndValueState();
        unsigned char* again = state.data();
        unsigned int left = static_cast<unsigned int>(state.size());
        Require(AttributeBytesValue::WalkBufferToGetTypeAndCreateValue(again, left)->IsEqual(*value) && left == 0);
        if (value->IsList()) {
            AttributeBytesRawList nested;
            value->GetListValue().GetValue(nested);
            WalkRecords(nested, 1);
        }
    }
}

inline void ReadRawList(const ByteBuffer& input) {
    AttributeBytesRawList list(input);
    Require(list.GetAttributeBytesRawListState() == input);
    WalkRecords(list, 0);
    // The result is dropped; the call is made only to run it on this input.
    list.LengthIsExactlyOne();
    AttributeBytesIndexedList indexed;
    indexed.ImportFromOtherList(list);
}

// The written state is not held against the input. The first writing is the reference, and reading
// and writing it once more must reproduce it.
inline void ReadIndexedList(const ByteBuffer& input) {
    AttributeBytesIndexedList list(input);
    ByteBuffer state;
    list.GetAttributeBytesIndexedListState(state);
    AttributeBytesIndexedList back(state);
    ByteBuffer again;
    back.GetAttributeBytesIndexedListState(again);
    Require(again == state && back.GetNumberOfAttributeBytes() == list.GetNumberOfAttributeBytes());
    list.GetListOfValues();
    list.GetListOfFeatures();
}

inline void ReadNameSpaces(const ByteBuffer& input) {
    DriverVersion version;
    AttributeBytesNameSpaces container(input, &version);
    for (unsigned long index = 0; index < container.GetNumberOfNameSpaces(); ++index) {
        AttributeBytesRawList records;
        container.GetNameSpaceByIndex(index, records);
        WalkRecords(records, 0);
    }
    ByteBuffer state;
    container.GetAttributeBytesNameSpacesState(state);
    AttributeBytesNameSpaces back(state, nullptr);
    // Only the number of name spaces is compared here, not their records.
    Require(back.GetNumberOfNameSpaces() == container.GetNumberOfNameSpaces());
}

inline void ReadPersistentAttributes(const ByteBuffer& input) {
    DriverVersion version;
    PersistentAttributes lazy(input, true, &version);
    // Checked before the name spaces are requested, so it covers the object as constructed.
    Require(lazy.GetPersistentAttributesState() == input);
    AttributeBytesNameSpaces content = lazy.GetAttributeBytesNameSpaces();
    PersistentAttributes eager(input, false, nullptr);
    // Both construction modes must find the same number of name spaces; if this second one throws,
    // Run reports a refusal, not a breach.
    Require(eager.GetAttributeBytesNameSpaces().GetNumberOfNameSpaces() == content.GetNumberOfNameSpaces());
    AttributeBytesRawList records;
    eager.GetAttributeBytesListForNameSpace(PersistentAttributes::GetDataModelDocPropNameSpaceId(), records);
    WalkRecords(records, 0);
}

inline Outcome Run(const unsigned char* data, size_t size) {
    // Without a first byte there is no reader to pick; a single byte is enough and gives the
    // reader empty input.
    if (size == 0) return kAccepted;
    Reader reader = static_cast<Reader>(data[0] % kReaderCount);
    ByteBuffer input(data + 1, static_cast<unsigned long>(size - 1));
    try {
        switch (reader) {
            case kIdentifiers: WalkIdentifiers(input.data(), static_cast<unsigned int>(input.size())); break;
            case kValues: WalkValues(input.data(), static_cast<unsigned int>(input.size())); break;
            case kRawList: ReadRawList(input); break;
            case kIndexedList: ReadIndexedList(input); break;
            case kNameSpaces: ReadNameSpaces(input); break;
            case kPersistentAttributes: ReadPersistentAttributes(input); break;
            // Not reached, since the modulo stays below kReaderCount.
            case kReaderCount: break;
        }
        return kAccepted;
    } catch (const ExceptionNotEnoughBytesForDesiredDataType&) {
        return kNotEnoughBytes;
    } catch (const ExceptionMissingOrBadAttributeBytesFormat&) {
        return kBadAttributeBytesFormat;
    } catch (const ExceptionUnhandledSyntax&) {
        return kUnhandledSyntax;
    } catch (const ExceptionDuplicateAttributeId&) {
        return kDuplicateId;
    } catch (const ExceptionAttributeValueTypeMismatch&) {
        return kTypeMismatch;
    } catch (const ExceptionMissingOrBadPersistentAttributesFormat&) {
        return kBadPersistentFormat;
    } catch (const ZelorException&) {
        // Handlers are tried in order, so this general one comes last. An exception matching none
        // of them leaves Run and ends the process.
        return kOtherRefusal;
    }
}

}  // namespace abfuzz
