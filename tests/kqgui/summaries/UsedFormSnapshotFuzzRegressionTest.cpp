// The used-form snapshot fuzz target's committed corpus
// (tests/fuzz/kqgui/corpus/usedformsnapshot) through the same driver, which aborts
// when a mass set stays open or a feature outside the used-form format
// changes, and the hostile snapshots made here: a whole one of other
// settings, one holding every feature (copies among them), cut ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "datamodel/translators/AttributeBytesListTranslator.h"
#include "tests/fuzz/kqgui/UsedFormSnapshotFuzzInput.h"
#include "tests/support/TestSupport.h"
#include "utilities/attributebytes/AttributeBytesIndexedList.h"
#include "utilities/attributebytes/AttributeBytesRawList.h"

namespace used_form_snapshot_fuzz_regression_test {

namespace {

using namespace usedformfuzz;

ByteBuffer Export(DataModelIds::FeaturesParticipatingInFormatEnum format) {
    return TheModel()
        .rig.Services()
        .GetAttributeBytesListTranslator(format, DataModelIds::IOECONTEXT_INCLUSIVE, DataModelIds::IOEFE_INCLUSIVE)
        ->ExportSettings()
        .GetAttributeBytesRawListState();
}

bool Parses(const ByteBuffer& bytes) {
    try {
        AttributeBytesIndexedList parsed;
        parsed.ImportFromOtherList(AttributeBytesRawList(bytes));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

int CycleStart() {
    int start = -1;
    TheModel().rig.Services().GetIntegerFeature(FirstFormMember(FeatureIds::kFormCycleStart)).GetValue(start);
    return start;
}

void SetCycleStart(int start) {
    TheModel().rig.Write([start](FeatureServices& s) {
        s.GetIntegerFeature(FirstFormMember(FeatureIds::kFormCycleStart)).SetValue(start);
    });
}

TEST(UsedFormSnapshotFuzzRegressionTest, CorpusAndHostileSnapshots) {
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("usedformsnapshot");
    ASSERT_GE(corpus.size(), 4u);
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        usedformfuzz::Run(input.bytes.data(), input.bytes.size());
    }

    // A whole snapshot brings its form settings back.
    SetCycleStart(6);
    const ByteBuffer whole = Export(DataModelIds::FPE_USED_BACKGROUND_FORM_FEATURES);
    SetCycleStart(2);
    EXPECT_TRUE(usedformfuzz::Run(whole.data(), whole.size()));
    EXPECT_EQ(6, CycleStart());

    // Every feature, copies at 7: the form's settings come, copies stays.
    SetCycleStart(8);
    TheModel().rig.Write(
        [](FeatureServices& s) { s.GetIntegerFeature(kqguitest::UIRuleRig::Job(FeatureIds::kCopies)).SetValue(7); });
    const ByteBuffer everything = Export(DataModelIds::FPE_ALL_FEATURES);
    TheModel().rig.Write([](FeatureServices& s) {
        s.GetIntegerFeature(kqguitest::UIRuleRig::Job(FeatureIds::kCopies)).SetValue(kStoredCopies);
    });
    SetCycleStart(2);
    usedformfuzz::Run(everything.data(), everything.size());
    EXPECT_EQ(kStoredCopies, TheModel().Copies());

    // Cut anywhere: a cut inside a record, or one leaving no record,
    // imports nothing (one between records imports the records before it).
    int refused = 0;
    for (size_t length = 0; length < whole.size(); length += 1 + whole.size() / 40) {
        SCOPED_TRACE(length);
        SetCycleStart(3);
        usedformfuzz::Run(whole.data(), length);
        if (Parses(ByteBuffer(whole.begin(), whole.begin() + static_cast<long>(length))) && length > 4) continue;
        EXPECT_EQ(3, CycleStart());
        ++refused;
    }
    EXPECT_GT(refused, 10);
}

}  // namespace

}  // namespace used_form_snapshot_fuzz_regression_test
