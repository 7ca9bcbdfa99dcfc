#pragma once
// A page of the benchmarks' page tables (bench/pages/<name>.txt) on a
// dialog: its molecules built from the page's definition and initialised,
// and registered when asked, over a data model and a test frame.
#include <memory>
#include "uicomponent/datalayer/UIContainerData.h"
#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/ground/UIDllMain.h"
#include "uicomponent/framework/UIMoleculeContainer.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "platform/windows/WinDialog.h"

const PageTables* BenchPageTables(const char* name);

namespace kqbench {

class BenchPage : public UIMoleculeContainer {
public:
    BenchPage(int id, FeatureServices& features, kqguitest::Frame& frame)
        : UIMoleculeContainer(&features, &frame.strings, &frame.events, &frame.services, features.GetFeatures(),
                              &frame.product, 0),
          m_id(id) {}
    int getId() override { return m_id; }

private:
    int m_id;
};

struct BenchDialogPage {
    enum class Molecules { Initialised, Registered };

    BenchDialogPage(const char* name, int id, FeatureServices& features, kqguitest::Frame& frame,
                    Molecules molecules = Molecules::Initialised)
        : root(*BenchPageTables(name), 1), registered(molecules == Molecules::Registered) {
        definition = root.makePopup(id);
        page = std::make_unique<BenchPage>(id, features, frame);
        kqguitest::BuildFrom(*page, *definition);
        dialog = CreateDialogParamW(GetUIDllModuleHandle(), MAKEINTRESOURCEW(101), nullptr, &Procedure, 0);
        frame.services.getDialogConversion().initDialogConversions(dialog);
        page->initDialog(_UIWindowsMessage{2, dialog, WM_INITDIALOG, 0, 0, 0}, id);
        if (registered) page->registerMolecules();
    }
    ~BenchDialogPage() {
        if (registered) page->unregisterMolecules();
        page.reset();
        DestroyWindow(dialog);
    }
    BenchDialogPage(const BenchDialogPage&) = delete;
    BenchDialogPage& operator=(const BenchDialogPage&) = delete;

    // The page's first molecule as a Molecule, or null.
    template <typename Molecule>
    Molecule* First() const {
        return page->getMolecules().empty() ? nullptr : dynamic_cast<Molecule*>(page->getMolecules().at(0));
    }

    UIRecordRoot root;
    std::unique_ptr<UIContainerData> definition;
    std::unique_ptr<BenchPage> page;
    HWND dialog = nullptr;
    bool registered;

private:
    static INT_PTR CALLBACK Procedure(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }
};

}  // namespace kqbench
