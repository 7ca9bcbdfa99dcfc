#pragma once
// The configured programs (AdminSection LaunchExecutable) of one stage of
// the wizard: 4 at the start, 1 after the printer step, 2 after the scanner
// step, 3 before the finish page, 0 after it, 5 at the end.
struct InstallerResults;
struct InstallerSettings;
class PathVariableTable;

// Each entry's path is expanded in place.
void LaunchConfiguredExecutable(InstallerSettings& settings, const InstallerResults& results,
                                const PathVariableTable& variables, int stage);
