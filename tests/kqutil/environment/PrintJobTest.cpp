#include <gtest/gtest.h>

#include "tests/kqutil/EnvironmentTestMachine.h"
#include "utilities/ground/Exceptions.h"
#include "environment/PrintJob.h"
#include "environment/Printer.h"
#include "platform/spooler/WinSpool.h"

namespace print_job_test {

namespace {

class PrintJobTest : public envtest::EnvironmentTest {};

TEST_F(PrintJobTest, RecordsAndTheJobKey) {
    Printer office(CZString(u"Office"), false);
    HANDLE handle = office.GetPrinterHandle(false);
    PrintJob job(handle, 7, 2);
    const JOB_INFO_2W* record = reinterpret_cast<const JOB_INFO_2W*>(job.GetJobInfoPtr());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(CZString(record->pDocument), CZString(u"Report.docx"));
    EXPECT_GT(job.GetJobInfoSize(), sizeof(JOB_INFO_2W));
    EXPECT_EQ(job.GetJobInfo(handle, 99, 2), nullptr);
    EXPECT_EQ(job.GetJobInfoPtr(), nullptr);

    // 45 characters: "8" and the first 39, then 09:05:07.25.
    const CZString text(u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrs");
    const CZString key = PrintJob::GetVantraPrintJobIDkey(handle, 7, text);
    EXPECT_EQ(key, CZString(u"8") + text.Left(39) + u"09050725");
    // A short text is padded; a job that cannot be read has no time part.
    EXPECT_EQ(PrintJob::GetVantraPrintJobIDkey(handle, 99, CZString(u"ab")),
              CZString(u"8ab") + CZString(u' ', 37));
}

}  // namespace

}  // namespace print_job_test
