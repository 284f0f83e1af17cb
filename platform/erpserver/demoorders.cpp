// The service orders of a demo company: each engineer's share of work on
// the installed base, fitted into the working days, with its activities and
// the parts they use, each in the status its time gives it.
#include "demobuilder.h"

#include "planning.h"

#include <algorithm>

namespace erpserver::demo {

namespace {

// Completed, costed or closed: the work is done.
bool WorkDone(int status)
{
    // A canceled order is not counted as done, so it gets neither execution times nor finished
    // activities.
    return status == kStatusCompleted || status == kStatusCosted || status == kStatusClosed;
}

// A repair or an emergency: work that a call brought in.
bool IsCall(int procedure)
{
    // The answer decides in writeActivity whether a call number, a problem and a solution are
    // filled in, and together with maintenance it decides in writeParts which orders may use
    // parts.
    return procedure == kRepair || procedure == kEmergency;
}

// The reference activity of a line. Maintenance takes its code from the service interval of the
// equipment, so a type serviced every 3 months gives PM-Q; the other procedures have one fixed
// code each. Installation has no case of its own and is served by the default.
std::string ActivityCode(const EquipmentType& type, int procedure)
{
    switch (procedure) {
    case kMaintenance: return MaintenanceCode(type.intervalMonths);
    case kInspection: return "INSP-A";
    case kRepair:
    case kEmergency: return "REP-STD";
    case kModification: return "MOD-STD";
    default: return "INST-STD";
    }
}

// What the activity at `index` of an order does.
std::string ActivityDescription(int procedure, const char* component, std::size_t index)
{
    // The component only shows in the maintenance text. Modifications and installations have two
    // or three lines, so the third line repeats the text of the second.
    switch (procedure) {
    case kMaintenance: return "Service " + Phrase(component) + " to the maintenance checklist";
    case kInspection: return "Thorough examination and test report";
    case kModification: return index == 0 ? "Survey and isolate" : "Fit and test new controls";
    case kInstallation: return index == 0 ? "Install and connect" : "Commission and hand over";
    default: return "Fault finding and repair";
    }
}

// Repairs and emergencies share the default. A procedure added to the order mix without a case
// here would be booked as repair work.
const char* LineOfBusiness(int procedure)
{
    switch (procedure) {
    case kMaintenance:
    case kInspection: return "MAINT";
    case kInstallation:
    case kModification: return "PROJECT";
    default: return "REPAIR";
    }
}

}  // namespace

// A service order as its steps work it out: what it is for, when it runs,
// how far it has come and the times that follow from that.
struct CompanyBuilder::Order {
    // The engineer, configuration and site are held by reference, not copied, so an order must not
    // outlive the builder's lists. It lives only for the length of one writeOrder call.
    const Engineer& engineer;
    const Configuration& config;
    const Site& site;
    int procedure;
    std::string number;
    bool emergency;
    std::vector<int> durations;  // minutes per activity
    int duration = 0;            // their sum
    int travel = 0;              // minutes on the road before
    // schedule overwrites this with the day it finally found, which can be later than the day
    // first drawn.
    int day = 0;                 // days from today
    // Points in time count in seconds while durations and travel count in minutes, hence the
    // factor 60 wherever the two are added.
    std::int64_t start = 0;
    std::int64_t finish = 0;
    int status = 0;
    // Work has begun. It can be true while finished is still false, as for a released order that
    // is under way or interrupted.
    bool executed = false;
    bool blocked = false;
    bool interrupted = false;
    bool finished = false;
    std::int64_t orderDate = 0;
    int solutionHours = 0;
    // Zero stands for not started, and in the field below for not finished. Both values go into
    // the order row as they are.
    std::int64_t executionStart = 0;
    std::int64_t executionFinish = 0;
};

// One activity line of an order.
struct CompanyBuilder::Line {
    std::size_t index;
    int number;  // 10, 20, ...
    std::int64_t start;
    std::int64_t finish;
    // Starts as the status of the order, but lineOf may change it, so the lines of a released
    // order can be planned, released or completed.
    int status;
    std::string engineer;
    bool executed = false;
    bool finished = false;
};

// Gives each engineer the same number of orders. For each one it draws a procedure, a day and a
// configuration, then leaves the rest to writeOrder. The draws come from one shared generator, so
// adding, dropping or reordering one changes the data that follows for the same seed.
void CompanyBuilder::orders()
{
    const int perEngineer = 20;
    const int total = static_cast<int>(m_engineers.size()) * perEngineer;
    // Numbers count up from 100001, so the first order is SO100001 and already fills the minimum
    // width of six.
    const int width = std::max(6, Digits(total));
    int orderNumber = 0;
    // Configurations by area, to give engineers local work.
    std::map<AreaIndex, std::vector<std::size_t>> byArea;
    // Positions in the configuration list are stored rather than copies, and they hold as long as
    // that list does not change while orders are written.
    for (std::size_t i = 0; i < m_configurations.size(); ++i) {
        const Site& s = m_sites[m_configurations[i].site];
        byArea[{s.centre, s.area}].push_back(i);
    }
    for (const Engineer& engineer : m_engineers) {
        // One map for all orders of this engineer, filled by schedule. A new map for the next
        // engineer keeps one person's bookings from pushing back another's. Keying by day lets
        // orders be drawn in any order of date.
        std::map<int, int> nextFree;  // day -> minutes after midnight
        // Looking up an area without configurations adds an empty list, so the reference is valid
        // and the choice below falls through to the whole installed base.
        const auto& local = byArea[{engineer.centre, engineer.area}];
        std::vector<std::size_t> suitable;
        // Keeps the local equipment whose main skill this engineer has. The second skill of the
        // type plays no part in the choice.
        for (std::size_t i : local)
            if (engineer.skills.count(m_configurations[i].type->skill))
                suitable.push_back(i);
        for (int n = 0; n < perEngineer; ++n) {
            // Mostly maintenance and repairs.
            const int kinds[] = {kMaintenance, kRepair, kInspection, kModification, kInstallation, kEmergency};
            // The weights stand in the same order as the kinds and add up to 100, so 45 in 100
            // orders are maintenance and 8 in 100 are emergencies. A new kind needs an entry in
            // both lists.
            const int procedure = kinds[m_rng.weighted({45, 28, 10, 5, 4, 8})];
            const int day = orderDay(procedure);
            // Prefers local equipment the engineer is skilled for, then any local equipment, then
            // anything at all. The last step indexes the full list, so the installed base must be
            // filled before orders are written.
            const std::size_t ci =
                !suitable.empty() ? m_rng.pick(suitable)
                : !local.empty()  ? m_rng.pick(local)
                                  : static_cast<std::size_t>(m_rng.below(static_cast<int>(m_configurations.size())));
            writeOrder(engineer, m_configurations[ci], procedure, day, nextFree,
                       "SO" + Padded(100000 + ++orderNumber, width));
        }
    }
    // Equals the planned total, since each pass of the inner loop writes exactly one order.
    m_counts.orders = orderNumber;
}

// The working day an order is planned on, counted from today: in the past
// year, the weeks around today or the next months; an emergency in the last
// two months or the next few days.
int CompanyBuilder::orderDay(int procedure)
{
    int day = 0;
    // The general draw is made for emergencies too and then replaced below. Skipping it for them
    // would shift each later draw of the generator.
    switch (m_rng.weighted({40, 30, 30})) {
    case 0: day = -m_rng.between(15, 300); break;
    case 1: day = m_rng.between(-14, 14); break;
    default: day = m_rng.between(15, 75); break;
    }
    if (procedure == kEmergency)
        day = m_rng.between(-60, 3);
    // The drawn day may fall on a day without work, so the clock turns it into a working day
    // before scheduling starts.
    return m_clock.workingDay(day);
}

// Status of an order planned `day` days from today.
int CompanyBuilder::orderStatus(int day)
{
    // The day tested here is the one schedule settled on, not the one drawn. An order drawn for
    // day -15 but pushed to day -14 takes its status from the next group.
    if (day <= -15) {
        const int statuses[] = {kStatusClosed, kStatusCosted, kStatusCompleted, kStatusCanceled};
        return statuses[m_rng.weighted({40, 25, 25, 10})];
    }
    // About a third of the recent orders stay released. Their planned start has passed, so
    // progress treats them as carried out, or as interrupted.
    if (day < 0) {
        const int statuses[] = {kStatusCompleted, kStatusCosted, kStatusReleased, kStatusCanceled};
        return statuses[m_rng.weighted({50, 10, 35, 5})];
    }
    // Today and the next two days are mostly released, so that engineers have work in hand.
    if (day <= 2) {
        const int statuses[] = {kStatusReleased, kStatusPlanned, kStatusFree};
        return statuses[m_rng.weighted({60, 30, 10})];
    }
    // Further ahead most orders are still planned or free. For the few released ones lineOf sets
    // the activities back to planned, since their start lies in the future.
    const int statuses[] = {kStatusPlanned, kStatusFree, kStatusReleased};
    return statuses[m_rng.weighted({55, 40, 5})];
}

// Builds one order and writes its rows. The steps depend on each other: schedule needs the total
// duration and the travel time, progress needs the day and the times that schedule found, and
// times needs the flags set by progress. The rows come last, when the order is complete.
void CompanyBuilder::writeOrder(const Engineer& engineer, const Configuration& configuration, int procedure, int day,
                                std::map<int, int>& nextFree, const std::string& number)
{
    Order order{.engineer = engineer,
                .config = configuration,
                .site = m_sites[configuration.site],
                .procedure = procedure,
                .number = number,
                .emergency = procedure == kEmergency,
                .durations = activityDurations(procedure)};
    for (int d : order.durations)
        order.duration += d;
    // Between 15 and 90 minutes in steps of five.
    order.travel = 5 * m_rng.between(3, 18);
    schedule(order, day, nextFree);
    progress(order);
    times(order);
    writeOrderRow(order);
    writeActivities(order);
}

// The minutes of each activity of an order.
std::vector<int> CompanyBuilder::activityDurations(int procedure)
{
    // Inspections and emergencies keep this single line.
    int lines = 1;
    if (procedure == kMaintenance || procedure == kRepair)
        lines = m_rng.between(1, 2);
    else if (procedure == kModification || procedure == kInstallation)
        lines = m_rng.between(2, 3);
    std::vector<int> durations;
    for (int i = 0; i < lines; ++i) {
        switch (procedure) {
        case kMaintenance: durations.push_back(15 * m_rng.between(4, 12)); break;
        case kRepair: durations.push_back(15 * m_rng.between(4, 20)); break;
        case kInspection: durations.push_back(15 * m_rng.between(4, 8)); break;
        case kEmergency: durations.push_back(15 * m_rng.between(4, 12)); break;
        default: durations.push_back(15 * m_rng.between(8, 14)); break;
        }
    }
    return durations;
}

// Fits the order into the engineer's day, moving on when it is full.
void CompanyBuilder::schedule(Order& order, int day, std::map<int, int>& nextFree)
{
    int startMinute = 0;
    for (;;) {
        // Opens the day at a time between 07:30 (450) and 09:00 (540) unless it is already in the
        // map. The opening time is drawn on each try, even when the stored value is kept. A day
        // opened here stays in the map when the order does not fit, so a shorter order can use it
        // later.
        auto [it, fresh] = nextFree.try_emplace(day, 450 + 15 * m_rng.between(0, 6));
        startMinute = it->second + order.travel;
        // Work must end by 18:00. An order of more than eight hours may run past that, but only on
        // a day nothing was booked on before; without this exception the longest orders could
        // search for a day without end.
        if (startMinute + order.duration <= 18 * 60 || (fresh && order.duration > 8 * 60)) {
            // The next order's travel starts at this finish. With a day opened at 480, 30 minutes
            // of travel and 120 of work, the order starts at 510 (08:30) and the day is free again
            // from 630 (10:30).
            it->second = startMinute + order.duration;
            break;
        }
        day = m_clock.workingDay(day + 1);
    }
    order.day = day;
    order.start = m_clock.at(day, startMinute);
    order.finish = order.start + std::int64_t(order.duration) * 60;
}

// How far the order has come by now.
void CompanyBuilder::progress(Order& order)
{
    const std::int64_t now = m_clock.now();
    // orderStatus still draws for emergencies, although the result is replaced when the emergency
    // lies today or ahead. Such emergencies are free or released, never planned.
    order.status = orderStatus(order.day);
    if (order.emergency && order.day >= 0)
        order.status = m_rng.chance(50) ? kStatusFree : kStatusReleased;
    const bool released = order.status == kStatusReleased;
    // A released order counts as begun once its planned start has passed.
    order.executed = WorkDone(order.status) || (released && order.start <= now);
    // Only work not yet released can be blocked. The generator is asked only when the status fits,
    // so the order of the two conditions affects the later draws.
    order.blocked = (order.status == kStatusFree || order.status == kStatusPlanned) && m_rng.chance(6);
    order.interrupted = released && order.start <= now && m_rng.chance(25);
    // A released order whose planned work lies behind us has been carried
    // out and waits to be reported complete, unless it was interrupted.
    order.finished = WorkDone(order.status) || (released && order.finish <= now && !order.interrupted);
}

// The order date, the solution time and the times of execution.
void CompanyBuilder::times(Order& order)
{
    // An emergency is ordered one to three hours before it starts, other work 2 to 30 days before.
    order.orderDate =
        order.emergency ? order.start - kHour * m_rng.between(1, 3) : order.start - kDay * m_rng.between(2, 30);
    // The time allowed from the order date, used for the latest finish of the order and its
    // activities. An inspection gets 240 hours, which is ten days; writeActivity halves it to a
    // response time of 120 hours.
    order.solutionHours = order.emergency                   ? 4
                          : order.procedure == kRepair      ? m_rng.pick(std::vector<int>{8, 24, 48})
                          : order.procedure == kInspection  ? 240
                          : order.procedure == kMaintenance ? 480
                                                            : 720;
    // Work begins up to 10 minutes early or 20 late. The finish of released work below spreads
    // over the same range: a start at minute 1000 gives 1000 % 31 = 8, less 10, so it ends two
    // minutes early.
    order.executionStart = order.executed ? order.start + 60 * m_rng.between(-10, 20) : 0;
    // Completed work draws its finish from the generator; released work
    // that is done varies by its start instead, so the rest of the
    // generated department stays the same for a given seed.
    order.executionFinish = !order.finished                   ? 0
                            : order.status != kStatusReleased ? order.finish + 60 * m_rng.between(-20, 40)
                                                              : order.finish + 60 * ((order.start / 60) % 31 - 10);
}

// Installations, repairs and emergencies draw part of their text, so a second call could give
// another description and would move the generator on.
std::string CompanyBuilder::orderDescription(const Order& order)
{
    const EquipmentType& type = *order.config.type;
    switch (order.procedure) {
    case kMaintenance: return MaintenanceName(type.intervalMonths) + " maintenance: " + Phrase(type.name);
    case kInspection: return "Annual statutory inspection: " + Phrase(type.name);
    case kModification: return "Upgrade of the " + Phrase(type.name) + " controls";
    case kInstallation: return "Installation and commissioning of a new " + Phrase(m_rng.pick(type.components));
    default: return m_rng.pick(type.problems);
    }
}

// Writes the order row from the finished order. The setters run in the order they are chained, and
// so do the draws among their arguments, which means that moving a field can change the generated
// data. Fields that do not apply get an empty text or zero.
void CompanyBuilder::writeOrderRow(const Order& o)
{
    // The site stores its centre and area as positions in the company plan, so both must come from
    // the same plan.
    const CentrePlan& centre = m_plan.centres[o.site.centre];
    const std::string description = orderDescription(o);
    // Fills the cancel reason and date and suppresses the dispatch time, which free and planned
    // orders lack as well.
    const bool canceled = o.status == kStatusCanceled;
    // The earliest start is held at the order date when the drawn margin reaches further back.
    // Utilization is the share of an eight-hour day in whole percent: 240 minutes give 50, and 600
    // minutes give 125, so values above 100 are possible.
    row("orders")
        .set("number", o.number)
        .set("configuration", o.config.code)
        .set("location_address", o.site.siteAddress)
        .set("project", o.procedure == kInstallation ? "PRJ-" + Padded(m_rng.between(1, 400), 4) : std::string())
        .set("order_date", o.orderDate)
        .set("status", o.status)
        .set("service_center", centre.code)
        .set("service_area", centre.areas[o.site.area].code)
        .set("engineer", o.engineer.code)
        .set("service_car", o.engineer.car)
        .set("blocked", o.blocked)
        .set("interrupted", o.interrupted)
        .set("interruption_reason", o.interrupted ? m_rng.pick(kInterruptionReasons).first : "")
        .set("order_duration", o.duration)
        .set("travel_duration", o.travel)
        .set("planned_start", o.start)
        .set("planned_finish", o.finish)
        .set("earliest_start", std::max(o.orderDate, o.start - kHour * m_rng.between(0, 72)))
        .set("latest_finish", o.orderDate + kHour * o.solutionHours)
        .set("overtime", m_rng.chance(5))
        .set("appointment", m_rng.chance(15))
        .set("reschedule_with_detail", m_rng.chance(10))
        .set("travel_start", o.executed ? o.executionStart - std::int64_t(o.travel) * 60 : 0)
        .set("execution_start", o.executionStart)
        .set("execution_finish", o.executionFinish)
        .set("sales_representative", "SR" + Padded(m_rng.between(1, 6), 2))
        .set("line_of_business", LineOfBusiness(o.procedure))
        .set("sales_price_list", "PL" + std::to_string(m_clock.year(o.day)))
        .set("terms_of_payment", m_rng.chance(70) ? "30N" : "14N")
        .set("late_payment_surcharge", "LPS1")
        .set("currency", "GBP")
        .set("currency_rate_factor", "1")
        .set("currency_rate", "1.0000")
        .set("currency_rate_unit", "GBP")
        .set("rate_method", "Daily rate")
        .set("country", "GB")
        .set("tax", true)
        .set("tax_code", "S20")
        .set("service_contract", o.procedure == kInstallation ? std::string() : o.site.contract)
        .set("quotation", o.procedure == kInstallation || o.procedure == kModification
                              ? "QT" + Padded(m_rng.between(1, 9999), 5)
                              : std::string())
        .set("total_invoice", o.procedure == kInstallation)
        .set("sold_to", o.site.partner)
        .set("sold_to_address", o.site.officeAddress)
        .set("sold_to_contact", o.site.contact)
        .set("reference_a", m_rng.chance(50) ? "PO-" + Padded(m_rng.between(1, 999999), 6) : std::string())
        .set("reference_b", o.emergency ? "Phoned in out of hours" : "")
        .set("invoice_to", o.site.partner)
        .set("invoice_to_address", o.site.officeAddress)
        .set("invoice_to_contact", o.site.contact)
        .set("pay_by", o.site.partner)
        .set("pay_by_address", o.site.officeAddress)
        .set("pay_by_contact", o.site.contact)
        .set("ship_to", o.site.partner)
        .set("ship_to_address", o.site.siteAddress)
        .set("ship_to_contact", o.site.contact)
        .set("cancel_reason", canceled ? m_rng.pick(kCancelReasons) : "")
        .set("cancel_date", canceled ? m_clock.date(o.start - kDay * m_rng.between(1, 5)) : std::string())
        .set("order_text", m_rng.chance(40))
        .set("cancel_text", canceled && m_rng.chance(50))
        .set("invoice_text", m_rng.chance(10))
        .set("description", description)
        .set("emergency", o.emergency)
        .set("page_frequency", o.emergency ? "15" : "")
        .set("dispatch_time", o.status == kStatusFree || o.status == kStatusPlanned || canceled
                                  ? 0
                                  : o.start - 60 * m_rng.between(60, 1200))
        .set("duration_unit", "min")
        .set("utilization", o.duration * 100 / 480)
        .insert();
}

// Activities run one after the other in the order's interval.
void CompanyBuilder::writeActivities(const Order& order)
{
    // Carries the planned start from line to line. An order starting at 08:30 with 120 and 150
    // minutes gets lines from 08:30 to 10:30 and from 10:30 to 13:00, so the last line ends with
    // the order.
    std::int64_t start = order.start;
    for (std::size_t i = 0; i < order.durations.size(); ++i) {
        const Line line = lineOf(order, i, start);
        writeActivity(order, line);
        writeParts(order, line);
        start = line.finish;
    }
}

// Works out one activity from its order: its planned interval, its own status and who does it.
// Both status changes apply to released orders only; otherwise the line keeps the status of the
// order.
CompanyBuilder::Line CompanyBuilder::lineOf(const Order& order, std::size_t index, std::int64_t start)
{
    const std::int64_t now = m_clock.now();
    Line line{.index = index,
              .number = 10 * static_cast<int>(index + 1),
              .start = start,
              .finish = start + std::int64_t(order.durations[index]) * 60,
              .status = order.status,
              .engineer = order.engineer.code};
    // The last line is left out on purpose of the test on the position, so a released order keeps
    // at least one activity that is not reported complete, even when its planned time has passed.
    if (order.status == kStatusReleased && line.finish < now && index + 1 < order.durations.size())
        line.status = kStatusCompleted;
    // A released order that has not started waits for the detailed
    // planning of its activities, which releases them one by one.
    if (order.status == kStatusReleased && order.start > now)
        line.status = kStatusPlanned;
    line.executed = order.executed && line.start <= std::max(now, order.finish);
    // Follows the status of the line rather than that of the order, so the completed first line of
    // a released order has a finish time and a solution while its last line has neither.
    line.finished = WorkDone(line.status);
    // Now and then a second engineer takes a line of a larger order.
    if (index > 0 && m_rng.chance(20))
        line.engineer = engineerFor(order.site.centre, order.site.area, order.config.type->skill).code;
    return line;
}

// Writes one activity row. Fields for calls, maintenance and modifications are filled only for
// those procedures, and results such as the solution and the counter readings only once the line
// is finished.
void CompanyBuilder::writeActivity(const Order& o, const Line& line)
{
    const EquipmentType& type = *o.config.type;
    const int procedure = o.procedure;
    const bool isCall = IsCall(procedure);
    const bool maintenance = procedure == kMaintenance;
    const bool modification = procedure == kModification;
    const std::string activityCode = ActivityCode(type, procedure);
    const char* component = m_rng.pick(type.components);
    // One position serves both the problem and its solution, so the two lists of an equipment type
    // must run in parallel. It is drawn for each line, even when the procedure reports no problem.
    const std::size_t problem = static_cast<std::size_t>(m_rng.below(static_cast<int>(type.problems.size())));
    // The response time is half the solution time, so a repair due in 24 hours shows 12 h, while
    // an emergency has a fixed 2 h. On a modification the old object keeps the serial number of
    // the configuration and the new one receives a fresh number.
    row("activities")
        .set("order_number", o.number)
        .set("line", line.number)
        .set("reference_activity", activityCode)
        .set("description", ActivityDescription(procedure, component, line.index))
        .set("service_type", std::to_string(procedure))
        .set("search_argument", type.search)
        .set("activity_group", Group(type))
        .set("configuration", o.config.code)
        .set("object", component)
        .set("object_number", o.config.serial)
        .set("model", o.config.model)
        .set("planned_activity", maintenance || procedure == kInspection ? activityCode : "")
        .set("call", isCall ? "CALL" + Padded(m_rng.between(1, 999999), 6) : std::string())
        .set("field_change_order", modification ? "FCO-" + Padded(m_rng.between(1, 300), 4) : std::string())
        .set("coverage_time", o.orderDate + kHour * o.solutionHours)
        .set("response_time", std::to_string(o.emergency ? 2 : o.solutionHours / 2) + " h")
        .set("problem_priority", std::to_string(o.emergency ? 1 : m_rng.between(2, 4)))
        .set("customer_priority", std::to_string(m_rng.between(1, 3)))
        .set("object_priority", std::to_string(m_rng.between(1, 3)))
        .set("problem", isCall ? type.problems[problem] : "")
        .set("solution", isCall && line.finished ? type.solutions[problem] : "")
        .set("change_method", modification ? "Replace" : "")
        .set("former_object", modification ? component : "")
        .set("former_object_number", modification ? o.config.serial : std::string())
        .set("new_object", modification ? std::string(component) + ", upgraded" : std::string())
        .set("new_object_number", modification ? serialNumber(type) : std::string())
        .set("status", line.status)
        .set("skill_1", type.skill)
        .set("skill_2", type.secondSkill)
        .set("service_item", isCall ? "SVC-CALLOUT" : "SVC-LABOUR")
        .set("measurement_type", maintenance ? "Operating hours" : "")
        .set("checklist", maintenance || procedure == kInspection
                              ? Checklist(type, MaintenanceCode(type.intervalMonths))
                              : std::string())
        .set("norm_value_i", maintenance ? "4000" : "")
        .set("actual_value_i", maintenance && line.finished ? std::to_string(m_rng.between(3600, 4400)) : std::string())
        .set("main_counter", maintenance && line.finished ? std::to_string(m_rng.between(8000, 60000)) : std::string())
        .set("downtime_ratio", isCall ? m_rng.between(10, 100) : m_rng.between(0, 20))
        .set("duration", o.durations[line.index])
        .set("appointment", m_rng.chance(10))
        .set("planned_start", line.start)
        .set("planned_finish", line.finish)
        .set("earliest_start", std::max(o.orderDate, line.start - kHour * m_rng.between(0, 72)))
        .set("latest_finish", o.orderDate + kHour * o.solutionHours)
        .set("execution_start", line.executed ? line.start + 60 * m_rng.between(-5, 15) : 0)
        .set("execution_finish", line.finished ? line.finish + 60 * m_rng.between(-15, 30) : 0)
        .set("activity_text", m_rng.chance(30))
        .set("call_text", isCall && m_rng.chance(60))
        .set("solution_text", isCall && line.finished && m_rng.chance(50))
        .set("service_procedure", procedure)
        .set("tax_code", "S20")
        .set("engineer", line.engineer)
        .set("duration_unit", "min")
        .insert();
    // Counted line by line, because an order can have one to three activities.
    ++m_counts.activities;
}

// Parts for repairs and larger services.
void CompanyBuilder::writeParts(const Order& order, const Line& line)
{
    const bool usesParts = IsCall(order.procedure) || order.procedure == kMaintenance;
    // About half of the lines that may use parts do so. For other procedures the generator is not
    // asked.
    if (!usesParts || !m_rng.chance(50))
        return;
    const EquipmentType& type = *order.config.type;
    const int parts = m_rng.between(1, 2);
    for (int p = 0; p < parts; ++p) {
        const char* part = m_rng.pick(type.parts);
        // The item code takes the first three letters of the search name, so a CHILLER gives a
        // code such as CHI-P457. Parts are available once the line is past free and planned;
        // before that, 85 in 100 are. Both positions of a line may name the same part.
        row("order_material")
            .set("order_number", order.number)
            .set("line", line.number)
            .set("position", p + 1)
            .set("item", std::string(type.search).substr(0, 3) + "-P" + Padded(m_rng.between(100, 999), 3))
            .set("description", part)
            .set("quantity", m_rng.between(1, 4))
            .set("available", !(line.status == kStatusFree || line.status == kStatusPlanned) || m_rng.chance(85))
            .insert();
    }
}

}  // namespace erpserver::demo
