#pragma once
// A data model populated by a small data source whose rows are written in
// the tables' notation: job-level features of the real dictionary (two
// option features, a list of options, an integer, a boolean, a text and a
// length), optionally the covers and the page exceptions with the two option
// features inside, their capabilities and start values, and the rows read through
// the manager's constraint integrator during population. User changes go
// through the feature references, as the user interface makes them.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "constraintengine/rules/constraints/ConstraintMkII.h"
#include "constraintengine/engines/ConstraintEngineMkII.h"
#include "constraintengine/engines/IConstraintEngine.h"
#include "constraintengine/state/IStateInfoManager.h"
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/manager/DataModelManager.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "tests/kqcore/DataModelManagerTestSupport.h"
#include "utilities/observermanager/IObserver.h"
#include "tests/support/RowReader.h"
#include "datamodel/ground/FeatureIds.h"

namespace kqcoretest {

// The most runs of any constraint in a user change, read by an observer
// registered after the constraint priorities and before the change's end
// resets the counters (26016).
struct MostRunsProbe : IObserver {
    explicit MostRunsProbe(ConstraintEngineMkII& e) : engine(e) {}
    void ProcessNotification(const INotification&, unsigned) override {
        most = 0;
        for (const auto& constraint : engine.GetConstraints())
            most = std::max(most, constraint->GetTotalExecutionsForUserInitiatedChange());
    }
    ConstraintEngineMkII& engine;
    std::uint32_t most = 0;
};

// The engine the sources' integrator passes its rows on to, or the
// integrator itself when it is that engine.
inline ConstraintEngineMkII& SecondGeneration(IConstraintsIntegratorMkII& integrator) {
    if (auto* first = dynamic_cast<IConstraintEngine*>(&integrator)) return *first->GetNextIntegrator();
    return dynamic_cast<ConstraintEngineMkII&>(integrator);
}

struct RowsDataModel {
    enum : int {
        kJobType = FeatureIds::kZdrvJobType,  // normal-print 7890, secure-print 7891, sample-set 7892, fax 7894
        kSaved = FeatureIds::kZdrvPersonalSavedAndPrint,  // saved-job 8070, personal-saved-job 8071, saved-and-print 8072
        kCopies = FeatureIds::kCopies,  // 1 to 99
        kFinishings = FeatureIds::kFinishings,  // list: "3" 6250, "7" 6251, "13" 6252, "14" 6253
        kBooklet = FeatureIds::kZdrvBooklet,
        kShift = FeatureIds::kXSide1ImageShift,  // x-side1-image-shift, -50 mm to 50 mm
        kDisplay = FeatureIds::kZdrvMpdPrinterDisplay,  // zdrv-mpd-printer-display, a text
        kProofCopies = FeatureIds::kProofPrintCopies, // 1 to 99
        kSides = FeatureIds::kSides,  // not supported here
        kCoverFront = FeatureIds::kCoverFront,  // with covers: both supported and turned on
        kCoverBack = FeatureIds::kCoverBack,
        kExceptions = FeatureIds::kPageOverrides,  // page-overrides, a list of collections
    };

