// Generated capability rows: block 3, accounting, device facts and installable options (94 rows).
// Plain constant data; CapabilityDictionary adds the rows in this order.
#include "datamodel/datamodeldll/CapabilityDictionaryRows.h"

namespace CapabilityDictionaryRows {

namespace {
using namespace DataModelIds;
using AV = AttributeValue;
using CS = CpssSyntax;
const CapabilityRowData::Shape kBasic = CapabilityRowData::kBasic;
const CapabilityRowData::Shape kListOfValues = CapabilityRowData::kListOfValues;

const CapabilityRowData kRows[] = {
    {239, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "job-accounting-system-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_CPSS_DEFINED},
    {240, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-dev-accounting-prompt-option-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {241, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-dev-accounting-save-ids-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {242, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-dev-accounting-mask-user-id-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {243, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-dev-accounting-mask-account-id-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {2329, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-priv-ui-job-accounting-user-id-edit-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {911, CAPTYPE_SUPPORTED_FEATURES, kListOfValues, "host-address-col-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_CPSS_DEFINED},
    {913, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "host-address-type-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_CPSS_DEFINED},
    {914, CAPTYPE_IS_SUPPORTED, kBasic, "host-address-supported", AV::AVTE_BOOLEAN, CS::ECPSS_BOOLEAN, ESS_CPSS_DEFINED},
    {914, CAPTYPE_SUPPORTED_CHARS, kBasic, "host-address-characters-supported", AV::AVTE_STRING, CS::ECPSS_TEXT, ESS_CPSS_DEFINED},
    {914, CAPTYPE_INT_RANGE, kBasic, "host-address-length", AV::AVTE_RANGEOFINTEGER, CS::ECPSS_RANGE, ESS_CPSS_DEFINED},
    {571, CAPTYPE_INT_RANGE, kBasic, "zdrv-device-bidi-refresh-rate-supported", AV::AVTE_RANGEOFINTEGER, CS::ECPSS_RANGE, ESS_DRIVER_DEFINED},
    {246, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "job-account-type-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_CPSS_DEFINED},
    {248, CAPTYPE_INT_RANGE, kBasic, "zdrv-device-printermem-supported", AV::AVTE_RANGEOFINTEGER, CS::ECPSS_RANGE, ESS_DRIVER_DEFINED},
    {249, CAPTYPE_INT_RANGE, kBasic, "zdrv-device-printrate-supported", AV::AVTE_RANGEOFINTEGER, CS::ECPSS_RANGE, ESS_DRIVER_DEFINED},
    {250, CAPTYPE_INT_RANGE, kBasic, "zdrv-device-printrateppm-supported", AV::AVTE_RANGEOFINTEGER, CS::ECPSS_RANGE, ESS_DRIVER_DEFINED},
    {251, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-device-printrateunit-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {252, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-device-staple-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {255, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-printer-name-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD_OR_NAME, ESS_DRIVER_DEFINED},
    {255, CAPTYPE_INT_RANGE, kBasic, "zdrv-printer-name-length", AV::AVTE_RANGEOFINTEGER, CS::ECPSS_RANGE, ESS_DRIVER_DEFINED},
    {256, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-device-bidi-communication-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {257, CAPTYPE_INT_RANGE, kBasic, "zdrv-device-bidi-ip-address-supported", AV::AVTE_RANGEOFINTEGER, CS::ECPSS_RANGE, ESS_DRIVER_DEFINED},
    {259, CAPTYPE_INT_RANGE, kBasic, "zdrv-device-bidi-snmp-read-community-name-supported", AV::AVTE_RANGEOFINTEGER, CS::ECPSS_RANGE, ESS_DRIVER_DEFINED},
    {260, CAPTYPE_INT_RANGE, kBasic, "zdrv-device-bidi-snmp-write-community-name-supported", AV::AVTE_RANGEOFINTEGER, CS::ECPSS_RANGE, ESS_DRIVER_DEFINED},
    {262, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-device-optional-trays-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {653, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-device-optional-hcf-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {263, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-device-optional-finisher-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {264, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-device-optional-hole-punch-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {651, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-device-optional-tri-fold-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {265, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-device-optional-booklet-module-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {766, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-device-optional-booklet-finishing-unit-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {773, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-device-optional-2-hole-punch-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {774, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-device-optional-3-hole-punch-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {775, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-device-optional-4-hole-punch-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {768, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-device-optional-fold-unit-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {266, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-device-optional-lanfax-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {267, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-device-optional-job-storage-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {268, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-device-optional-memory-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {269, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-device-optional-vantra-feature-set-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {270, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-device-optional-hard-drive-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {271, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-device-optional-duplex-unit-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {272, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-cover-options-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {273, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-insert-options-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {274, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-saved-job-disk-avail-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {275, CAPTYPE_SUPPORTED_FEATURES, kListOfValues, "active-job-status-col-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_CPSS_DEFINED},
    {276, CAPTYPE_SUPPORTED_FEATURES, kListOfValues, "completed-job-status-col-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_CPSS_DEFINED},
    {277, CAPTYPE_INT_RANGE, kBasic, "zdrv-job-id-supported", AV::AVTE_RANGEOFINTEGER, CS::ECPSS_RANGE, ESS_DRIVER_DEFINED},
    {278, CAPTYPE_IS_SUPPORTED, kBasic, "job-originating-user-name-supported", AV::AVTE_BOOLEAN, CS::ECPSS_BOOLEAN, ESS_CPSS_DEFINED},
    {278, CAPTYPE_INT_RANGE, kBasic, "job-originating-user-name-length", AV::AVTE_RANGEOFINTEGER, CS::ECPSS_RANGE, ESS_CPSS_DEFINED},
    {279, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "job-state-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_ENUM, ESS_CPSS_DEFINED},
    {281, CAPTYPE_INT_RANGE, kBasic, "job-copies-supported", AV::AVTE_RANGEOFINTEGER, CS::ECPSS_RANGE, ESS_CPSS_DEFINED},
    {282, CAPTYPE_INT_RANGE, kBasic, "zdrv-job-submit-time-supported", AV::AVTE_RANGEOFINTEGER, CS::ECPSS_RANGE, ESS_DRIVER_DEFINED},
    {283, CAPTYPE_INT_RANGE, kBasic, "zdrv-job-complete-time-supported", AV::AVTE_RANGEOFINTEGER, CS::ECPSS_RANGE, ESS_DRIVER_DEFINED},
    {284, CAPTYPE_INT_RANGE, kBasic, "zdrv-job-string-identifier-supported", AV::AVTE_RANGEOFINTEGER, CS::ECPSS_RANGE, ESS_DRIVER_DEFINED},
    {291, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-paper-mismatch-resolution-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {293, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "undefined-spot-color-images-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD_OR_NAME, ESS_CPSS_DEFINED},
    {293, CAPTYPE_INT_RANGE, kBasic, "undefined-spot-color-images-length", AV::AVTE_RANGEOFINTEGER, CS::ECPSS_RANGE, ESS_CPSS_DEFINED},
    {294, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "undefined-spot-color-graphics-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD_OR_NAME, ESS_CPSS_DEFINED},
    {294, CAPTYPE_INT_RANGE, kBasic, "undefined-spot-color-graphics-length", AV::AVTE_RANGEOFINTEGER, CS::ECPSS_RANGE, ESS_CPSS_DEFINED},
    {295, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "undefined-spot-color-text-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD_OR_NAME, ESS_CPSS_DEFINED},
    {295, CAPTYPE_INT_RANGE, kBasic, "undefined-spot-color-text-length", AV::AVTE_RANGEOFINTEGER, CS::ECPSS_RANGE, ESS_CPSS_DEFINED},
    {675, CAPTYPE_SUPPORTED_FEATURES, kListOfValues, "zdrv-custom-config-color-adjustments-col-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {311, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-margins-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {813, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-booklet-margins-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {312, CAPTYPE_INT_RANGE, kBasic, "zdrv-booklet-gutter-dimension-x-supported", AV::AVTE_RANGEOFINTEGER, CS::ECPSS_RANGE, ESS_DRIVER_DEFINED},
    {313, CAPTYPE_INT_RANGE, kBasic, "zdrv-booklet-gutter-creep-x-supported", AV::AVTE_RANGEOFINTEGER, CS::ECPSS_RANGE, ESS_DRIVER_DEFINED},
    {314, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-ui-finshing-simple-staple-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {315, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-ui-finshing-hole-punch-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {316, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-ui-finshing-simple-fold-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {317, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-ui-finshing-1-staple-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {318, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-ui-finshing-center-staple-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {319, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-ui-finshing-2-staples-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {320, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-ui-finshing-2-hole-punch-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {321, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-ui-finshing-3-hole-punch-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {322, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-ui-finshing-4-hole-punch-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {323, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-ui-finshing-fold-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {324, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-ui-finshing-z-fold-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {325, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-ui-finshing-custom-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_NAME, ESS_DRIVER_DEFINED},
    {325, CAPTYPE_INT_RANGE, kBasic, "zdrv-ui-finshing-custom-length", AV::AVTE_RANGEOFINTEGER, CS::ECPSS_RANGE, ESS_DRIVER_DEFINED},
    {326, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-ui-finshing-bind-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {327, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-ui-finshing-multi-staple-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {328, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-ui-finshing-multi-punch-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {802, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-ui-finshing-multi-z-fold-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {761, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-ui-coil-punch-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {762, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-ui-booklet-trim-units-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {661, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-staple-position-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {231, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-driver-pdl-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {650, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-driver-renderer-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {285, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-printer-controller-family-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {543, CAPTYPE_INT_RANGE, kBasic, "zdrv-printer-product-uid-supported", AV::AVTE_RANGEOFINTEGER, CS::ECPSS_RANGE, ESS_DRIVER_DEFINED},
    {542, CAPTYPE_INT_RANGE, kBasic, "zdrv-printer-model-id-supported", AV::AVTE_RANGEOFINTEGER, CS::ECPSS_RANGE, ESS_DRIVER_DEFINED},
    {544, CAPTYPE_INT_RANGE, kBasic, "zdrv-printer-model-version-supported", AV::AVTE_RANGEOFINTEGER, CS::ECPSS_RANGE, ESS_DRIVER_DEFINED},
    {607, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-printer-company-name-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
    {253, CAPTYPE_SUPPORTED_VALUES, kListOfValues, "zdrv-inbox-supported", AV::AVTE_OPTION, CS::ECPSS_1SETOF_KEYWORD, ESS_DRIVER_DEFINED},
};
}  // namespace

const CapabilityRowData* Block3(std::size_t& count) {
    count = sizeof(kRows) / sizeof(kRows[0]);
    return kRows;
}

}  // namespace CapabilityDictionaryRows
