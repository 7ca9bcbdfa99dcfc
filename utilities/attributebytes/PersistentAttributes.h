#pragma once
// The stored-state blob: a 16-byte header naming the blob's format version
// and the driver version that wrote it, then the body made from a namespaces
// container's "ABNS" state (PersistentAttributesBody). The blob is what gets
// stored; the container is decoded from it on demand, at most once per
// object, and kept with it.
#include <memory>
#include "utilities/attributebytes/AttributeBytesId.h"
#include "utilities/attributebytes/AttributeBytesNameSpaces.h"
#include "utilities/attributebytes/AttributeBytesRawList.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/utilitiesdll/library/DriverVersion.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/system/WinTypes.h"

class KQUTIL_API PersistentAttributes {
public:
    // Little-endian at the start of every blob.
    struct PersistentAttributesHeaderType {
        DWORD dwHeaderSize;
        DWORD dwFormatVersion;
        WORD wDriverVersion[4];  // most significant first
    };
    static constexpr DWORD kHeaderSize = 16;
    // The only format read and written.
    static constexpr DWORD kFormatVersion = 0x20070001;

    // An empty container behind a fresh header.
    PersistentAttributes();
    // See ImportPersistentAttributesState; the header's driver version goes to
    // version when it is not null.
    PersistentAttributes(const ByteBuffer& blob, bool keepCompressed, DriverVersion* version);
    explicit PersistentAttributes(const AttributeBytesNameSpaces& nameSpaces);
    PersistentAttributes(const PersistentAttributes& other);
    PersistentAttributes& operator=(const PersistentAttributes& other);
    ~PersistentAttributes();

    // Raises ExceptionMissingOrBadPersistentAttributesFormat for a blob
    // shorter than the header or with a header of another size or format.
    // With keepCompressed the body is decoded only when the content is first
    // asked for; otherwise it is decoded now, and its failures raise now. A
    // failed import leaves the object as it was. Returns true.
    bool ImportPersistentAttributesState(const ByteBuffer& blob, DriverVersion& version, bool keepCompressed,
                                         bool unused = false);
    ByteBuffer GetPersistentAttributesState() const { return m_oStateData; }
    unsigned long GetPersistentAttributesStateSize() const { return static_cast<unsigned long>(m_oStateData.size()); }
    // A copy of the content, decoding the blob first when needed.
    AttributeBytesNameSpaces GetAttributeBytesNameSpaces() const;
    // The namespace's records; an empty list when it is absent.
    void GetAttributeBytesListForNameSpace(const AttributeBytesNameSpacesId& id, AttributeBytesRawList& out) const;
    // Replaces the content and rebuilds the blob, stamped with the running build.
    void SetAttributeBytesNameSpaces(const AttributeBytesNameSpaces& nameSpaces);
    void Dump(bool verbose = false) const {}

    // Namespaces 1, 2 and 3.
    static const AttributeBytesNameSpacesId& GetDataModelDocPropNameSpaceId() { return skoDataModelDocPropNameSpace; }
    static const AttributeBytesNameSpacesId& GetDataModelDevicePropNameSpaceId() {
        return skoDataModelDevicePropNameSpace;
    }
    static const AttributeBytesNameSpacesId& GetMsDeviceCapabilitiesNameSpaceId() {
        return skoMsDeviceCapabilitiesNameSpace;
    }

    // Size and format version as written; the driver version takes no part.
    static bool IsCurrentVersionHeader(const PersistentAttributesHeaderType& header);
    static void InitializeHeaderStructure(PersistentAttributesHeaderType& header);
    // With check true, a full decoding of the blob that raises what decoding
    // raises; nothing otherwise.
    static void DumpStateData(const ByteBuffer& blob, bool check);

private:
    static void GetMajorComponentsFromStateDataBuffer(const ByteBuffer& blob, PersistentAttributesHeaderType& header,
                                                      ByteBuffer& body);
    static void GetComponentsFromCompressedDataBuffer(const ByteBuffer& body, ByteBuffer& original);
    static void GetComponentsFromStateDataBuffer(const ByteBuffer& blob, PersistentAttributesHeaderType& header,
                                                 ByteBuffer& original);
    static void CreateStateDataFromComponents(const PersistentAttributesHeaderType& header,
                                              const ByteBuffer& original, ByteBuffer& blob);
    static ByteBuffer UpgradeOldStateDataVersionIfNecessary(const ByteBuffer& blob);
    static void ValidateCompressedData(const ByteBuffer& body);

    void DoDefaultConstruction();
    void GetStateData(PersistentAttributesHeaderType& header, ByteBuffer& original) const;
    void SetStateData(const PersistentAttributesHeaderType& header, const ByteBuffer& original);
    // The decoded content, decoding the blob when nothing is held yet.
    const AttributeBytesNameSpaces& GetDecodedNameSpaces() const;

    static const AttributeBytesNameSpacesId skoDataModelDocPropNameSpace;
    static const AttributeBytesNameSpacesId skoDataModelDevicePropNameSpace;
    static const AttributeBytesNameSpacesId skoMsDeviceCapabilitiesNameSpace;

    ByteBuffer m_oStateData;
    // A cache of the blob's content; filled by const getters, one thread.
    mutable std::unique_ptr<AttributeBytesNameSpaces> m_pNameSpaces;
};
