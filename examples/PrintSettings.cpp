// Builds the data model of a queue as the driver does, with the data model's
// own sources and the printer-properties UI's, opens the queue's document
// property sheet as a user who changes a setting on it, changes more job
// settings in code and writes the documents a print job and a settings
// dialog produce from it.
//
//   print_settings [--cancel] <output folder> [queue]     (default queue: "Example")
//
// The queue's model comes from its product data (the product cabinet of
// its driver, kq<id>QD.cab in the driver folder): its controller family,
// which chooses the document pages, and its capability document, through
// which the queue's device interface offers what the model's printer offers
// (trays, finisher, colour, two-sided printing, installable options). A
// small data source before it declares the queue's name, its controller
// family and four job features (job type, hold, copies, sides) with their
// supported values and a rule set of two rows. The UI manager shows the
// family's document pages, under a caption naming the queue;
// the scripted user chooses "2-sided, flip on long edge" in the sides combo
// box of the first page, shows every page and presses OK. Copies and the job
// type then change through the feature references; what the model's rules
// (the source's and the family's own) make of the job features is read
// back, and the documents hold that. With --cancel the user
// makes the same choice and presses Cancel instead: the program discards
// the sheet's changes (the group transaction it opened around the sheet is
// undone), says so, writes nothing and exits with 3. The folder gets
// "settings.zpf" (the settings file), "job-ticket.pjl" (the job ticket as
// "@PJL ZCPT " lines), "capabilities.xml" (the capability document) and a
// picture of each page ("page-<n>-<tab>.png"), all or none: they are written
// into a temporary folder inside it and moved into place once all are
// written; a signal that ends the run (Ctrl-C) takes that folder out, and a
// run takes out those that killed runs left. Runs on the machine
// KQ_MACHINE_ROOT names, seeded from KQ_MACHINE_SEED. Exits non-zero on any
// failure, saying why on one line.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "constraintengine/rules/conditions/Condition.h"
#include "constraintengine/rules/features/ConstrainableFeature.h"
#include "constraintengine/engines/ConstraintEngineMkII.h"
#include "constraintengine/rules/constraints/ConstraintMkIIDefinition.h"
#include "constraintengine/rules/features/ConstraintMkIIOptions.h"
#include "constraintengine/engines/IConstraintEngine.h"
#include "constraintengine/engines/IConstraintsIntegratorMkII.h"
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/manager/DataModelManager.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/settings/TransactionRef.h"
#include "datamodel/translators/ZcapTranslator.h"
#include "datamodel/translators/ZpifTranslator.h"
#include "deviceinterface/DeviceInterface.h"
#include "environment/PrintDriver.h"
#include "environment/Printer.h"
#include "environment/ProductData.h"
#include "platform/system/MachineRoot.h"
#include "platform/PlatformTesting.h"
#include "platform/controls/WinListBox.h"
#include "platform/files/WinPath.h"
#include "platform/controls/WinPropSheet.h"
#include "platform/controls/WinTabControl.h"
#include "platform/windows/WinUser.h"
#include "uicomponent/framework/UIManager.h"
#include "utilities/ground/ZelorException.h"
#include "utilities/observermanager/DataSource.h"
#include "utilities/ground/CZString.h"
#include "utilities/utilitiesdll/texts/ProductStringLoader.h"

#include "ExampleText.h"

