#pragma once
// OptionsDlg: the options page (template 104): the print and scan drivers
// the configuration and the chosen model both support, the download and
// support-utility boxes; "Install" turns the choice into elements.
#include <vector>

#include "installer/installer2/pages/BaseWindow.h"
#include "installer/installer2/records/InstallerContext.h"

// What the options page reads, and the settings and choice it sets.
using OptionsPageRecords = StepRecords<const InstallerEnvironment, InstallerSettings, InstallerModelData,
                                       InstallerChoice>;

class OptionsDlg : public BaseWindow {
public:
    static constexpr int kOptionsPictureId = 1088;
    static constexpr int kHeadingId = 1059;
    static constexpr int kPrintHeadingId = 1048;
    static constexpr int kPostScriptId = 1049;
    static constexpr int kPcl5Id = 1050;
    static constexpr int kPcl6Id = 1051;
    static constexpr int kXpsId = 1090;
    static constexpr int kScanHeadingId = 1052;
    static constexpr int kTwainId = 1053;
    static constexpr int kWiaId = 1054;
    static constexpr int kScanUtilityId = 1055;
    static constexpr int kAdditionalHeadingId = 1057;
    static constexpr int kSorvaneId = 1042;
    static constexpr int kDownloadId = 1058;
    static constexpr int kBackId = 1084;
    static constexpr int kInstallId = 1008;

    explicit OptionsDlg(OptionsPageRecords records);
    ~OptionsDlg();

    // Modal, without owner: 0 cancelled; 1 with Proceeds() after the
    // elements were built, 1 without it after "Back".
    INT_PTR Show();
    bool Proceeds() const { return proceed; }
    // The scan-utility box's state when "Install" was pressed.
    bool ScanUtilityChosen() const { return scanUtilityChoice; }
    // Elements for every selected device and type; true when a print or
    // scan element was built (else nothing appended stays).
    bool ApplyDriverChoices(const std::vector<int>& printTypes, const std::vector<int>& scanTypes,
                            const std::vector<int>& softwareTypes);

    INT_PTR HandleMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;
    void LoadTexts() override;

private:
    void InitializeDriverChoices();
    void ChooseScanDriver(int id);
    void Install();
    bool Visible(int id) const;
    bool Ticked(int id) const;
    void ReleasePicture();

    OptionsPageRecords records;
    const InstallerEnvironment& environment;
    InstallerSettings& settings;
    InstallerChoice& choice;
    IPicture* optionsPicture = nullptr;
    bool proceed = false;
    bool scanUtilityChoice = false;
    bool rememberedScanUtility = false;
};
