/*
 * Turns counts of seconds into calendar fields and back with integer arithmetic, and cuts time
 * into the units of the scale. DaysFromCivil and CivilFromSeconds are the two basic conversions;
 * parsing, formatting and the month, quarter and year steps go through them. Times are divided
 * with FloorDiv, so moments before 1970 land on the right day. The Qt conversions copy calendar
 * fields and apply no zone.
 */
#include "platform/sched/schedtime.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cstdio>

namespace sched {

namespace {

// C++ division cuts towards zero; here the quotient goes down. Second -1 thus belongs to day -1,
// the last day of 1969, and not to day 0. b must not be 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

bool IsLeap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// Reads exactly `n` digits at text[pos].
bool Digits(std::string_view text, std::size_t pos, int n, int& out)
{
    if (pos + n > text.size())
        return false;
    int v = 0;
    for (int i = 0; i < n; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    // out is written only when all n characters were digits.
    out = v;
    return true;
}

}  // namespace

std::int64_t DaysFromCivil(int y, int m, int d)
{
    // Howard Hinnant's days_from_civil.
    y -= m <= 2;
    const std::int64_t era = FloorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    // Years run from March here, so the leap day comes last and needs no special case. For
    // 1970-01-01, y is 1969, doy 306 and doe 135080, and 4 * 146097 + 135080 - 719468 gives 0.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

Civil CivilFromSeconds(LocalSeconds t)
{
    const std::int64_t days = FloorDiv(t, kDay);
    std::int64_t rest = t - days * kDay;
    const std::int64_t z = days + 719468;
    const std::int64_t era = FloorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    Civil c;
    c.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    c.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February close the March-based year, so they belong to the next calendar year.
    c.year = static_cast<int>(yoe + era * 400 + (c.month <= 2));
    c.hour = static_cast<int>(rest / kHour);
    rest %= kHour;
    c.minute = static_cast<int>(rest / kMinute);
    c.second = static_cast<int>(rest % kMinute);
    return c;
}

LocalSeconds SecondsFromCivil(const Civil& c)
{
    return DaysFromCivil(c.year, c.month, c.day) * kDay + c.hour * kHour + c.minute * kMinute + c.second;
}

int DaysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && IsLeap(year))
        return 29;
    return kDays[(month - 1) % 12];
}

int Weekday(LocalSeconds t)
{
    // 1970-01-01 was a Thursday (3).
    return static_cast<int>(((FloorDiv(t, kDay) % 7) + 7 + 3) % 7);
}

std::optional<LocalSeconds> ParseDateTime(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    // The length is tested first, which keeps the fixed indexes after it inside the text.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    Civil c;
    if (!Digits(text, 0, 4, c.year) || !Digits(text, 5, 2, c.month) || !Digits(text, 8, 2, c.day) ||
        !Digits(text, 11, 2, c.hour) || !Digits(text, 14, 2, c.minute) || !Digits(text, 17, 2, c.second))
        return std::nullopt;
    // The month is checked before DaysInMonth uses it as a table index.
    if (c.month < 1 || c.month > 12 || c.day < 1 || c.day > DaysInMonth(c.year, c.month) || c.hour > 23 ||
        c.minute > 59 || c.second > 59)
        return std::nullopt;
    return SecondsFromCivil(c);
}

std::string FormatDateTime(LocalSeconds t)
{
    const Civil c = CivilFromSeconds(t);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, c.hour, c.minute, c.second);
    return buf;
}

LocalSeconds UnitStart(LocalSeconds t, int unit, int firstDayOfWeek)
{
    Civil c = CivilFromSeconds(t);
    switch (unit) {
    case UnitYear: return DaysFromCivil(c.year, 1, 1) * kDay;
    // For August, (8 - 1) / 3 * 3 + 1 is 7: the quarter starts in July.
    case UnitQuarter: return DaysFromCivil(c.year, (c.month - 1) / 3 * 3 + 1, 1) * kDay;
    case UnitMonth: return DaysFromCivil(c.year, c.month, 1) * kDay;
    case UnitWeek: {
        const LocalSeconds day = FloorDiv(t, kDay) * kDay;
        // Days back to the week's start, 0 to 6. A Monday in weeks that start on Sunday gives (0 -
        // 6 + 7) % 7 = 1.
        const int back = (Weekday(t) - firstDayOfWeek + 7) % 7;
        return day - back * kDay;
    }
    case UnitHour: return FloorDiv(t, kHour) * kHour;
    case UnitDay:
    default: return FloorDiv(t, kDay) * kDay;
    }
}

LocalSeconds NextUnit(LocalSeconds start, int unit)
{
    switch (unit) {
    case UnitYear:
    case UnitQuarter:
    case UnitMonth: {
        const Civil c = CivilFromSeconds(start);
        int months = unit == UnitYear ? 12 : unit == UnitQuarter ? 3 : 1;
        // Months count from 0 here so that the division carries the year: October plus a quarter
        // is 9 + 3 = 12, which gives January of the next year.
        int m = c.month - 1 + months;
        return DaysFromCivil(c.year + m / 12, m % 12 + 1, 1) * kDay;
    }
    case UnitWeek: return start + 7 * kDay;
    case UnitHour: return start + kHour;
    case UnitDay:
    default: return start + kDay;
    }
}

double NominalUnitSeconds(int unit)
{
    switch (unit) {
    case UnitYear: return 365.2425 * kDay;
    case UnitQuarter: return 365.2425 * kDay / 4;
    case UnitMonth: return 365.2425 * kDay / 12;
    case UnitWeek: return 7.0 * kDay;
    case UnitHour: return kHour;
    case UnitDay:
    default: return kDay;
    }
}

QDate ToQDate(LocalSeconds t)
{
    const Civil c = CivilFromSeconds(t);
    return QDate(c.year, c.month, c.day);
}

// Milliseconds are dropped.
LocalSeconds FromQDateTime(const QDateTime& dt)
{
    const QDate d = dt.date();
    const QTime tm = dt.time();
    return SecondsFromCivil(Civil{d.year(), d.month(), d.day(), tm.hour(), tm.minute(), tm.second()});
}

}  // namespace sched
