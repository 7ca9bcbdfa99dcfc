#pragma once
// NamedPaperServices: the data model's service for paper stocks. It keeps
// the printer's and the user's stock lists, brings the two stock files
// (ZCAP documents in the user's "<application data>\Zelor" folder) into the
// current settings once, writes the user's stocks back when the property
// sheet closes, fetches the printer's stocks from the device on request,
// copies stocks into the job and the new/edit buffer, validates the user's
// stocks against the printer, and declares the named-paper capabilities
// while the printer supports "media". One per data model, on its thread.
//
// One class over three sources: NamedPaperServices.cpp (lists, files,
// edits, notifications), NamedPaperServicesJob.cpp (copying, validation,
// use in the job), NamedPaperServicesCapabilities.cpp (the declarations).
#include <memory>
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/featureservices/FeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/translators/ZcapTranslator.h"
#include "utilities/observermanager/IObserver.h"
#include "utilities/ground/CZString.h"

class FeatureServices;
class NamedPaperItem;
class NamedPaperItemList;
class OptionCapability;
class SelectedNamedPaperItems;
class Settings;

class KQCORE_API NamedPaperServices : public IObserver {
public:
    // Observer priorities of the stock edits, the sheet's buttons and the
    // refresh.
    enum : unsigned { PRIORITY_EDIT = 26017, PRIORITY_REFRESH = 26021, PRIORITY_SHEET = 26022 };

    // Takes over the translators of the printer's (EZCAP_PRINTER_STOCKS)
    // and the user's stocks (EZCAP_USER_STOCKS); registers its observations
    // and declares the capabilities when "media" is supported.
    NamedPaperServices(const FeatureRefComponents& components, std::unique_ptr<ZcapTranslator> printerStocks,
                       std::unique_ptr<ZcapTranslator> userStocks);
    NamedPaperServices(const NamedPaperServices&) = delete;
    NamedPaperServices& operator=(const NamedPaperServices&) = delete;
    // Lives as long as the data model: no observation is withdrawn.
    ~NamedPaperServices() override;

    // The active list, built (and the stock files imported) when needed.
    const NamedPaperItemList& GetNamedPaperItemList() const;
    ListOfFeaturesRef GetNamedPaperFeatureRef(const NamedPaperItem& item) const;
    // True after an import that found no printer file, until a refresh.
    bool DeviceNeedsToBeQueried() const { return m_bDeviceQueryNeeded; }
    void ReinitializeFromSettings();

    // Asks the device for the printer's stock file and imports it.
    void RefreshPrinterPapers();
    // Writes the user's stock file when the user's stocks changed.
    void ExportUserPaperChanges();

    // A new stock at the end of the user's list (a copy of the first
    // selected stock, else empty), named "unspecified", in no list object;
    // the caller owns the item.
    std::unique_ptr<NamedPaperItem> CreateTemporaryNamedPaperItem(SelectedNamedPaperItems& selection);
    // These do nothing but free what they are given while the user's list
    // was never built.
    void AddNamedPaper(std::unique_ptr<NamedPaperItem> item);
    void EditAndCreateNamedPaper(SelectedNamedPaperItems& selection, const ValueId& name,
                                 std::unique_ptr<NamedPaperItem> item);
    // Deletes the selected stocks of the user's list; printer stocks stay.
    void DeleteItems(SelectedNamedPaperItems& selection);
    void DeleteItem(NamedPaperItem& item);
    // Empties the active list and its stock list in the settings.
    void DeleteAllItems();
    // Appends copies of the selected stocks to the user's list; the printer
    // list stays active.
    void CopyPrinterPapersToUserList(SelectedNamedPaperItems& selection);
    // The first user stock of that very name value; null when there is none.
    NamedPaperItem* FindUserDefinedPaper(const ValueId& name);

    // Copies the stock's attributes into a media context of the job.
    void UseInJob(const NamedPaperItem& stock, const FeatureIdWithContext& destination);
    // Fills the new/edit buffer from the stock, or with its defaults for
    // null, and marks it specified.
    void InitializeNewEditNamedPaper(const NamedPaperItem* stock);
    // Stores the buffer into the stock, or as a new user stock for null.
    void SaveNewEditNamedPaper(NamedPaperItem* stock);
    // Marks the stocks whose attributes a medium of the job carries.
    void UpdateFlagForNamedPapersCurrentlyUsedInJob();

    void ProcessNotification(const INotification& notification, unsigned priority) override;
    void Dump(bool) const override {}

private:
    NamedPaperItemList& GetOrCreateNamedPaperItemList();
    void ValidateNamedPapersImported();
    void InitializeNamedPaperZcapPaths();
    void ImportStockFile(ZcapTranslator& translator, const CZString& path, bool printerStocks);
    void RegisterForChangeNotifications();
    void UnregisterForChangeNotifications();
    void NotifyNamedPaperChanges();
    void RebuildUserList();
    Settings& GetSettings() const;
    FeatureServices& Services() const;

    void CopyNamedPaperSettings(const FeatureIdWithContext& source, const FeatureIdWithContext& destination);
    void ValidateUserPapersAgainstCurrentDevice();
    void ValidateUserPaperOptionFeature(FeatureServices& services, NamedPaperItem& item,
                                        const FeatureIdWithContext& context, const OptionCapability* capability);
    void UpdateNamedPaperCapabilities();

    FeatureRefComponents m_components;
    std::unique_ptr<ZcapTranslator> m_printerStocks;
    std::unique_ptr<ZcapTranslator> m_userStocks;
    std::unique_ptr<NamedPaperItemList> m_printerList;
    std::unique_ptr<NamedPaperItemList> m_userList;
    CZString m_printerPath;
    CZString m_userPath;
    bool m_bUserListActive = false;
    NamedPaperItemList* m_pActiveList = nullptr;
    bool m_bNamedPapersSupported = false;
    bool m_bUserPapersChanged = false;
    bool m_bFilesImported = false;
    bool m_bReReadNeeded = true;
    bool m_bDeviceQueryNeeded = false;
    bool m_bEditObserved = false;
};
