#pragma once
// The SNMPv1 request objects: each turns a CSimpleOIDList into a request
// datagram and a response datagram back into the records' values. Every
// build draws a new request id; a response is taken only when it carries
// the id of the last build (or when the caller asks for the id instead).
#include <memory>
#include "communications/commdll/CSNMPWrapper.h"
#include "communications/commdll/KqComsApi.h"
#include "communications/commdll/SimpleOID.h"
#include "platform/system/WinTypes.h"

class CUtilBase {
public:
    virtual ~CUtilBase();
    // The datagram's length; 0 or less when nothing was built.
    virtual int BuildRequest(BYTE* buffer, int size) = 0;
    // With responseId the response's id is handed back instead of compared.
    virtual int ParseResponse(const BYTE* data, int size, INT32* responseId = nullptr) = 0;
    virtual void CreateWrapper() = 0;
};

class CSNMPUtilBase : public CUtilBase {
public:
    // Bare: no list, no community names.
    CSNMPUtilBase();
    CSNMPUtilBase(CSimpleOIDList* list, const char* readCommunity, const char* writeCommunity);
    ~CSNMPUtilBase() override;

    int BuildRequest(BYTE* buffer, int size) override;
    int ParseResponse(const BYTE* data, int size, INT32* responseId = nullptr) override;
    void CreateWrapper() override;

    // Attaches a list; owned only with own set.
    void SetList(CSimpleOIDList* list, bool own = false);
    CSimpleOIDList* GetList() const { return m_list; }
    INT32 GetRequestId() const { return m_requestId; }
    CSNMPWrapper* GetWrapper() const { return m_wrapper.get(); }

protected:
    // A fresh id for the next request, unique in the process.
    INT32 NextRequestId();
    const char* ReadCommunity() const;
    const char* WriteCommunity() const;
    // Records 14002 when built is 0 or less.
    static int Built(int built);
    // Reads binding 0's id: false (14000) when unusable or another request's.
    bool TakeResponse(const BYTE* data, int size, INT32* responseId);

    CSimpleOIDList* m_list = nullptr;
    bool m_ownsList = false;
    std::unique_ptr<CSNMPWrapper> m_wrapper;
    char m_readCommunity[CSNMPWrapper::kCommunityField] = {};
    char m_writeCommunity[CSNMPWrapper::kCommunityField] = {};
    bool m_namesGiven = false;
    INT32 m_requestId = 0;
};

// GET of the list's single record.
class CSimpleSNMP : public CSNMPUtilBase {
public:
    using CSNMPUtilBase::CSNMPUtilBase;
    int BuildRequest(BYTE* buffer, int size) override;
    int ParseResponse(const BYTE* data, int size, INT32* responseId = nullptr) override;
};

// GET of every record in one request.
class CSimpleMultiSNMP : public CSNMPUtilBase {
public:
    using CSNMPUtilBase::CSNMPUtilBase;
    int BuildRequest(BYTE* buffer, int size) override;
    int ParseResponse(const BYTE* data, int size, INT32* responseId = nullptr) override;
};

// GET-NEXT from the single record's OID, or from the start OID when that is
// empty.
class CSimpleGetNextSNMP : public CSimpleSNMP {
public:
    explicit CSimpleGetNextSNMP(const WCHAR* startOid = nullptr);
    CSimpleGetNextSNMP(CSimpleOIDList* list, const char* readCommunity, const char* writeCommunity,
                       const WCHAR* startOid);
    int BuildRequest(BYTE* buffer, int size) override;
    int ParseResponse(const BYTE* data, int size, INT32* responseId = nullptr) override;

private:
    WCHAR m_startOid[512] = {};
};

// SET of every record in one request.
class CSetMultiSNMP : public CSNMPUtilBase {
public:
    using CSNMPUtilBase::CSNMPUtilBase;
    int BuildRequest(BYTE* buffer, int size) override;
    int ParseResponse(const BYTE* data, int size, INT32* responseId = nullptr) override;
};
