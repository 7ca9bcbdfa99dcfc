#include "environment/ClientJobDataReaderWriter.h"

#include "environment/PrintJob.h"
#include "environment/SpoolerCalls.h"
#include "platform/spooler/WinSpool.h"
#include "platform/system/WinString.h"

namespace {

bool IsWhitespace(WCHAR c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f'; }

// "L<n>=" or "S<n>=".
CZString EntryPrefix(WCHAR kind, int number) {
    CZString prefix;
    prefix.Format(u"%u=", static_cast<unsigned>(number));
    return CZString(&kind, 1) + prefix;
}

// Each code unit with its low byte's halves swapped and highShift added to
// its high byte (modulo 256).
CZString SwapAndShift(const CZString& text, unsigned highShift) {
    CZString result;
    for (int i = 0; i < text.GetLength(); ++i) {
        const unsigned unit = text[i];
        const unsigned low = unit & 0xFF;
        const unsigned swapped = ((low & 0x0F) << 4) | (low >> 4);
        const unsigned high = ((unit >> 8) + highShift) & 0xFF;
        result += static_cast<WCHAR>((high << 8) | swapped);
    }
    return result;
}

}  // namespace

ClientJobDataReaderWriter::ClientJobDataReaderWriter(HANDLE printer, DWORD jobId)
    : m_printer(printer), m_jobId(jobId), m_job(new PrintJob()) {
    const JOB_INFO_2W* record = reinterpret_cast<const JOB_INFO_2W*>(m_job->GetJobInfo(printer, jobId, 2));
    if (record == nullptr) return;
    m_jobRead = true;
    if (record->pParameters == nullptr) return;
    for (const WCHAR* c = record->pParameters; *c != 0; ++c) {
        if (!IsWhitespace(*c)) m_parameters += *c;
    }
}

ClientJobDataReaderWriter::~ClientJobDataReaderWriter() = default;

CZString ClientJobDataReaderWriter::EncodeCharsDisallowedInValues(const CZString& text) {
    return SwapAndShift(text, 0x30);
}

CZString ClientJobDataReaderWriter::RestoreCharsDisallowedInValues(const CZString& text) {
    return SwapAndShift(text, 0x100 - 0x30);
}

bool ClientJobDataReaderWriter::FindValue(const CZString& prefix, CZString& value) const {
    const int start = m_parameters.Find(prefix.c_str());
    if (start < 0) return false;
    const int equals = m_parameters.Find(u'=', start);
    const int end = m_parameters.Find(u';', start);
    if (equals < 0 || end < 0 || end < equals) return false;
    value = m_parameters.Mid(equals + 1, end - equals - 1);
    return true;
}

bool ClientJobDataReaderWriter::GetLongFromParameterList(int number, LONG& value) const {
    value = 0;
    CZString text;
    if (!FindValue(EntryPrefix(u'L', number), text)) return false;
    value = _wtol(text.c_str());
    return true;
}

bool ClientJobDataReaderWriter::GetStringFromParameterList(int number, CZString& text) const {
    text.Empty();
    CZString encoded;
    if (!FindValue(EntryPrefix(u'S', number), encoded)) return false;
    text = RestoreCharsDisallowedInValues(encoded);
    return true;
}

void ClientJobDataReaderWriter::AddToParameterList(int number, LONG value) {
    CZString entry;
    entry.Format(u"%d;", static_cast<int>(value));
    m_parameters = EntryPrefix(u'L', number) + entry + m_parameters;
}

void ClientJobDataReaderWriter::AddToParameterList(int number, const CZString& text) {
    m_parameters = EntryPrefix(u'S', number) + EncodeCharsDisallowedInValues(text) + u';' + m_parameters;
}

bool ClientJobDataReaderWriter::RemoveFromParameterList(int number) {
    const int longStart = m_parameters.Find(EntryPrefix(u'L', number).c_str());
    const int stringStart = m_parameters.Find(EntryPrefix(u'S', number).c_str());
    int start = longStart;
    if (start < 0 || (stringStart >= 0 && stringStart < start)) start = stringStart;
    if (start < 0) return false;
    const int end = m_parameters.Find(u';', start);
    if (end < 0) return false;
    m_parameters.Delete(start, end - start + 1);
    return true;
}

void ClientJobDataReaderWriter::CommitAdditions() {
    if (!m_jobRead) return;
    PrintJob fresh;
    JOB_INFO_2W* record = reinterpret_cast<JOB_INFO_2W*>(fresh.GetJobInfo(m_printer, m_jobId, 2));
    if (record == nullptr) return;
    std::vector<WCHAR> parameters = spoolercalls::Writable(m_parameters);
    record->pParameters = parameters.data();
    record->Position = JOB_POSITION_UNSPECIFIED;
    SetJobW(m_printer, m_jobId, 2, reinterpret_cast<LPBYTE>(record), 0);
}
