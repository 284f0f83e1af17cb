// The planning rules' view of the store: the order, activity, planned
// activity, engineer and calendar rows the checks, saves and releases work
// on, the working-time arithmetic of a calendar in local time, and the
// wording of the reasons a refusal gives.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace erpserver {

class Store;

// Order and activity statuses.
inline constexpr int kStatusFree = 5;
inline constexpr int kStatusPlanned = 10;
inline constexpr int kStatusReleased = 15;
inline constexpr int kStatusCompleted = 20;
inline constexpr int kStatusCosted = 23;
inline constexpr int kStatusClosed = 25;
inline constexpr int kStatusCanceled = 35;
// Planned-activity statuses.
inline constexpr int kPlannedFree = 5;
inline constexpr int kPlannedReleased = 10;
inline constexpr int kPlannedFinal = 15;

struct OrderRow {
    std::string number;
    std::string configuration;
    std::string locationAddress;
    std::string serviceCenter;
    std::string engineer;
    int status = 0;
    bool blocked = false;
    bool interrupted = false;
    bool emergency = false;
    std::int64_t plannedStart = 0;
    std::int64_t plannedFinish = 0;
    std::int64_t earliestStart = 0;
    std::int64_t latestFinish = 0;
    int durationMinutes = 0;
    int utilization = 0;
};

struct ActivityRow {
    std::string order;
    int line = 0;
    int status = 0;
    std::string engineer;
    std::vector<std::string> skills;  // the non-empty ones
    std::int64_t plannedStart = 0;
    std::int64_t plannedFinish = 0;
    std::int64_t earliestStart = 0;
    std::int64_t latestFinish = 0;
};

struct PlannedActivityRow {
    std::string configuration;
    std::string activity;
    int number = 0;
    int status = 0;
    std::int64_t earliestStart = 0;
    std::int64_t latestFinish = 0;
};

struct EmployeeRow {
    std::string code;
    std::string serviceCenter;
    std::string calendar;
    int utilizationFactor = 100;
};

struct CalendarRow {
    std::string code;
    std::string description;
    int dayStart = 0;  // minutes after midnight
    int dayEnd = 0;
    std::string workDays;  // digits 1 (Monday) to 7 (Sunday)
};

std::optional<OrderRow> FindOrderRow(Store& store, int company, const std::string& number);
std::optional<ActivityRow> FindActivityRow(Store& store, int company, const std::string& order, int line);
std::vector<ActivityRow> ActivitiesOfOrder(Store& store, int company, const std::string& order);
std::optional<PlannedActivityRow> FindPlannedActivityRow(Store& store, int company, const std::string& configuration,
                                                         const std::string& activity, int number);
std::optional<EmployeeRow> FindEmployeeRow(Store& store, int company, const std::string& code);
std::optional<CalendarRow> FindCalendarRow(Store& store, int company, const std::string& code);
bool HasSkill(Store& store, int company, const std::string& employee, const std::string& skill);

// The status's text from the status table (kind 1 orders and activities,
// 2 planned activities), or its number when the table has none.
std::string StatusText(Store& store, int kind, int status);

// A time as the planner reads it: "02-03-2026 09:30", local time.
std::string TimeText(std::int64_t seconds);

// Why [start, finish] is not working time of `calendar`, or nothing when it
// is. A finish at or before the start checks the start alone.
std::optional<std::string> OutsideWorkingTime(const CalendarRow& calendar, std::int64_t start, std::int64_t finish);

// The local day [begin, end) that holds `t`.
struct LocalDay {
    std::int64_t begin;
    std::int64_t end;
};
LocalDay DayOf(std::int64_t t);

// The first required skill of `activities` that `engineer` lacks, as the
// reason "Engineer E12 has no skill HV2 required by activity 10 of order
// 4711.", or nothing when the engineer holds them all.
std::optional<std::string> MissingSkill(Store& store, int company, const std::string& engineer,
                                        const std::vector<ActivityRow>& activities);

// Reasons shared by several rules.
std::string OrderName(const std::string& number);
std::string ActivityName(const std::string& order, int line);
std::string PlannedActivityName(const std::string& configuration, const std::string& activity, int number);

// The engineer check of a plan: an empty code or one the company does not
// know gives the reason; `item` names the work ("order SO1").
std::optional<std::string> EngineerProblem(Store& store, int company, const std::string& engineer,
                                           const std::string& item);

// The interval checks of a plan against the item's earliest start and
// latest finish (0 leaves a side open); `item` as OrderName gives it.
std::optional<std::string> IntervalProblem(const std::string& item, std::int64_t start, std::int64_t finish,
                                           std::int64_t earliest, std::int64_t latest);

// The text with its first letter in capitals.
std::string Capital(std::string text);

// "start 0x01 finish", the saved times a save hands back.
std::string SavedTimes(std::int64_t start, std::int64_t finish);

}  // namespace erpserver
