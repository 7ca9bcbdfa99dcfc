#pragma once
// The printer step: the printers chosen on the pages (or by the silent
// set-up), then for every print-queue element its package fetched, its
// driver installed, its TCP/IP port made and its queue created, three
// progress steps each.
#include "installer/installer2/steps/DeviceChoice.h"
#include "installer/installer2/steps/InstallSteps.h"

// What the printer step reads and sets.
using PrinterStepRecords = StepRecords<InstallerEnvironment, InstallerSettings, InstallerModelData, InstallerChoice,
                                       InstallerResults, InstallProgress, WebInstallPageRecord>;

// True when at least one element was installed; false when none was or the
// user cancelled (cancelled set).
bool InstallPrinterElements(PrinterStepRecords records);
// The installation half alone: every print-queue element of the list, with
// the fetcher prepared.
void InstallPrinterQueues(ElementRecords records);
