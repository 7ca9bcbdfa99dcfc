// The job-status fuzz target's committed corpus (tests/fuzz/kqcore/corpus/jobstatus)
// through the same driver: Quenta job pages with other elements, unknown
// states, odd copies and broken markup; get-jobs replies that differ only in
// their creation time; job-table row indexes with two arcs 58, parts beyond
// their limits, arcs too large and no rest; DateAndTime values short, out of
// range or valid.
#include <gtest/gtest.h>

#include <map>
#include "tests/fuzz/kqcore/JobStatusFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace job_status_fuzz_regression_test {

TEST(JobStatusFuzzRegressionTest, CorpusInputsAreReadWithoutFault) {
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("jobstatus");
    ASSERT_GE(corpus.size(), 17u);
    // Records read (-1: not read) from the pages.
    const std::map<std::string, int> completedPages = {{"completed-three-jobs", 3}, {"completed-not-well-formed", -1}};
    const std::map<std::string, int> activePages = {{"active-copies", 2}, {"active-no-marker", -1}};
    // The job id of the first-row split ("-": skipped, "x": no row index).
    const std::map<std::string, std::string> rows = {
        {"row-ostrel", "57"},      {"row-two-58-arcs", "57"}, {"row-long-prefix", "-"}, {"row-long-job", "-"},
        {"row-huge-arc", "x"},     {"row-not-under", "x"},    {"row-no-rest", "x"}};
    const std::map<std::string, bool> dates = {{"date-new-years-eve", true},
                                               {"date-short", false},
                                               {"date-month-13", false},
                                               {"date-february-30", false}};
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        jobstatusfuzz::Run(input.bytes.data(), input.bytes.size());
        ASSERT_FALSE(input.bytes.empty());
        const uint8_t* data = input.bytes.data() + 1;
        const size_t size = input.bytes.size() - 1;
        const ByteBuffer body(data, static_cast<unsigned long>(size));
        if (completedPages.count(input.name)) {
            std::vector<JobStatus::_CompletedJob> jobs;
            const bool read = JobStatus::ReadCompletedJobsPage(body, jobs);
            EXPECT_EQ(read ? static_cast<int>(jobs.size()) : -1, completedPages.at(input.name));
            if (read) {
                EXPECT_EQ(jobs[1].state, 8340) << "an unknown completion reason";
            }
        }
        if (activePages.count(input.name)) {
            std::vector<JobStatus::_ActiveJob> jobs;
            const bool read = JobStatus::ReadActiveJobsPage(body, jobs);
            EXPECT_EQ(read ? static_cast<int>(jobs.size()) : -1, activePages.at(input.name));
            if (read) {
                EXPECT_EQ(jobs[0].copies, 2);
                EXPECT_TRUE(jobs[0].submitTime.IsEmpty()) << "a time that is no number";
            }
        }
        if (input.name == "getjobs-creation-time-only") {
            const ByteBuffer held(data, static_cast<unsigned long>(size / 2));
            const ByteBuffer reply(data + size / 2, static_cast<unsigned long>(size - size / 2));
            EXPECT_FALSE(JobStatus::JobDocumentsDiffer(held, reply));
        }
        if (rows.count(input.name)) {
            const CZString column(u"1.3.6.1.4.1.32473.8.59.6.1.1.5");
            JobStatus::JobRowIndex index;
            std::string got = "x";
            if (JobStatus::ReadJobRowIndex((column + jobstatusfuzz::Text(data, size)).c_str(), column.c_str(),
                                           index)) {
                int length = -1;
                CZString prefix, jobId;
                got = JobStatus::SplitOstrelRest(index.rest, length, prefix, jobId) ? kqtest::N(jobId.c_str()) : "-";
            }
            EXPECT_EQ(got, rows.at(input.name));
        }
        if (dates.count(input.name)) {
            std::vector<WCHAR> value(data, data + size);
            value.push_back(0);
            EXPECT_EQ(!JobStatus::FormatDateAndTime(value.data(), static_cast<int>(size)).IsEmpty(),
                      dates.at(input.name));
        }
    }
}

}  // namespace job_status_fuzz_regression_test
