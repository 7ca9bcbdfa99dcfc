// The job-status source: which printers report jobs, the parsing steps of
// its readers (pages, replies, row indexes, times), the lists in the data
// model, and the readers, termination and look-up against a printer's
// pages (Python's http.server) and snmpd with the job tables, each in a
// network namespace of the test's own.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/manager/DataModelManager.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "deviceinterface/JobStatus.h"
#include "tests/kqcore/DataModelManagerTestSupport.h"
#include "tests/kqcore/DeviceSourceTestSupport.h"
#include "tests/kqcore/RecordingApplicationServices.h"
#include "tests/support/SnmpPeers.h"
#include "utilities/utilitiesdll/time/UtcTime.h"
#include "utilities/utilitiesdll/time/ZDateTime.h"
#include "datamodel/ground/ValueIds.h"

namespace job_status_test {

namespace {

using devsrctest::Bytes;
using devsrctest::Route;
using TB = ThreadedBidi;
using Active = JobStatus::_ActiveJob;
using Completed = JobStatus::_CompletedJob;

// N and W carry text between CZString and std::string by way of the kqtest helpers, so that
// expectations can be plain literals. Both go through c_str(), so text ends at its first null: an
// octet 0 inside a std::string given to W becomes the end of the text.
std::string N(const CZString& text) { return kqtest::N(text.c_str()); }
CZString W(const std::string& text) { return CZString(kqtest::W(text.c_str()).c_str()); }

// The source with its download steps and apply reachable, run on the test's
// thread: Prepare sets port and product data without starting threads.
class TestJobStatus : public JobStatus {
public:
    // The defaults are the read and write communities the simulated printers are used with. The
    // termination cases pass a different write community to see a refused write.
    explicit TestJobStatus(const char16_t* read = u"public", const char16_t* write = u"private")
        : JobStatus(CZString(read), CZString(write)) {}
    // May be called again on a source that already holds lists: this replaces the port and product
    // and leaves the lists, which is how a failing download after a good one is staged further
    // down. An empty port, as the model fixture passes, leaves nothing to download from.
    void Prepare(ProductData& product, const char16_t* port = u"127.0.0.1") {
        Initialize(TERMINATION_MODE_1, CZString(port), &product);
    }
    using JobStatus::DownloadJobs;
    using JobStatus::GetFennicJobStatus;
    using JobStatus::GetOstrelJobStatus;
    using JobStatus::UpdateDataModelWithBidiInfo;
};

// The column constant is the table constant plus ".5". Row-index tests need both, because a row is
// recognised by the text of its column followed by a dot, and neighbouring columns share the
// table's text.
const char kJobTable[] = "1.3.6.1.4.1.32473.8.59.6.1.1";
const char kColumn5[] = "1.3.6.1.4.1.32473.8.59.6.1.1.5";

// The local text of 31 December 2010, 23:59:58, as the source formats it.
std::string NewYearsEve() {
    // The fields are filled by hand with no mktime call to complete them, so the weekday and day
    // of the year are given too. Years count from 1900 (110 is 2010), months from 0 (11 is
    // December), Sunday is day 0 (5 is Friday) and 1 January is day 0 (364 is the last day of a
    // 365-day year).
    tm fields{};
    fields.tm_year = 110;
    fields.tm_mon = 11;
    fields.tm_mday = 31;
    fields.tm_hour = 23;
    fields.tm_min = 59;
    fields.tm_sec = 58;
    fields.tm_wday = 5;
    fields.tm_yday = 364;
    // %X and %x follow the locale, so the expected text is made with the same format instead of
    // being written out. A literal would hold in one locale and fail in another.
    return N(ZDateTime(fields).FormatTime(u"%X %x"));
}

// The same moment as SNMP DateAndTime octets: the year in two octets, high one first (7 * 256 +
// 218 = 2010), then month, day, hour, minute, second and tenths of a second. Months count from 1
// here, unlike in tm.
const std::vector<unsigned char> kNewYearsEve = {7, 218, 12, 31, 23, 59, 58, 0};

// ---- Which printers report jobs ------------------------------------------------------------------------------

TEST(JobStatusTest, PrintersTrackJobsByServiceFamilyPlatformAndModel) {
    // For each queue the three answers must agree: whether the printer tracks jobs, whether the
    // source should proceed, and that attaching leaves it neither stale nor with a refresh thread.
    // The Quenta rows 2.9 and 3.0 sit on either side of the version limit. The empty port means
    // that the decision rests on the product data and not on an answer from a printer.
    devsrctest::DeviceMachine machine;
    struct Case {
        const char* queue;
        bool tracks;
    } const cases[] = {
        {"Office", true},      // Quenta 3.5
        {"Q29", false},        // Quenta 2.9
        {"Q30", true},         // Quenta 3.0
        {"Ostra", true},       // Ostrel
        {"OstraDRKX", false},  // Ostrel model "DRKX"
        {"Fenna", true},       {"Caldra", true},
        {"Quill", false},      // QuillSP
        {"QuillBDS", true},    // QuillSP with the basic device service
    };
    for (const Case& c : cases) {
        ProductData& queue = machine.Product(c.queue);
        // The unique product id is the mapping's folder id when the model is named.
        ProductData named(queue.GetAssociatedPrinterHandle(), queue.GetModelName(), ProductData::ModelTypeModelName,
                          CZString());
        JobStatus source(CZString(u"public"), CZString(u"private"));
        source.Initialize(TB::TERMINATION_MODE_5, CZString(), &named);
        EXPECT_EQ(source.DoesPrinterTrackJobs(), c.tracks) << c.queue;
        EXPECT_EQ(source.ShouldProceed(), c.tracks) << c.queue;
        EXPECT_FALSE(source.IsStale()) << c.queue << ": attaching never waits for a download";
        EXPECT_FALSE(source.IsRefreshThreadRunning()) << c.queue;
    }
    // Braces are needed here: with round brackets this line would declare a function named none,
    // not an object. The source is never initialized, so it has no product to judge by and must
    // answer no.
    JobStatus none{CZString(), CZString()};
    EXPECT_FALSE(none.DoesPrinterTrackJobs()) << "no printer handle";
}

// ---- Parsing steps -------------------------------------------------------------------------------------------

TEST(JobStatusTest, RowIndexesSplitIntoTheirPartsOrAreSkipped) {
    const CZString column(W(kColumn5));
    JobStatus::JobRowIndex index;
    ASSERT_TRUE(JobStatus::ReadJobRowIndex(W(std::string(kColumn5) + ".1.5.49.50.58.57").c_str(), column.c_str(),
                                           index));
    EXPECT_EQ(index.a, 1);
    EXPECT_EQ(index.b, 5);
    EXPECT_EQ(N(index.rest), "49.50.58.57");
    ASSERT_TRUE(JobStatus::ReadJobRowIndex(W(std::string(kColumn5) + ".151.3.1.2.3").c_str(), column.c_str(), index));
    EXPECT_EQ(index.a, 151);
    EXPECT_EQ(N(index.rest), "1.2.3") << "a Fennic row's job id";
    for (const std::string& oid : {std::string(kColumn5) + ".1.5", std::string(kJobTable) + ".50.1.5.7",
                                   std::string(kColumn5) + ".4294967295.5.7", std::string(kColumn5) + "0.1.5.7"})
        EXPECT_FALSE(JobStatus::ReadJobRowIndex(W(oid).c_str(), column.c_str(), index)) << oid;

    struct Split {
        const char* what;
        std::string rest;
        int prefixLength;  // -1: the first row
        bool kept;
        const char* prefix;
        const char* jobId;
    };
    // Grows by two characters from one, so it passes through odd lengths and stops at 401, just
    // past the 399 a prefix may have.
    const std::string longPrefix = [] {
        std::string text = "1";
        while (text.size() <= 400) text += ".1";
        return text;
    }();
    // Built the same way, it stops at 81 characters, past the 79 a job id may have. A part over
    // its limit makes the row skipped; it is not cut, since a shortened id would name another job.
    const std::string longJob = [] {
        std::string text = "9";
        while (text.size() <= 80) text += ".9";
        return text;
    }();
    // With a known length the job id starts four characters after P, the room ".58." takes. In
    // "49.50.51.58.56" with length 5 it therefore starts at offset 9 and is "58.56", although an
    // arc 58 stands further on. A rest without arc 58 is still kept, with both parts empty, while
    // a rest shorter than the known P is skipped.
    const Split splits[] = {
        {"first row", "49.50.58.57", -1, true, "49.50", "57"},
        {"later row", "49.50.58.56", 5, true, "49.50", "56"},
        {"later row, longer before 58: split at the first row's length", "49.50.51.58.56", 5, true, "49.50",
         "58.56"},
        {"the last arc 58 ends P", "49.58.50.58.57", -1, true, "49.58.50", "57"},
        {"no arc 58", "57", -1, true, "", ""},
        {"P beyond 399 characters", longPrefix + ".58.5", -1, false, "", ""},
        {"J beyond 79 characters", "49.58." + longJob, -1, false, "", ""},
        {"shorter than the first row's P", "49", 5, false, "", ""},
    };
    for (const Split& s : splits) {
        // A copy, because the call both reads and writes it: -1 asks for the split at the last arc
        // 58, and the length found comes back in its place.
        int length = s.prefixLength;
        CZString prefix, jobId;
        ASSERT_EQ(JobStatus::SplitOstrelRest(W(s.rest), length, prefix, jobId), s.kept) << s.what;
        if (!s.kept) continue;
        EXPECT_EQ(N(prefix), s.prefix) << s.what;
        EXPECT_EQ(N(jobId), s.jobId) << s.what;
        // The length handed back must be that of the prefix text, dots included, since later rows
        // are cut by characters and not by arcs. Without arc 58 it becomes 0.
        if (s.prefixLength < 0) {
            EXPECT_EQ(length, static_cast<int>(std::string(s.prefix).size())) << s.what;
        }
    }
}

// The cancel suffix takes P from the table's first row and puts the asked job id in place of that
// row's own. After the leading 1 comes the number of arcs that follow: P "49.50", 58 and job "56"
// make four, hence ".1.4.49.50.58.56". Job "1.2" adds two arcs and raises the count to 5. Without
// P the arcs are 58 and 56, so the count is 2.
TEST(JobStatusTest, CancelObjectsAndTheJobMonitoringNameFollowTheJob) {
    struct Case {
        const char* firstRowRest;
        const char* jobId;
        const char* suffix;
    } const cases[] = {
        {"49.50.58.57", "56", ".1.4.49.50.58.56"},
        {"49.50.58.57", "1.2", ".1.5.49.50.58.1.2"},  // the job id's dots count
        {"57", "56", ".1.2.58.56"},                   // no P
        {"49.58.50.58.57", "56", ".1.5.49.58.50.58.56"},  // P as the reader splits it
    };
    for (const Case& c : cases) {
        CZString suffix;
        ASSERT_TRUE(JobStatus::BuildOstrelCancelSuffix(W(c.firstRowRest), W(c.jobId), suffix)) << c.jobId;
        EXPECT_EQ(N(suffix), c.suffix) << c.firstRowRest << " " << c.jobId;
    }
    // A text used as an SNMP index is written as its length and then one arc per character. "AB"
    // is sent as three characters, 48, 65 and 66, so the length before them is 3, not 2.
    EXPECT_EQ(N(JobStatus::BuildJobMonitoringName(CZString(u"AB"))), "1.3.6.1.4.1.2699.1.1.1.2.1.1.3.48.65.66");
    EXPECT_TRUE(JobStatus::BuildJobMonitoringName(W(std::string(200, 'x'))).IsEmpty())
        << "a name that would be cut names another object";
}

TEST(JobStatusTest, TimesConvertOrGiveAnEmptyText) {
    // W ends the text at the octet 0 in last place, so seven characters are copied. The length of
    // 8 is still right: the eighth one read is the terminating null, which stands for zero tenths
    // of a second.
    EXPECT_EQ(N(JobStatus::FormatDateAndTime(W(std::string(kNewYearsEve.begin(), kNewYearsEve.end())).c_str(), 8)),
              NewYearsEve());
    struct Case {
        const char* what;
        std::vector<WCHAR> octets;
    } const invalid[] = {
        {"6 octets", {7, 218, 12, 31, 23, 59}},
        {"month 13", {7, 218, 13, 1, 0, 0, 0}},
        {"day 0", {7, 218, 1, 0, 0, 0, 0}},
        {"30 February", {7, 218, 2, 30, 0, 0, 0}},
        {"hour 24", {7, 218, 1, 1, 24, 0, 0}},
        {"minute 60", {7, 218, 1, 1, 0, 60, 0}},
        {"second 61", {7, 218, 1, 1, 0, 0, 61}},
    };
    // Apart from the short value, each row breaks a single rule and leaves the other fields valid,
    // so a failure points to one check. 30 February passes the separate ranges for month and day,
    // so it is refused only if the day is compared with the length of its month.
    for (const Case& c : invalid)
        EXPECT_TRUE(JobStatus::FormatDateAndTime(c.octets.data(), static_cast<int>(c.octets.size())).IsEmpty())
            << c.what;
    // 0x80 arrives through the ANSI code page as the euro sign: still octet 0x80 (year 1920).
    const WCHAR ansi[] = {7, 0x20AC, 1, 1, 0, 0, 0};
    // Seven octets are enough, as the tenths may be missing, and a year before 1970 still gives a
    // text: 7 * 256 + 128 = 1920.
    EXPECT_FALSE(JobStatus::FormatDateAndTime(ansi, 7).IsEmpty());

    tm epoch{};
    // Second 0 falls on a different local time in each time zone, so the expected text is derived
    // through the same local conversion rather than fixed as midnight.
    ASSERT_TRUE(UtcTime::ThreadSafe_localtime(0, epoch));
    EXPECT_EQ(N(JobStatus::FormatSecondsSince1970(CZString(u"0"))), N(ZDateTime(epoch).FormatTime(u"%X %x")));
    // The whole text must be a number: "12x" gives nothing, not the time for 12. The last value is
    // all digits but needs more than 32 bits, and it is refused as well.
    for (const char16_t* text : {u"", u"abc", u"12x", u"99999999999"})
        EXPECT_TRUE(JobStatus::FormatSecondsSince1970(CZString(text)).IsEmpty()) << kqtest::N(text);
}

TEST(JobStatusTest, StateCodesBecomeJobStates) {
    // Several codes share a state: 3 and 7 both give 8342, 8 and 11 both give 8349. The codes the
    // simulated printers send are here too: 3 reaches the active job as 8342, while 17 would give
    // 8346 but is overruled there by column 10.
    const std::pair<int, int> cases[] = {{3, 8342},  {7, 8342},  {6, 8340},  {8, 8349},  {11, 8349},
                                         {12, 8341}, {13, 8343}, {17, 8346}, {99, 8344}, {4, 5001}};
    for (const auto& c : cases) EXPECT_EQ(JobStatus::StateOfCode(c.first), c.second) << c.first;
}

std::string CompletedPage(const std::string& jobs) {
    // The two pages nest differently: completed jobs lie one level deeper, inside a status
    // element, and active jobs directly under the device. The builders join text without escaping
    // it, so arguments must already be valid XML.
    return "<?xml version=\"1.0\"?><device><status><completedJobs>" + jobs + "</completedJobs></status></device>";
}
std::string ActivePage(const std::string& jobs) {
    return "<?xml version=\"1.0\"?><device><activeJobs>" + jobs + "</activeJobs></device>";
}
std::string CompletedJob(const std::string& client, const std::string& name, const std::string& reason) {
    // The completion time is fixed at 0, so the expected text can be had from
    // FormatSecondsSince1970 in whatever time zone the test runs.
    return "<job><clientjobID>" + client + "</clientjobID><jobName>" + name + "</jobName><jobOwner>ann</jobOwner>" +
           "<completionReason>" + reason + "</completionReason><completionTime>0</completionTime></job>";
}
std::string ActiveJob(const std::string& id, const std::string& reason, const std::string& copies) {
    // The client job id is the job id with a "c" in front, so that a reader mixing up the two
    // elements is noticed. The copies argument is a whole element, not a number, which lets a
    // caller leave the element out altogether.
    return "<job><clientjobID>c" + id + "</clientjobID><jobName>Doc " + id + "</jobName><jobOwner>ann</jobOwner>" +
           "<activeReason>" + reason + "</activeReason><submissionTime>60</submissionTime>" + copies + "<jobID>" +
           id + "</jobID></job>";
}

TEST(JobStatusTest, QuentaPagesGiveOneRecordPerJobElement) {
    std::vector<Completed> completed;
    // The note element between the jobs must neither become a record nor end the reading: three
    // jobs are expected with the unknown keyword in second place, which costs that job its exact
    // state but not its record.
    ASSERT_TRUE(JobStatus::ReadCompletedJobsPage(
        Bytes(CompletedPage(CompletedJob("1", "A", "job-completed-successfully") + "<note>x</note>" +
                            CompletedJob("2", "B", "no-such-keyword") + CompletedJob("3", "C", "aborted-by-system"))),
        completed));
    ASSERT_EQ(completed.size(), 3u);
    EXPECT_EQ(N(completed[0].clientJobId), "1");
    EXPECT_EQ(N(completed[1].jobName), "B");
    EXPECT_EQ(N(completed[2].owner), "ann");
    EXPECT_EQ(completed[0].state, 8346);
    EXPECT_EQ(completed[1].state, 8340) << "an unknown keyword";
    EXPECT_EQ(completed[2].state, 8345);
    EXPECT_EQ(N(completed[0].completionTime), N(JobStatus::FormatSecondsSince1970(CZString(u"0"))));

    std::vector<Active> active;
    // Copies are read from the leading digits, so "2x" is 2. An empty element and a missing one
    // both give 0, and neither drops the job.
    ASSERT_TRUE(JobStatus::ReadActiveJobsPage(
        Bytes(ActivePage(ActiveJob("7", "job-printing", "<copies>2x</copies>") +
                         ActiveJob("8", "printer-stopped", "<copies></copies>") + ActiveJob("9", "job-printing", ""))),
        active));
    ASSERT_EQ(active.size(), 3u);
    EXPECT_EQ(active[0].copies, 2);
    EXPECT_EQ(active[1].copies, 0);
    EXPECT_EQ(active[2].copies, 0) << "no copies element";
    EXPECT_EQ(active[1].state, 8343);
    EXPECT_EQ(N(active[0].jobId), "7");
    EXPECT_EQ(N(active[0].clientJobId), "c7");

    struct Bad {
        const char* what;
        std::string body;
    } const bad[] = {
        {"no marker", "<device><jobs/></device>"},
        {"not well-formed", "<device><completedJobs><job>"},
    };
    // A page that cannot be used must leave the output empty as well as report failure. The second
    // body does contain the marker but breaks off inside a job, so finding the marker is not
    // enough.
    for (const Bad& b : bad) {
        std::vector<Completed> none;
        EXPECT_FALSE(JobStatus::ReadCompletedJobsPage(Bytes(b.body), none)) << b.what;
        EXPECT_TRUE(none.empty()) << b.what;
    }
    std::string many;
    // A page with too many jobs is still read successfully and gives exactly kMaxJobs records; the
    // surplus is dropped. The 300 here has to stay above kMaxJobs, or the limit is not reached and
    // the sizes differ.
    for (int i = 0; i < 300; ++i) many += CompletedJob(std::to_string(i), "x", "job-completed-successfully");
    std::vector<Completed> bounded;
    ASSERT_TRUE(JobStatus::ReadCompletedJobsPage(Bytes(CompletedPage(many)), bounded));
    EXPECT_EQ(bounded.size(), JobStatus::kMaxJobs);
}

std::string GetJobsReply(const std::string& created, const std::string& name) {
    // Both arguments go in unescaped. Replies with creation times of the same length are byte for
    // byte the same outside that one value, which the comparison tests depend on.
    return "<GetPrintJobsResponse><job><date-time-at-creation syntax=\"dateTime\">" + created +
           "</date-time-at-creation><job-name>" + name + "</job-name></job></GetPrintJobsResponse>";
}

TEST(JobStatusTest, GetJobsRepliesDifferingOnlyInCreationTimeChangeNothing) {
    // The domain must be percent-encoded: space becomes %20, & becomes %26 and = becomes %3D. Left
    // as it is, "&x=1" would end the domain at "SALES DEPT" and add a parameter of its own to the
    // request.
    const std::string path = N(JobStatus::BuildGetJobsPath(CZString(u"en-us"), CZString(u"SALES DEPT&x=1")));
    EXPECT_NE(path.find("attributes-natural-language=en-us&which-jobs=all&job-originating-user-domain="
                        "SALES%20DEPT%26x%3D1&my-jobs=false&limit=50&requested-attributes=date-time-at-creation,"),
              std::string::npos)
        << path;

    // This source is deliberately not prepared, so it has no data model. A reply that is not a
    // get-jobs response is refused and leaves the held document empty; a proper one is kept and
    // marked as waiting to be applied.
    TestJobStatus source;
    EXPECT_FALSE(source.KeepJobDocument(Bytes("<html>busy</html>")));
    EXPECT_TRUE(source.GetJobDocument().empty());
    ASSERT_TRUE(source.KeepJobDocument(Bytes(GetJobsReply("2026-12-17T10:00:00", "a"))));
    EXPECT_TRUE(source.IsApplyPending());
    EXPECT_TRUE(source.UpdateDataModelWithBidiInfo()) << "not attached: nothing to write";

    // Creation times are left out of the comparison, because a reply whose other content is
    // unchanged should not cause another import. One changed letter in the name counts, and so
    // does a change in length.
    EXPECT_FALSE(JobStatus::JobDocumentsDiffer(Bytes(GetJobsReply("2026-12-17T10:00:00", "a")),
                                               Bytes(GetJobsReply("2026-12-17T11:11:11", "a"))));
    EXPECT_TRUE(JobStatus::JobDocumentsDiffer(Bytes(GetJobsReply("2026-12-17T10:00:00", "a")),
                                              Bytes(GetJobsReply("2026-12-17T10:00:00", "b"))));
    EXPECT_TRUE(JobStatus::JobDocumentsDiffer(Bytes(GetJobsReply("2026-12-17T10:00:00", "a")),
                                              Bytes(GetJobsReply("2026-12-17T10:00:00", "ab"))))
        << "another length";
}

// ---- The lists in the data model ----------------------------------------------------------------------------

Active MakeActive(const char* name, int state, const char* id) {
    // The client job id is filled in although active items do not carry it into the model; with it
    // set, the later check that the feature is empty means something. The state is a plain int so
    // that the cases can name it by number.
    Active job;
    job.clientJobId = CZString(u"client");
    job.jobName = W(name);
    job.owner = CZString(u"ann");
    job.state = static_cast<DataModelIds::tagValueEnum>(state);
    job.copies = 2;
    job.submitTime = CZString(u"10:00:00 12/17/26");
    job.jobId = W(id);
    return job;
}

Completed MakeCompleted(const char* client, const char* name) {
    // Owner and time differ from those of MakeActive, so a value written to the wrong list shows
    // up. The client id is a parameter because the look-up test searches by it.
    Completed job;
    job.clientJobId = W(client);
    job.jobName = W(name);
    job.owner = CZString(u"bob");
    job.state = ValueIds::kJobState_JobCompletedSuccessfully;
    job.completionTime = CZString(u"09:00:00 12/17/26");
    return job;
}

class JobStatusModelTest : public ::testing::Test {
protected:
    // Chooses the printer for the fixture. It is called from SetUp and not from a constructor,
    // where a derived fixture's override would not yet take effect.
    virtual const char* Queue() const { return "Ostra"; }
    void SetUp() override {
        // The source must be prepared before the data model is filled from it, since the declared
        // features depend on its product.
        source.Prepare(machine.Product(Queue()), u"");
        std::vector<DataSource*> sources = {&source};
        // Attached by UpdateCurrentSettings, without a port to download from.
        manager->PopulateFromSourceData(sources, false);
    }
    // At names a feature at the top level of the model, F a bare feature id for use inside a list
    // item or as the second part of a context.
    static FeatureIdWithContext At(int feature) {
        return FeatureIdWithContext(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)));
    }
    static FeatureId F(int feature) { return FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)); }
    std::string Text(ListOfFeaturesRef item, int feature) {
        CZString text;
        item.GetStringFeature(F(feature)).GetValue(text);
        return N(text);
    }
    // Job names of a list feature, in order.
    std::vector<std::string> Names(int list) {
        // Reads the model anew on each call, so it shows what was last written and not what the
        // source holds. Feature 78 is the job name in the active and the completed list alike.
        ListOfValuesRef items = manager->GetListOfValues(At(list));
        std::vector<std::string> out;
        for (unsigned i = 0; i < items.GetNumItems(); ++i) out.push_back(Text(items.GetListOfFeatures(i), 78));
        return out;
    }
    // One round of download and apply: hand the lists over, check whether they count as changed,
    // then write. The apply runs even when nothing changed, and afterwards nothing may be left
    // waiting.
    void Take(std::vector<Active> active, std::vector<Completed> completed, bool changed) {
        EXPECT_EQ(source.TakeJobLists(active, completed), changed);
        source.UpdateDataModelWithBidiInfo();
        EXPECT_FALSE(source.IsApplyPending());
    }

    // Declaration order matters: members are destroyed in reverse, so the manager goes before the
    // source, host and strings it was built on, and the strings go before the facts they refer to.
    // A new member that the manager uses belongs above it.
    devsrctest::DeviceMachine machine;
    kqcoretest::PlainProductFacts facts;
    ProductStringLoader strings{facts};
    kqcoretest::RecordingApplicationServices host;
    // The data model goes first, as the device interface's host does it.
    TestJobStatus source;
    std::unique_ptr<DataModelManager> manager{
        new DataModelManager(DataModelIds::DM_MODE_DOCUMENT, CZString(u"/data/files"), strings, &host, false, false)};
};

