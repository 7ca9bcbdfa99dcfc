#include <gtest/gtest.h>

#include "environment/ClientJobDataReaderWriter.h"
#include "tests/kqutil/EnvironmentTestMachine.h"
#include "environment/PrintJob.h"
#include "environment/Printer.h"
#include "platform/spooler/WinSpool.h"

namespace client_job_data_reader_writer_test {

namespace {

class JobData : public ClientJobDataReaderWriter {
public:
    using ClientJobDataReaderWriter::ClientJobDataReaderWriter;
    using ClientJobDataReaderWriter::EncodeCharsDisallowedInValues;
    using ClientJobDataReaderWriter::RestoreCharsDisallowedInValues;
};

class ClientJobDataReaderWriterTest : public envtest::EnvironmentTest {
protected:
    void SetUp() override {
        EnvironmentTest::SetUp();
        m_office.reset(new Printer(CZString(u"Office"), false));
    }
    HANDLE Office() { return m_office->GetPrinterHandle(false); }
    std::unique_ptr<Printer> m_office;
};

TEST_F(ClientJobDataReaderWriterTest, TheJobsListIsReadWithoutBlanks) {
    JobData data(Office(), 7);
    EXPECT_EQ(data.GetParameterList(), CZString(u"L5=7;S6=x;"));
    LONG value = 0;
    EXPECT_TRUE(data.GetLongFromParameterList(5, value));
    EXPECT_EQ(value, 7);
    EXPECT_TRUE(data.RemoveFromParameterList(5));
    EXPECT_EQ(data.GetParameterList(), CZString(u"S6=x;"));
    EXPECT_FALSE(data.RemoveFromParameterList(5));
}

TEST_F(ClientJobDataReaderWriterTest, NewestEntryFirstAndTextsEncoded) {
    JobData data(Office(), 99);  // no such job: an empty list
    EXPECT_TRUE(data.GetParameterList().IsEmpty());
    data.AddToParameterList(5, static_cast<LONG>(-12));
    data.AddToParameterList(5, static_cast<LONG>(7));
    EXPECT_EQ(data.GetParameterList(), CZString(u"L5=7;L5=-12;"));
    LONG value = 0;
    EXPECT_TRUE(data.GetLongFromParameterList(5, value));
    EXPECT_EQ(value, 7);

    data.AddToParameterList(2, CZString(u"a;b"));
    const WCHAR encoded[] = {u'S', u'2', u'=', 0x3016, 0x30B3, 0x3026, u';', 0};
    EXPECT_EQ(data.GetParameterList().Left(7), CZString(encoded));
    CZString text;
    EXPECT_TRUE(data.GetStringFromParameterList(2, text));
    EXPECT_EQ(text, CZString(u"a;b"));
    EXPECT_FALSE(data.GetStringFromParameterList(3, text));

    const struct {
        WCHAR plain;
        WCHAR stored;
    } units[] = {{u'A', 0x3014}, {u';', 0x30B3}, {u'=', 0x30D3}, {0x00E9, 0x309E}, {0xD0FF, 0x00FF}, {0xFFFF, 0x2FFF}};
    for (const auto& u : units) {
        EXPECT_EQ(JobData::EncodeCharsDisallowedInValues(CZString(&u.plain, 1))[0], u.stored);
        EXPECT_EQ(JobData::RestoreCharsDisallowedInValues(CZString(&u.stored, 1))[0], u.plain);
    }
    // Commit does nothing for a job that could not be read.
    data.CommitAdditions();
}

TEST_F(ClientJobDataReaderWriterTest, PrefixesAndEndMarks) {
    envtest::BecomeAdministrator();
    Printer admin(CZString(u"Office"), true);
    PrintJob job;
    JOB_INFO_2W* record = reinterpret_cast<JOB_INFO_2W*>(job.GetJobInfo(admin.GetPrinterHandle(false), 7, 2));
    ASSERT_NE(record, nullptr);
    WCHAR parameters[] = u"L11=4;L3=9";
    record->pParameters = parameters;
    ASSERT_TRUE(SetJobW(admin.GetPrinterHandle(false), 7, 2, reinterpret_cast<LPBYTE>(record), 0));

    JobData data(Office(), 7);
    LONG value = 5;
    EXPECT_FALSE(data.GetLongFromParameterList(1, value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(data.GetLongFromParameterList(11, value));
    EXPECT_EQ(value, 4);
    // No end mark: invisible.
    EXPECT_FALSE(data.GetLongFromParameterList(3, value));
    EXPECT_FALSE(data.RemoveFromParameterList(3));
}

TEST_F(ClientJobDataReaderWriterTest, CommittedValuesReachTheJob) {
    {
        JobData data(Office(), 7);
        data.AddToParameterList(8, CZString(u"note"));
        data.CommitAdditions();
    }
    JobData again(Office(), 7);
    CZString text;
    EXPECT_TRUE(again.GetStringFromParameterList(8, text));
    EXPECT_EQ(text, CZString(u"note"));
    LONG value = 0;
    EXPECT_TRUE(again.GetLongFromParameterList(5, value));
    EXPECT_EQ(value, 7);
    // The job kept its other fields.
    PrintJob job(Office(), 7, 2);
    EXPECT_EQ(CZString(reinterpret_cast<const JOB_INFO_2W*>(job.GetJobInfoPtr())->pDocument), CZString(u"Report.docx"));
}

}  // namespace

}  // namespace client_job_data_reader_writer_test
