// The answer texts of the framework's queries. An answer is a list of
// records separated by byte 0x01, the fields of a record by byte 0x02 (one
// answer, the full activity, separates its fields by 0x01 as well). An
// empty field goes out empty: the readers keep every field in its place.
//
// Each record kind (order, activity, planned activity, configuration,
// employee) knows the SQL of all its fields in field order; an AnswerLayout
// picks the fields one answer carries, in that answer's order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace erpserver {

class Statement;

inline constexpr char kRecordSeparator = '\x01';
inline constexpr char kFieldSeparator = '\x02';

// Appends a record separator unless `out` is still empty.
void StartRecord(std::string& out);

struct RecordKind;

class AnswerLayout {
public:
    AnswerLayout(const RecordKind& kind, std::vector<int> fields, char separator);

    // "SELECT <the layout's fields> FROM <the kind's tables>"; callers add
    // their WHERE, ORDER BY and LIMIT. The kind's main table is aliased as
    // in its description below.
    const std::string& select() const { return m_select; }
    // The same with the `more` columns after the layout's own: they are
    // the columns from count() on.
    std::string selectWith(std::string_view more) const;
    std::size_t count() const { return m_count; }
    // Appends the current row of a statement made from select().
    void append(const Statement& row, std::string& out) const;
    std::string format(const Statement& row) const;

private:
    std::size_t m_count;
    char m_separator;
    std::string m_select;
    std::size_t m_fromAt;  // where " FROM" begins in m_select
};

// Orders, alias o (key: o.company, o.number).
const AnswerLayout& OrderFullAnswer();  // GetOrder: 86 fields
const AnswerLayout& OrderBoardLine();   // GetOrderBoardLine and the bar tag: 18 fields
// Activities, alias a (key: a.company, a.order_number, a.line).
const AnswerLayout& ActivityFullAnswer();  // GetActivity: 65 fields, all separated by 0x01
const AnswerLayout& ActivityBoardLine();   // GetActivityBoardLine and the bar tag: 16 fields
// Planned activities, alias p (key: p.company, p.configuration, p.activity, p.activity_number).
const AnswerLayout& PlannedActivityFullAnswer();  // GetPlannedActivity: 36 fields
const AnswerLayout& PlannedActivityKeyRecord();   // one record of the list and the bar tag: 11 fields
// Configurations, alias c (key: c.company, c.code).
const AnswerLayout& ConfigurationFullAnswer();  // GetConfiguration: 40 fields
const AnswerLayout& ConfigurationShort();       // code, description
// Employees, alias e (key: e.company, e.code).
const AnswerLayout& EmployeeAnswer();  // GetServiceEmployee: 11 fields after the code
const AnswerLayout& EmployeeShort();   // code, name

}  // namespace erpserver
