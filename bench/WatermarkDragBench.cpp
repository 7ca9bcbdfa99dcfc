// One drag step of a text watermark in the editor's preview (dragTo and the
// redraw of the page) beside kqutil's zWmDrawPreview of the same definition
// from the store, on a page of the same size.
#include <benchmark/benchmark.h>

#include <system_error>
#include "bench/RunWithRatio.h"
#include "uicomponent/watermark/WatermarkPreview.h"
#include "watermark/CWaterMark.h"
#include "watermark/WatermarkDraw.h"
#include "platform/files/WinFile.h"
#include "platform/gdi/WinGdi.h"

namespace {

// The callback in main saves the watermark under this path and GeneratorPreview draws from it. Its
// folder is the one main creates.
const WCHAR kDragStore[] = u"C:\\bench\\ZlrWmV5.ini";
// The page in pixels keeps the shape of the 2159 x 2794 page given to both drawing calls, at a
// tenth of its size: 215.9 and 279.4, rounded up.
const int kPageWidth = 216, kPageHeight = 280;

struct BenchPage {
    BenchPage() {
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        // The bitmap is made to match the screen and not dc: a new memory DC holds a monochrome
        // bitmap, and one compatible with it would be monochrome too.
        bitmap = CreateCompatibleBitmap(screen, kPageWidth, kPageHeight);
        ReleaseDC(nullptr, screen);
        old = SelectObject(dc, bitmap);
    }
    ~BenchPage() {
        // The first bitmap goes back before the deletion, as a bitmap still selected into a DC
        // cannot be deleted.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    void Clear() {
        RECT all{0, 0, kPageWidth, kPageHeight};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

// Both sides take their watermark from here: DragStep directly, GeneratorPreview through the copy
// that main stores. A change here reaches both, so they keep drawing the same text. The escapement
// counts tenths of a degree: 450 is 45 degrees.
WatermarkDefinition Definition() {
    WatermarkDefinition d;
    d.text = CZString(u"CONFIDENTIAL");
    d.font.pointSize = 36;
    d.font.cellHeight = -48;
    d.font.escapement = 450;
    d.density = 60;
    return d;
}

int g_storedId = 0;

void DragStep(benchmark::State& state) {
    BenchPage page;
    WatermarkDefinition d = Definition();
    WatermarkPreview preview;
    preview.setPage(kPageWidth, kPageHeight, 2159, 2794, 850, 1100);
    preview.beginDrag(d, 100, 100);
    int step = 0;
    for (auto _ : state) {
        // x runs from 90 to 109 and starts again: step 0 gives 90, step 19 gives 109, step 20
        // gives 90. Each step thus moves the text, and it stays near the start of the drag at 100.
        const int x = 100 + (step++ % 20) - 10;
        preview.dragTo(d, x, 100);
        // Clearing the page is part of the measured time here and in GeneratorPreview alike, so it
        // weighs on both.
        page.Clear();
        WatermarkPreview::drawText(page.dc, RECT{0, 0, kPageWidth, kPageHeight}, d, d.text, true);
    }
}

void GeneratorPreview(benchmark::State& state) {
    BenchPage page;
    const RECT target{0, 0, kPageWidth, kPageHeight};
    for (auto _ : state) {
        page.Clear();
        benchmark::DoNotOptimize(
            zWmDrawPreview(page.dc, nullptr, &target, SIZE{2159, 2794}, nullptr, g_storedId, 0, kDragStore));
    }
}

}  // namespace

BENCHMARK(DragStep)->Name("WatermarkDragStep/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(GeneratorPreview)->Name("WatermarkDragStep/peer")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return kqbench::RunInMachineRoot(argc, argv, [](const std::string&) {
        CreateDirectoryW(u"C:\\bench", nullptr);
        CTxtWaterMark stored(-1, CZString(kDragStore), nullptr, false);
        const WatermarkDefinition d = Definition();
        stored.SetText(d.text);
        LOGFONTW font{};
        font.lfHeight = d.font.pointSize;
        font.lfEscapement = d.font.escapement;
        const CZString face(u"Arial");
        // The copy leaves out the terminator. font{} has zeroed the whole array, so the face name
        // still ends after its five letters.
        std::copy(face.c_str(), face.c_str() + face.GetLength(), font.lfFaceName);
        stored.SetLogFont(font);
        stored.SetDensity(d.density);
        const bool saved = stored.Save();
        // The watermark was made with the id -1, so its id is asked for after Save and not before.
        g_storedId = stored.GetId();
        return saved;
    });
}