TEST_F(JobStatusModelTest, TheFeaturesAreDeclaredAndEveryChangeRewritesBothLists) {
    EXPECT_TRUE(manager->IsFeatureSupported(At(275), false));
    std::vector<ValueId> states;
    // The supported states are asked for in the context of the completed list, as feature 279
    // occurs in both lists. The comparison of vectors also fixes their order.
    manager->GetCapabilitiesRef().GetSupportedValues(FeatureIdWithContext(At(276), F(279)), states);
    EXPECT_EQ(states, (std::vector<ValueId>{ValueId(DataModelIds::tagValueEnum(8345)),
                                            ValueId(DataModelIds::tagValueEnum(8344)),
                                            ValueId(DataModelIds::tagValueEnum(8346))}));
    EXPECT_TRUE(source.IsApplyPending()) << "nothing applied yet: no download attached";

    // The first round takes the path from record to model: each list item must show the fields of
    // its own record, in the order given.
    Take({MakeActive("One", 8342, "56"), MakeActive("Two", 8340, "57")}, {MakeCompleted("AB", "Done")}, true);
    EXPECT_EQ(Names(275), (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(Names(276), (std::vector<std::string>{"Done"}));
    ListOfFeaturesRef first = manager->GetListOfValues(At(275)).GetListOfFeatures(0);
    EXPECT_EQ(Text(first, 284), "56");
    EXPECT_EQ(Text(first, 282), "10:00:00 12/17/26");
    EXPECT_EQ(Text(first, 278), "ann");
    EXPECT_EQ(first.GetOptionFeature(F(279)).GetValue(), ValueId(DataModelIds::tagValueEnum(8342)));
    int copies = 0;
    first.GetIntegerFeature(F(281)).GetValue(copies);
    EXPECT_EQ(copies, 2);
    EXPECT_TRUE(Text(first, 277).empty()) << "an active item never carries the client job id";
    ListOfFeaturesRef done = manager->GetListOfValues(At(276)).GetListOfFeatures(0);
    EXPECT_EQ(Text(done, 277), "AB");
    EXPECT_EQ(Text(done, 283), "09:00:00 12/17/26");

    // Identical lists write nothing: a mark made in the model stays.
    first.GetStringFeature(F(78)).SetValue(CZString(u"marked"));
    Take({MakeActive("One", 8342, "56"), MakeActive("Two", 8340, "57")}, {MakeCompleted("AB", "Done")}, false);
    EXPECT_EQ(Names(275), (std::vector<std::string>{"marked", "Two"}));

    struct Change {
        const char* what;
        std::vector<Active> active;
        std::vector<std::string> names;
    } const changes[] = {
        {"another order", {MakeActive("Two", 8340, "57"), MakeActive("One", 8342, "56")}, {"Two", "One"}},
        {"a state alone", {MakeActive("Two", 8343, "57"), MakeActive("One", 8342, "56")}, {"Two", "One"}},
        {"one job fewer", {MakeActive("One", 8342, "56")}, {"One"}},
    };
    // The steps build on each other, since each is compared with the lists taken just before. "A
    // state alone" keeps the order of the previous step and changes 8340 to 8343 for one job; run
    // on its own it would differ in order too. The first step also replaces the name marked above.
    for (const Change& c : changes) {
        Take(c.active, {MakeCompleted("AB", "Done")}, true);
        EXPECT_EQ(Names(275), c.names) << c.what;
    }
    // Position 0 held the other job with state 8343 a moment ago, so 8342 here shows that the
    // state was rewritten along with the name.
    EXPECT_EQ(manager->GetListOfValues(At(275)).GetListOfFeatures(0).GetOptionFeature(F(279)).GetValue(),
              ValueId(DataModelIds::tagValueEnum(8342)));
    // Empty lists are a change like any other and must clear the model, or finished jobs would
    // stay on display.
    Take({}, {}, true);
    EXPECT_TRUE(Names(275).empty());
    EXPECT_TRUE(Names(276).empty());
}

// Lists a download delivers while the apply writes the model: they wait for
// the apply and are applied the next time, never lost.
class DownloadDuringApply : public IObserver {
public:
    explicit DownloadDuringApply(TestJobStatus& source) : m_source(source) {}
    ~DownloadDuringApply() override {
        // Destroying a std::thread that is still joinable ends the program, so an early exit from
        // the test must join here.
        if (m_thread.joinable()) m_thread.join();
    }
    void ProcessNotification(const INotification&, unsigned) override {
        // One apply can notify more than once; while the first thread has not been joined, further
        // notifications start no other.
        if (m_thread.joinable()) return;
        std::promise<void> taken;
        std::future<void> done = taken.get_future();
        // The promise is moved into the thread, which then owns it, so the thread can fulfil it
        // after this method has returned. The lambda is mutable because set_value changes the
        // promise.
        m_thread = std::thread([this, promise = std::move(taken)]() mutable {
            std::vector<Active> active = {MakeActive("Late", 8342, "99")};
            std::vector<Completed> completed;
            m_source.TakeJobLists(active, completed);
            promise.set_value();
        });
        // The download cannot finish while the apply holds the lists.
        tookDuringApply = done.wait_for(std::chrono::milliseconds(200)) == std::future_status::ready;
    }
    void Dump(bool) const override {}
    void Join() {
        if (m_thread.joinable()) m_thread.join();
    }
    bool tookDuringApply = false;

private:
    TestJobStatus& m_source;
    std::thread m_thread;
};

TEST_F(JobStatusModelTest, ADownloadArrivingDuringTheApplyIsAppliedNextTime) {
    DownloadDuringApply download(source);
    manager->RegisterObserver(download, DataModelIds::SETTINGS_CURRENT, At(275), 26030);
    std::vector<Active> active = {MakeActive("First", 8342, "56")};
    std::vector<Completed> completed;
    ASSERT_TRUE(source.TakeJobLists(active, completed));
    source.UpdateDataModelWithBidiInfo();
    // The late lists can be taken once the apply has ended. Joining first makes sure they have
    // arrived before the pending flag is checked.
    download.Join();
    EXPECT_FALSE(download.tookDuringApply);
    EXPECT_TRUE(source.IsApplyPending()) << "the late lists are still to be written";
    EXPECT_EQ(Names(275), (std::vector<std::string>{"First"}));
    // After Join the thread is no longer joinable, so an observer still registered would start
    // another download during the second apply and leave lists pending again.
    manager->UnregisterObserver(download, DataModelIds::SETTINGS_CURRENT, At(275), 26030);
    source.UpdateDataModelWithBidiInfo();
    EXPECT_EQ(Names(275), (std::vector<std::string>{"Late"}));
}

class JobStatusServiceModelTest : public JobStatusModelTest {
protected:
    const char* Queue() const override { return "QuillBDS"; }
};

TEST_F(JobStatusServiceModelTest, TheBasicDeviceServiceReplyIsImportedOnce) {
    // For this printer the reply is kept as a document and imported whole. Each accepted document
    // is compared with the one held, so the second, with a new creation time, asks for no import
    // and the third, with a new name, does.
    ASSERT_TRUE(source.KeepJobDocument(Bytes(GetJobsReply("2026-12-17T10:00:00", "a"))));
    EXPECT_TRUE(source.UpdateDataModelWithBidiInfo());
    EXPECT_FALSE(source.IsApplyPending());
    ASSERT_TRUE(source.KeepJobDocument(Bytes(GetJobsReply("2026-12-17T11:11:11", "a"))));
    EXPECT_FALSE(source.IsApplyPending()) << "only the creation time differs";
    ASSERT_TRUE(source.KeepJobDocument(Bytes(GetJobsReply("2026-12-17T11:11:11", "b"))));
    EXPECT_TRUE(source.IsApplyPending());
    EXPECT_TRUE(source.UpdateDataModelWithBidiInfo());
    EXPECT_FALSE(source.IsApplyPending());
    EXPECT_TRUE(Names(275).empty()) << "the lists are not written for the service";
}

// ---- Against the printer ---------------------------------------------------------------------------------------

TEST(JobStatusTest, QuentaPagesAndTheBasicDeviceServiceOverHttp) {
    KQ_REQUIRE_NET_NAMESPACE();
    // The body runs in a network namespace, so the server's address and port cannot clash with
    // anything on the host. A failed ASSERT inside it returns from the lambda only.
    devsrctest::InNamespace([] {
        devsrctest::DeviceMachine machine;
        auto peer = devsrctest::StartDevicePeer(
            {Route{"/device.xml?completedjobstatus=1&joblimit=20",
                   CompletedPage(CompletedJob("ab", "Report", "job-completed-successfully")), ""},
             Route{"/device.xml?activejobstatus=1", ActivePage(ActiveJob("41", "job-printing", "<copies>3</copies>")),
                   ""},
             Route{"/get-jobs?", GetJobsReply("2026-12-17T10:00:00", "x"), "", true}});
        ASSERT_TRUE(peer->Started());

        TestJobStatus quenta;
        quenta.Prepare(machine.Product("Office"));
        // Runs both page requests on this thread, so the lists can be read straight after it. The
        // request log below also fixes the order: completed jobs first, then active ones.
        quenta.DownloadJobs();
        ASSERT_EQ(quenta.GetActiveJobs().size(), 1u);
        EXPECT_EQ(N(quenta.GetActiveJobs()[0].jobId), "41");
        EXPECT_EQ(quenta.GetActiveJobs()[0].copies, 3);
        ASSERT_EQ(quenta.GetCompletedJobs().size(), 1u);
        EXPECT_EQ(N(quenta.GetCompletedJobs()[0].jobName), "Report");
        EXPECT_EQ(devsrctest::RequestedPaths(*peer),
                  (std::vector<std::string>{"/device.xml?completedjobstatus=1&joblimit=20",
                                            "/device.xml?activejobstatus=1"}));

        TestJobStatus service;
        service.Prepare(machine.Product("QuillBDS"));
        service.DownloadJobs();
        EXPECT_EQ(N(CZString(reinterpret_cast<const char*>(service.GetJobDocument().data()),
                             static_cast<int>(service.GetJobDocument().size()))),
                  GetJobsReply("2026-12-17T10:00:00", "x"));
        // Both sources use the same server, so the service's request is the last one logged. Its
        // job lists stay empty because the reply is kept as a document instead of being read into
        // records.
        const std::string asked = devsrctest::RequestedPaths(*peer).back();
        EXPECT_EQ(asked.rfind("/get-jobs?attributes-charset=utf-8&attributes-natural-language=", 0), 0u) << asked;
        EXPECT_TRUE(service.GetActiveJobs().empty());

        // A printer that stops answering its pages: both lists empty, and changed.
        peer.reset();
        // Quenta lists are emptied when the pages fail, and that counts as a change to write. The
        // SNMP test below expects the opposite of an Ostrel printer, whose last good lists are
        // kept.
        quenta.DownloadJobs();
        EXPECT_TRUE(quenta.GetActiveJobs().empty());
        EXPECT_TRUE(quenta.GetCompletedJobs().empty());
        EXPECT_TRUE(quenta.IsApplyPending());
    });
}

// The job, active-job, completed-job and string tables of an Ostrel printer
// whose job device is index 1 (rows 1.5.49.50.58.57 completed, 2.7.49.50.58.56
// active), or of a Fennic printer (rows 151.3.1.2.3 completed, 150.3.1.2.3
// active), with the cancel objects.
std::string JobTableLines(bool ostrel) {
    using kqtest::OverrideInteger;
    using kqtest::OverrideOctets;
    using kqtest::OverrideText;
    // Each row index is a, b and the rest. The first arc is repeated in doneA and openA because
    // the string table is indexed by it as well.
    const std::string done = ostrel ? "1.5.49.50.58.57" : "151.3.1.2.3";
    const std::string open = ostrel ? "2.7.49.50.58.56" : "150.3.1.2.3";
    const std::string doneA = ostrel ? "1" : "151", openA = ostrel ? "2" : "150";
    const std::string table = std::string(kJobTable) + ".";
    std::string lines;
    // Gives device 1 its type in the Host Resources device table. The Ostrel reader looks for this
    // type first and gives up without it, as the printer with no extra lines shows. Fennic rows
    // need no such entry.
    if (ostrel) lines += "override .1.3.6.1.2.1.25.3.2.1.2.1 object_id .1.3.6.1.4.1.32473.8.52.2.55\n";
    // Columns 5 and 6 do not hold the name and owner but numbers pointing into the string table.
    // The completed Ostrel job has 10 and 20, so its name is the string at 1.10.3 and its owner
    // the one at 1.20.3.
    lines += OverrideInteger(table + "5." + done, 10) + OverrideInteger(table + "5." + open, 11);
    lines += OverrideInteger(table + "6." + done, 20) + OverrideInteger(table + "6." + open, 21);
    lines += OverrideInteger(table + "4." + done, 0) + OverrideInteger(table + "4." + open, 0);
    // Column 9 carries the state code. The completed job also gets 256 in column 10, which must
    // win over code 17 and make the state 8344 instead of 8346.
    lines += OverrideInteger(table + "9." + done, 17) + OverrideInteger(table + "9." + open, 3);
    lines += OverrideInteger(table + "10." + done, 256);
    lines += OverrideOctets("1.3.6.1.4.1.32473.8.59.16.1.1.7." + done, kNewYearsEve);
    lines += OverrideOctets("1.3.6.1.4.1.32473.8.59.10.1.1.10." + open, kNewYearsEve);
    lines += OverrideInteger("1.3.6.1.4.1.32473.8.59.10.1.1.4." + open, 2);
    const std::string strings = "1.3.6.1.4.1.32473.8.51.5.1.1.4.";
    lines += OverrideText(strings + doneA + ".10.3", "Report.pdf") + OverrideText(strings + doneA + ".20.3", "ann");
    lines += OverrideText(strings + openA + ".11.3", "Letter") + OverrideText(strings + openA + ".21.3", "bob");
    // Cancel objects: Fennic 12 and 14 (14 without its status), Ostrel 56.
    const std::string cancel = "1.3.6.1.4.1.32473.8.76.3.2.1.";
    for (const std::string& suffix : {std::string("101.8.12"), std::string("101.8.14"), std::string("1.4.49.50.58.56")})
        lines += OverrideInteger(cancel + "1." + suffix, 0, true);
    for (const std::string& suffix : {std::string("101.8.12"), std::string("1.4.49.50.58.56")})
        lines += OverrideInteger(cancel + "2." + suffix, 5);
    return lines;
}

bool StartJobPrinter(kqtest::SnmpAgent& agent, const kqtest::TempFolder& folder, const std::string& name,
                     const std::string& address, const std::string& extra) {
    kqtest::SimulatedPrinter printer;
    // The default device types are removed so that the device table holds a job device only where
    // the extra lines add one.
    printer.deviceTypes.clear();
    printer.extra = extra;
    if (agent.StartPrinter(folder.Path(), name, address, printer)) return true;
    // Reports the agent's own message, as the caller sees no more than false.
    ADD_FAILURE() << agent.Error();
    return false;
}

TEST(JobStatusTest, JobTablesOverSnmpGiveRecordsAndJobsAreTerminated) {
    KQ_REQUIRE_NET_NAMESPACE();
    devsrctest::InNamespace([] {
        kqtest::TempFolder folder;
        // Declared after the folder, so the agents are destroyed before the folder they were
        // started in.
        kqtest::SnmpAgent ostrelAgent, fennicAgent, emptyAgent;
        ASSERT_TRUE(StartJobPrinter(ostrelAgent, folder, "ostrel", "127.0.0.1", JobTableLines(true)));
        ASSERT_TRUE(StartJobPrinter(fennicAgent, folder, "fennic", "127.0.0.2", JobTableLines(false)));
        ASSERT_TRUE(StartJobPrinter(emptyAgent, folder, "empty", "127.0.0.3", ""));
        devsrctest::DeviceMachine machine;

        struct Case {
            const char* queue;
            const char16_t* port;
            const char* activeId;
        } const printers[] = {{"Ostra", u"127.0.0.1", "56"}, {"Fenna", u"127.0.0.2", "1.2.3"}};
        for (const Case& c : printers) {
            TestJobStatus source;
            source.Prepare(machine.Product(c.queue), c.port);
            source.DownloadJobs();
            const std::vector<Completed> completed = source.GetCompletedJobs();
            const std::vector<Active> active = source.GetActiveJobs();
            ASSERT_EQ(completed.size(), 1u) << c.queue;
            ASSERT_EQ(active.size(), 1u) << c.queue;
            EXPECT_EQ(N(completed[0].jobName), "Report.pdf") << c.queue;
            EXPECT_EQ(N(completed[0].owner), "ann") << c.queue;
            EXPECT_EQ(completed[0].state, 8344) << c.queue << ": column 10 of 256 cancelled it, whatever code 17 said";
            EXPECT_EQ(N(completed[0].completionTime), NewYearsEve()) << c.queue;
            EXPECT_TRUE(completed[0].clientJobId.IsEmpty()) << c.queue;
            EXPECT_EQ(N(active[0].jobName), "Letter") << c.queue;
            EXPECT_EQ(N(active[0].owner), "bob") << c.queue;
            EXPECT_EQ(active[0].state, 8342) << c.queue;
            EXPECT_EQ(active[0].copies, 2) << c.queue;
            EXPECT_EQ(N(active[0].submitTime), NewYearsEve()) << c.queue;
            EXPECT_EQ(N(active[0].jobId), c.activeId) << c.queue;
        }

        // A download that fails after a good one keeps the good lists.
        TestJobStatus kept;
        kept.Prepare(machine.Product("Ostra"), u"127.0.0.1");
        kept.DownloadJobs();
        // The same source is pointed at the printer without job tables, so the second download
        // fails while the lists of the first are still held.
        kept.Prepare(machine.Product("Ostra"), u"127.0.0.3");
        kept.DownloadJobs();
        EXPECT_EQ(kept.GetActiveJobs().size(), 1u);
        EXPECT_EQ(kept.GetCompletedJobs().size(), 1u);

        TestJobStatus withoutJobDevice;
        withoutJobDevice.Prepare(machine.Product("Ostra"), u"127.0.0.3");
        std::vector<Active> active;
        std::vector<Completed> completed;
        EXPECT_FALSE(withoutJobDevice.GetOstrelJobStatus(active, completed)) << "no row of the job device type";

        struct Termination {
            const char* what;
            const char* queue;
            const char16_t* port;
            const char16_t* write;
            const char16_t* jobId;
            // 1 when the cancel object was written and its status reads 5; 0 when the status is
            // missing, and for Quenta; -100 when the write is refused, the job has no object or
            // the id is no number; -1 when there is no job table.
            int result;
        } const terminations[] = {
            {"Fennic 12", "Fenna", u"127.0.0.2", u"private", u"12", 1},
            {"Fennic 14 without its status", "Fenna", u"127.0.0.2", u"private", u"14", 0},
            {"Ostrel 56", "Ostra", u"127.0.0.1", u"private", u"56", 1},
            {"a read-only community", "Ostra", u"127.0.0.1", u"public", u"56", -100},
            {"an unknown job", "Fenna", u"127.0.0.2", u"private", u"13", -100},
            {"a job id that is no number", "Fenna", u"127.0.0.2", u"private", u"1 2", -100},
            {"no job table", "Caldra", u"127.0.0.3", u"private", u"56", -1},
            {"Quenta", "Office", u"127.0.0.1", u"private", u"56", 0},
        };
        for (const Termination& t : terminations) {
            // A new source for each row, with no download before the termination, so TerminateJob
            // has to get the prefix for the Ostrel cancel object from the printer itself.
            TestJobStatus source(u"public", t.write);
            source.Prepare(machine.Product(t.queue), t.port);
            EXPECT_EQ(source.TerminateJob(CZString(t.jobId)), t.result) << t.what;
        }
    });
}

TEST(JobStatusTest, QuentaCompletedJobsAreLookedUpByPlatform) {
    KQ_REQUIRE_NET_NAMESPACE();
    devsrctest::InNamespace([] {
        kqtest::TempFolder folder;
        kqtest::SnmpAgent agent;
        // The object is the one BuildJobMonitoringName gives for "AB", so the look-up by client id
        // can reach it over SNMP.
        ASSERT_TRUE(StartJobPrinter(agent, folder, "quenta", "127.0.0.1",
                                    kqtest::OverrideInteger("1.3.6.1.4.1.2699.1.1.1.2.1.1.3.48.65.66", 1)));
        auto peer = devsrctest::StartDevicePeer({Route{"/device.xml?completedjobstatus=1&joblimit=20",
                                                       CompletedPage(CompletedJob("ab", "Report", "aborted-by-system")),
                                                       ""}});
        ASSERT_TRUE(peer->Started());
        devsrctest::DeviceMachine machine;

        // 3.7 refreshes and finds the job held, ignoring case.
        JobStatus refreshed(CZString(u"public"), CZString(u"private"));
        refreshed.Initialize(TB::TERMINATION_MODE_5, CZString(u"127.0.0.1"), &machine.Product("Q37Plain"));
        Completed job;
        job.clientJobId = CZString(u"AB");
        // No download is asked for beforehand; the look-up itself fetches the page. The page says
        // "ab" and the search "AB", and the record found fills in name and state.
        ASSERT_TRUE(refreshed.FindQuentaCompletedJob(job));
        EXPECT_EQ(N(job.jobName), "Report");
        EXPECT_EQ(job.state, 8345);

        struct Case {
            const char* what;
            const char* queue;
            bool holdsJobs;
            bool found;
        } const cases[] = {
            {"3.5 with completed jobs held: no search", "Office", true, false},
            {"3.5 without: the Job Monitoring MIB", "Office", false, true},
            {"3.7 with none after the refresh: the Job Monitoring MIB", "Q37Plain", false, true},
            {"3.8 with none: not found", "Q38", false, false},
        };
        for (const Case& c : cases) {
            TestJobStatus source;
            source.Prepare(machine.Product(c.queue));
            if (c.holdsJobs) {
                std::vector<Active> active;
                std::vector<Completed> completed = {MakeCompleted("AB", "Held")};
                source.TakeJobLists(active, completed);
            }
            // The name is set beforehand because the Job Monitoring MIB supplies a state alone:
            // the name must survive both a hit and a miss. State 8346 also tells the two sources
            // apart, as the page served here would give 8345.
            Completed asked;
            asked.clientJobId = CZString(u"AB");
            asked.jobName = CZString(u"kept");
            EXPECT_EQ(source.FindQuentaCompletedJob(asked), c.found) << c.what;
            EXPECT_EQ(N(asked.jobName), "kept") << c.what;
            if (c.found) {
                EXPECT_EQ(asked.state, 8346) << c.what;
            }
        }
    });
}

TEST(JobStatusTest, AWalkAgainstAnAgentThatDoesNotAdvanceEnds) {
    KQ_REQUIRE_NET_NAMESPACE();
    devsrctest::InNamespace([] {
        kqtest::TempFolder folder;
        kqtest::SnmpResponder responder;
        // The responder returns the same row whatever is asked, so a walk that does not check that
        // each object id moves forward would go on forever.
        ASSERT_TRUE(responder.Start(folder.Path(), std::string("fixed:") + kColumn5 + ".150.3.1"));
        devsrctest::DeviceMachine machine;
        TestJobStatus source;
        source.Prepare(machine.Product("Fenna"), u"127.0.0.2");
        std::vector<Active> active;
        std::vector<Completed> completed;
        // Ending at the repeat counts as a successful read and keeps the row already found. First
        // arc 150 makes it an active job, and its name is empty because no string was delivered
        // for it.
        EXPECT_TRUE(source.GetFennicJobStatus(active, completed));
        ASSERT_EQ(active.size(), 1u) << "the one row before the repeat";
        EXPECT_TRUE(active[0].jobName.IsEmpty());
        EXPECT_LE(responder.CountOf("v1 a1"), 2);
    });
}

}  // namespace

}  // namespace job_status_test
