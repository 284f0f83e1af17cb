// The tools the demo generator writes with: a seeded random source, a row
// writer, calendar arithmetic around the reference time, and the small text
// helpers for codes, names, number plates and postcodes.
#pragma once

#include <cstdint>
#include <ctime>
#include <initializer_list>
#include <random>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace erpserver {
class Store;
}

namespace erpserver::demo {

constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 24 * kHour;

// The generator's only source of chance: the same seed gives the same draws.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : m_engine(seed) {}
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(m_engine() % static_cast<std::uint64_t>(n)); }
    int between(int low, int high) { return low + below(high - low + 1); }
    bool chance(int percent) { return below(100) < percent; }
    template <class T> const T& pick(const std::vector<T>& items)
    {
        return items[static_cast<std::size_t>(below(static_cast<int>(items.size())))];
    }
    // Picks an index by weights.
    int weighted(std::span<const int> weights);
    int weighted(std::initializer_list<int> weights) { return weighted(std::span(weights.begin(), weights.size())); }

private:
    std::mt19937_64 m_engine;
};

// Collects one row's columns and inserts it with a cached statement.
class Row {
public:
    Row(Store& store, const char* table) : m_store(store), m_table(table) {}

    Row& set(const char* column, std::int64_t value) { return put(column, Value(value)); }
    Row& set(const char* column, int value) { return put(column, Value(std::int64_t(value))); }
    Row& set(const char* column, bool value) { return put(column, Value(std::int64_t(value ? 1 : 0))); }
    Row& set(const char* column, std::string value) { return put(column, Value(std::move(value))); }
    Row& set(const char* column, const char* value) { return put(column, Value(std::string(value))); }

    void insert();

private:
    using Value = std::variant<std::int64_t, std::string>;

    Row& put(const char* column, Value value)
    {
        m_columns.push_back(column);
        m_values.push_back(std::move(value));
        return *this;
    }

    Store& m_store;
    std::string m_table;
    std::vector<const char*> m_columns;
    std::vector<Value> m_values;
};

// Local calendar arithmetic around the reference time.
class Clock {
public:
    explicit Clock(std::int64_t now);
    std::int64_t now() const { return m_now; }

    // The time at `minutes` after midnight on the day `days` from today.
    std::int64_t at(int days, int minutes) const;
    // 0 Sunday .. 6 Saturday of the day `days` from today.
    int weekday(int days) const;
    // The first working day (Monday to Friday) at or after `days`.
    int workingDay(int days) const;
    int year(int days) const;
    // "dd-mm-yyyy" of `time`.
    std::string date(std::int64_t time) const;

private:
    std::tm noonOf(int days) const;

    std::int64_t m_now;
    std::tm m_today;
};

// `number` with leading zeros to `width` digits.
std::string Padded(int number, int width);
// The digits a running number up to `count` is padded to: at least four.
int Digits(int count);

std::string Lower(std::string text);
// A name as it reads inside a sentence: "Rooftop unit" becomes "rooftop
// unit", while "UPS system" keeps its capitals.
std::string Phrase(std::string name);

// A number plate such as "KX19 RTM".
std::string Plate(Rng& rng);
// A postcode in `area`, such as "LS12 4QT".
std::string Postcode(Rng& rng, const char* area);

}  // namespace erpserver::demo
