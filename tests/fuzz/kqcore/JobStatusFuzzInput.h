#pragma once
// One fuzz input through the job-status source's readers of device bytes,
// chosen by the first byte: 0 the Quenta completed-jobs page, 1 the active
// page, 2 two get-jobs replies (the rest split at its middle), 3 a job-table
// row index (the rest as the name's text after column 5) through the
// Ostrel split of the readers and of the termination, 4 a DateAndTime value
// and a seconds text (each byte one character).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>
#include "deviceinterface/JobStatus.h"

namespace jobstatusfuzz {

inline CZString Text(const uint8_t* data, size_t size) {
    std::u16string text;
    for (size_t i = 0; i < size; ++i) text += static_cast<char16_t>(data[i] == 0 ? 1 : data[i]);
    return CZString(text.c_str());
}

inline void CheckTime(const CZString& time) {
    if (time.GetLength() > 259) std::abort();
}

inline void RowIndex(const uint8_t* data, size_t size) {
    const CZString column(u"1.3.6.1.4.1.32473.8.59.6.1.1.5");
    const CZString oid = column + Text(data, size);
    JobStatus::JobRowIndex index;
    if (!JobStatus::ReadJobRowIndex(oid.c_str(), column.c_str(), index)) return;
    if (index.a < 0 || index.b < 0 || index.rest.IsEmpty()) std::abort();
    int length = -1;
    CZString prefix, jobId;
    if (JobStatus::SplitOstrelRest(index.rest, length, prefix, jobId)) {
        if (length < 0 || length > JobStatus::kMaxPrefixLength || prefix.GetLength() != length ||
            jobId.GetLength() > JobStatus::kMaxJobIdLength) {
            std::abort();
        }
        // A later row split at the first row's length, and the cancel objects.
        CZString laterPrefix, laterJob;
        if (JobStatus::SplitOstrelRest(index.rest, length, laterPrefix, laterJob) &&
            laterPrefix.Compare(prefix.c_str()) != 0) {
            std::abort();
        }
        CZString suffix;
        if (!JobStatus::BuildOstrelCancelSuffix(index.rest, jobId, suffix) || suffix.Find(u".58.") < 0) std::abort();
    }
}

inline void Run(const uint8_t* data, size_t size) {
    if (size == 0) return;
    const uint8_t mode = data[0] % 5;
    ++data;
    --size;
    const ByteBuffer bytes(data, static_cast<unsigned long>(size));
    switch (mode) {
        case 0: {
            std::vector<JobStatus::_CompletedJob> jobs;
            JobStatus::ReadCompletedJobsPage(bytes, jobs);
            if (jobs.size() > JobStatus::kMaxJobs) std::abort();
            for (const auto& job : jobs) CheckTime(job.completionTime);
            break;
        }
        case 1: {
            std::vector<JobStatus::_ActiveJob> jobs;
            JobStatus::ReadActiveJobsPage(bytes, jobs);
            if (jobs.size() > JobStatus::kMaxJobs) std::abort();
            for (const auto& job : jobs) CheckTime(job.submitTime);
            break;
        }
        case 2: {
            const ByteBuffer held(data, static_cast<unsigned long>(size / 2));
            const ByteBuffer body(data + size / 2, static_cast<unsigned long>(size - size / 2));
            if (JobStatus::JobDocumentsDiffer(held, held)) std::abort();
            if (held.size() != body.size() && !JobStatus::JobDocumentsDiffer(held, body)) std::abort();
            break;
        }
        case 3:
            RowIndex(data, size);
            break;
        default: {
            std::vector<WCHAR> value(data, data + size);
            value.push_back(0);
            CheckTime(JobStatus::FormatDateAndTime(value.data(), static_cast<int>(size)));
            CheckTime(JobStatus::FormatSecondsSince1970(Text(data, size)));
            break;
        }
    }
}

}  // namespace jobstatusfuzz