    class Source : public DataSource {
    public:
        explicit Source(std::string table) : m_table(std::move(table)) {}
        void IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) override {
            ICapabilitiesIntegrator& capabilities = integrators.GetCapabilitiesIntegrator();
            capabilities.AddSupportedFeatures(FeatureIdWithContext(),
                                              {F(kJobType), F(kSaved), F(kCopies), F(kFinishings), F(kBooklet),
                                               F(kShift), F(kDisplay), F(kProofCopies)},
                                              true);
            capabilities.SetSupportedValues(Top(kJobType), {V(7890), V(7891), V(7892), V(7894)}, false);
            capabilities.SetSupportedValues(Top(kSaved), {V(8070), V(8071), V(8072)}, false);
            capabilities.SetSupportedValues(Top(kFinishings), {V(6250), V(6251), V(6252), V(6253)}, false);
            capabilities.SetIntRange(Top(kCopies), 1, 99);
            capabilities.SetIntRange(Top(kProofCopies), 1, 99);
            capabilities.SetDimensionRange(Top(kShift), Dimension(-50.0, Dimension::MILLIMETERS),
                                           Dimension(50.0, Dimension::MILLIMETERS));

            IConstraintsIntegratorMkII& rows = integrators.GetConstraintsIntegrator();
            // The model's order of features: earlier ones rank above later
            // ones, so rows from them correct the later ones.
            ConstraintEngineMkII& engine = SecondGeneration(rows);
            for (int feature : {kJobType, kCoverFront, kCoverBack}) engine.AssignFeatureOrderNumber(Top(feature));
            for (int cover : {kCoverFront, kCoverBack})
                for (int feature : {kJobType, kSaved}) {
                    FeatureIdWithContext path = Top(cover);
                    path.PushFeature(F(feature));
                    engine.AssignFeatureOrderNumber(path);
                }
            for (int feature : {kSides, kFinishings, kCopies, kSaved, kBooklet, kShift, kDisplay, kProofCopies})
                engine.AssignFeatureOrderNumber(Top(feature));
            if (covers) {
                // The front and back covers, each with the two option features.
                capabilities.AddSupportedFeatures(FeatureIdWithContext(), {F(kCoverFront), F(kCoverBack)}, true);
                for (int cover : {kCoverFront, kCoverBack})
                    capabilities.AddSupportedFeatures(Top(cover), {F(kJobType), F(kSaved)}, true);
            }
            if (exceptions >= 0) {
                capabilities.AddSupportedFeatures(FeatureIdWithContext(), {F(kExceptions)}, true);
                capabilities.AddSupportedFeatures(Top(kExceptions), {F(kJobType), F(kSaved)}, true);
            }
            kqrows::RowReader(rows).Read(m_table);
            if (extraRows) extraRows(rows);
        }
        // Rows the notation cannot write (message requests).
        std::function<void(IConstraintsIntegratorMkII&)> extraRows;
        // The covers with the two option features inside.
        bool covers = false;
        // The page exceptions' items at the start (each with its own job
        // type, normal-print); below 0 the job has no page exceptions.
        int exceptions = -1;
        void UpdateCurrentSettings(FeatureServices& services) override {
            services.GetOptionFeature(Top(kJobType)).SetValue(V(7890));
            services.GetOptionFeature(Top(kSaved)).SetValue(V(8070));
            services.GetIntegerFeature(Top(kCopies)).SetValue(1);
            services.GetIntegerFeature(Top(kProofCopies)).SetValue(1);
            services.GetBooleanFeature(Top(kBooklet)).SetValue(true);
            // Both covers on (an empty collection counts as unspecified):
            // the front one with its own job type, the back one with its own
            // saved-job choice and no job type.
            if (covers) {
                FeatureIdWithContext front = Top(kCoverFront);
                front.PushFeature(F(kJobType));
                services.GetOptionFeature(front).SetValue(V(7890));
                FeatureIdWithContext back = Top(kCoverBack);
                back.PushFeature(F(kSaved));
                services.GetOptionFeature(back).SetValue(V(8070));
            }
            for (int i = 0; i < exceptions; ++i) {
                FeatureIdWithContext item = Top(kExceptions);
                item.PushListOfValuesItemId(ListOfValuesItemId(static_cast<unsigned>(i)));
                item.PushFeature(F(kJobType));
                services.GetOptionFeature(item).SetValue(V(7890));
            }
        }

    private:
        std::string m_table;
    };

    explicit RowsDataModel(const std::string& table,
                           std::function<void(IConstraintsIntegratorMkII&)> extraRows = nullptr,
                           bool covers = false, int exceptions = -1)
        : source(table) {
        source.extraRows = std::move(extraRows);
        source.covers = covers;
        source.exceptions = exceptions;
        std::vector<DataSource*> sources = {&source};
        manager->PopulateFromSourceData(sources, false);
    }

