#pragma once
// The wizard's steps in their fixed order, on the loaded data module.
// A stop returns at once; the program then ends.
class InstallerDataModule;

void RunInstallWizard(InstallerDataModule& module);
// Steps 12 to 22, after the install steps: the HTML package and the report,
// the shortcuts, the contact-and-location page's set-up, the finish page
// (with information forwarding, the stage-0 programs and the registration
// start) unless a silent run installed everything, the job tracker, the
// finishing actions on the installed print queues, the stage-5 programs and
// the restart question. anything: whether any element was installed.
void FinishInstallWizard(InstallerDataModule& module, bool anything);
