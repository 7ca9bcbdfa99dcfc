#pragma once
// FilePackFetcher: brings an element's package onto the disk: copied from
// the installation medium, downloaded from the printer's web server or from
// the Web, as the download-source switches allow. A download counts only
// when it is a program with a trusted code signature (WinVerifyTrust).
#include "installer/installer2/records/InstallerRecords.h"
#include "platform/system/WinTypes.h"

class ProgressDlg;

struct DownloadSources {
    bool copyFromDisc = true;
    bool downloadFromPrinter = false;
    bool downloadFromWeb = true;
};

class FilePackFetcher {
public:
    enum Source : int { None = 0, Disc = 1, Printer = 2, Web = 3 };

    // The install steps set these at their start.
    DownloadSources sources;
    ProgressDlg* progress = nullptr;  // its first step's texts change for the Web
    HWND owner = nullptr;              // the download notices go there
    int installType = InstallType::Undecided;
    // The installer's own temporary folder: only a destination below it is
    // cleared before the package comes.
    CZString installerTempDir;

    // True when the package is in target.tempPath (a folder with
    // isFolderOnCD, else a file); sets lastSource. A folder package
    // downloaded from the printer or the Web is the program that unpacks
    // it: it is run once in tempPath and waited for.
    bool Fetch(const DriverEntry* driver, const TargetEnvironment* target);
    int lastSource = None;
    // The error that stopped the disc's package being written (0 none): a
    // full or write-protected destination, named when no source delivers.
    DWORD writeError = 0;

    // A downloaded file that may stand: a program whose signature is trusted.
    static bool IsTrustedProgram(const CZString& file);

private:
    void PrepareDestination(const TargetEnvironment& target) const;
    // False with the error of the first entry that could not be written
    // (kept in writeError); a folder package is then cleared again.
    bool CopyFromDisc(const TargetEnvironment& target);
    bool CopyFolderFromDisc(const TargetEnvironment& target);
    // False, with the disc copy's write error as the last error when it had one.
    bool Failed() const;
    // http first, then https; a file that fails the check is removed.
    bool Download(const CZString& url, const CZString& file) const;
    static bool IsWebAddress(const CZString& url);
    void ShowWebTexts(const DriverEntry& driver) const;
    static void RunUnpacker(const CZString& file, const CZString& folder);
};
