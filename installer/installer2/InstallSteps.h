#pragma once
// What the printer, scanner and software steps share: choosing the devices
// on the pages, the progress page's run per element, the model path
// variables and package paths, and an element's success or failure.
#include <vector>

#include "installer/installer2/ProgressDlg.h"

class InstallerDataModule;
struct ElementToInstall;

// A progress step of five language texts from first (name, in progress,
// done, failed, the fourth), each taking value for its "%s" when given.
ProgressStep MakeProgressStep(UINT first, LONG endPosition, const CZString* value = nullptr);

// The fetcher's switches, window, install type and folder from the
// configuration, and the progress page.
void PrepareFetcher(InstallerDataModule& module);

// The search page (and the web-install check) and the options page, for
// printers or scanners. False with cancelled set when the user cancelled.
bool ChooseDevices(InstallerDataModule& module, bool scanners);

// The element's page: the content set, the page started, its first step
// begun.
void StartElementProgress(InstallerDataModule& module, const CZString& title, const CZString& subtitle,
                          std::vector<ProgressStep> steps);

// The seven model variables of the element, the four package paths
// expanded, and for the install types 4 to 6 the printer's address before
// the printer's package path.
void PreparePackagePaths(InstallerDataModule& module, ElementToInstall& element);

// installOutcome after an element: success turns 0 into 1 and 3 into 2,
// failure 0 into 3 and 1 into 2.
void UpdateInstallOutcome(InstallerDataModule& module, bool succeeded);

// The page of an element that is not the last of the list is stopped with
// the state; the last one's stays open with finalProgressState set. A
// success shows the succeeded picture first.
void EndElementProgress(InstallerDataModule& module, int index, LONG state);

// result 2, the texts, the current step failed, the page's result 3 shown,
// the outcome updated and the page ended. errorCode: the system error of
// the failure (its text kept), or none.
void FailElement(InstallerDataModule& module, int index, const CZString& resultText, const DWORD* errorCode);

// At the end of a step: an outcome still 0 becomes 3. True unless it is 3.
bool EndInstallStep(InstallerDataModule& module);
