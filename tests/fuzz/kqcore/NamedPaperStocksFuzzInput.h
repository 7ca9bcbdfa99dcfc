#pragma once
// One fuzz input through the stock import of the named-paper services: the
// first byte chooses the file (odd: the printer's stocks, even: the user's),
// the rest is the ".zcp" document. Fresh services over a populated data
// model import it (the media handler streamlines the stocks), build and
// validate the list of that file and put its first stock into the job.
// Refusals are the system's exceptions; anything else escaping is a fault.
#include <cstdlib>
#include <exception>
#include <memory>
#include "datamodel/manager/DataModelManager.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/namedpaper/NamedPaperItemList.h"
#include "datamodel/namedpaper/NamedPaperServices.h"
#include "tests/kqcore/NamedPaperTestSupport.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"
#include "utilities/utilitiesdll/files/SimpleFile.h"

namespace namedpaperstocksfuzz {

enum Outcome { kAccepted, kRefused };

// A populated model kept across inputs; each input gets new services and
// empty stock lists.
class Driver {
public:
    Driver() : m_model(CZString(u"192.0.2.7")) {}

    Outcome Run(const unsigned char* data, size_t size) {
        if (size == 0) return kRefused;
        const bool printer = (data[0] & 1) != 0;
        Settings& settings = m_model.Current();
        for (bool user : {true, false}) settings.DeleteAllListOfValuesItems(NamedPaperItem::GetListContext(user));
        const CZString folder = kqcoretest::NamedPaperModel::StockFolder();
        const CZString userFile = folder + u"\\ZlrUserStocks.zcp";
        const CZString printerFile = folder + u"\\ZlrPrinterStocks_192_0_2_7.zcp";
        OperatingSystem::CreateDirectoryW(folder);
        OperatingSystem::DeleteFileW(userFile);
        OperatingSystem::DeleteFileW(printerFile);
        SimpleFile(printer ? printerFile : userFile, SimpleFile::RawBytes)
            .WriteTheFile(ByteBuffer(data + 1, static_cast<unsigned long>(size - 1)));
        m_model.Features()
            .GetOptionFeature(MediaPaths::P({u"zdrv-active-named-paper-list"}))
            .SetValue(MediaPaths::V(u"zdrv-active-named-paper-list", printer ? u"named-paper-printer" : u"named-paper-user"));
        DataModelManager& manager = *m_model.manager;
        const FeatureRefComponents components(manager, manager.GetCurrentSettingsRef(), manager.GetFeaturePoliciesRef(),
                                              manager.GetCapabilitiesRef(), manager.GetDefaultSettingsRef());
        auto translator = [&manager](ZcapTranslator::ZcapContentsOfInterestEnum contents) {
            return manager.CreateZcapTranslator(contents, {}, ValueId(DataModelIds::VALUE_ANY), DEFAULT_SETTINGS_ACTIVE,
                                                ZcapTranslator::EZCAP_DO_NOT_FULLY_POPULATE_ON_IMPORT);
        };
        try {
            NamedPaperServices services(components, translator(ZcapTranslator::EZCAP_PRINTER_STOCKS),
                                        translator(ZcapTranslator::EZCAP_USER_STOCKS));
            const NamedPaperItemList& list = services.GetNamedPaperItemList();
            list.ResetIndex();
            if (const NamedPaperItem* first = list.GetNextItemPtr()) services.UseInJob(*first, FeatureIdWithContext());
            return kAccepted;
        } catch (const ZelorException&) {
            return kRefused;
        } catch (const std::exception&) {
            std::abort();
        }
    }

private:
    kqcoretest::NamedPaperModel m_model;
};

}  // namespace namedpaperstocksfuzz