namespace {

std::string Text(const CZString& text) { return Utf8(text); }
// The library takes paths in Windows form ("Z:\\tmp\\..." for /tmp/...).
CZString Windows(const std::string& path) { return CZString(PlatformLinuxPathToWindows(path).c_str()); }

FeatureId Id(const char16_t* name) { return FeatureId(CZString(name)); }
FeatureIdWithContext Feature(const char16_t* name) { return FeatureIdWithContext(Id(name)); }
ValueId Value(const char16_t* feature, const char16_t* keyword) {
    return ValueId(Id(feature), CZString(keyword));
}

// The job features. The job type is the driver's own feature: it has no
// category in the job ticket and no place in the settings file, only in the
// capability document. The other three reach all three documents.
const char16_t kJobType[] = u"zdrv-job-type";
const char16_t kHold[] = u"job-hold-until";
const char16_t kCopies[] = u"copies";
const char16_t kSides[] = u"sides";
const char16_t kJobPassword[] = u"job-password";
const char16_t* const kFeatures[] = {kJobType, kHold, kCopies, kSides};

const char16_t kFamilyFeature[] = u"zdrv-printer-controller-family";
// The queue's name, which the sheet's caption shows.
const char16_t kPrinterName[] = u"zdrv-printer-name";

// The facts of the queue's model that the product strings depend on, from
// its product data.
class ModelFacts : public ProductStringFacts {
public:
    explicit ModelFacts(const ProductData& product) : m_product(product) {}
    int GetControllerFamily() const override { return m_product.GetControllerFamily(); }
    CZString GetProductUniqueId() const override { return Info(ProductData::InfoFamPath); }
    CZString GetModelNumber() const override {
        // The model name's last word ("4500" of "Zelor Velora 4500").
        const CZString name = m_product.GetModelName();
        return name.Mid(name.ReverseFind(u' ') + 1);
    }
    bool IsProductDataKeyBlank(const CZString& key) const override { return m_product.GetInfo(key).IsBlank(); }
    double GetPlatformVersion() const override { return m_product.GetPlatformVersion(); }

private:
    CZString Info(ProductData::InfoType type) const {
        CZString value;
        m_product.GetInfo(type, value);
        return value;
    }
    const ProductData& m_product;
};

// The queue's name and controller family, as its driver gives them, and its
// job features, their capabilities, start values and rules:
//   secure-print job type  -> the job is held until its owner releases it
//                             at the printer ("personal-release")
//   fax job type           -> one copy
class JobFeatures : public DataSource {
public:
    JobFeatures(const CZString& queue, int family) : m_queue(queue), m_family(family) {}
    void IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) override {
        ICapabilitiesIntegrator& capabilities = integrators.GetCapabilitiesIntegrator();
        capabilities.AddSupportedFeatures(FeatureIdWithContext(), {Id(kJobType), Id(kHold), Id(kCopies), Id(kSides)},
                                          true);
        // The driver's job-type handler offers secure print where the
        // printer takes a job password.
        capabilities.AddSupportedFeature(FeatureIdWithContext(), Id(kJobPassword), true);
        capabilities.SetSupportedValues(Feature(kJobType),
                                        {Value(kJobType, u"normal-print"), Value(kJobType, u"secure-print"),
                                         Value(kJobType, u"fax")},
                                        false);
        capabilities.SetSupportedValues(Feature(kHold),
                                        {Value(kHold, u"no-hold"), Value(kHold, u"indefinite"),
                                         Value(kHold, u"personal-release")},
                                        false);
        capabilities.SetIntRange(Feature(kCopies), 1, 99);
        capabilities.SetSupportedValues(Feature(kSides),
                                        {Value(kSides, u"one-sided"), Value(kSides, u"two-sided-long-edge"),
                                         Value(kSides, u"two-sided-short-edge")},
                                        false);
        // The driver's own facts of the model: a colour printer, whose colour
        // mode is its own feature (the product data gives the values), and
        // its PostScript driver.
        const FeatureId colour = Id(u"color-supported"), pdl = Id(u"zdrv-driver-pdl");
        capabilities.AddSupportedFeatures(FeatureIdWithContext(), {colour, Id(u"color-effects-type"), pdl}, true);
        integrators.GetDefaultSettings().GetBooleanFeature(FeatureIdWithContext(colour)).SetValue(true);
        capabilities.SetSupportedValues(FeatureIdWithContext(pdl), {ValueId(pdl, CZString(u"pdl-ps"))}, true);
        integrators.GetDefaultSettings().GetOptionFeature(FeatureIdWithContext(pdl)).SetValue(ValueId(pdl, CZString(u"pdl-ps")));
        const FeatureId family{CZString(kFamilyFeature)};
        const ValueId familyValue(static_cast<DataModelIds::tagValueEnum>(m_family));
        capabilities.AddSupportedFeatures(FeatureIdWithContext(), {family, Id(kPrinterName)}, true);
        capabilities.SetSupportedValues(FeatureIdWithContext(family), {familyValue}, true);
        integrators.GetDefaultSettings().GetOptionFeature(FeatureIdWithContext(family)).SetValue(familyValue);

        IConstraintsIntegratorMkII& rules = integrators.GetConstraintsIntegrator();
        // Earlier features rank above later ones: a rule triggered by the job
        // type corrects the others.
        ConstraintEngineMkII* engine = dynamic_cast<ConstraintEngineMkII*>(&rules);
        if (auto* first = dynamic_cast<IConstraintEngine*>(&rules)) engine = first->GetNextIntegrator();
        if (engine == nullptr) throw std::runtime_error("the model has no rule engine");
        for (const char16_t* name : kFeatures) engine->AssignFeatureOrderNumber(Feature(name));
        Add(rules, Condition(ConstrainableFeature(Feature(kJobType)), DataModelIds::EQUAL_TO,
                             Value(kJobType, u"secure-print")),
            Condition(ConstrainableFeature(Feature(kHold)), DataModelIds::EQUAL_TO,
                      Value(kHold, u"personal-release")));
        Add(rules, Condition(ConstrainableFeature(Feature(kJobType)), DataModelIds::EQUAL_TO, Value(kJobType, u"fax")),
            Condition(ConstrainableFeature(Feature(kCopies)), DataModelIds::EQUAL_TO, 1));
    }
    void UpdateCurrentSettings(FeatureServices& services) override {
        services.GetOptionFeature(Feature(kPrinterName)).SetValue(m_queue);
        services.GetOptionFeature(Feature(kJobType)).SetValue(Value(kJobType, u"normal-print"));
        services.GetOptionFeature(Feature(kHold)).SetValue(Value(kHold, u"no-hold"));
        services.GetIntegerFeature(Feature(kCopies)).SetValue(1);
        services.GetOptionFeature(Feature(kSides)).SetValue(Value(kSides, u"one-sided"));
    }

private:
    CZString m_queue;
    int m_family;
    static void Add(IConstraintsIntegratorMkII& rules, const Condition& trigger, const Condition& target) {
        ConstraintMkIIDefinitionSharedPtr row(new ConstraintMkIIDefinition(trigger, target, ConstraintMkIIOptions()));
        rules.AddConstraintDefinition(row);
    }
};

