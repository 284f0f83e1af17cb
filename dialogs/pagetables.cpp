/*
 * Holds the tables that say which record field goes into which control, and by which rule. Each
 * array stays private to this file and is published as a span, which a page constructor hands to
 * DetailPage; that class reads the rows when the page is initialised and again when data is
 * exchanged. Fields are plain ints in a row, so the compiler does not notice an index taken from
 * the wrong record type. Rows with BoxRule::Empty carry -1, which must not reach a field lookup,
 * and DetailPage tests the rule first for that reason.
 */
#include "dialogs/pagetables.h"

#include "model/activityrecord.h"
#include "model/configurationrecord.h"
#include "model/employeerecord.h"
#include "model/orderrecord.h"
#include "model/plannedactivityrecord.h"

namespace dorvane {
namespace {

using R = BoxRule;
using O = COrderRecord;
using A = CActivityRecord;
using P = CPlannedActivityRecord;
using C = CConfigurationRecord;
using E = CEmployeeRecord;

// COrder1 "General"
constexpr DetailBox kOrderGeneralTable[] = {
    {1287, O::kOrderNumber, R::Text},
    {1333, O::kOrderTextLine, R::Text},
    {1280, O::kStatus, R::Status},
    {1002, O::kConfiguration, R::Text},
    {1281, -1, R::Empty},
    {1266, O::kSoldToPartner, R::Text},
    {1267, O::kSoldToPartnerName, R::Text},
    {1282, O::kProject, R::Text},
    {1268, -1, R::Empty},
    {1269, O::kServiceCenter, R::Text},
    {1283, O::kServiceCenterDescription, R::Text},
    {1270, O::kEngineerCode, R::Text},
    {1284, O::kEngineerName, R::Text},
    {1436, O::kEmergency, R::CheckOne},
    {1427, O::kPageFrequency, R::Text},
    {1271, O::kInterrupted, R::CheckOne},
    {1275, O::kInterruptionReasonCode, R::Text},
    {1462, O::kInterruptionReasonText, R::Text},
    {1273, O::kBlocked, R::CheckOne},
    {1274, -1, R::Empty},
    {1276, O::kCancelReason, R::Text},
    {1277, O::kCancelDate, R::Text},
    {1241, O::kCancelTextExists, R::CheckNonzero},
    {1140, O::kOrderTextExists, R::CheckNonzero},
};

// COrder2 "Times"
constexpr DetailBox kOrderTimesTable[] = {
    {1285, O::kOrderNumber, R::Text},     {1333, O::kOrderTextLine, R::Text},
    {1286, O::kStatus, R::Status},        {1002, O::kOrderDate, R::Time},
    {1465, O::kDurationUnit, R::Unit},    {1288, O::kOrderDuration, R::Text},
    {1292, O::kOvertime, R::CheckOne},    {1466, O::kDurationUnit, R::Unit},
    {1289, O::kTravelDuration, R::Text},  {1293, O::kRescheduleWithDetail, R::CheckOne},
    {1256, O::kPlannedStart, R::Time},    {1257, O::kPlannedFinish, R::Time},
    {1261, O::kEarliestStart, R::Time},   {1291, O::kLatestFinish, R::Time},
    {1146, O::kAppointment, R::CheckOne}, {1427, O::kDispatchTime, R::Time},
    {1295, O::kTravelStart, R::Time},     {1260, O::kExecutionStart, R::Time},
    {1259, O::kExecutionFinish, R::Time},
};

// COrder3 "Sales"
constexpr DetailBox kOrderSalesTable[] = {
    {1287, O::kOrderNumber, R::Text},
    {1333, O::kOrderTextLine, R::Text},
    {1280, O::kStatus, R::Status},
    {1266, O::kSoldToPartner, R::Text},
    {1426, O::kSoldToPartnerName, R::Text},
    {1298, O::kSoldToAddressCode, R::Text},
    {1413, O::kSoldToAddressLine1, R::Text},
    {1002, O::kSoldToAddressLine2, R::Text},
    {1299, O::kSoldToContact, R::Text},
    {1414, O::kSoldToContactName, R::Text},
    {1307, O::kReferenceA, R::Text},
    {1308, O::kReferenceB, R::Text},
    {1301, O::kSalesRepresentative, R::Text},
    {1306, -1, R::Empty},
    {1302, O::kLinesOfBusiness, R::Text},
    {1303, O::kSalesPriceList, R::Text},
    {1304, O::kServiceContract, R::Text},
    {1305, O::kOrderQuotation, R::Text},
};

// COrder4 "Extern"
constexpr DetailBox kOrderExternTable[] = {
    {1287, O::kOrderNumber, R::Text},
    {1333, O::kOrderTextLine, R::Text},
    {1280, O::kStatus, R::Status},
    {1002, O::kShipToPartner, R::Text},
    {1415, O::kShipToPartnerName, R::Text},
    {1309, O::kShipToAddressCode, R::Text},
    {1416, O::kShipToAddress, R::Text},
    {1310, O::kShipToContact, R::Text},
    {1417, O::kShipToContactName, R::Text},
    {1315, O::kLocationAddressCode, R::TrimmedText},
    {1395, O::kLocationName, R::Text, O::kLocationAddressCode},
    {1396, O::kLocationAddress, R::Text, O::kLocationAddressCode},
    {1406, O::kLocationAddressShort, R::Text, O::kLocationAddressCode},
    {1397, O::kLocationCity, R::Text, O::kLocationAddressCode},
    {1316, O::kServiceArea, R::Text},
    {1313, O::kServiceAreaDescription, R::Text},
    {1311, O::kServiceCar, R::Text},
    {1312, O::kServiceCarDescription, R::Text},
    {1314, O::kBlankOrderSheet, R::Text},
};

// COrder5 "Invoicing"
constexpr DetailBox kOrderInvoicingTable[] = {
    {1287, O::kOrderNumber, R::Text},
    {1333, O::kOrderTextLine, R::Text},
    {1280, O::kStatus, R::Status},
    {1002, O::kInvoiceToPartner, R::Text},
    {1418, O::kInvoiceToPartnerName, R::Text},
    {1317, O::kInvoiceToAddressCode, R::Text},
    {1419, O::kInvoiceToAddressLine1, R::Text},
    {1425, O::kInvoiceToAddressLine2, R::Text},
    {1318, O::kInvoiceToContact, R::Text},
    {1420, O::kInvoiceToContactName, R::Text},
    {1322, O::kTermsOfPayment, R::Text},
    {1319, O::kLatePaymentSurcharge, R::Text},
    {1320, O::kTotalInvoice, R::CheckOne},
    {1242, O::kInvoiceTextExists, R::CheckNonzero},
};

// COrder6 "Financials"
constexpr DetailBox kOrderFinancialsTable[] = {
    {1287, O::kOrderNumber, R::Text},       {1333, O::kOrderTextLine, R::Text},
    {1280, O::kStatus, R::Status},          {1002, O::kCurrency, R::Text},
    {1323, O::kCurrencyRate, R::Text},      {1427, O::kCurrencyRateFactor, R::Text},
    {1324, O::kCurrencyRateUnit, R::Text},  {1331, O::kRateMethod, R::Text},
    {1332, O::kCountry, R::Text},           {1326, O::kTax, R::CheckOne},
    {1325, O::kTaxCode, R::Text},           {1327, O::kPayByPartner, R::Text},
    {1422, O::kPayByPartnerName, R::Text},  {1328, O::kPayByAddressCode, R::Text},
    {1421, O::kPayByAddressLine1, R::Text}, {1423, O::kPayByAddressLine2, R::Text},
    {1330, O::kPayByContact, R::Text},      {1424, O::kPayByContactName, R::Text},
};

// CActivity1 "General"
constexpr DetailBox kActivityGeneralTable[] = {
    {1199, A::kOrderNumber, R::Text},
    {1200, A::kOrderDataLong, R::Text},
    {1201, A::kOrderDataShort, R::Text},
    {1203, A::kActivityLine, R::Text},
    {1202, A::kStatus, R::Status},
    {1427, A::kEngineerDescription, R::Text},
    {1132, A::kReferenceActivity, R::Text},
    {1135, A::kDescription, R::Text},
    {1136, A::kSearchArgument, R::Text},
    {1140, A::kActivityTextExists, R::CheckNonzero},
    {1137, A::kServiceType, R::Text},
    {1139, A::kActivityGroup, R::Text},
    {1325, A::kTaxCode, R::Text},
    {1002, A::kConfiguration, R::Text},
    {1141, A::kObject, R::Text},
    {1142, A::kObjectNumber, R::Text},
    {1207, A::kModel, R::Text},
    {1208, -1, R::Empty},
    {1160, -1, R::Empty},
    {1145, A::kDowntimeRatio, R::Text},
};

// CActivity2 "Times"
constexpr DetailBox kActivityTimesTable[] = {
    {1211, A::kOrderNumber, R::Text},     {1213, A::kOrderDataLong, R::Text},  {1214, -1, R::Empty},
    {1212, A::kActivityLine, R::Text},    {1215, A::kStatus, R::Status},       {1002, A::kEngineerDescription, R::Text},
    {1427, A::kDurationUnit, R::Unit},    {1255, A::kDuration, R::Text},       {1256, A::kPlannedStart, R::Time},
    {1257, A::kPlannedFinish, R::Time},   {1261, A::kEarliestStart, R::Time},  {1291, A::kLatestFinish, R::Time},
    {1146, A::kAppointment, R::CheckOne}, {1260, A::kExecutionStart, R::Time}, {1259, A::kExecutionFinish, R::Time},
    {1258, A::kCoverageTime, R::Time},
};

// CActivity3 "Requirements"
constexpr DetailBox kActivityRequirementsTable[] = {
    {1223, A::kOrderNumber, R::Text},
    {1224, A::kOrderDataLong, R::Text},
    {1226, A::kOrderDataShort, R::Text},
    {1225, A::kActivityLine, R::Text},
    {1227, A::kStatus, R::Status},
    {1002, A::kBuyFromPartner, R::Text},
    {1216, A::kServiceCostItem, R::Text},
    {1217, -1, R::Empty},
    {1218, -1, R::Empty},
    {1219, -1, R::Empty},
    {1175, A::kRequiredSkill1, R::Text},
    {1178, A::kRequiredSkill1Description, R::Text},
    {1176, A::kRequiredSkill2, R::Text},
    {1179, A::kRequiredSkill2Description, R::Text},
    {1177, A::kRequiredSkill3, R::Text},
    {1133, A::kRequiredSkill3Description, R::Text},
    {1171, A::kChecklist, R::Text},
    {1263, A::kPlannedActivity, R::Text},
    {1264, A::kFieldChangeOrder, R::Text},
};

// CActivity4 "Actuals"
constexpr DetailBox kActivityActualsTable[] = {
    {1231, A::kOrderNumber, R::Text},
    {1232, A::kOrderDataLong, R::Text},
    {1233, A::kOrderDataShort, R::Text},
    {1235, A::kActivityLine, R::Text},
    {1234, A::kStatus, R::Status},
    {1188, A::kChangeMethod, R::Text},
    {1189, A::kFormerObject, R::Text},
    {1190, A::kFormerObjectNumber, R::Text},
    {1191, A::kNewObject, R::Text},
    {1192, A::kNewObjectNumber, R::Text},
    {1251, A::kMainCounterActualValue, R::Text},
    {1157, A::kMeasurementType, R::Text},
    {1252, A::kActualValueI, R::Text},
    {1253, A::kNormValueI, R::Text},
    {1254, A::kActualValueD, R::Text},
    {1159, A::kNormValueD, R::Text},
};

// CActivity5 "Call"
constexpr DetailBox kActivityCallTable[] = {
    {1236, A::kOrderNumber, R::Text},
    {1237, A::kOrderDataLong, R::Text},
    {1238, A::kOrderDataShort, R::Text},
    {1240, A::kActivityLine, R::Text},
    {1239, A::kStatus, R::Status},
    {1250, A::kCall, R::Text},
    {1249, A::kResponseTime, R::Text},
    {1248, A::kProblemPriority, R::Text},
    {1247, A::kCustomerPriority, R::Text},
    {1246, A::kObjectPriority, R::Text},
    {1245, -1, R::Empty},
    {1244, A::kProblem, R::Text},
    {1243, A::kSolution, R::Text},
    {1242, A::kCallTextExists, R::CheckNonzero},
    {1241, A::kSolutionTextExists, R::CheckNonzero},
};

// CPlannedActivity1 "General"
constexpr DetailBox kPlannedGeneralTable[] = {
    {1002, P::kConfiguration, R::Text},
    {1133, -1, R::Empty},
    {1132, P::kActivity, R::Text},
    {1134, P::kActivityNumber, R::Text},
    {1135, P::kDescription, R::Text},
    {1136, P::kSearchArgument, R::Text},
    {1137, P::kServiceType, R::Text},
    {1138, P::kStatus, R::PlannedStatus},
    {1139, P::kActivityGroup, R::Text},
    {1140, P::kTextExists, R::CheckNonzero},
    {1141, P::kObject, R::Text},
    {1142, P::kObjectNumber, R::Text},
    {1144, -1, R::Empty},
    {1145, P::kDisturbanceFactor, R::Text},
};

// CPlannedActivity2 "Planning"
constexpr DetailBox kPlannedPlanningTable[] = {
    {1148, P::kConfiguration, R::Text},    {1154, -1, R::Empty},
    {1163, P::kActivity, R::Text},         {1164, P::kActivityNumber, R::Text},
    {1165, P::kDescription, R::Text},      {1002, P::kActualDuration, R::Text},
    {1147, P::kTravelDuration, R::Text},   {1150, P::kPlannedStart, R::Time},
    {1151, P::kPlannedFinish, R::Time},    {1152, P::kEarliestStart, R::Time},
    {1153, P::kLatestFinish, R::Time},     {1146, P::kAppointment, R::CheckOne},
    {1157, P::kMeasurementType, R::Text},  {1160, -1, R::Empty},
    {1158, P::kIndependentValue, R::Text}, {1161, -1, R::Empty},
    {1159, P::kDependentValue, R::Text},   {1162, -1, R::Empty},
};

// CPlannedActivity3 "Execution"
constexpr DetailBox kPlannedExecutionTable[] = {
    {1166, P::kConfiguration, R::Text},
    {1167, -1, R::Empty},
    {1168, P::kActivity, R::Text},
    {1169, P::kActivityNumber, R::Text},
    {1170, P::kDescription, R::Text},
    {1002, P::kServiceCenter, R::Text},
    {1174, -1, R::Empty},
    {1171, P::kChecklist, R::Text},
    {1175, P::kSkill1, R::Text},
    {1178, -1, R::Empty},
    {1176, P::kSkill2, R::Text},
    {1179, -1, R::Empty},
    {1177, P::kSkill3, R::Text},
    {1133, -1, R::Empty},
    {1172, P::kServiceOrder, R::Text},
    {1173, P::kActivityLine, R::Text},
};

// CPlannedActivity4 "Subcontracting"
constexpr DetailBox kPlannedSubcontractingTable[] = {
    {1181, P::kConfiguration, R::Text},
    {1182, -1, R::Empty},
    {1185, P::kActivity, R::Text},
    {1184, P::kActivityNumber, R::Text},
    {1183, P::kDescription, R::Text},
    {1002, P::kBuyFromPartner, R::Text},
    {1144, -1, R::Empty},
    {1186, -1, R::Empty},
    {1187, P::kSubcontractingItem, R::Text},
    {1188, P::kChangeMethod, R::Text},
    {1189, P::kFormerObject, R::Text},
    {1190, P::kFormerObjectNumber, R::Text},
    {1191, P::kNewObject, R::Text},
    {1192, P::kNewObjectNumber, R::Text},
};

// CConfigGeneral "General"
constexpr DetailBox kConfigGeneralTable[] = {
    {1002, C::kCode, R::Text},
    {1087, C::kDescription, R::Text},
    {1088, C::kSearchArgument, R::Text},
    {1089, C::kLocationAddressCode, R::Text},
    {1395, C::kLocationAddressLine1, R::Text},
    {1406, C::kLocationAddressShort, R::Text},
    {1397, C::kLocationAddressLine2, R::Text},
    {1438, C::kContract, R::Text},
    {1090, C::kOwner, R::Text},
    {1091, C::kSoldToPartner, R::Text},
    {1427, C::kSoldToPartnerName, R::Text},
    {1092, C::kOwnershipAddressCode, R::Text},
    {1412, C::kOwnershipAddressLine1, R::Text},
    {1409, C::kOwnershipAddressShort, R::Text},
    {1410, C::kOwnershipAddressLine2, R::Text},
    {1093, C::kContactPerson, R::Text},
    {1411, C::kContactPersonName, R::Text},
    {1094, C::kWorkCenter, R::Text},
};

// CConfigLocation "Service Data"
constexpr DetailBox kConfigServiceDataTable[] = {
    {1105, C::kCode, R::Text},
    {1106, C::kDescription, R::Text},
    {1102, C::kStartDate, R::Date},
    {1103, C::kMaintenancePlannedTill, R::Date},
    {1104, C::kUsageClass, R::Text},
    {1002, C::kServiceCenter, R::Text},
    {1095, C::kResponsibleEngineer, R::Text},
    {1098, C::kResponsibleEngineerName, R::Text},
    {1096, C::kPreferredEngineer1, R::Text},
    {1097, C::kPreferredEngineer2, R::Text},
    {1099, C::kPriority, R::Text},
    {1100, C::kCalendar, R::Text},
    {1101, C::kExtraInformation, R::Text},
};

// CConfigData "Location"
constexpr DetailBox kConfigLocationTable[] = {
    {1114, C::kCode, R::Text},
    {1115, C::kDescription, R::Text},
    {1002, C::kServiceArea, R::Text},
    {1107, C::kDistanceZone, R::Text},
    {1108, C::kTravelDistance, R::Text},
    {1109, C::kTravellingTime, R::Text},
    {1110, C::kCallOutCharge, R::Text},
    {1113, C::kCallOutChargeCurrency, R::Text},
    {1111, C::kModem, R::Text},
    {1437, C::kPageAllowed, R::CheckOne},
    {1116, -1, R::Empty},
    {1117, -1, R::Empty},
};

// CServiceEngineer "Engineer"
constexpr DetailBox kEngineerTable[] = {
    {1033, E::kCode, R::Text},          {1035, E::kName, R::Text},
    {1050, E::kServiceCenter, R::Text}, {1052, E::kServiceCenterDescription, R::Text},
    {1002, E::kServiceArea, R::Text},   {1119, E::kServiceAreaDescription, R::Text},
    {1044, E::kServiceCar, R::Text},    {1051, E::kServiceCarDescription, R::Text},
    {1121, E::kLoginCode, R::Text},     {1122, E::kForeman, R::Text},
    {1124, E::kForemanName, R::Text},   {1123, E::kMaxOvertimePerDay, R::Text},
};

// CServiceEngineerSkills "Skills"
constexpr DetailBox kEngineerSkillsTable[] = {
    {1002, E::kCode, R::Text},
    {1126, E::kName, R::Text},
};

}  // namespace

// The flags use two rules. Emergency, interrupted and blocked tick only for 1, while the two
// text-exists flags tick for any nonzero number, so a stored 2 ticks 1140 but leaves 1436 clear.
// The cancel date uses Text and appears just as the record holds it.
const std::span<const DetailBox> kOrderGeneralBoxes{kOrderGeneralTable};
// The duration unit feeds two boxes, 1465 and 1466, so a unit of "h" shows as "[h]" in both, and
// an empty unit still shows "[]". Times that read as 0 give an empty box.
const std::span<const DetailBox> kOrderTimesBoxes{kOrderTimesTable};
// Control numbers have meaning only within one page. Here 1002 is the second address line, while
// on the general page it is the configuration. The partner name also moves, from 1267 there to
// 1426 here.
const std::span<const DetailBox> kOrderSalesBoxes{kOrderSalesTable};
// The four location rows, 1395, 1396, 1406 and 1397, depend on the location address code. A code
// of three spaces leaves them empty even if the record holds a name and a city; a code of "A1  "
// shows as "A1" and lets them fill. The condition trims by itself and does not rely on the
// TrimmedText rule of the code's own row.
const std::span<const DetailBox> kOrderExternBoxes{kOrderExternTable};
// A stored 3 ticks the invoice text box 1242 but not the total invoice box 1320, which needs
// exactly 1. The partner, address and contact rows have no condition, so a name shows even when
// its code is empty.
const std::span<const DetailBox> kOrderInvoicingBoxes{kOrderInvoicingTable};
// Rates use Text, so "1.2500" keeps its decimals and trailing zeros; a rule that reads a number
// would stop at the point and yield 1. The tax code row does not depend on the tax flag, so a code
// can show beside a clear check box.
const std::span<const DetailBox> kOrderFinancialsBoxes{kOrderFinancialsTable};
// The status goes through the same rule as an order's status, so equal numbers give equal text on
// both sheets. Boxes 1208 and 1160 have no field behind them and are left alone by both the
// filling and the exchange.
const std::span<const DetailBox> kActivityGeneralBoxes{kActivityGeneralTable};
// Zero looks different by rule: a duration of "0" shows as "0" because it is Text, while a planned
// start of "0" shows nothing because it is Time. The coverage time is also converted by Time, so
// it follows the second case.
const std::span<const DetailBox> kActivityTimesBoxes{kActivityTimesTable};
// Skill codes and descriptions are paired by row, not by arithmetic on the numbers. 1175 goes with
// 1178 and 1176 with 1179, but 1177 goes with 1133, not 1180. A description is filled even when
// its code is empty, since these rows set no condition.
const std::span<const DetailBox> kActivityRequirementsBoxes{kActivityRequirementsTable};
// Apart from the status, every row is Text, so counter and norm values keep the precision and
// padding they are stored with. The actual and norm values pair up as 1252 with 1253 and 1254 with
// 1159.
const std::span<const DetailBox> kActivityActualsBoxes{kActivityActualsTable};
// Both text-exists flags tick for any nonzero number. The three priorities and the response time
// are Text, so they show the stored characters without any table lookup or time formatting. Box
// 1241 means solution text here but cancel text on the order's general page.
const std::span<const DetailBox> kActivityCallBoxes{kActivityCallTable};
// The status needs PlannedStatus, not Status: planned activities look their number up in a
// separate text table, and the other rule would show the wording meant for orders and activities.
const std::span<const DetailBox> kPlannedGeneralBoxes{kPlannedGeneralTable};
// Planned and earliest or latest times go through Time and are blank for 0, whereas the actual and
// travel durations are Text and show a stored "0". The appointment box 1146 ticks only for 1, as
// it does on the order and activity times pages.
const std::span<const DetailBox> kPlannedPlanningBoxes{kPlannedPlanningTable};
// The three skill codes use the same control numbers as the activity requirements page, 1175 to
// 1177. The boxes 1178, 1179 and 1133, which hold descriptions there, are Empty here, so this page
// shows codes alone.
const std::span<const DetailBox> kPlannedExecutionBoxes{kPlannedExecutionTable};
// Rows 1188 to 1192 carry the same kinds of field as on the activity actuals page, but from the
// planned activity record. The field constants therefore cannot be copied between the two tables,
// even though the control numbers match.
const std::span<const DetailBox> kPlannedSubcontractingBoxes{kPlannedSubcontractingTable};
// The location rows 1395, 1406 and 1397 have no condition, unlike the rows with those numbers on
// the order's extern page. Address text in the record shows here even when the address code is
// blank.
const std::span<const DetailBox> kConfigGeneralBoxes{kConfigGeneralTable};
// This is the one table that uses the Date rule, for the start date and the planned maintenance
// limit. A field of "0" or an empty one reads as 0 and leaves the box empty. CConfigLocation is
// the page that takes this table.
const std::span<const DetailBox> kConfigServiceDataBoxes{kConfigServiceDataTable};
// CConfigData is the page that takes this table. The call-out charge and its currency are separate
// Text boxes, so an amount without a currency still shows. Page allowed ticks only for 1.
const std::span<const DetailBox> kConfigLocationBoxes{kConfigLocationTable};
// Every row is Text, so codes keep any trailing spaces. Codes and their descriptions are separate
// fields of the record; nothing is looked up here, and a missing description just leaves its own
// box empty.
const std::span<const DetailBox> kEngineerBoxes{kEngineerTable};
// Only the code and the name are table rows. A row fills one box with one text, so the skills list
// is left to CServiceEngineerSkills, which adds its rows after the base class has handled these
// two.
const std::span<const DetailBox> kEngineerSkillsBoxes{kEngineerSkillsTable};

}  // namespace dorvane
