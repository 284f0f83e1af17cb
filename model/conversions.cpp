#include "model/conversions.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <langinfo.h>
#include <limits>
#include <locale.h>
#include <optional>

namespace {

constexpr std::int64_t kTimeMin = std::numeric_limits<time32_t>::min();
constexpr std::int64_t kTimeMax = std::numeric_limits<time32_t>::max();

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2024 and 2000 give 29 days for February, 1900 gives 28. The month must already be 1 to 12,
    // as it indexes the table.
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool IsRealDateTime(int year, int month, int day, int hour, int minute, int second)
{
    // The month test has to stand before DaysInMonth, which would otherwise read outside its
    // table.
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) &&
           hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

constexpr std::int64_t kDaySeconds = 86400;

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day)
{
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// How far local time is ahead of UTC at the instant t, by the C library's
// reading of the time zone.
std::int64_t LocalOffset(std::int64_t t)
{
    const std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    return localtime_r(&tt, &tm) != nullptr ? tm.tm_gmtoff : 0;
}

// A local date and time (already checked to be a real one) as seconds since
// 1970, or nothing outside the 32-bit range. Where the local time occurs
// twice, the earlier instant is taken; a local time skipped when the clocks
// go forward is read with the offset before the change, so it lands as far
// after the change as it lies after its start.
std::optional<time32_t> LocalFieldsToTime(int year, int month, int day, int hour, int minute, int second)
{
    // The fields as if they were UTC; an instant t reads as them when
    // t + offset(t) == local. A zone changes its offset at most once within
    // a day on either side, so the offsets a day before and after are the
    // only candidates.
    const std::int64_t local = DaysFromCivil(year, month, day) * kDaySeconds + hour * 3600 + minute * 60 + second;
    const std::int64_t before = local - LocalOffset(local - kDaySeconds);
    const std::int64_t after = local - LocalOffset(local + kDaySeconds);
    const bool beforeReads = LocalOffset(before) == local - before;
    const bool afterReads = LocalOffset(after) == local - after;
    std::int64_t t = before;
    if (beforeReads && afterReads)
        t = std::min(before, after);
    else if (afterReads)
        t = after;
    if (t < kTimeMin || t > kTimeMax)
        return std::nullopt;
    return static_cast<time32_t>(t);
}

// Writes n digits of v at out.
void PutDigits(char* out, int v, int n)
{
    for (int i = n - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + v % 10);
        v /= 10;
    }
}

bool LocalTm(time32_t t, std::tm* out)
{
    const std::time_t tt = t;
    return localtime_r(&tt, out) != nullptr;
}

locale_t CLocale()
{
    // Created once and kept for the life of the process; callers must not free it.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

bool IsCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::int32_t ReadLeadingInteger(std::string_view text)
{
    // Reads optional space, one sign and then digits up to the first other character: " -42abc"
    // gives -42, and a text without digits gives 0.
    std::size_t i = 0;
    while (i < text.size() && IsCSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Holding the value at 2147483648 keeps the 64-bit sum from overflowing on long digit
        // runs, yet still lets the negative case reach exactly -2147483648. A positive value is
        // cut to 2147483647 below.
        if (value > kTimeMax + 1)
            value = kTimeMax + 1;  // further digits cannot bring it back into range
    }
    if (negative)
        value = -value;
    if (value > kTimeMax)
        return static_cast<std::int32_t>(kTimeMax);
    if (value < kTimeMin)
        return static_cast<std::int32_t>(kTimeMin);
    return static_cast<std::int32_t>(value);
}

std::function<std::int64_t()>& TestClock()
{
    static std::function<std::int64_t()> clock;
    return clock;
}

}  // namespace

namespace dorvane {

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second)
{
    SetDateTime(year, month, day, hour, minute, second);
}

bool DateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second)
{
    m_year = year;
    m_month = month;
    m_day = day;
    m_hour = hour;
    m_minute = minute;
    m_second = second;
    // The fields are stored even when they form no real date, so the status has to be checked
    // before they are used.
    m_status = IsRealDateTime(year, month, day, hour, minute, second) ? valid : invalid;
    return m_status == valid;
}

}  // namespace dorvane

time32_t TimeFromDateTime(const dorvane::DateTime& dateTime)
{
    if (!dateTime.IsValid())
        return -1;
    const auto t = LocalFieldsToTime(dateTime.GetYear(), dateTime.GetMonth(), dateTime.GetDay(), dateTime.GetHour(),
                                     dateTime.GetMinute(), dateTime.GetSecond());
    // -1 stands for both an invalid date and one outside the 32-bit range.
    return t ? *t : -1;
}