std::string Option(FeatureServices& services, const char16_t* feature) {
    OptionFeatureRef ref = services.GetOptionFeature(Feature(feature));
    if (!ref.IsSpecified()) return "(not set)";
    return Text(ref.GetValue().GetValueName()).data();
}

int Copies(FeatureServices& services) {
    int copies = 0;
    services.GetIntegerFeature(Feature(kCopies)).GetValue(copies);
    return copies;
}

// The file's bytes; raises when it cannot be read or is empty.
std::string ReadBack(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) throw std::runtime_error("cannot read " + path);
    if (bytes.empty()) throw std::runtime_error(path + " was not written or is empty");
    return bytes;
}

size_t Count(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++count;
    return count;
}

// The feature's value in a document written with the settings XML grammar:
// its element's text, or empty when the document does not hold it.
std::string Written(const std::string& document, const std::string& feature) {
    const std::string open = "<" + feature + " ";
    size_t at = document.find(open);
    if (at == std::string::npos) return std::string();
    size_t text = document.find('>', at);
    size_t close = document.find("</" + feature + ">", at);
    if (text == std::string::npos || close == std::string::npos || close < text) return std::string();
    return document.substr(text + 1, close - text - 1);
}

// What the file holds of the changed features: "copies 3, sides ..." and
// the features it leaves out.
std::string Summary(const std::string& document, const std::vector<std::pair<std::string, std::string>>& changed) {
    std::string held;
    std::string missing;
    for (const auto& [feature, value] : changed) {
        const std::string written = Written(document, feature);
        if (written == value) {
            held += (held.empty() ? "" : ", ") + feature + " " + value;
        } else {
            missing += (missing.empty() ? "" : ", ") + feature;
        }
    }
    return "changed features " + (held.empty() ? std::string("none") : held) +
           (missing.empty() ? std::string() : "; not here: " + missing);
}

// Raises unless the document holds each changed feature named with its value.
void Expect(const std::string& path, const std::string& document,
            const std::vector<std::pair<std::string, std::string>>& changed, const std::vector<std::string>& needed) {
    for (const std::string& feature : needed) {
        for (const auto& [name, value] : changed) {
            if (name == feature && Written(document, name) != value)
                throw std::runtime_error(path + " lacks " + name + " " + value);
        }
    }
}

// Raises unless the document holds the text.
void Expect(const std::string& path, const std::string& document, const std::string& text) {
    if (document.find(text) == std::string::npos) throw std::runtime_error(path + " lacks " + text);
}

// ---- The document property sheet, as a user works it -----------------------------
constexpr DWORD kWait = 5000;
// The sides choice the user makes, as the page's combo box lists it.
const char16_t kSidesChoice[] = u"2-sided, flip on long edge";

std::string Narrow(const std::u16string& text) { return Text(CZString(text.c_str())).data(); }

HWND CurrentPage(HWND sheet) { return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)); }

std::vector<std::u16string> TabTitles(HWND sheet) {
    HWND tabs = GetDlgItem(sheet, kSheetTabControlId);
    std::vector<std::u16string> titles;
    const int count = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        WCHAR text[64] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 64;
        SendMessageW(tabs, TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        titles.emplace_back(text);
    }
    return titles;
}

