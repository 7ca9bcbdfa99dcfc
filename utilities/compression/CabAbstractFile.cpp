#include "utilities/compression/CabAbstractFile.h"

#include <algorithm>
#include "utilities/ground/ThrowSupport.h"
#include "utilities/ground/ZelorException.h"

CabAbstractFile::CabAbstractFile(CZString* errorDetails, bool leaveOpen)
    : m_bLeaveOpen(leaveOpen), m_pErrorDetails(errorDetails) {}

CabAbstractFile::CabAbstractFile(const char* name, CZString* errorDetails, bool leaveOpen)
    : m_oPathAndFileName(name != nullptr ? CZString(name) : CZString()),
      m_bLeaveOpen(leaveOpen),
      m_pErrorDetails(errorDetails) {}

CabAbstractFile::CabAbstractFile(const CabAbstractOpenFileInstance& instance, CZString* errorDetails,
                                 bool leaveOpen)
    : m_bLeaveOpen(leaveOpen), m_pErrorDetails(errorDetails) {
    m_cOpenFileInstances.push_back(instance.Clone());
}

CabAbstractFile::~CabAbstractFile() = default;

void CabAbstractFile::Dump() const {
    for (const auto& instance : m_cOpenFileInstances) instance->Dump();
}

void CabAbstractFile::DoCommonDestroy() {
    if (m_bLeaveOpen) return;
    try {
        int error = 0;
        CloseAllFileHandles(error);
    } catch (const std::exception& e) {
        ZelorException::DisplayExceptionMessage(false, false, &e, ZelorExceptionSupport::SourceFileName(__FILE__),
                                                __LINE__, CZString(u"CabAbstractFile::DoCommonDestroy"), nullptr,
                                                nullptr, CZString(),
                                                CZString(u"Exception thrown while trying to close all the open file handles."));
    }
    m_cOpenFileInstances.clear();
}

int CabAbstractFile::OpenCabFile(int openFlags, int permissionMode, int& error) {
    std::unique_ptr<CabAbstractOpenFileInstance> instance = DoOpenCabFile(openFlags, permissionMode, error);
    int handle = instance ? instance->GetFileHandle() : -1;
    if (handle != -1 && !IsOpenFileInstance(handle)) m_cOpenFileInstances.push_back(instance->Clone());
    return handle;
}

int CabAbstractFile::CloseCabFile(int handle, int& error) {
    int result = DoCloseCabFile(handle, error);
    auto found = std::find_if(m_cOpenFileInstances.begin(), m_cOpenFileInstances.end(),
                              [handle](const auto& instance) { return instance->GetFileHandle() == handle; });
    if (found != m_cOpenFileInstances.end()) m_cOpenFileInstances.erase(found);
    return result;
}

void CabAbstractFile::CloseAllFileHandles(int& error) {
    error = 0;
    std::vector<int> handles;
    for (const auto& instance : m_cOpenFileInstances) handles.push_back(instance->GetFileHandle());
    for (int handle : handles) {
        int closeError = 0;
        CloseCabFile(handle, closeError);
        if (closeError == -1) error = -1;
    }
}

CabAbstractOpenFileInstance* CabAbstractFile::GetOpenFileInstance(int handle) const {
    for (const auto& instance : m_cOpenFileInstances)
        if (instance->GetFileHandle() == handle) return instance.get();
    return nullptr;
}

bool CabAbstractFile::ContainsMatchingFileHandle(const CabAbstractFile& other) const {
    for (const auto& instance : m_cOpenFileInstances)
        if (other.IsOpenFileInstance(instance->GetFileHandle())) return true;
    return false;
}

CZString CabAbstractFile::GetFileNameWithoutPath() const {
    int slash = m_oPathAndFileName.ReverseFind(u'\\');
    return slash < 0 ? m_oPathAndFileName : m_oPathAndFileName.Mid(slash + 1);
}

CZString CabAbstractFile::GetFilePath() const {
    int slash = m_oPathAndFileName.ReverseFind(u'\\');
    return slash < 0 ? CZString() : m_oPathAndFileName.Left(slash + 1);
}

bool CabAbstractFile::WriteAnsi(const CZString& text, char* buffer, unsigned size) {
    if (text.IsEmpty()) {
        if (buffer != nullptr && size > 0) buffer[0] = '\0';
        return true;
    }
    return text.GetAsMultiByte(buffer, size) != 0;
}

bool CabAbstractFile::GetPathAndFileName(char* buffer, unsigned size) const {
    return WriteAnsi(m_oPathAndFileName, buffer, size);
}

bool CabAbstractFile::GetFileNameWithoutPath(char* buffer, unsigned size) const {
    return WriteAnsi(GetFileNameWithoutPath(), buffer, size);
}

bool CabAbstractFile::GetFilePath(char* buffer, unsigned size) const { return WriteAnsi(GetFilePath(), buffer, size); }

bool CabAbstractFile::SetPathAndFileName(const CZString& name) {
    if (IsOpen()) return false;
    m_oPathAndFileName = name;
    return true;
}

bool CabAbstractFile::SetPathAndFileName(const char* name) {
    return SetPathAndFileName(name != nullptr ? CZString(name) : CZString());
}

CZString& CabAbstractFile::GetErrorDetailsRef() const {
    return m_pErrorDetails != nullptr ? *m_pErrorDetails : m_oOwnErrorDetails;
}

CZString CabAbstractFile::CreateFileHandlesDebugDisplayString() const {
    if (m_cOpenFileInstances.empty()) return CZString(u"none");
    CZString text;
    for (const auto& instance : m_cOpenFileInstances) {
        CZString one;
        one.Format(u"0x%p", reinterpret_cast<void*>(static_cast<INT_PTR>(instance->GetFileHandle())));
        if (!text.IsEmpty()) text += u' ';
        text += one;
    }
    return text;
}
