#pragma once
// DeviceStatusZBDS: the device status for printers that speak the basic
// device service: one status document (trays, colorants, alerts) fetched
// over HTTP on the download thread and kept whole; the apply hands it to the
// data model's document importer. A reply that differs from the held one
// only in its creation time changes nothing. The user's name, domain and
// language go into the requests percent-encoded.
#include "deviceinterface/DeviceStatus.h"

class DeviceStatusZBDS : public DeviceStatus {
public:
    DeviceStatusZBDS(void* printer, ULONGLONG queryFlags);
    ~DeviceStatusZBDS() override;

    bool Update() override;
    bool GetLDAPServerData() override;

    // The request path for requested-attributes.
    CZString BuildRequestPath(const CZString& requestedAttributes) const;

    // ---- Steps without a network ----------------------------------------------------------------
    // Whether the body, read as 8-bit text, is a printer-elements answer.
    static bool IsElementsResponse(const ByteBuffer& body);
    // Whether two replies carry the same status: equal length and equal text
    // once the first creation-time element is cut from each.
    static bool IsSameStatus(const ByteBuffer& held, const ByteBuffer& reply);
    // The directory server elements of an answer into data; a missing element
    // leaves its field. False when the body is no answer or does not parse.
    static bool ParseLDAPServerAnswer(const ByteBuffer& body, _LDAPServerData& data);

private:
    CZString m_language;
};
