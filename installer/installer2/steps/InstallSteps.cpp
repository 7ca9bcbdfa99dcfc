#include "installer/installer2/steps/InstallSteps.h"

#include "installer/installer2/texts/InstallerTexts.h"
#include "platform/process/WinThread.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

InstallProgress::InstallProgress() : progressPage(std::make_unique<ProgressDlg>(GetModuleHandleW(nullptr))) {}

InstallProgress::~InstallProgress() = default;

ProgressStep MakeProgressStep(UINT first, LONG endPosition, const CZString* value) {
    auto text = [&](UINT id) { return value != nullptr ? TextWithValue(id, *value) : TextResourceLoader::LoadStringW(id); };
    ProgressStep step;
    step.label = text(first);
    step.key = step.label;
    step.inProgressText = text(first + 1);
    step.doneText = text(first + 2);
    step.failedText = text(first + 3);
    step.fourthText = text(first + 4);
    step.endPosition = endPosition;
    return step;
}

void PrepareFetcher(InstallProgress& progress, const InstallerEnvironment& environment,
                    const InstallerSettings& settings) {
    FilePackFetcher& fetcher = progress.fetcher;
    fetcher.sources = DownloadSources{settings.copyFromDisc, settings.webInstallEnabled, settings.downloadFromWeb};
    fetcher.progress = progress.progressPage.get();
    fetcher.owner = environment.mainWindow;
    fetcher.installType = settings.installType;
    fetcher.installerTempDir = environment.pathVariables.GetValue(CZString(u"!INSTALLERTEMPDIR!"));
}

void StartElementProgress(ElementRecords records, const CZString& title, const CZString& subtitle,
                          std::vector<ProgressStep> steps) {
    InstallProgress& progress = records.Get<InstallProgress>();
    progress.progressData.Set(records.Get<InstallerEnvironment>().pageResources, title, subtitle, steps);
    progress.progressPage->Initialize(&progress.progressData);
    progress.progressPage->Start();
    progress.progressPage->AdvanceToStep(CZString());
}

bool FetchElementPackage(ElementRecords records, ElementToInstall& element) {
    PathVariableTable& variables = records.Get<InstallerEnvironment>().pathVariables;
    const ModelDescription& model = element.modelInfo;
    const struct {
        const WCHAR* name;
        const CZString& value;
    } models[] = {{u"!ProjectModel!", model.projectModel},          {u"!FullModel!", model.fullModel},
                  {u"!FullURLModel!", model.fullUrlModel},          {u"!ShortcutsModel!", model.shortcutsModel},
                  {u"!FileDownloadModel!", model.fileDownloadModel}, {u"!RegistrationModel!", model.registrationModel},
                  {u"!VantraHDCookieModel!", model.webInstallCookieModel}};
    for (const auto& entry : models) variables.Set(CZString(entry.name), entry.value);
    TargetEnvironment& target = element.target;
    for (CZString* path : {&target.cdPath, &target.tempPath, &target.webInstallPath, &target.webPath})
        variables.Expand(*path);
    if (InstallType::DeviceFromWebPage(records.Get<const InstallerSettings>().installType))
        target.webInstallPath = CZString(u"http://") + element.address + target.webInstallPath;
    return records.Get<InstallProgress>().fetcher.Fetch(&element.driver, &element.target);
}

namespace {

void UpdateInstallOutcome(InstallerResults& results, bool succeeded) {
    using namespace InstallOutcome;
    int& outcome = results.installOutcome;
    if (succeeded) outcome = outcome == NothingTried ? AllInstalled : outcome == NothingInstalled ? SomeFailed : outcome;
    else outcome = outcome == NothingTried ? NothingInstalled : outcome == AllInstalled ? SomeFailed : outcome;
}

void EndElementProgress(InstallProgress& progress, const ElementsToInstall& elements, int index, LONG state) {
    if (state == ProgressData::kSucceeded) {
        progress.progressData.result = ProgressData::kSucceeded;
        progress.progressPage->ShowStepState(-1);
    }
    if (index < elements.GetCount() - 1) progress.progressPage->Stop(state);
    else progress.finalProgressState = state;
}

}  // namespace

void SucceedElement(ElementRecords records, int index) {
    UpdateInstallOutcome(records.Get<InstallerResults>(), true);
    EndElementProgress(records.Get<InstallProgress>(), records.Get<InstallerChoice>().elementsToInstall, index,
                       ProgressData::kSucceeded);
}

void FailElement(ElementRecords records, int index, const CZString& resultText, const DWORD* errorCode) {
    InstallProgress& progress = records.Get<InstallProgress>();
    ElementsToInstall& elements = records.Get<InstallerChoice>().elementsToInstall;
    ElementToInstall& element = elements.At(index);
    element.result = ElementResult::Failed;
    element.resultText = resultText;
    if (errorCode != nullptr) element.errorText = ZelorUtilities::FormatLastErrorDisplayString(*errorCode);
    progress.progressPage->FailCurrentStep();
    progress.progressData.result = ProgressData::kFailed;
    progress.progressPage->ShowStepState(-1);
    UpdateInstallOutcome(records.Get<InstallerResults>(), false);
    EndElementProgress(progress, elements, index, ProgressData::kFailed);
}

bool EndInstallStep(InstallerResults& results) {
    if (results.installOutcome == InstallOutcome::NothingTried) results.installOutcome = InstallOutcome::NothingInstalled;
    return results.installOutcome != InstallOutcome::NothingInstalled;
}
