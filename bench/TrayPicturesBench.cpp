// One user's change of the job's input tray on a data model, with a page
// observing it that asks the image requester again for everything it shows
// (the printer picture and its tray and output overlays from a mimic mapping
// file read anew from disk, as the printer picture does, and ten finishing
// pictures), and the same change on the data model alone. The ratio of the
// mean times is printed after the cases: what the pictures add to a change.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include "bench/RunWithRatio.h"
#include "uicomponent/molecules/UIImageRequester.h"
#include "uicomponent/molecules/UIPrinterMimic.h"
#include "datamodel/datamodeldll/handlers/MediaHandlerPaths.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/events/SettingsInstanceId.h"
#include "tests/kqcore/TestFeatureServices.h"

namespace {

using namespace MediaPaths;

std::string g_mimicFile;

// A model family's mapping: a picture per tray and output, the last lines matching.
void WriteMimicFile(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "% printer picture\r\n[BASE_MIMIC]\r\n";
    for (int i = 1; i <= 9; ++i) out << "printer-tray" << i << ".gif;input-tray=tray-" << i << ";sides=one-sided\r\n";
    out << "printer.gif\r\n[TRAY_OVERLAY]\r\n";
    for (int i = 1; i <= 9; ++i) out << "tray" << i << ".gif;input-tray=tray-" << i << "\r\n";
    out << "[OUTPUT_OVERLAY]\r\nout-duplex.gif;sides=two-sided-long-edge\r\nout.gif\r\n";
}

// The page: every input-tray change refreshes its thirteen pictures.
class PicturePage : public IObserver {
public:
    explicit PicturePage(FeatureServices& services) : m_services(services) {
        services.RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT),
                                  P({u"media-col", u"input-tray"}), 26017);
    }
    void ProcessNotification(const INotification&, unsigned) override {
        int sum = 0;
        for (const char16_t* header : {u"[BASE_MIMIC]", u"[TRAY_OVERLAY]", u"[OUTPUT_OVERLAY]"}) {
            std::ifstream in(g_mimicFile, std::ios::binary);
            ByteBuffer bytes;
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            sum += UIPrinterMimic::ParseMimicMappings(bytes, m_services, CZString(header)).GetLength();
        }
        UIImageRequester requester;
        const ListOfFeaturesRef job = m_services.GetFeatures();
        sum += requester.finishingSummaryImage(m_services, job);
        sum += requester.foldBookletBindIcon(m_services, job, true);
        sum += requester.foldBookletBindIcon(m_services, job, false);
        sum += requester.simpleStapleIcon(m_services, job, true);
        sum += requester.holePunchIcon(m_services, job, true);
        sum += requester.staplePositionIcon(m_services, job, true);
        sum += requester.staplePositionPicture(m_services, job, true);
        sum += requester.punchPositionIcon(m_services, job, true);
        sum += requester.punchPositionPicture(m_services, job, true);
        sum += requester.zFoldPicture(m_services, job, true);
        benchmark::DoNotOptimize(sum);
    }

private:
    FeatureServices& m_services;
};

void Prepare(kqcoretest::TestFeatureServices& services) {
    services.GetOptionFeature(P({u"sides"})).SetValue(V(u"sides", u"one-sided"));
    services.GetOptionFeature(P({u"zdrv-ui-finshing-simple-staple"})).SetValue(V(u"zdrv-ui-finshing-simple-staple", u"zdrv-20"));
    services.GetOptionFeature(P({u"zdrv-ui-finshing-hole-punch"})).SetValue(V(u"zdrv-ui-finshing-hole-punch", u"zdrv-holepunch-on"));
}

void ChangeTray(benchmark::State& state, bool withPictures) {
    kqcoretest::TestFeatureServices services;
    Prepare(services);
    std::unique_ptr<PicturePage> page(withPictures ? new PicturePage(services) : nullptr);
    bool second = false;
    for (auto _ : state) {
        services.GetOptionFeature(P({u"media-col", u"input-tray"}))
            .SetValue(V(u"input-tray", second ? u"tray-2" : u"tray-3"), true, false);
        second = !second;
    }
    state.SetItemsProcessed(state.iterations());
}

void TrayChangeWithPictures(benchmark::State& state) { ChangeTray(state, true); }
void TrayChangeOnTheDataModel(benchmark::State& state) { ChangeTray(state, false); }

}  // namespace

BENCHMARK(TrayChangeWithPictures)->Name("TrayChange/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(TrayChangeOnTheDataModel)->Name("TrayChange/peer")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return kqbench::RunWithRatio(argc, argv, "TrayChange/ours", "TrayChange/peer",
                                 "Tray pictures: an input-tray change with the printer picture, its overlays and ten "
                                 "finishing pictures takes %.2f times as long as on the data model alone\n",
                                 [](const std::string& root) {
                                     g_mimicFile = root + "/mimic.txt";
                                     WriteMimicFile(g_mimicFile);
                                     // The thread's dictionaries are built once, outside the measured cases.
                                     kqcoretest::TestFeatureServices warm;
                                     Prepare(warm);
                                     return true;
                                 });
}