// The page's combo box that lists TEXT, and the item's index; null when none does.
std::pair<HWND, int> ComboListing(HWND page, const char16_t* text) {
    struct Search {
        const char16_t* text;
        HWND combo = nullptr;
        int index = -1;
    } search{text};
    EnumChildWindows(
        page,
        [](HWND window, LPARAM data) -> BOOL {
            auto& search = *reinterpret_cast<Search*>(data);
            WCHAR name[32] = {};
            GetClassNameW(window, name, 32);
            if (std::u16string(name) != u"ComboBox") return TRUE;
            const LRESULT at = SendMessageW(window, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                            reinterpret_cast<LPARAM>(search.text));
            if (at == CB_ERR) return TRUE;
            search.combo = window;
            search.index = static_cast<int>(at);
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return {search.combo, search.index};
}

// A file name's part made of a tab title: letters and digits, the rest "-".
std::string FileWord(const std::u16string& title) {
    std::string word;
    for (char16_t c : title) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        word += plain ? static_cast<char>(c) : '-';
    }
    return word;
}

// What the user did on the sheet: its tabs, the pictures left, and what went wrong.
struct SheetVisit {
    std::u16string caption;
    std::vector<std::u16string> tabs;
    std::vector<std::string> pictures;
    std::string failure;
};

// Opens the document sheet through the UI manager; the user chooses the
// sides value on the first page, shows every page (each page's picture is
// written where PATH puts its name as it shows) and presses OK, or Cancel
// when CANCEL is set. True when the sheet closed with accepted changes.
bool RunSheet(UIManager& ui, FeatureServices& services, ProductStringLoader& strings,
              const std::function<std::string(const std::string&)>& path, bool cancel, SheetVisit& visit) {
    PlatformScriptedUser user(
        [&] {
            HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", nullptr, -1, kWait);
            if (sheet == nullptr) throw std::runtime_error("the property sheet did not open");
            PlatformWaitForIdle(sheet, kWait);
            // The caption whole, however long the queue's name.
            std::vector<WCHAR> caption(static_cast<size_t>(std::max(GetWindowTextLengthW(sheet), 0)) + 1, u'\0');
            GetWindowTextW(sheet, caption.data(), static_cast<int>(caption.size()));
            visit.caption = caption.data();
            visit.tabs = TabTitles(sheet);
            if (visit.tabs.empty()) throw std::runtime_error("the property sheet has no pages");
            const auto [combo, index] = ComboListing(CurrentPage(sheet), kSidesChoice);
            if (combo == nullptr)
                throw std::runtime_error("the first page has no combo box listing \"" + Narrow(kSidesChoice) + "\"");
            if (!PlatformChooseItem(combo, index)) throw std::runtime_error("the sides choice could not be made");
            PlatformWaitForIdle(sheet, kWait);
            for (size_t page = 0; page < visit.tabs.size(); ++page) {
                SendMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(page), 0);
                PlatformWaitForIdle(sheet, kWait);
                const std::string name =
                    "page-" + std::to_string(page + 1) + "-" + FileWord(visit.tabs[page]) + ".png";
                if (!PlatformCaptureWindow(sheet, FromUtf8(path(name)).c_str()))
                    throw std::runtime_error("cannot write the picture " + path(name) + ": " +
                                             SystemText(GetLastError()));
                visit.pictures.push_back(name);
            }
            const int button = cancel ? IDCANCEL : IDOK;
            if (!PlatformClickButton(GetDlgItem(sheet, button)))
                throw std::runtime_error(std::string(cancel ? "Cancel" : "OK") + " could not be pressed");
        },
        20000);
    // A false answer leaves the sheet's changes in the model: the group
    // transaction around the sheet keeps them on OK and undoes them
    // otherwise (also when the sheet raises).
    services.RecordTransactions();
    std::unique_ptr<TransactionRef> sheetChanges = services.GetOpenGroupTransactionRef();
    bool accepted = false;
    try {
        accepted = ui.runAsPropertySheet(services, strings, nullptr);
    } catch (...) {
        visit.failure = user.Finish();
        throw;
    }
    sheetChanges->Close(accepted);
    visit.failure = user.Finish();
    return accepted;
}

// The exit status of a run whose sheet was cancelled: nothing written.
constexpr int kCancelled = 3;

// What a signal that ends the run (SIGINT, SIGTERM, SIGHUP) takes out
// before the program ends as the signal ends it: the staging folder and
// what it holds, the documents already moved into place and the folders
// the run made, unless all were published. Filled before the handler may
// need it; the handler makes async-signal-safe calls only.
struct Leftovers {
    static constexpr int kMost = 32;
    char staging[PATH_MAX] = {};
    char moved[kMost][PATH_MAX] = {};
    char made[kMost][PATH_MAX] = {};
    volatile sig_atomic_t movedCount = 0;
    int madeCount = 0;
    volatile sig_atomic_t armed = 0;
    volatile sig_atomic_t published = 0;
};
Leftovers g_leftovers;
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