dorvane::DateTime TimeToDateTime(time32_t t)
{
    std::tm tm{};
    if (!LocalTm(t, &tm))
        return {};
    return dorvane::DateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

namespace {

// The pattern with every two-digit year ("%y", also inside "%D") written
// with four digits; everything else as it stands.
std::string WithFullYear(const char* pattern)
{
    std::string out;
    for (const char* p = pattern; *p != '\0'; ++p) {
        // A percent sign at the very end starts no directive and is copied as it is.
        if (*p != '%' || p[1] == '\0') {
            out += *p;
            continue;
        }
        std::string directive = "%";
        ++p;
        // Steps over a modifier so that "%Ey" also becomes "%Y"; other modified directives, such
        // as "%Ex", are put back whole. Since a directive is consumed as a unit, "%%y" stays a
        // literal percent sign and a y.
        if ((*p == 'E' || *p == 'O') && p[1] != '\0')
            directive += *p++;
        if (*p == 'y')
            out += "%Y";
        else if (*p == 'D')
            out += "%m/%d/%Y";
        else
            out += directive + *p;
    }
    return out;
}

// The local time of t in the user's date (and time) format, with the year
// in four digits; empty for 0.
std::string FormatLocal(time32_t t, bool withTime)
{
    if (t == 0)
        return {};
    std::tm tm{};
    if (!LocalTm(t, &tm))
        return {};
    // The user's formats (LC_TIME of the environment), or the C library's
    // own when that locale is not installed.
    const locale_t user = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
    const locale_t loc = user != static_cast<locale_t>(nullptr) ? user : CLocale();
    // The returned format text belongs to the locale, so it is copied into pattern, and the locale
    // is released only after strftime_l has used it.
    std::string pattern = WithFullYear(nl_langinfo_l(D_FMT, loc));
    if (withTime)
        pattern += std::string(" ") + nl_langinfo_l(T_FMT, loc);
    char buffer[256];
    const std::size_t n = strftime_l(buffer, sizeof buffer, pattern.c_str(), &tm, loc);
    // Only the locale made in this call is freed; the fallback is the shared one.
    if (user != static_cast<locale_t>(nullptr))
        freelocale(user);
    // strftime_l returns 0 when the result doesn't fit, and the buffer is then unspecified;
    // building from the length gives an empty text.
    return std::string(buffer, n);
}

}  // namespace

std::string TimeFormat(time32_t t)
{
    return FormatLocal(t, true);
}

std::string DateFormat(time32_t t)
{
    return FormatLocal(t, false);
}

std::string TimeToText(time32_t t)
{
    std::tm tm{};
    if (!LocalTm(t, &tm))
        return {};
    // "yyyy-MM-dd HH:mm:ss"; every year of the 32-bit range has four digits.
    std::string text = "0000-00-00 00:00:00";
    PutDigits(&text[0], tm.tm_year + 1900, 4);
    PutDigits(&text[5], tm.tm_mon + 1, 2);
    PutDigits(&text[8], tm.tm_mday, 2);
    PutDigits(&text[11], tm.tm_hour, 2);
    PutDigits(&text[14], tm.tm_min, 2);
    PutDigits(&text[17], tm.tm_sec, 2);
    return text;
}

bool TimeFromText(std::string_view text, time32_t* out)
{
    // Exactly "yyyy-MM-dd HH:mm:ss".
    static constexpr std::string_view pattern = "dddd-dd-dd dd:dd:dd";
    // The equal length lets the loops below index text without further bounds checks.
    if (text.size() != pattern.size())
        return false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        // A d in the pattern stands for a digit, and other characters must match themselves.
        if (pattern[i] == 'd' ? !digit : text[i] != pattern[i])
            return false;
    }
    auto number = [&](std::size_t pos, std::size_t len) {
        int v = 0;
        for (std::size_t i = pos; i < pos + len; ++i)
            v = v * 10 + (text[i] - '0');
        return v;
    };
    // For "2024-03-05 14:30:00", number(5, 2) gives 3 and number(11, 2) gives 14.
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    if (!IsRealDateTime(year, month, day, hour, minute, second))
        return false;
    const auto t = LocalFieldsToTime(year, month, day, hour, minute, second);
    if (!t)
        return false;
    *out = *t;
    return true;
}

std::string_view TrimRight(std::string_view text)
{
    const std::size_t end = text.find_last_not_of(" \t\r\n\v\f");
    // The result is a view into the caller's text and must not outlive it. For "ab " the last kept
    // index is 1, so two characters remain.
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

int StrToInt(std::string_view text)
{
    return ReadLeadingInteger(text);
}

std::int32_t StrToLong(std::string_view text)
{
    return ReadLeadingInteger(text);
}

double StrToDouble(std::string_view text)
{
    // strtod needs a terminated text; the text ends at a zero byte anyway.
    const std::string copy(text.substr(0, text.find('\0')));
    // The fixed C locale makes the point the decimal sign whatever the process locale is: "1.5"
    // gives 1.5, "1,5" gives 1.
    return strtod_l(copy.c_str(), nullptr, CLocale());
}

time32_t CurrentTime()
{
    std::int64_t now;
    // An empty function tests false, which selects the system clock.
    if (const auto& clock = TestClock())
        now = clock();
    else
        now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                  .count();
    // Values beyond 32 bits stay at the nearest limit instead of wrapping, for a test clock as
    // well.
    if (now > kTimeMax)
        return static_cast<time32_t>(kTimeMax);
    if (now < kTimeMin)
        return static_cast<time32_t>(kTimeMin);
    return static_cast<time32_t>(now);
}

void SetClockForTesting(std::function<std::int64_t()> clock)
{
    // Passing an empty function brings the system clock back. Nothing locks the shared clock, so
    // it must not be replaced while another thread is in CurrentTime.
    TestClock() = std::move(clock);
}
