/*
 * Loads the rows that planning decisions need, does the calendar arithmetic in local time and
 * words the reasons for a refusal. The lookups share one pattern: bind the company and key, step
 * once or through the rows, copy the columns out, then clear the statement. Absence of a row is an
 * empty optional, while in the check functions an empty optional means that nothing is wrong. Each
 * check stops at its first problem, so the order of the tests decides which reason the planner
 * sees.
 */
#include "planning.h"

#include "answers.h"
#include "store.h"

#include <cctype>
#include <cstdio>
#include <ctime>

namespace erpserver {

std::optional<OrderRow> FindOrderRow(Store& store, int company, const std::string& number)
{
    Statement& q = store.prepare(
        "SELECT number, configuration, location_address, service_center, engineer, status, blocked, interrupted,"
        " emergency, planned_start, planned_finish, earliest_start, latest_finish, order_duration, utilization"
        " FROM orders WHERE company = ?1 AND number = ?2");
    q.bind(1, company).bind(2, number);
    if (!q.step())
        return std::nullopt;
    OrderRow o;
    // Columns are read by position, so these indexes must follow the SELECT list above; a column
    // inserted in the middle shifts all those after it.
    o.number = q.columnText(0);
    o.configuration = q.columnText(1);
    o.locationAddress = q.columnText(2);
    o.serviceCenter = q.columnText(3);
    o.engineer = q.columnText(4);
    o.status = q.columnInt(5);
    o.blocked = q.columnInt(6) != 0;
    o.interrupted = q.columnInt(7) != 0;
    o.emergency = q.columnInt(8) != 0;
    o.plannedStart = q.columnInt64(9);
    o.plannedFinish = q.columnInt64(10);
    o.earliestStart = q.columnInt64(11);
    o.latestFinish = q.columnInt64(12);
    o.durationMinutes = q.columnInt(13);
    o.utilization = q.columnInt(14);
    q.clear();
    return o;
}

namespace {

// Shared by the single and the whole-order lookup, which append their own WHERE clause.
// ReadActivity relies on this column order.
constexpr const char* kActivityColumns =
    "SELECT order_number, line, status, engineer, skill_1, skill_2, skill_3, planned_start, planned_finish,"
    " earliest_start, latest_finish FROM activities";

ActivityRow ReadActivity(const Statement& q)
{
    ActivityRow a;
    a.order = q.columnText(0);
    a.line = q.columnInt(1);
    a.status = q.columnInt(2);
    a.engineer = q.columnText(3);
    // Columns 4 to 6 are the three skill slots. Blank ones are dropped, so "A", "", "C" gives two
    // skills and MissingSkill does not ask for an empty one.
    for (int c = 4; c <= 6; ++c) {
        std::string skill = q.columnText(c);
        if (!skill.empty())
            a.skills.push_back(std::move(skill));
    }
    a.plannedStart = q.columnInt64(7);
    a.plannedFinish = q.columnInt64(8);
    a.earliestStart = q.columnInt64(9);
    a.latestFinish = q.columnInt64(10);
    return a;
}

}  // namespace

std::optional<ActivityRow> FindActivityRow(Store& store, int company, const std::string& order, int line)
{
    Statement& q =
        store.prepare(std::string(kActivityColumns) + " WHERE company = ?1 AND order_number = ?2 AND line = ?3");
    q.bind(1, company).bind(2, order).bind(3, line);
    if (!q.step())
        return std::nullopt;
    ActivityRow a = ReadActivity(q);
    q.clear();
    return a;
}

std::vector<ActivityRow> ActivitiesOfOrder(Store& store, int company, const std::string& order)
{
    // Sorting by line fixes the order in which a check over these rows meets the activities, and
    // so which one it names first.
    Statement& q =
        store.prepare(std::string(kActivityColumns) + " WHERE company = ?1 AND order_number = ?2 ORDER BY line");
    q.bind(1, company).bind(2, order);
    std::vector<ActivityRow> rows;
    while (q.step())
        rows.push_back(ReadActivity(q));
    q.clear();
    return rows;
}

std::optional<PlannedActivityRow> FindPlannedActivityRow(Store& store, int company, const std::string& configuration,
                                                         const std::string& activity, int number)
{
    Statement& q =
        store.prepare("SELECT status, earliest_start, latest_finish FROM planned_activities"
                      " WHERE company = ?1 AND configuration = ?2 AND activity = ?3 AND activity_number = ?4");
    q.bind(1, company).bind(2, configuration).bind(3, activity).bind(4, number);
    if (!q.step())
        return std::nullopt;
    // Filled in the order of the struct's fields. The three key fields come from the arguments,
    // since the query selects only the status and the two limits.
    PlannedActivityRow p{configuration, activity, number, q.columnInt(0), q.columnInt64(1), q.columnInt64(2)};
    q.clear();
    return p;
}

std::optional<EmployeeRow> FindEmployeeRow(Store& store, int company, const std::string& code)
{
    Statement& q = store.prepare("SELECT code, service_center, calendar, utilization_factor FROM employees"
                                 " WHERE company = ?1 AND code = ?2");
    q.bind(1, company).bind(2, code);
    if (!q.step())
        return std::nullopt;
    EmployeeRow e{q.columnText(0), q.columnText(1), q.columnText(2), q.columnInt(3)};
    q.clear();
    return e;
}

std::optional<CalendarRow> FindCalendarRow(Store& store, int company, const std::string& code)
{
    Statement& q = store.prepare("SELECT code, description, day_start, day_end, work_days FROM calendars"
                                 " WHERE company = ?1 AND code = ?2");
    q.bind(1, company).bind(2, code);
    if (!q.step())
        return std::nullopt;
    CalendarRow c{q.columnText(0), q.columnText(1), q.columnInt(2), q.columnInt(3), q.columnText(4)};
    q.clear();
    return c;
}

bool HasSkill(Store& store, int company, const std::string& employee, const std::string& skill)
{
    Statement& q = store.prepare("SELECT 1 FROM employee_skills WHERE company = ?1 AND employee = ?2 AND skill = ?3");
    q.bind(1, company).bind(2, employee).bind(3, skill);
    const bool found = q.step();
    q.clear();
    return found;
}

std::string StatusText(Store& store, int kind, int status)
{
    Statement& q = store.prepare("SELECT text FROM status_texts WHERE kind = ?1 AND number = ?2");
    q.bind(1, kind).bind(2, status);
    // The text is taken before the statement is cleared. A status 12 without a row comes back as
    // "12".
    std::string text = q.step() ? q.columnText(0) : std::to_string(status);
    q.clear();
    return text;
}

std::string TimeText(std::int64_t seconds)
{
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%d-%m-%Y %H:%M", &tm);
    return text;
}

LocalDay DayOf(std::int64_t t)
{
    const std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    tm.tm_hour = 0;
    tm.tm_min = 0;
    tm.tm_sec = 0;
    // Midnight can have another daylight-saving offset than t itself, so mktime is left to work it
    // out. Keeping the flag from t could move the boundary by an hour.
    tm.tm_isdst = -1;
    std::tm next = tm;
    // mktime normalises the overflow, so 32 January becomes 1 February. Stepping the calendar day
    // instead of adding 86400 seconds keeps the end right on days of 23 or 25 hours.
    next.tm_mday += 1;
    return LocalDay{static_cast<std::int64_t>(std::mktime(&tm)), static_cast<std::int64_t>(std::mktime(&next))};
}

namespace {

std::tm LocalTm(std::int64_t t)
{
    const std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    return tm;
}

std::string Clock(int minutes)
{
    char text[8];
    // Gives 510 as "08:30" and the end of a day, 1440, as "24:00". The remainder by 100 holds the
    // hours to two digits.
    std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60 % 100, minutes % 60);
    return text;
}

// Indexed by tm_wday, which counts from Sunday as 0, unlike the digits in workDays.
const char* const kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

}  // namespace

