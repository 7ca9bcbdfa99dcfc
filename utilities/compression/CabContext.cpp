/*
 * Ties the caller's two file objects to one run and turns failures into text. Construction
 * registers both files with the manager, so that callbacks knowing only a name or a handle can
 * find them, and points both at one shared details string. The derived contexts build their
 * exception texts from that string and the library's error record.
 */
#include "utilities/compression/CabContext.h"

#include "utilities/ground/ThrowSupport.h"

CabContext::CabContext(CabAbstractFile& input, CabAbstractFile& output) : m_rInputFile(input), m_rOutputFile(output) {
    m_oManager.AddCabAbstractFile(input);
    m_oManager.AddCabAbstractFile(output);
    input.SetErrorDetailsLocation(&m_oErrorDetails);
    output.SetErrorDetailsLocation(&m_oErrorDetails);
}

// The files belong to the caller and can outlive this object, so they must not keep a pointer to
// its details string.
CabContext::~CabContext() {
    m_rInputFile.SetErrorDetailsLocation(nullptr);
    m_rOutputFile.SetErrorDetailsLocation(nullptr);
}

void CabContext::Dump() {
    m_rInputFile.Dump();
    m_rOutputFile.Dump();
    m_oManager.Dump();
    (void)CreateDisplayStringFromCurrentCabinetErrors();
}

void CabContext::GetNameWithoutPathFromFileObject(const CabAbstractFile& file, char* buffer, unsigned size) const {
    if (!file.GetFileNameWithoutPath(buffer, size)) {
        // Reports size - 1 because one byte goes to the terminating null: a buffer of 256 gives
        // 255.
        ZLR_THROW(ExceptionFileOperationCompression, u"the name of %s is longer than the cabinet library takes (%u)",
                  file.GetPathAndFileName().c_str(), size - 1);
    }
}

void CabContext::GetPathFromFileObject(const CabAbstractFile& file, char* buffer, unsigned size) const {
    if (!file.GetFilePath(buffer, size)) {
        ZLR_THROW(ExceptionFileOperationCompression, u"the folder of %s is longer than the cabinet library takes (%u)",
                  file.GetPathAndFileName().c_str(), size - 1);
    }
}

void CabContext::GetPathAndNameFromFileObject(const CabAbstractFile& file, char* buffer, unsigned size) const {
    if (!file.GetPathAndFileName(buffer, size)) {
        ZLR_THROW(ExceptionFileOperationCompression, u"the path %s is longer than the cabinet library takes (%u)",
                  file.GetPathAndFileName().c_str(), size - 1);
    }
}

CZString CabContext::CreateFailureText() const {
    CZString text = CreateDisplayStringFromCurrentCabinetErrors();
    // Works on a copy, so trimming leaves the shared text as it is. Details made up only of white
    // space add nothing.
    CZString details = m_oErrorDetails;
    details.TrimRight();
    if (!details.IsEmpty()) text += CZString(u"; ") + details;
    return text;
}

CZString CabContext::CreateDisplayStringFromCurrentCabinetErrors() const {
    if (!m_oErrorInfo.fError) return CZString(u"None");
    CZString text;
    // With operation 3 and type 0 in a compression run, the result is "3: FCIERR_ALLOC_FAIL (Out
    // of memory in FCI) (err type=0)".
    text.Format(u"%ld: ", static_cast<LONG>(m_oErrorInfo.erfOper));
    text += CreateDisplayStringFromOperationError(m_oErrorInfo.erfOper);
    CZString type;
    type.Format(u" (err type=%ld)", static_cast<LONG>(m_oErrorInfo.erfType));
    text += type;
    return text;
}
