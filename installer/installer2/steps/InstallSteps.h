#pragma once
// What the printer, scanner and software steps share: the progress page's
// run per element, the package fetched with the model path variables, and
// an element's success or failure.
#include <memory>
#include <vector>

#include "installer/installer2/steps/FilePackFetcher.h"
#include "installer/installer2/records/InstallerContext.h"
#include "installer/installer2/pages/ProgressDlg.h"

// The progress page and its content and the package fetcher, one for all
// runs; the page's last run stays open until the finish page (or the
// context's end) stops it with finalProgressState (2 success, 3 failure).
struct InstallProgress {
    InstallProgress();
    ~InstallProgress();
    InstallProgress(const InstallProgress&) = delete;
    InstallProgress& operator=(const InstallProgress&) = delete;

    FilePackFetcher fetcher;
    ProgressData progressData;
    std::unique_ptr<ProgressDlg> progressPage;
    int finalProgressState = 0;
};

// What an element's run reads and sets.
using ElementRecords = StepRecords<InstallProgress, InstallerEnvironment, const InstallerSettings, InstallerChoice,
                                   InstallerResults>;

// A progress step of five language texts from first (name, in progress,
// done, failed, the fourth), each taking value for its "%s" when given.
ProgressStep MakeProgressStep(UINT first, LONG endPosition, const CZString* value = nullptr);

// The fetcher's switches, window, install type and folder from the
// configuration, and the progress page.
void PrepareFetcher(InstallProgress& progress, const InstallerEnvironment& environment,
                    const InstallerSettings& settings);

// The element's page: the content set, the page started, its first step
// begun.
void StartElementProgress(ElementRecords records, const CZString& title, const CZString& subtitle,
                          std::vector<ProgressStep> steps);

// The seven model variables of the element, the four package paths
// expanded (for the install types 4 to 6 the printer's address before the
// printer's package path), and the package fetched; false (the system's
// error kept) when it could not be.
bool FetchElementPackage(ElementRecords records, ElementToInstall& element);

// The element's success: installOutcome 0 becomes 1 and 3 becomes 2, the
// succeeded picture shown and the page ended: the page of an element that is
// not the last of the list is stopped with the state, the last one's stays
// open with finalProgressState set.
void SucceedElement(ElementRecords records, int index);

// result 2, the texts, the current step failed, the page's result 3 shown,
// installOutcome 0 turned into 3 and 1 into 2, and the page ended as a
// success ends it. errorCode: the system error of the failure (its text
// kept), or none.
void FailElement(ElementRecords records, int index, const CZString& resultText, const DWORD* errorCode);

// At the end of a step: an outcome still 0 becomes 3. True unless it is 3.
bool EndInstallStep(InstallerResults& results);