// Walks the interval one local day at a time and tests the part that falls on each day against the
// work days and hours. An interval that crosses midnight therefore passes only if the calendar is
// open up to 24:00 and again from 00:00.
std::optional<std::string> OutsideWorkingTime(const CalendarRow& c, std::int64_t start, std::int64_t finish)
{
    const std::string name = "calendar " + c.code;
    const std::string hours = " (working hours " + Clock(c.dayStart) + "-" + Clock(c.dayEnd) + ")";
    const bool instant = finish <= start;
    const std::int64_t end = instant ? start : finish;
    std::int64_t t = start;
    // The body runs at least once, so a single moment is tested too. A finish exactly at midnight
    // does not bring in the following day.
    do {
        const LocalDay day = DayOf(t);
        const std::tm tm = LocalTm(t);
        const int weekday = tm.tm_wday == 0 ? 7 : tm.tm_wday;  // 1 Monday .. 7 Sunday
        char date[16];
        std::strftime(date, sizeof date, "%d-%m-%Y", &tm);
        if (c.workDays.find(static_cast<char>('0' + weekday)) == std::string::npos)
            return name + " is closed on " + kWeekdays[tm.tm_wday] + " " + date;
        const int from = tm.tm_hour * 60 + tm.tm_min;
        int to = from;
        if (!instant) {
            // Work that goes on past this day fills it to minute 1440. Otherwise leftover seconds
            // round the finish up: with a day end of 1020, a finish at 17:00:00 fits, but 17:00:01
            // becomes 1021 and is refused.
            if (end >= day.end) {
                to = 24 * 60;
            } else {
                const std::tm e = LocalTm(end);
                to = e.tm_hour * 60 + e.tm_min + (e.tm_sec > 0 ? 1 : 0);
            }
        }
        // The day end is exclusive for a single moment but inclusive for a finish: with hours
        // 08:00-17:00, nothing can start at 17:00, yet work may end then.
        const bool inside = instant ? (from >= c.dayStart && from < c.dayEnd) : (from >= c.dayStart && to <= c.dayEnd);
        if (!inside)
            return name + " allows no work at " + Clock(from < c.dayStart || instant ? from : c.dayEnd) + " on " +
                   date + hours;
        t = day.end;
    } while (t < end);
    return std::nullopt;
}

