// Wall-clock time of the scheduling control.
//
// The control keeps every time as local wall-clock seconds since
// 1970-01-01 00:00:00, without a zone: what goes in as a text comes back
// as the same text, a day is always 24 hours wide on the board, and no
// time-zone lookup is needed while filling or painting. The text form is
// the program's one fixed form, "yyyy-MM-dd HH:mm:ss", in local time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class QDate;
class QDateTime;

namespace sched {

using LocalSeconds = std::int64_t;

inline constexpr LocalSeconds kMinute = 60;
inline constexpr LocalSeconds kHour = 3600;
inline constexpr LocalSeconds kDay = 86400;

// Time-scale units, as the tiers number them.
enum Unit : int { UnitYear = 0, UnitQuarter = 1, UnitMonth = 2, UnitWeek = 3, UnitDay = 4, UnitHour = 5 };
constexpr bool IsUnit(int u)
{
    return u >= UnitYear && u <= UnitHour;
}

struct Civil {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
std::int64_t DaysFromCivil(int year, int month, int day);
Civil CivilFromSeconds(LocalSeconds t);
LocalSeconds SecondsFromCivil(const Civil& c);
int DaysInMonth(int year, int month);

// 0 Monday .. 6 Sunday.
int Weekday(LocalSeconds t);

// Reads "yyyy-MM-dd HH:mm:ss" (blanks around it allowed); nothing for any
// other text or a date or time that does not exist on the calendar.
std::optional<LocalSeconds> ParseDateTime(std::string_view text);
std::string FormatDateTime(LocalSeconds t);

// The start of the unit that holds t; weeks start on firstDayOfWeek
// (0 Monday .. 6 Sunday).
LocalSeconds UnitStart(LocalSeconds t, int unit, int firstDayOfWeek);
// The start of the unit after the one starting at `start`.
LocalSeconds NextUnit(LocalSeconds start, int unit);
// Average length of a unit, for the scale of the board.
double NominalUnitSeconds(int unit);

QDate ToQDate(LocalSeconds t);
// Wall-clock time of a QDateTime (its own date and time fields).
LocalSeconds FromQDateTime(const QDateTime& dt);

}  // namespace sched
