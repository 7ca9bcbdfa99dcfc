#pragma once
// UILANFaxUserPreferencesMolecule (type 58): the working part of the LAN-fax
// preferences dialog, without controls of its own: choosing the personal
// (writable, converted from the old format on request) or shared phonebook
// file, opening a file in the phonebook editor, the directory information
// while the directory is reachable, and the personal path kept for the
// queue when the dialog is confirmed. UI thread only.
#include "uicomponent/molecules/UICompositeMolecule.h"
#include "lanfax/ldapphonebook/LDAPPhonebook.h"

class UILANFaxUserPreferencesMolecule : public UICompositeMolecule {
public:
    explicit UILANFaxUserPreferencesMolecule(const _UIMoleculeInitStruct& init);
    ~UILANFaxUserPreferencesMolecule() override;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    bool handleMessage(const _UIWindowsMessage& message) override;
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;
    // Always there, though it has no controls.
    int getAvailability() override { return 2; }

    bool isDirectoryReachable() const { return m_directoryReachable; }
    const CZString& getPersonalPhonebookPath() const { return m_personalPhonebookPath; }

    void SelectPhonebookFile(bool personal);
    void LaunchPhonebookApp(bool personal);
    void ShowDirectoryInformation();
    void SavePersonalPhonebookPath();

    // The editor's command line for a phonebook path; raises
    // ExceptionInvalidArgument for a path holding '"', which would end the
    // quoting and add arguments of its own.
    static CZString PhonebookEditorCommandLine(const CZString& program, const CZString& path, bool personal);

private:
    void subscribe(bool on);
    // The folder the file dialog starts in for path (empty: none).
    CZString initialFolder(const CZString& path) const;
    // True when the chosen file is taken as the phonebook; path may become
    // the converted file.
    bool acceptPhonebook(CZString& path, bool personal);

    HWND m_parentWindow = nullptr;
    CZString m_printerName;
    CZString m_printerPort;
    CZString m_personalPhonebookPath;
    bool m_directoryReachable = false;
    LDAPPhonebook m_directory;
    bool m_registered = false;
};