void CopyPath(char* to, const std::string& path) {
    const size_t length = std::min(path.size(), static_cast<size_t>(PATH_MAX - 1));
    std::memcpy(to, path.data(), length);
    to[length] = '\0';
}

bool IsDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Unlinks the files of the folder; async-signal-safe.
void EmptyFolder(const char* folder) {
    for (int round = 0; round < 4; ++round) {
        const int directory = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (directory < 0) return;
        bool removed = false;
        char entries[4096];
        for (ssize_t size; (size = getdents64(directory, entries, sizeof entries)) > 0;) {
            for (ssize_t at = 0; at < size;) {
                const auto* entry = reinterpret_cast<const struct dirent64*>(entries + at);
                at += entry->d_reclen;
                if (!IsDotOrDotDot(entry->d_name) && unlinkat(directory, entry->d_name, 0) == 0) removed = true;
            }
        }
        close(directory);
        if (!removed) return;
    }
}

void TakeOutLeftovers(int signal) {
    Leftovers& left = g_leftovers;
    if (left.armed) {
        if (!left.published)
            for (int i = 0; i < left.movedCount; ++i) unlink(left.moved[i]);
        EmptyFolder(left.staging);
        rmdir(left.staging);
        if (!left.published)
            for (int i = 0; i < left.madeCount; ++i) rmdir(left.made[i]);
    }
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}

// Holds the ending signals back while it lives: one that comes while the
// folders are made, before the handler that takes them out stands, is
// delivered to that handler once it does.
class EndingSignalsHeld {
public:
    EndingSignalsHeld() {
        sigset_t ending;
        sigemptyset(&ending);
        for (int signal : kEndingSignals) sigaddset(&ending, signal);
        sigprocmask(SIG_BLOCK, &ending, &m_previous);
    }
    ~EndingSignalsHeld() { sigprocmask(SIG_SETMASK, &m_previous, nullptr); }
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

private:
    sigset_t m_previous {};
};

// A temporary folder inside the output folder: the documents are written
// there and moved into place together, or not at all. A run that publishes
// nothing takes out again the folders it made, also when a signal ends it.
// The run holds a lock on its staging folder; a staging folder whose lock
// nobody holds is one that a run killed before it finished left, and the
// next run into the same output folder takes it out.
class Staging {
public:
    explicit Staging(const std::string& folder) : m_folder(folder) {
        const EndingSignalsHeld held;
        std::error_code error;
        for (std::filesystem::path missing = std::filesystem::absolute(folder, error);
             !missing.empty() && !std::filesystem::exists(missing, error); missing = missing.parent_path()) {
            m_made.push_back(missing);
            if (missing == missing.parent_path()) break;
        }
        std::filesystem::create_directories(folder, error);
        if (!std::filesystem::is_directory(folder))
            throw std::runtime_error("cannot make the output folder " + folder + ": " +
                                     (std::filesystem::exists(folder) ? std::string("it is a file")
                                                                      : error.message()));
        TakeOutAbandoned();
        std::string cause;
        for (int attempt = 0; attempt < 4 && m_lock < 0; ++attempt) cause = MakeAndLock();
        if (m_lock < 0) {
            for (const std::filesystem::path& made : m_made) std::filesystem::remove(made, error);
            throw std::runtime_error("cannot write into the output folder " + folder + ": " + cause);
        }
        Arm();
    }
    ~Staging() {
        std::error_code ignored;
        std::filesystem::remove_all(m_staging, ignored);
        // Innermost first; a folder something else has written into stays.
        if (!m_published)
            for (const std::filesystem::path& made : m_made) std::filesystem::remove(made, ignored);
        Disarm();
        close(m_lock);
    }
    Staging(const Staging&) = delete;
    Staging& operator=(const Staging&) = delete;

    std::string Path(const std::string& name) const { return m_staging + "/" + name; }
    std::string Final(const std::string& name) const { return m_folder + "/" + name; }

    // Moves the files into the output folder; when one cannot be moved, the
    // ones already moved are taken out again.
    void Publish(const std::vector<std::string>& names) {
        std::vector<std::string> moved;
        for (const std::string& name : names) {
            if (g_leftovers.movedCount < Leftovers::kMost) {
                CopyPath(g_leftovers.moved[g_leftovers.movedCount], Final(name));
                g_leftovers.movedCount = g_leftovers.movedCount + 1;
            }
            std::error_code error;
            std::filesystem::rename(Path(name), Final(name), error);
            if (error) {
                std::error_code ignored;
                for (const std::string& done : moved) std::filesystem::remove(Final(done), ignored);
                throw std::runtime_error("cannot move " + name + " into " + m_folder + ": " + error.message());
            }
            moved.push_back(name);
        }
        m_published = true;
        g_leftovers.published = 1;
    }

private:
    static constexpr char kPrefix[] = ".print_settings-";