std::optional<std::string> MissingSkill(Store& store, int company, const std::string& engineer,
                                        const std::vector<ActivityRow>& activities)
{
    // Goes through the activities in the order given and asks the store once per skill until one
    // is missing. An empty list, or activities without skills, gives no reason.
    for (const ActivityRow& a : activities)
        for (const std::string& skill : a.skills)
            if (!HasSkill(store, company, engineer, skill))
                return "Engineer " + engineer + " has no skill " + skill + " required by activity " +
                       std::to_string(a.line) + " of order " + a.order + ".";
    return std::nullopt;
}

std::string OrderName(const std::string& number)
{
    return "order " + number;
}

std::string ActivityName(const std::string& order, int line)
{
    return "activity " + std::to_string(line) + " of order " + order;
}

std::string PlannedActivityName(const std::string& configuration, const std::string& activity, int number)
{
    return "planned activity " + activity + " " + std::to_string(number) + " of configuration " + configuration;
}

std::optional<std::string> EngineerProblem(Store& store, int company, const std::string& engineer,
                                           const std::string& item)
{
    // Tested before the lookup so that a missing code gets its own wording, with the item named,
    // instead of a message about an engineer with a blank name.
    if (engineer.empty())
        return "No service engineer is given for " + item + ".";
    if (!FindEmployeeRow(store, company, engineer))
        return "Engineer " + engineer + " does not exist.";
    return std::nullopt;
}

std::string Capital(std::string text)
{
    // toupper is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the cast to unsigned char.
    if (!text.empty())
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

std::optional<std::string> IntervalProblem(const std::string& item, std::int64_t start, std::int64_t finish,
                                           std::int64_t earliest, std::int64_t latest)
{
    // A start of zero or less counts as not planned, and this comes first because the later tests
    // compare against the start. A finish equal to the start passes, as does a start or finish
    // exactly on its limit.
    if (start <= 0)
        return Capital(item) + " has no planned start.";
    if (finish < start)
        return "The planned finish of " + item + " (" + TimeText(finish) + ") lies before its planned start (" +
               TimeText(start) + ").";
    if (earliest > 0 && start < earliest)
        return Capital(item) + " cannot start before " + TimeText(earliest) + ", its earliest start.";
    if (latest > 0 && finish > latest)
        return Capital(item) + " must be finished by " + TimeText(latest) + ", its latest finish.";
    return std::nullopt;
}

std::string SavedTimes(std::int64_t start, std::int64_t finish)
{
    // Writes the raw seconds rather than the TimeText form, so the values keep their full
    // precision and do not depend on the time zone.
    std::string out = std::to_string(start);
    out += kRecordSeparator;
    out += std::to_string(finish);
    return out;
}

}  // namespace erpserver
