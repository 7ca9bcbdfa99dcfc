// Generated from the feature table; plain constant data, do not edit by hand.
// Columns: number, keyword, value syntax, CPSS syntax, shape of the id, the
// twenty property values in row order, features with the same values.
#include "datamodel/datamodeldll/FeatureDictionaryRows.h"

namespace FeatureDictionaryRows {

namespace {

const int kSame372[] = {156};
const int kSame373[] = {158};
const int kSame575[] = {579, 591};
const int kSame579[] = {575, 591};
const int kSame591[] = {575, 579};
const int kSame162[] = {163, 177, 573, 191, 193, 803, 710};
const int kSame573[] = {163, 177, 162, 191, 193, 803, 710};
const int kSame163[] = {162, 177, 573, 191, 193, 803, 710};
const int kSame483[] = {539};
const int kSame539[] = {483};
const int kSame177[] = {162, 163, 573, 191, 193, 803, 710};
const int kSame193[] = {191, 162, 163, 177, 573, 710, 803};
const int kSame803[] = {191, 162, 163, 177, 573, 710, 193};
const int kSame168[] = {732, 747};
const int kSame732[] = {168, 747};
const int kSame747[] = {168, 732};
}  // namespace

const RowData kLanFaxRows[] = {
    {332, u"fax-out-col", 12, 416, Shape::kPlain, {1, 111, 23, 11, 32, 48, 52, 61, 71, 81, 91, 141, 151, 171, 181, 192, 101, 133, 212, 221}, nullptr, 0},
    {333, u"zdrv-lanfax-firsttime", 6, 402, Shape::kPlain, {1, 111, 21, 11, 32, 41, 51, 62, 72, 82, 92, 142, 152, 172, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {334, u"zdrv-lanfax-coversheet", 2, 403, Shape::kPlain, {1, 111, 21, 11, 32, 41, 52, 61, 71, 81, 91, 141, 151, 171, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {336, u"zdrv-lanfax-senderinfo", 2, 403, Shape::kPlain, {1, 111, 21, 11, 32, 41, 52, 61, 71, 81, 91, 141, 151, 171, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {337, u"confirmation-sheet", 2, 403, Shape::kPlain, {1, 111, 23, 11, 32, 48, 52, 61, 71, 81, 91, 141, 151, 171, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {335, u"zdrv-lanfax-recipientinfo", 2, 403, Shape::kPlain, {1, 111, 21, 11, 32, 41, 52, 61, 71, 81, 91, 141, 151, 171, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {345, u"zdrv-lanfax-prefix", 5, 405, Shape::kPlain, {1, 111, 21, 11, 32, 41, 52, 61, 71, 81, 91, 141, 151, 171, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {346, u"charge-number", 13, 411, Shape::kPlain, {1, 111, 23, 11, 32, 48, 52, 61, 71, 81, 91, 141, 151, 171, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {347, u"send-speed", 2, 403, Shape::kPlain, {1, 110, 23, 11, 32, 48, 52, 61, 71, 81, 91, 141, 151, 171, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {348, u"output-quality", 2, 403, Shape::kPlain, {1, 110, 23, 11, 32, 48, 52, 61, 71, 81, 91, 141, 151, 171, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {350, u"max-recipients-col-supported", 3, 401, Shape::kPlain, {1, 110, 21, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {341, u"lanfax-send", 2, 403, Shape::kPlain, {1, 111, 21, 11, 32, 41, 52, 61, 71, 81, 91, 141, 151, 171, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {342, u"lanfax-delay-hour", 5, 405, Shape::kPlain, {1, 111, 21, 11, 32, 41, 52, 61, 71, 81, 91, 141, 151, 171, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {343, u"lanfax-delay-minute", 5, 405, Shape::kPlain, {1, 111, 21, 11, 32, 41, 52, 61, 71, 81, 91, 141, 151, 171, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {344, u"lanfax-delay-am-pm", 2, 403, Shape::kPlain, {1, 111, 21, 11, 32, 41, 52, 61, 71, 81, 91, 141, 151, 171, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {353, u"zdrv-lanfax-persist-recipients", 6, 402, Shape::kPlain, {1, 111, 21, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {354, u"zdrv-lanfax-persist-coversheet-notes", 6, 402, Shape::kPlain, {1, 111, 21, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {351, u"zdrv-lanfax-add-duplicate-recipients-prompt", 6, 402, Shape::kPlain, {1, 111, 21, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {352, u"zdrv-lanfax-remove-recipient-prompt", 6, 402, Shape::kPlain, {1, 111, 21, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {363, u"zdrv-lanfax-coversheet-col", 12, 416, Shape::kPlain, {1, 111, 22, 11, 32, 41, 52, 61, 71, 81, 91, 141, 151, 171, 181, 192, 101, 133, 212, 221}, nullptr, 0},
    {364, u"zdrv-lanfax-coversheet-text", 5, 405, Shape::kPlain, {1, 111, 23, 11, 32, 41, 52, 61, 71, 81, 91, 141, 151, 171, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {366, u"zdrv-lanfax-coversheet-name", 5, 405, Shape::kPlain, {1, 111, 23, 11, 32, 41, 52, 61, 71, 81, 91, 141, 151, 171, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {367, u"zdrv-lanfax-coversheet-organization", 5, 405, Shape::kPlain, {1, 111, 23, 11, 32, 41, 52, 61, 71, 81, 91, 141, 151, 171, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {368, u"zdrv-lanfax-coversheet-voicenumber", 5, 405, Shape::kPlain, {1, 111, 23, 11, 32, 41, 52, 61, 71, 81, 91, 141, 151, 171, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {369, u"zdrv-lanfax-coversheet-faxnumber", 5, 405, Shape::kPlain, {1, 111, 23, 11, 32, 41, 52, 61, 71, 81, 91, 141, 151, 171, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {370, u"zdrv-lanfax-coversheet-email", 5, 405, Shape::kPlain, {1, 111, 23, 11, 32, 41, 52, 61, 71, 81, 91, 141, 151, 171, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {365, u"zdrv-lanfax-coversheet-watermark", 2, 406, Shape::kPlain, {1, 111, 23, 11, 32, 41, 52, 61, 71, 81, 91, 141, 151, 171, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {371, u"zdrv-lanfax-coversheet-notes", 5, 405, Shape::kPlain, {1, 111, 23, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {375, u"zdrv-lanfax-coversheet-media-size-x", 3, 401, Shape::kPlain, {1, 111, 23, 11, 32, 41, 51, 61, 71, 81, 91, 141, 151, 171, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {376, u"zdrv-lanfax-coversheet-media-size-y", 3, 401, Shape::kPlain, {1, 111, 23, 11, 32, 41, 51, 61, 71, 81, 91, 141, 151, 171, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {372, u"zdrv-lanfax-coversheet-watermark-drawmode", 2, 403, Shape::kPlain, {1, 111, 21, 11, 32, 41, 52, 61, 71, 81, 91, 141, 151, 171, 181, 195, 101, 131, 211, 221}, kSame372, 1},
    {373, u"zdrv-lanfax-coversheet-watermark-type", 2, 403, Shape::kPlain, {1, 111, 21, 11, 32, 41, 52, 61, 71, 81, 91, 141, 151, 171, 181, 195, 101, 131, 211, 221}, kSame373, 1},
    {374, u"zdrv-lanfax-coversheet-media-size", 2, 415, Shape::kPlain, {1, 111, 23, 11, 32, 41, 52, 61, 71, 81, 91, 141, 151, 171, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {823, u"sender-col", 12, 416, Shape::kPlain, {1, 111, 23, 11, 32, 48, 52, 61, 71, 82, 92, 142, 152, 172, 181, 192, 101, 133, 212, 221}, nullptr, 0},
    {377, u"recipients-col", 12, 432, Shape::kListNamedByKeyword, {1, 111, 21, 11, 32, 48, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 133, 212, 221}, nullptr, 0},
    {379, u"recipient-name", 5, 406, Shape::kPlain, {1, 111, 23, 11, 32, 48, 52, 62, 72, 82, 92, 142, 152, 172, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {380, u"destination-uri", 5, 407, Shape::kPlain, {1, 111, 21, 11, 32, 48, 52, 62, 72, 82, 92, 142, 152, 172, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {381, u"recipient-organization", 5, 406, Shape::kPlain, {1, 111, 23, 11, 32, 48, 52, 62, 72, 82, 92, 142, 152, 172, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {382, u"recipient-voice-phone-number", 5, 405, Shape::kPlain, {1, 111, 23, 11, 32, 48, 52, 62, 72, 82, 92, 142, 152, 172, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {384, u"recipient-mailbox-number", 3, 401, Shape::kPlain, {1, 111, 23, 11, 32, 48, 52, 62, 72, 82, 92, 142, 152, 172, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {383, u"recipient-email-address", 5, 423, Shape::kListNamedByKeyword, {1, 111, 23, 11, 32, 48, 52, 62, 72, 82, 92, 142, 152, 172, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {386, u"ldap-col", 12, 416, Shape::kPlain, {1, 111, 22, 11, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 133, 212, 221}, nullptr, 0},
    {388, u"ldap-primary-host", 5, 406, Shape::kPlain, {1, 111, 23, 11, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {389, u"ldap-primary-port", 3, 401, Shape::kPlain, {1, 111, 23, 11, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {390, u"ldap-backup-host", 5, 406, Shape::kPlain, {1, 111, 23, 11, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {391, u"ldap-backup-port", 3, 401, Shape::kPlain, {1, 111, 23, 11, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {392, u"ldap-server-type", 2, 415, Shape::kPlain, {1, 111, 23, 11, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {394, u"ldap-search-root", 5, 406, Shape::kPlain, {1, 111, 23, 11, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {395, u"ldap-login-name", 5, 406, Shape::kPlain, {1, 111, 23, 11, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {396, u"ldap-lookup-name", 5, 406, Shape::kPlain, {1, 111, 23, 11, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {397, u"ldap-email-address", 5, 406, Shape::kPlain, {1, 111, 23, 11, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {398, u"ldap-lookup-phone", 5, 406, Shape::kPlain, {1, 111, 23, 11, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {399, u"ldap-home", 5, 406, Shape::kPlain, {1, 111, 23, 11, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {400, u"ldap-business-office", 5, 406, Shape::kPlain, {1, 111, 23, 11, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {401, u"ldap-city", 5, 406, Shape::kPlain, {1, 111, 23, 11, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {402, u"ldap-state", 5, 406, Shape::kPlain, {1, 111, 23, 11, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {403, u"ldap-zip", 5, 406, Shape::kPlain, {1, 111, 23, 11, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {404, u"ldap-country", 5, 406, Shape::kPlain, {1, 111, 23, 11, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {405, u"ldap-fax-number", 5, 406, Shape::kPlain, {1, 111, 23, 11, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {900, u"ldap-backup-ipv4", 5, 406, Shape::kPlain, {1, 110, 23, 13, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {901, u"ldap-backup-ipv6", 5, 406, Shape::kPlain, {1, 110, 23, 13, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {902, u"ldap-primary-ipv4", 5, 406, Shape::kPlain, {1, 110, 23, 13, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {903, u"ldap-primary-ipv6", 5, 406, Shape::kPlain, {1, 110, 23, 13, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {904, u"ldap-server-login-name", 5, 406, Shape::kPlain, {1, 110, 23, 13, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {905, u"ldap-server-password", 5, 406, Shape::kPlain, {1, 110, 23, 13, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
};
const std::size_t kLanFaxRowsCount = sizeof(kLanFaxRows) / sizeof(kLanFaxRows[0]);

const RowData kMediaRows[] = {
    {477, u"zdrv-effective-col", 12, 416, Shape::kPlain, {1, 111, 21, 11, 32, 41, 52, 61, 71, 81, 91, 142, 152, 172, 181, 192, 101, 133, 212, 221}, nullptr, 0},
    {478, u"zdrv-application-col", 12, 416, Shape::kPlain, {1, 111, 23, 11, 32, 41, 52, 61, 71, 82, 92, 142, 152, 172, 181, 192, 101, 133, 212, 221}, nullptr, 0},
    {704, u"zdrv-watermark-col", 12, 416, Shape::kPlain, {1, 111, 23, 11, 32, 41, 52, 61, 71, 81, 91, 141, 151, 171, 181, 192, 101, 133, 212, 221}, nullptr, 0},
    {705, u"zdrv-watermark-col-context", 12, 416, Shape::kPlain, {1, 111, 22, 13, 32, 41, 52, 62, 72, 82, 92, 141, 151, 172, 181, 194, 101, 134, 212, 221}, nullptr, 0},
    {575, u"zdrv-active-named-paper-list", 2, 403, Shape::kPlain, {1, 111, 23, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, kSame575, 2},
    {579, u"zdrv-named-paper-list-origin", 2, 403, Shape::kPlain, {1, 111, 22, 11, 32, 41, 52, 61, 71, 81, 91, 141, 151, 171, 181, 192, 101, 131, 211, 221}, kSame579, 2},
    {591, u"zdrv-named-paper-list-preference", 2, 403, Shape::kPlain, {1, 111, 23, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, kSame591, 2},
    {162, u"media", 2, 415, Shape::kPlain, {1, 110, 23, 11, 32, 48, 52, 61, 71, 81, 91, 141, 151, 171, 181, 192, 101, 131, 211, 222}, kSame162, 7},
    {572, u"zdrv-use-media-by-name", 6, 402, Shape::kPlain, {1, 111, 21, 11, 32, 41, 52, 61, 71, 82, 92, 141, 151, 171, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {573, u"zdrv-media-or-media-key-name", 2, 415, Shape::kPlain, {1, 111, 23, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, kSame573, 7},
    {210, u"media-col", 12, 416, Shape::kPlain, {1, 110, 23, 11, 32, 48, 52, 61, 71, 81, 91, 141, 151, 171, 185, 192, 101, 133, 213, 222}, nullptr, 0},
    {163, u"media-key", 2, 415, Shape::kPlain, {1, 110, 23, 11, 32, 47, 52, 61, 71, 81, 91, 141, 151, 171, 185, 192, 101, 131, 211, 221}, kSame163, 7},
    {174, u"media-color", 2, 415, Shape::kPlain, {1, 110, 23, 11, 32, 48, 52, 61, 71, 81, 91, 141, 151, 171, 185, 192, 101, 131, 211, 221}, nullptr, 0},
    {175, u"media-type", 2, 415, Shape::kPlain, {1, 110, 23, 11, 32, 48, 52, 61, 71, 81, 91, 141, 151, 171, 185, 192, 101, 131, 211, 221}, nullptr, 0},
    {184, u"media-pre-printed", 2, 415, Shape::kPlain, {1, 110, 23, 11, 32, 48, 52, 61, 71, 81, 91, 141, 151, 171, 185, 192, 101, 131, 211, 221}, nullptr, 0},
    {185, u"media-recycled", 2, 415, Shape::kPlain, {1, 110, 23, 11, 32, 48, 52, 61, 71, 81, 91, 141, 151, 171, 185, 192, 101, 131, 211, 221}, nullptr, 0},
    {176, u"media-order-count", 3, 401, Shape::kPlain, {1, 110, 23, 11, 32, 48, 52, 61, 71, 81, 91, 141, 151, 171, 185, 192, 101, 131, 211, 221}, nullptr, 0},
    {178, u"media-hole-count", 2, 401, Shape::kPlain, {1, 110, 23, 11, 32, 48, 52, 61, 71, 81, 91, 141, 151, 171, 185, 192, 101, 131, 211, 221}, nullptr, 0},
    {859, u"zdrv-bypass-tray-media-type", 2, 415, Shape::kPlain, {1, 110, 23, 11, 32, 41, 52, 61, 71, 81, 91, 141, 151, 171, 185, 192, 101, 131, 211, 221}, nullptr, 0},
    {443, u"zdrv-media-sides-coated", 2, 415, Shape::kPlain, {1, 110, 23, 11, 32, 41, 52, 61, 71, 81, 91, 141, 151, 171, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {444, u"zdrv-media-coating", 2, 415, Shape::kPlain, {1, 110, 23, 11, 32, 41, 52, 61, 71, 81, 91, 141, 151, 171, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {180, u"media-front-coating", 2, 415, Shape::kPlain, {1, 110, 23, 11, 32, 48, 52, 61, 71, 81, 91, 141, 151, 171, 185, 192, 101, 131, 211, 221}, nullptr, 0},
    {181, u"media-back-coating", 2, 415, Shape::kPlain, {1, 110, 23, 11, 32, 48, 52, 61, 71, 81, 91, 141, 151, 171, 185, 192, 101, 131, 211, 221}, nullptr, 0},
    {179, u"media-weight-metric", 3, 401, Shape::kPlain, {1, 110, 23, 11, 32, 48, 52, 61, 71, 81, 91, 141, 151, 171, 185, 192, 101, 131, 211, 221}, nullptr, 0},
    {483, u"zdrv-media-weight-option", 2, 415, Shape::kPlain, {1, 111, 23, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, kSame483, 1},
    {539, u"zdrv-media-weight-depiction", 2, 403, Shape::kPlain, {1, 110, 22, 12, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, kSame539, 1},
    {540, u"zdrv-media-weight-groups", 3, 401, Shape::kPlain, {1, 110, 22, 12, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {177, u"media-description", 2, 406, Shape::kPlain, {1, 110, 23, 11, 32, 48, 52, 61, 71, 81, 91, 141, 151, 171, 185, 192, 101, 131, 211, 221}, kSame177, 7},
    {193, u"input-tray", 2, 415, Shape::kPlain, {1, 110, 23, 11, 32, 48, 52, 61, 71, 81, 91, 141, 151, 171, 181, 192, 101, 131, 211, 222}, kSame193, 7},
    {803, u"zdrv-input-tray-no-parent-deprecated", 2, 415, Shape::kPlain, {1, 110, 23, 11, 32, 41, 52, 61, 71, 81, 91, 141, 151, 171, 181, 192, 101, 131, 211, 222}, kSame803, 7},
    {164, u"media-size", 12, 416, Shape::kPlain, {1, 110, 23, 11, 32, 48, 52, 61, 71, 81, 91, 141, 151, 171, 185, 192, 101, 133, 213, 221}, nullptr, 0},
    {168, u"zdrv-media-size-option", 2, 415, Shape::kPlain, {1, 111, 23, 11, 32, 41, 52, 61, 71, 81, 91, 141, 151, 171, 181, 195, 101, 131, 211, 221}, kSame168, 2},
    {732, u"media-size-name", 2, 415, Shape::kPlain, {1, 110, 23, 11, 32, 48, 52, 61, 71, 81, 91, 141, 151, 171, 185, 192, 101, 131, 211, 221}, kSame732, 2},
    {747, u"zdrv-last-ui-app-media-size-option", 2, 415, Shape::kPlain, {1, 111, 23, 11, 32, 41, 52, 61, 71, 82, 92, 142, 152, 172, 181, 195, 101, 131, 211, 221}, kSame747, 2},
    {751, u"zdrv-honor-output-size", 2, 415, Shape::kPlain, {1, 111, 21, 11, 32, 41, 52, 61, 71, 81, 91, 142, 152, 172, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {480, u"zdrv-media-size-ms-id", 3, 401, Shape::kPlain, {1, 111, 23, 11, 32, 41, 52, 61, 71, 81, 91, 141, 151, 171, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {481, u"zdrv-media-size-ms-form-name", 5, 406, Shape::kPlain, {1, 111, 23, 11, 32, 41, 52, 61, 71, 81, 91, 141, 151, 171, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {172, u"x-dimension", 4, 413, Shape::kPlain, {1, 110, 21, 11, 32, 48, 52, 61, 71, 81, 91, 141, 151, 171, 185, 195, 101, 131, 211, 221}, nullptr, 0},
    {173, u"y-dimension", 4, 413, Shape::kPlain, {1, 110, 21, 11, 32, 48, 52, 61, 71, 81, 91, 141, 151, 171, 185, 195, 101, 131, 211, 221}, nullptr, 0},
    {434, u"zdrv-media-size-custom-width", 4, 413, Shape::kPlain, {1, 111, 21, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {435, u"zdrv-media-size-custom-length", 4, 413, Shape::kPlain, {1, 111, 21, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {436, u"zdrv-media-size-custom-units", 2, 403, Shape::kPlain, {1, 111, 21, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {437, u"zdrv-media-size-custom-name", 5, 406, Shape::kPlain, {1, 111, 21, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {182, u"media-tooth", 2, 415, Shape::kPlain, {1, 110, 23, 11, 32, 48, 52, 61, 71, 81, 91, 141, 151, 171, 185, 192, 101, 131, 211, 221}, nullptr, 0},
    {183, u"media-grain", 2, 415, Shape::kPlain, {1, 110, 23, 11, 32, 48, 52, 61, 71, 81, 91, 141, 151, 171, 185, 192, 101, 131, 211, 221}, nullptr, 0},
    {238, u"zdrv-media-size-units", 2, 403, Shape::kPlain, {1, 111, 23, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {567, u"media-col-database", 12, 432, Shape::kList, {1, 111, 22, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 186, 195, 101, 133, 212, 221}, nullptr, 0},
    {569, u"zdrv-user-paper-col", 12, 416, Shape::kPlain, {1, 111, 22, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 182, 195, 101, 133, 212, 221}, nullptr, 0},
    {578, u"media-info", 5, 405, Shape::kPlain, {1, 111, 22, 11, 32, 48, 52, 62, 72, 82, 92, 142, 152, 172, 184, 192, 101, 131, 211, 221}, nullptr, 0},
    {842, u"media-info-priv", 5, 405, Shape::kPlain, {1, 111, 22, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 184, 192, 101, 131, 211, 221}, nullptr, 0},
    {580, u"zdrv-named-paper-size-preference", 6, 402, Shape::kPlain, {1, 111, 23, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {581, u"zdrv-named-paper-type-preference", 6, 402, Shape::kPlain, {1, 111, 23, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {582, u"zdrv-named-paper-color-preference", 6, 402, Shape::kPlain, {1, 111, 23, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {583, u"zdrv-named-paper-punch-preference", 6, 402, Shape::kPlain, {1, 111, 23, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {584, u"zdrv-named-paper-weight-preference", 6, 402, Shape::kPlain, {1, 111, 23, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {585, u"zdrv-named-paper-sides-preference", 6, 402, Shape::kPlain, {1, 111, 23, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {586, u"zdrv-named-paper-coating-preference", 6, 402, Shape::kPlain, {1, 111, 23, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {587, u"zdrv-named-paper-uncoated-preference", 6, 402, Shape::kPlain, {1, 111, 23, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {588, u"zdrv-named-paper-grain-preference", 6, 402, Shape::kPlain, {1, 111, 23, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {589, u"zdrv-named-paper-description-preference", 6, 402, Shape::kPlain, {1, 111, 23, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {590, u"zdrv-named-paper-comment-preference", 6, 402, Shape::kPlain, {1, 111, 23, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {597, u"zdrv-new-edit-named-paper-col", 12, 416, Shape::kPlain, {1, 111, 22, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 133, 213, 221}, nullptr, 0},
};
const std::size_t kMediaRowsCount = sizeof(kMediaRows) / sizeof(kMediaRows[0]);

}  // namespace FeatureDictionaryRows