    // Makes the staging folder and locks it; the cause when it cannot.
    std::string MakeAndLock() {
        std::string pattern = m_folder + "/" + kPrefix + "XXXXXX";
        if (mkdtemp(&pattern[0]) == nullptr) return std::strerror(errno);
        const int lock = open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (lock < 0) {
            const std::string cause = std::strerror(errno);
            rmdir(pattern.c_str());
            return cause;
        }
        // A run taking out abandoned folders may have taken this one before
        // the lock was had: then another is made.
        struct stat locked {}, named {};
        if (flock(lock, LOCK_EX) != 0 || fstat(lock, &locked) != 0) {
            const std::string cause = std::strerror(errno);
            close(lock);
            rmdir(pattern.c_str());
            return cause;
        }
        if (stat(pattern.c_str(), &named) != 0 || locked.st_ino != named.st_ino || locked.st_dev != named.st_dev) {
            close(lock);
            return "its staging folder was taken away";
        }
        m_lock = lock;
        m_staging = pattern;
        return std::string();
    }

    // The staging folders of runs that ended before they finished.
    void TakeOutAbandoned() {
        std::error_code error;
        const std::string prefix = kPrefix;
        for (std::filesystem::directory_iterator each(m_folder, error), end; !error && each != end;
             each.increment(error)) {
            const std::string name = each->path().filename().string();
            if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
            const int lock = open(each->path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
            if (lock < 0) continue;
            if (flock(lock, LOCK_EX | LOCK_NB) == 0) {
                std::error_code ignored;
                if (std::filesystem::remove_all(each->path(), ignored) > 0)
                    std::printf("took out %s, the staging folder of a run that did not finish\n",
                                each->path().c_str());
            }
            close(lock);
        }
    }

    void Arm() {
        CopyPath(g_leftovers.staging, m_staging);
        g_leftovers.madeCount = 0;
        for (const std::filesystem::path& made : m_made)
            if (g_leftovers.madeCount < Leftovers::kMost) CopyPath(g_leftovers.made[g_leftovers.madeCount++], made);
        g_leftovers.movedCount = 0;
        g_leftovers.published = 0;
        g_leftovers.armed = 1;
        struct sigaction action {};
        action.sa_handler = TakeOutLeftovers;
        sigemptyset(&action.sa_mask);
        for (int signal : kEndingSignals) sigaddset(&action.sa_mask, signal);
        for (size_t i = 0; i < std::size(kEndingSignals); ++i) sigaction(kEndingSignals[i], &action, &m_previous[i]);
    }
    void Disarm() {
        for (size_t i = 0; i < std::size(kEndingSignals); ++i) sigaction(kEndingSignals[i], &m_previous[i], nullptr);
        g_leftovers.armed = 0;
    }

    std::string m_folder;
    std::string m_staging;
    int m_lock = -1;
    std::vector<std::filesystem::path> m_made;  // innermost first
    bool m_published = false;
    struct sigaction m_previous[std::size(kEndingSignals)] {};
};

int Run(const std::string& folder, const CZString& queue, bool cancel) {
    const std::string queueName = Text(queue).data();
    std::unique_ptr<Printer> printer;
    try {
        printer = std::make_unique<Printer>(queue, false);
    } catch (const std::exception& e) {
        const bool blank = queueName.find_first_not_of(" \t") == std::string::npos;
        throw std::runtime_error("cannot open queue \"" + queueName + "\" on the machine " + PlatformMachineRoot() +
                                 (blank ? " (an empty name names no queue)"
                                        : " (does the machine KQ_MACHINE_SEED describes have it?)") +
                                 ": " + CauseOf(e));
    }
    const CZString dataFiles = PrintDriver::GetZelorDriverDataFilePathFromHandle(printer->GetPrinterHandle(false));
    if (dataFiles.IsEmpty()) throw std::runtime_error("queue \"" + queueName + "\" has no driver data folder");
    std::printf("queue \"%s\", driver data in %s\n", queueName.c_str(), Text(dataFiles).data());
    // The queue's model, from the product cabinet of its driver.
    HANDLE handle = printer->GetPrinterHandle(false);
    ProductData product(handle, CZString(), ProductData::ModelTypeQueueModel, CZString());
    CZString port;
    printer->GetPrinterPort(port);
    // What the model's printer offers, without asking the printer; the data
    // model's source of the product data, which names a damaged cabinet.
    std::unique_ptr<DeviceInterface> device;
    try {
        device = std::make_unique<DeviceInterface>(queue, port, handle, DeviceInterface::BIDI_NONE, 0, &product,
                                                   nullptr, CZString(u"public"), CZString());
    } catch (const std::exception& e) {
        throw std::runtime_error(CauseOf(e));
    }
    if (!product.IsValidated())
        throw std::runtime_error(NoProductData(queueName, Text(printer->GetPrinterModelIdFromIniFile()),
                                               PrintDriver().GetDriverFiles(handle, PrintDriver::FT_PRODUCT_CAB, CZString())));
    std::printf("model \"%s\" (product %s, family %d) from %s\n", Text(product.GetModelName()).data(),
                Text(product.GetPrinterProductUniqueId()).data(), product.GetControllerFamily(),
                Text(PrintDriver().GetDriverFiles(handle, PrintDriver::FT_PRODUCT_CAB, CZString())).data());
    Staging staging(folder);

    ModelFacts facts(product);
    ProductStringLoader strings(facts);
    JobFeatures source(queue, product.GetControllerFamily());
    DataModelManager manager(DataModelIds::DM_MODE_DOCUMENT, dataFiles, strings, nullptr, false, false);
    // The UI manager goes before the data model, which holds its sources.
    int host = 0;
    UIManager ui(product, &host, UI_MODE_DOCUMENT, 0, 1);
    std::vector<DataSource*> sources = {&source, device.get()};
    ui.addDataSources(sources);
    manager.PopulateFromSourceData(sources, true);
    FeatureServices& services = manager.GetFeatureServices();
    std::printf("data model: job type %s, hold %s, %d copies, %s\n", Option(services, kJobType).c_str(),
                Option(services, kHold).c_str(), Copies(services), Option(services, kSides).c_str());

    // The user's change on the sheet.
    SheetVisit visit;
    const bool accepted = RunSheet(
        ui, services, strings, [&staging](const std::string& name) { return staging.Path(name); }, cancel, visit);
    if (!visit.failure.empty()) throw std::runtime_error("on the property sheet: " + visit.failure);
    if (!accepted) {
        std::printf("document property sheet cancelled: its changes are discarded and nothing is written\n");
        std::printf("data model: job type %s, hold %s, %d copies, %s\n", Option(services, kJobType).c_str(),
                    Option(services, kHold).c_str(), Copies(services), Option(services, kSides).c_str());
        if (!cancel) throw std::runtime_error("the property sheet closed without accepting the change");
        return kCancelled;
    }
    if (cancel) throw std::runtime_error("the property sheet accepted the change although Cancel was pressed");
    std::string tabs;
    for (const std::u16string& tab : visit.tabs) tabs += (tabs.empty() ? "" : ", ") + Narrow(tab);
    if (Narrow(visit.caption) != queueName)
        throw std::runtime_error("the property sheet's caption is \"" + Narrow(visit.caption) +
                                 "\", not the queue's name");
    std::printf("document property sheet \"%s\" (family %d): %zu pages (%s); sides \"%s\" chosen on \"%s\", OK\n",
                Narrow(visit.caption).c_str(), product.GetControllerFamily(), visit.tabs.size(), tabs.c_str(),
                Narrow(kSidesChoice).c_str(), Narrow(visit.tabs.front()).c_str());
    if (Option(services, kSides) != "two-sided-long-edge")
        throw std::runtime_error("the sheet's sides choice did not reach the data model (sides " +
                                 Option(services, kSides) + ")");

    // Two more changes in code. The model's rules then make of the job
    // features what they make: this source's secure-print rule holds the
    // job, a family's own rules may hold it otherwise or keep another job
    // type. The documents hold what the model holds.
    const std::string holdBefore = Option(services, kHold);
    services.GetIntegerFeature(Feature(kCopies)).SetValue(3);
    services.GetOptionFeature(Feature(kJobType)).SetValue(Value(kJobType, u"secure-print"));
    std::printf("changed: sides two-sided-long-edge (on the sheet), copies 3, job type secure-print\n");
    const std::string jobType = Option(services, kJobType), hold = Option(services, kHold),
                      sides = Option(services, kSides);
    const int copies = Copies(services);
    const char* holdSetBy = hold == holdBefore ? ""
                            : jobType == "secure-print" && hold == "personal-release" ? " (set by the secure-print rule)"
                                                                                      : " (set by the model's rules)";
    std::printf("now:     job type %s, hold %s%s, %d copies, %s\n", jobType.c_str(), hold.c_str(), holdSetBy, copies,
                sides.c_str());
    std::string kept;
    if (jobType != "secure-print") kept += "job type " + jobType;
    if (copies != 3) kept += (kept.empty() ? "" : ", ") + std::to_string(copies) + " copies";
    if (!kept.empty()) std::printf("(the model's rules keep %s)\n", kept.c_str());
    const std::vector<std::pair<std::string, std::string>> changed = {
        {"copies", std::to_string(copies)}, {"sides", sides}, {"job-hold-until", hold}, {"zdrv-job-type", jobType}};
    const std::vector<std::string> everyDocument = {"copies", "sides", "job-hold-until"};

    const std::string settingsFile = staging.Path("settings.zpf");
    manager.GetZpifTranslator(DataModelIds::FPE_ZPIF_FILE_FEATURES)
        ->ExportFile(Windows(settingsFile), AttributeTranslatorForXml::E_RAW_XML_OUTPUT, true);
    const std::string settings = ReadBack(settingsFile);
    Expect(settingsFile, settings, changed, everyDocument);

    const std::string ticketFile = staging.Path("job-ticket.pjl");
    manager.GetZpifTranslator(DataModelIds::FPE_ZPIF_PRINT_FEATURES)
        ->ExportFile(Windows(ticketFile), AttributeTranslatorForXml::E_EACH_LINE_STARTS_WITH_ZCPT_PJL_COMMENT,
                     false);
    const std::string ticket = ReadBack(ticketFile);
    Expect(ticketFile, ticket, changed, everyDocument);
    const size_t lines = Count(ticket, "\n");
    if (ticket.compare(0, 10, "@PJL ZCPT ") != 0 || Count(ticket, "\r\n@PJL ZCPT ") + 1 != lines ||
        Count(ticket, "\r\n") != lines ||
        ticket.compare(ticket.size() - 2, 2, "\r\n") != 0)
        throw std::runtime_error(ticketFile + " is not a run of \"@PJL ZCPT \" lines each ending in CR LF");

    const std::string capabilitiesFile = staging.Path("capabilities.xml");
    manager.ExportZcapFile(Windows(capabilitiesFile), ZcapTranslator::EZCAP_DRIVER, DEFAULT_SETTINGS_ACTIVE);
    const std::string capabilities = ReadBack(capabilitiesFile);
    for (const char16_t* feature : kFeatures)
        Expect(capabilitiesFile, capabilities, "<" + std::string(Text(CZString(feature)).data()) + "-supported ");

    std::vector<std::string> written = {"settings.zpf", "job-ticket.pjl", "capabilities.xml"};
    written.insert(written.end(), visit.pictures.begin(), visit.pictures.end());
    staging.Publish(written);
    std::printf("settings file %s: %zu bytes, %zu lines; %s\n", staging.Final("settings.zpf").c_str(),
                settings.size(), Count(settings, "\n") + 1, Summary(settings, changed).c_str());
    std::printf("job ticket %s: %zu bytes in %zu \"@PJL ZCPT \" lines, each ending in CR LF; %s\n",
                staging.Final("job-ticket.pjl").c_str(), ticket.size(), lines, Summary(ticket, changed).c_str());
    std::printf("capability document %s: %zu bytes, %zu values; the four job features with what they support\n",
                staging.Final("capabilities.xml").c_str(), capabilities.size(), Count(capabilities, "<value"));
    std::printf("(zdrv-job-type is the driver's own feature: the settings file and the ticket do not carry it)\n");
    for (const std::string& picture : visit.pictures) std::printf("page picture %s\n", staging.Final(picture).c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const ExampleArguments arguments = ReadExampleArguments(argc, argv, true);
    if (arguments.help) {
        std::printf("usage: %s [--cancel] <output folder> [queue]\n"
                    "Opens the document property sheet of the queue (default \"Example\") as a driver does; a\n"
                    "scripted user chooses 2-sided printing and presses OK (Cancel with --cancel: nothing is\n"
                    "written, exit status 3). Then writes the settings file, the job ticket, the capability document\n"
                    "and a picture of each page into the output folder, all or none. The machine is the folder\n"
                    "KQ_MACHINE_ROOT names, seeded once from the file KQ_MACHINE_SEED names; KQ_IDENTITY is the user.\n",
                    argv[0]);
        return 0;
    }
    if (!arguments.fault.empty() || arguments.positional.empty() || arguments.positional.size() > 2) {
        if (!arguments.fault.empty()) std::fprintf(stderr, "error: %s\n", arguments.fault.c_str());
        std::fprintf(stderr, "usage: %s [--cancel] <output folder> [queue]\n", argv[0]);
        return 2;
    }
    try {
        return Run(arguments.positional[0],
                   arguments.positional.size() == 2 ? FromUtf8(arguments.positional[1]) : CZString("Example"),
                   arguments.cancel);
    } catch (const std::exception& e) {
        PrintFailure(CauseOf(e));
        return 1;
    }
}
