// Conversions every record user needs: times (32-bit seconds since 1970,
// local time) to and from date-time values and texts, and decimal text to
// numbers by the C library's leading-digits reading in the C locale.
#pragma once

#include "model/types.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace dorvane {

// A calendar date and time of day (local time), valid or invalid. A
// default-constructed value is invalid.
class DateTime {
public:
    enum DateTimeStatus { valid = 0, invalid = 1 };

    DateTime() = default;
    // Valid when the fields form a real date and time: year 1..9999, month
    // 1..12, day within the month, hour 0..23, minute and second 0..59.
    DateTime(int year, int month, int day, int hour, int minute, int second);

    // Sets the fields; returns false (and becomes invalid) when they do not
    // form a real date and time.
    bool SetDateTime(int year, int month, int day, int hour, int minute, int second);
    void SetStatus(DateTimeStatus status) { m_status = status; }

    DateTimeStatus GetStatus() const { return m_status; }
    bool IsValid() const { return m_status == valid; }
    int GetYear() const { return m_year; }
    int GetMonth() const { return m_month; }
    int GetDay() const { return m_day; }
    int GetHour() const { return m_hour; }
    int GetMinute() const { return m_minute; }
    int GetSecond() const { return m_second; }

    bool operator==(const DateTime&) const = default;

private:
    int m_year = 0;
    int m_month = 0;
    int m_day = 0;
    int m_hour = 0;
    int m_minute = 0;
    int m_second = 0;
    DateTimeStatus m_status = invalid;
};

}  // namespace dorvane

// The date-time read as local time; -1 for an invalid value or one outside
// the 32-bit range. A local time that occurs twice (the hour repeated when
// daylight saving ends) gives the earlier instant; one skipped when the
// clocks go forward is read with the offset before the change, so it lands
// as far after the change as it lies after its start (02:30 on the night
// summer time starts in Central Europe is 03:30 summer time).
time32_t TimeFromDateTime(const dorvane::DateTime& dateTime);
// The local-time fields of t.
dorvane::DateTime TimeToDateTime(time32_t t);
// For display only: the local date and time in the user's date and time
// formats, the year always in four digits; empty for 0.
std::string TimeFormat(time32_t t);
// The same with the date alone.
std::string DateFormat(time32_t t);

// The fixed text form of a time wherever it goes out as text and is read
// back: "yyyy-MM-dd HH:mm:ss" in local time.
std::string TimeToText(time32_t t);
// Parses exactly the form TimeToText writes, reading local time as
// TimeFromDateTime does. False, *out untouched, for any other text or a
// time outside the 32-bit range.
bool TimeFromText(std::string_view text, time32_t* out);

// The text without its trailing white space (blank, tab, CR, LF, VT, FF).
std::string_view TrimRight(std::string_view text);

// Leading white space skipped, an optional sign, the longest run of digits;
// 0 without digits; saturated at the 32-bit limits.
int StrToInt(std::string_view text);
std::int32_t StrToLong(std::string_view text);
// The C library's reading of a floating-point number in the C locale; 0
// without a number.
double StrToDouble(std::string_view text);

// The current time, from the system clock or the clock set for testing.
time32_t CurrentTime();
// Replaces the clock (seconds since 1970); an empty function restores the
// system clock.
void SetClockForTesting(std::function<std::int64_t()> clock);
