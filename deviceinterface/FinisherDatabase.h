#pragma once
// FinisherDatabase: which finishing operations each finisher and each
// hole-punch unit can do. The document is kqcore's resource "XMLFILE" 100
// (deviceinterface/resources/FinisherDatabase.xml), read into two maps by
// initialize: finisher values of "zdrv-device-optional-finisher" and puncher
// values of "zdrv-device-optional-hole-punch" to their entries, whose lists
// hold values of "finishings" in document order.
//
// The database owns its entries; a copy owns copies of them.
#include <map>
#include <memory>
#include <vector>
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/ground/KqCoreApi.h"

class XmlDomNode;

// One finisher: its finishing values and what they add up to.
class KQCORE_API FinisherDBEntry {
public:
    explicit FinisherDBEntry(DataModelIds::tagValueEnum finisher);
    FinisherDBEntry(const FinisherDBEntry& other) = default;
    FinisherDBEntry& operator=(const FinisherDBEntry& other) = default;
    virtual ~FinisherDBEntry();

    DataModelIds::tagValueEnum getFinisher() const { return m_finisher; }
    // Records the value and sets the flags it stands for.
    void addFinishingValue(DataModelIds::tagValueEnum value);
    void setSupportForCustomFinishing() { m_customFinishing = true; }

    bool doesSupportStaple() const { return m_stapling; }
    bool doesSupport1Staple() const { return m_oneStaple; }
    bool doesSupport2Staple() const { return m_twoStaples; }
    bool doesSupportCenterStaple() const { return m_centerStaple; }
    bool doesSupportPunch() const { return m_punch; }
    bool doesSupportCoilPunch() const { return m_coilPunch; }
    bool doesSupportFold() const { return m_fold; }
    bool doesSupportBooklet() const { return m_booklet; }
    bool doesSupportBookletMaker() const { return m_bookletMaker; }
    bool doesSupportBind() const { return m_bind; }
    bool doesSupportZFold() const { return m_zFold; }
    bool doesSupportCustomFinishing() const { return m_customFinishing; }
    bool doesSupportValue(DataModelIds::tagValueEnum value) const;
    // Appends the entry's stapling values, in list order.
    void getSupportedStaplingValues(std::vector<DataModelIds::tagValueEnum>& out) const;
    const std::vector<DataModelIds::tagValueEnum>& getFinishingValues() const { return m_values; }

    // "20" to "23", "28" to "35", "2000" and "2001".
    static bool isStaplingValue(DataModelIds::tagValueEnum value);

private:
    DataModelIds::tagValueEnum m_finisher;
    std::vector<DataModelIds::tagValueEnum> m_values;
    bool m_stapling = false;
    bool m_oneStaple = false;
    bool m_twoStaples = false;
    bool m_centerStaple = false;
    bool m_punch = false;
    bool m_coilPunch = false;
    bool m_fold = false;
    bool m_booklet = false;
    bool m_bookletMaker = false;
    bool m_bind = false;
    bool m_zFold = false;
    bool m_customFinishing = false;
};

// One hole-punch unit and its finishing values.
class KQCORE_API FinisherDBPunchEntry {
public:
    explicit FinisherDBPunchEntry(DataModelIds::tagValueEnum puncher);
    FinisherDBPunchEntry(const FinisherDBPunchEntry& other) = default;
    FinisherDBPunchEntry& operator=(const FinisherDBPunchEntry& other) = default;
    virtual ~FinisherDBPunchEntry();

    DataModelIds::tagValueEnum getPuncher() const { return m_puncher; }
    // Appends the value as it is.
    void addFinishingValue(DataModelIds::tagValueEnum value) { m_values.push_back(value); }
    // Any punching at all.
    bool doesSupportPunch() const { return !m_values.empty(); }
    // Exactly one punching.
    bool doesSupportPunchOn() const { return m_values.size() == 1; }
    bool doesSupportValue(DataModelIds::tagValueEnum value) const;
    const std::vector<DataModelIds::tagValueEnum>& getFinishingValues() const { return m_values; }

private:
    DataModelIds::tagValueEnum m_puncher;
    std::vector<DataModelIds::tagValueEnum> m_values;
};

class KQCORE_API FinisherDatabase {
public:
    FinisherDatabase();
    FinisherDatabase(const FinisherDatabase& other);
    FinisherDatabase& operator=(const FinisherDatabase& other);
    virtual ~FinisherDatabase();

    // Reads the document. True with nothing loaded when the library carries
    // no document; false when it does not parse or names a keyword the data
    // model does not know (the entries built before stay).
    bool initialize();

    // The entry of a finisher or puncher value, or null; owned by the database.
    const FinisherDBEntry* getFinisher(DataModelIds::tagValueEnum finisher) const;
    const FinisherDBPunchEntry* getPuncher(DataModelIds::tagValueEnum puncher) const;
    size_t getFinisherCount() const { return m_finishers.size(); }
    size_t getPuncherCount() const { return m_punchers.size(); }

private:
    void buildFinisherDBEntries(XmlDomNode& root);

    std::map<DataModelIds::tagValueEnum, std::unique_ptr<FinisherDBEntry>> m_finishers;
    std::map<DataModelIds::tagValueEnum, std::unique_ptr<FinisherDBPunchEntry>> m_punchers;
};
