/*
 * Supplies the demo generator with random draws, row inserts, local dates and short texts. Random
 * picks, plates and postcodes all advance the engine of the Rng they are given, so adding or
 * reordering a draw changes what follows for the same seed. A Row gathers columns until insert()
 * writes them, while Clock counts days from the local date of the time it was built with.
 */
#include "demotools.h"

#include "store.h"

#include <algorithm>
#include <cctype>

namespace erpserver::demo {

// Draws below the sum of the weights and walks down the list, subtracting as it goes. With {2, 3},
// draws 0 and 1 give index 0, and 2 to 4 give index 1. If the weights sum to zero the last index
// comes back, or -1 for an empty list.
int Rng::weighted(std::span<const int> weights)
{
    int total = 0;
    for (int w : weights)
        total += w;
    int r = below(total);
    int index = 0;
    for (int w : weights) {
        if (r < w)
            return index;
        r -= w;
        ++index;
    }
    return index - 1;
}

void Row::insert()
{
    std::string sql = "INSERT INTO " + m_table + " (";
    std::string values;
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        if (i > 0) {
            sql += ", ";
            values += ", ";
        }
        sql += m_columns[i];
        values += '?';
    }
    sql += ") VALUES (" + values + ")";
    // Only values are bound; the table and column names go into the SQL text as they are.
    Statement& q = m_store.prepare(sql);
    for (std::size_t i = 0; i < m_values.size(); ++i) {
        const int index = static_cast<int>(i + 1);
        if (const auto* n = std::get_if<std::int64_t>(&m_values[i]))
            q.bind(index, *n);
        else
            q.bind(index, std::get<std::string>(m_values[i]));
    }
    q.run();
    // Emptying both lists together lets the same Row collect the next record.
    m_columns.clear();
    m_values.clear();
}

Clock::Clock(std::int64_t now) : m_now(now)
{
    const std::time_t t = static_cast<std::time_t>(now);
    localtime_r(&t, &m_today);
}

std::int64_t Clock::at(int days, int minutes) const
{
    std::tm tm = m_today;
    // The day may leave the month, even below 1; mktime carries it over.
    tm.tm_mday += days;
    tm.tm_hour = minutes / 60;
    tm.tm_min = minutes % 60;
    tm.tm_sec = 0;
    // -1 makes mktime work out daylight saving for the target day instead of keeping today's.
    tm.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&tm));
}

// Noon keeps a daylight-saving shift of an hour from moving the result to a neighbouring day;
// mktime also refills the weekday and year read by the callers.
std::tm Clock::noonOf(int days) const
{
    std::tm tm = m_today;
    tm.tm_mday += days;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    std::mktime(&tm);
    return tm;
}

int Clock::weekday(int days) const
{
    return noonOf(days).tm_wday;
}

int Clock::workingDay(int days) const
{
    // Saturday moves on two days, Sunday one.
    while (weekday(days) == 0 || weekday(days) == 6)
        ++days;
    return days;
}

int Clock::year(int days) const
{
    return noonOf(days).tm_year + 1900;
}

std::string Clock::date(std::int64_t time) const
{
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm tm;
    localtime_r(&t, &tm);
    char text[16];
    std::strftime(text, sizeof text, "%d-%m-%Y", &tm);
    return text;
}

std::string Padded(int number, int width)
{
    std::string digits = std::to_string(number);
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return digits;
}

int Digits(int count)
{
    // 250 gives 4, 12345 gives 5.
    return std::max(4, static_cast<int>(std::to_string(count).size()));
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Phrase(std::string name)
{
    if (name.size() > 1 && std::islower(static_cast<unsigned char>(name[1])))
        name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    return name;
}

std::string Plate(Rng& rng)
{
    // The bound 23 in the draws is this string's length; change them together.
    static const char* kLetters = "ABCDEFGHJKLMNOPRSTUVWXY";
    std::string plate;
    plate += kLetters[rng.below(23)];
    plate += kLetters[rng.below(23)];
    plate += Padded(rng.between(15, 24), 2);
    plate += ' ';
    for (int i = 0; i < 3; ++i)
        plate += kLetters[rng.below(23)];
    return plate;
}

std::string Postcode(Rng& rng, const char* area)
{
    static const char* kLetters = "ABDEFGHJLNPQRSTUWXYZ";
    std::string code = std::string(area) + std::to_string(rng.between(1, 19)) + " " + std::to_string(rng.between(1, 9));
    code += kLetters[rng.below(20)];
    code += kLetters[rng.below(20)];
    return code;
}

}  // namespace erpserver::demo
