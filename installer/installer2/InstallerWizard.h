#pragma once
// The wizard's steps in their fixed order, on the loaded data module.
// A stop returns at once; the program then ends.
class InstallerDataModule;

void RunInstallWizard(InstallerDataModule& module);