    static FeatureId F(int number) { return FeatureId(DataModelIds::tagFeatureEnum(number)); }
    static FeatureIdWithContext Top(int number) { return FeatureIdWithContext(F(number)); }
    static ValueId V(int number) { return ValueId(DataModelIds::tagValueEnum(number)); }

    FeatureServices& Services() { return manager->GetFeatureServices(); }
    void Set(int feature, int value) { Services().GetOptionFeature(Top(feature)).SetValue(V(value)); }
    int Option(int feature) {
        OptionFeatureRef ref = Services().GetOptionFeature(Top(feature));
        return ref.IsSpecified() ? ref.GetValue().GetValueEnum() : 5001;
    }
    int Int(int feature) {
        int value = 0;
        Services().GetIntegerFeature(Top(feature)).GetValue(value);
        return value;
    }
    void SetInt(int feature, int value) { Services().GetIntegerFeature(Top(feature)).SetValue(value); }
    bool Bool(int feature) {
        bool value = false;
        Services().GetBooleanFeature(Top(feature)).GetValue(value);
        return value;
    }
    CZString Text(int feature) {
        CZString value;
        Services().GetStringFeature(Top(feature)).GetValue(value);
        return value;
    }
    double Millimetres(int feature) {
        Dimension value;
        Services().GetDimensionFeature(Top(feature)).GetValue(value);
        return value.GetDoubleValue(Dimension::MILLIMETERS);
    }
    // Page exceptions: item i's feature, its option (5001 when unspecified),
    // adding an item with its own job type and deleting one.
    FeatureIdWithContext InException(unsigned item, int feature) {
        FeatureIdWithContext path = Top(kExceptions);
        path.PushListOfValuesItemId(ListOfValuesItemId(item));
        path.PushFeature(F(feature));
        return path;
    }
    int ExceptionOption(unsigned item, int feature) {
        OptionFeatureRef ref = Services().GetOptionFeature(InException(item, feature));
        return ref.IsSpecified() ? ref.GetValue().GetValueEnum() : 5001;
    }
    void SetInException(unsigned item, int feature, int value) {
        Services().GetOptionFeature(InException(item, feature)).SetValue(V(value));
    }
    unsigned ExceptionCount() { return Services().GetListOfValues(Top(kExceptions)).GetNumItems(); }
    void AddException(int jobType) {
        Services().GetListOfValues(Top(kExceptions)).CreateListOfFeatures().GetOptionFeature(F(kJobType)).SetValue(
            V(jobType));
    }
    void DeleteException(unsigned item) { Services().GetListOfValues(Top(kExceptions)).DeleteItem(item); }
    ConstraintEngineMkII& Engine() { return SecondGeneration(manager->GetConstraintsIntegrator()); }
    const IStateInfoManager& States() { return *manager->GetStateInfoManagerPtr(); }
    bool Disabled(int feature) { return States().GetInterpretedState(Top(feature))->IsDisabled(); }
    // The disabled states of the values, in order.
    std::vector<bool> OptionsDisabled(int feature, std::initializer_list<int> values) {
        std::vector<ValueId> ids;
        for (int v : values) ids.push_back(V(v));
        std::vector<InterpretedState> states;
        CZString info, cbr;
        States().GetOptionInterpretedStates(Top(feature), ids, states, true, &info, &cbr);
        std::vector<bool> out;
        for (const InterpretedState& s : states) out.push_back(s.IsDisabled());
        return out;
    }

    PlainProductFacts facts;
    ProductStringLoader strings{facts};
    std::unique_ptr<DataModelManager> manager{
        new DataModelManager(DataModelIds::DM_MODE_DOCUMENT, CZString(u"/data/files"), strings, nullptr, false, false)};
    Source source;
};

}  // namespace kqcoretest
