#pragma once
// One fuzz input through the restriction import of a data model: the first
// byte chooses the printer's clock offset, the rest is the restriction
// document as a printer sends it. The import builds the restriction list
// and its rows; the list is then described and its messages generated.
// Refusals are the system's exceptions (a document the translator cannot
// read, a document over the bounds); anything else escaping is a fault.
#include <climits>
#include <memory>
#include "datamodel/cbrs/CbrServices.h"
#include "datamodel/manager/DataModelManager.h"
#include "tests/kqcore/DataModelManagerTestSupport.h"
#include "utilities/ground/ZelorException.h"

namespace cbrimportfuzz {

enum Outcome { kAccepted, kRefused };

inline Outcome Run(const unsigned char* data, size_t size) {
    static const int kDeltas[] = {0, 3590, -7300, 1800, -86401, 172800, INT_MIN, INT_MAX};
    if (size == 0) return kRefused;
    const int delta = kDeltas[data[0] % (sizeof kDeltas / sizeof kDeltas[0])];
    const ByteBuffer document(data + 1, static_cast<unsigned long>(size - 1));
    kqcoretest::PlainProductFacts facts;
    ProductStringLoader strings(facts);
    DataModelManager manager(DataModelIds::DM_MODE_DOCUMENT, CZString(u"/data/files"), strings, nullptr, false, false);
    CbrServices& services = manager.GetCbrServices();
    try {
        services.ImportCbrXmlData(document, delta);
    } catch (const ZelorException&) {
        return kRefused;
    }
    const CbrList& list = services.GetCbrList();
    for (unsigned i = 0; i < list.GetNumberOfInstances(); ++i) {
        list.GetCbrInstance(i).GetDumpDisplayString();
        SharedPtr<IConstraintMsgRequest> request(const_cast<CbrInstance*>(&list.GetCbrInstance(i)), false);
        services.GenerateMessage({request});
    }
    std::vector<std::pair<CZString, CZString>> report;
    services.GetCbrReportForUi(report);
    return kAccepted;
}

}  // namespace cbrimportfuzz
