#include "answers.h"

#include "store.h"

namespace erpserver {

// The SQL of every field of a record kind, in field order.
struct RecordKind {
    // The main table with its alias and joins, without the word FROM, which the layout constructor
    // adds. The expressions in fields may use only aliases introduced here.
    const char* from;
    // The index in this vector is the field number that layouts use. Inserting or removing an
    // entry in the middle shifts all later numbers and silently changes what the layouts select,
    // so a new field belongs at the end. The number remarks beside the entries are not checked by
    // the compiler.
    std::vector<const char*> fields;
};

namespace {

// Two address lines from one address: the street, then postcode and city.
#define ADDRESS_LINE_2(a) "TRIM(" a ".postcode || ' ' || " a ".city)"

// Every join is a LEFT JOIN, so an order without, say, an engineer or a pay-by partner still gives
// a row, with nulls in the joined columns. Each join also matches the company, because codes are
// looked up within one company. The joins count on at most one match per company and code; a
// second match would return the same order twice.
const RecordKind& Orders()
{
    // The joined names repeat by role: st, it, pb and sh are business partners, and the same alias
    // with a or c added is that role's address or contact. ADDRESS_LINE_2("sta") is pasted
    // together from string literals into TRIM(sta.postcode || ' ' || sta.city). Postcode 1234 and
    // city Delft give "1234 Delft", and an empty city gives "1234" without the trailing blank. The
    // ship-to group has three fields (83 to 85) where the other roles have four.
    static const RecordKind kind{
        "orders o"
        " LEFT JOIN employees e ON e.company = o.company AND e.code = o.engineer"
        " LEFT JOIN service_cars car ON car.company = o.company AND car.code = o.service_car"
        " LEFT JOIN service_centers sc ON sc.company = o.company AND sc.code = o.service_center"
        " LEFT JOIN service_areas sa ON sa.company = o.company AND sa.code = o.service_area"
        " LEFT JOIN interruption_reasons ir ON ir.company = o.company AND ir.code = o.interruption_reason"
        " LEFT JOIN addresses la ON la.company = o.company AND la.code = o.location_address"
        " LEFT JOIN business_partners st ON st.company = o.company AND st.code = o.sold_to"
        " LEFT JOIN addresses sta ON sta.company = o.company AND sta.code = o.sold_to_address"
        " LEFT JOIN contacts stc ON stc.company = o.company AND stc.code = o.sold_to_contact"
        " LEFT JOIN business_partners it ON it.company = o.company AND it.code = o.invoice_to"
        " LEFT JOIN addresses ita ON ita.company = o.company AND ita.code = o.invoice_to_address"
        " LEFT JOIN contacts itc ON itc.company = o.company AND itc.code = o.invoice_to_contact"
        " LEFT JOIN business_partners pb ON pb.company = o.company AND pb.code = o.pay_by"
        " LEFT JOIN addresses pba ON pba.company = o.company AND pba.code = o.pay_by_address"
        " LEFT JOIN contacts pbc ON pbc.company = o.company AND pbc.code = o.pay_by_contact"
        " LEFT JOIN business_partners sh ON sh.company = o.company AND sh.code = o.ship_to"
        " LEFT JOIN addresses sha ON sha.company = o.company AND sha.code = o.ship_to_address"
        " LEFT JOIN contacts shc ON shc.company = o.company AND shc.code = o.ship_to_contact",
        {
            "o.number",                  // 0
            "o.configuration",           // 1
            "o.location_address",        // 2
            "o.project",                 // 3
            "o.order_date",              // 4
            "o.status",                  // 5
            "o.service_center",          // 6
            "o.service_area",            // 7
            "o.engineer",                // 8
            "o.service_car",             // 9
            "o.blocked",                 // 10
            "o.interrupted",             // 11
            "o.interruption_reason",     // 12
            "ir.description",            // 13
            "o.order_duration",          // 14
            "o.travel_duration",         // 15
            "o.planned_start",           // 16
            "o.planned_finish",          // 17
            "o.earliest_start",          // 18
            "o.latest_finish",           // 19
            "o.overtime",                // 20
            "o.appointment",             // 21
            "o.reschedule_with_detail",  // 22
            "o.travel_start",            // 23
            "o.execution_start",         // 24
            "o.execution_finish",        // 25
            "o.blank_order_sheet",       // 26
            "o.sales_representative",    // 27
            "o.line_of_business",        // 28
            "o.sales_price_list",        // 29
            "o.terms_of_payment",        // 30
            "o.late_payment_surcharge",  // 31
            "o.currency",                // 32
            "o.currency_rate_factor",    // 33
            "o.currency_rate",           // 34
            "o.currency_rate_unit",      // 35
            "o.rate_method",             // 36
            "o.country",                 // 37
            "o.tax",                     // 38
            "o.tax_code",                // 39
            "o.service_contract",        // 40
            "o.quotation",               // 41
            "o.total_invoice",           // 42
            "o.sold_to",                 // 43
            "o.sold_to_address",         // 44
            "o.sold_to_contact",         // 45
            "o.reference_a",             // 46
            "o.reference_b",             // 47
            "o.invoice_to",              // 48
            "o.invoice_to_address",      // 49
            "o.invoice_to_contact",      // 50
            "o.pay_by",                  // 51
            "o.pay_by_address",          // 52
            "o.pay_by_contact",          // 53
            "o.ship_to",                 // 54
            "o.ship_to_address",         // 55
            "o.ship_to_contact",         // 56
            "o.cancel_reason",           // 57
            "o.cancel_date",             // 58
            "o.order_text",              // 59
            "o.cancel_text",             // 60
            "o.invoice_text",            // 61
            "o.description",             // 62
            "e.name",                    // 63
            "car.description",           // 64
            "sc.description",            // 65
            "sa.description",            // 66
            "la.name",                   // 67
            "la.street",                 // 68
            "la.postcode",               // 69
            "la.city",                   // 70
            "st.name",                   // 71
            "sta.street",                // 72
            ADDRESS_LINE_2("sta"),       // 73
            "stc.name",                  // 74
            "it.name",                   // 75
            "ita.street",                // 76
            ADDRESS_LINE_2("ita"),       // 77
            "itc.name",                  // 78
            "pb.name",                   // 79
            "pba.street",                // 80
            ADDRESS_LINE_2("pba"),       // 81
            "pbc.name",                  // 82
            "sh.name",                   // 83
            "sha.street",                // 84
            "shc.name",                  // 85
            "o.emergency",               // 86
            "o.page_frequency",          // 87
            "o.dispatch_time",           // 88
            "o.duration_unit",           // 89
        }};
    return kind;
}

// Orders are joined with a plain JOIN, so an activity whose order does not exist gives no row at
// all, while missing engineers, skills or addresses only leave nulls. The orders join must stay
// ahead of the address join, which takes its code from o.location_address: an activity has the
// location of its order.
const RecordKind& Activities()
{
    // The engineer's name follows a.engineer, so it belongs to the activity's own engineer even
    // when the order names another one. Reserved fields select an empty string literal: they keep
    // their number, and in a layout they still take up a column and a separator, so the fields
    // after them stay in place.
    static const RecordKind kind{"activities a"
                                 " JOIN orders o ON o.company = a.company AND o.number = a.order_number"
                                 " LEFT JOIN employees e ON e.company = a.company AND e.code = a.engineer"
                                 " LEFT JOIN skills k1 ON k1.company = a.company AND k1.code = a.skill_1"
                                 " LEFT JOIN skills k2 ON k2.company = a.company AND k2.code = a.skill_2"
                                 " LEFT JOIN skills k3 ON k3.company = a.company AND k3.code = a.skill_3"
                                 " LEFT JOIN addresses la ON la.company = o.company AND la.code = o.location_address",
                                 {
                                     "a.order_number",          // 0
                                     "a.line",                  // 1
                                     "a.reference_activity",    // 2
                                     "a.description",           // 3
                                     "a.service_type",          // 4
                                     "a.search_argument",       // 5
                                     "a.activity_group",        // 6
                                     "a.configuration",         // 7
                                     "a.object",                // 8
                                     "a.object_number",         // 9
                                     "a.model",                 // 10
                                     "a.planned_activity",      // 11
                                     "''",                      // 12 reserved
                                     "a.call",                  // 13
                                     "a.field_change_order",    // 14
                                     "a.coverage_time",         // 15
                                     "a.response_time",         // 16
                                     "a.problem_priority",      // 17
                                     "a.customer_priority",     // 18
                                     "a.object_priority",       // 19
                                     "a.problem",               // 20
                                     "a.solution",              // 21
                                     "a.change_method",         // 22
                                     "a.former_object",         // 23
                                     "a.former_object_number",  // 24
                                     "a.new_object",            // 25
                                     "a.new_object_number",     // 26
                                     "a.status",                // 27
                                     "a.skill_1",               // 28
                                     "a.skill_2",               // 29
                                     "a.skill_3",               // 30
                                     "a.buy_from",              // 31
                                     "a.service_item",          // 32
                                     "a.measurement_type",      // 33
                                     "''",                      // 34 reserved
                                     "a.checklist",             // 35
                                     "a.norm_value_i",          // 36
                                     "a.norm_value_d",          // 37
                                     "a.actual_value_i",        // 38
                                     "a.actual_value_d",        // 39
                                     "''",                      // 40 reserved
                                     "a.main_counter",          // 41
                                     "a.downtime_ratio",        // 42
                                     "a.duration",              // 43
                                     "a.appointment",           // 44
                                     "a.planned_start",         // 45
                                     "a.planned_finish",        // 46
                                     "a.earliest_start",        // 47
                                     "a.latest_finish",         // 48
                                     "a.execution_start",       // 49
                                     "a.execution_finish",      // 50
                                     "a.activity_text",         // 51
                                     "a.call_text",             // 52
                                     "a.solution_text",         // 53
                                     "a.service_procedure",     // 54
                                     "''",                      // 55 reserved
                                     "''",                      // 56 reserved
                                     "''",                      // 57 reserved
                                     "o.service_center",        // 58 order data, short
                                     "o.description",           // 59 order data, long
                                     "k1.description",          // 60
                                     "k2.description",          // 61
                                     "k3.description",          // 62
                                     "a.tax_code",              // 63
                                     "a.engineer",              // 64
                                     "e.name",                  // 65
                                     "''",                      // 66 reserved
                                     "''",                      // 67 reserved
                                     "la.name",                 // 68
                                     "la.street",               // 69
                                     "la.postcode",             // 70
                                     "la.city",                 // 71
                                     "a.duration_unit",         // 72
                                     "o.emergency",             // 73
                                 }};
    return kind;
}

// Reads a single table without joins, so codes such as the service center or the skills come
// without their descriptions, and no row can be lost or doubled by a lookup.
const RecordKind& PlannedActivities()
{
    // The four times stand here as earliest start, latest finish, planned start, planned finish
    // (12 to 15). The layouts below put them in another order, so take positions in an answer from
    // the layout and not from this table.
    static const RecordKind kind{"planned_activities p",
                                 {
                                     "p.configuration",         // 0
                                     "p.activity",              // 1
                                     "p.activity_number",       // 2
                                     "p.description",           // 3
                                     "p.text_exists",           // 4
                                     "p.search_argument",       // 5
                                     "p.activity_group",        // 6
                                     "p.service_type",          // 7
                                     "p.service_center",        // 8
                                     "p.checklist",             // 9
                                     "p.object",                // 10
                                     "p.object_number",         // 11
                                     "p.earliest_start",        // 12
                                     "p.latest_finish",         // 13
                                     "p.planned_start",         // 14
                                     "p.planned_finish",        // 15
                                     "p.measurement_type",      // 16
                                     "p.independent_value",     // 17
                                     "p.dependent_value",       // 18
                                     "p.actual_duration",       // 19
                                     "p.travel_duration",       // 20
                                     "p.skill_1",               // 21
                                     "p.skill_2",               // 22
                                     "p.skill_3",               // 23
                                     "p.disturbance_factor",    // 24
                                     "p.appointment",           // 25
                                     "p.status",                // 26
                                     "p.buy_from",              // 27
                                     "p.subcontracting_item",   // 28
                                     "p.change_method",         // 29
                                     "p.former_object",         // 30
                                     "p.former_object_number",  // 31
                                     "p.new_object",            // 32
                                     "p.new_object_number",     // 33
                                     "p.service_order",         // 34
                                     "p.activity_line",         // 35
                                 }};
    return kind;
}

// All lookups are LEFT JOINs within the company, so a configuration without an engineer, address,
// partner or contact is still returned. There are two addresses: la is where the configuration is
// located and oa is the ownership address.
const RecordKind& Configurations()
{
    // For the location the combined address line (31) comes before the bare postcode (32), while
    // for the ownership address the postcode (35) comes before the line (36). The full layout
    // swaps the latter pair, so both addresses read street, line, postcode in the answer.
    static const RecordKind kind{
        "configurations c"
        " LEFT JOIN employees re ON re.company = c.company AND re.code = c.responsible_engineer"
        " LEFT JOIN addresses la ON la.company = c.company AND la.code = c.location_address"
        " LEFT JOIN business_partners st ON st.company = c.company AND st.code = c.sold_to"
        " LEFT JOIN addresses oa ON oa.company = c.company AND oa.code = c.ownership_address"
        " LEFT JOIN contacts ct ON ct.company = c.company AND ct.code = c.contact",
        {
            "c.code",                      // 0
            "c.description",               // 1
            "c.search_argument",           // 2
            "c.start_date",                // 3
            "c.maintenance_planned_till",  // 4
            "c.service_center",            // 5
            "c.service_area",              // 6
            "c.responsible_engineer",      // 7
            "c.preferred_engineer_1",      // 8
            "c.preferred_engineer_2",      // 9
            "c.usage_class",               // 10
            "re.name",                     // 11
            "c.owner",                     // 12
            "c.sold_to",                   // 13
            "c.contact",                   // 14
            "c.location_address",          // 15
            "c.ownership_address",         // 16
            "c.distance_zone",             // 17
            "c.travel_distance",           // 18
            "c.travelling_time",           // 19
            "c.extra_information",         // 20
            "c.call_out_charge",           // 21
            "c.call_out_currency",         // 22
            "''",                          // 23 reserved
            "c.modem",                     // 24
            "c.work_center",               // 25
            "c.calendar",                  // 26
            "c.priority",                  // 27
            "''",                          // 28 reserved
            "''",                          // 29 reserved
            "la.street",                   // 30
            ADDRESS_LINE_2("la"),          // 31
            "la.postcode",                 // 32
            "st.name",                     // 33
            "oa.street",                   // 34
            "oa.postcode",                 // 35
            ADDRESS_LINE_2("oa"),          // 36
            "ct.name",                     // 37
            "c.page_allowed",              // 38
            "c.contract",                  // 39
        }};
    return kind;
}

// The employees table is joined to itself: e is the employee and f the foreman's own row, found
// through e.foreman. As a LEFT JOIN it keeps employees who have no foreman, with a null name in
// field 8.
const RecordKind& Employees()
{
    // Field 12 is an empty literal that only holds the number for the skills; selecting it yields
    // no skill data.
    static const RecordKind kind{
        "employees e"
        " LEFT JOIN employees f ON f.company = e.company AND f.code = e.foreman"
        " LEFT JOIN service_areas sa ON sa.company = e.company AND sa.code = e.service_area"
        " LEFT JOIN service_cars car ON car.company = e.company AND car.code = e.service_car"
        " LEFT JOIN service_centers sc ON sc.company = e.company AND sc.code = e.service_center",
        {
            "e.code",            // 0
            "e.foreman",         // 1
            "e.service_area",    // 2
            "e.service_car",     // 3
            "e.login_code",      // 4
            "e.max_overtime",    // 5
            "e.service_center",  // 6
            "e.name",            // 7
            "f.name",            // 8
            "sa.description",    // 9
            "car.description",   // 10
            "sc.description",    // 11
            "''",                // 12 skills: a text of its own
        }};
    return kind;
}

#undef ADDRESS_LINE_2

// Both ends are included, so Range(71, 89) gives 19 numbers. A first number above the last gives
// an empty list.
std::vector<int> Range(int first, int last)
{
    std::vector<int> fields;
    for (int i = first; i <= last; ++i)
        fields.push_back(i);
    return fields;
}

// Joins the parts in the order given and keeps duplicates, since order and repetition both matter
// in a layout. A braced part such as {72} becomes a list holding the one number 72, not 72 zeros,
// because a vector prefers its initializer-list constructor.
std::vector<int> Concat(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

}  // namespace

// Call this before appending each record, the first included: an empty text gets no separator, so
// none leads or trails the list. This relies on a written record never being empty, which holds
// for the layouts here because each has at least two fields and so writes at least one separator
// even when all columns are blank.
void StartRecord(std::string& out)
{
    if (!out.empty())
        out += kRecordSeparator;
}

AnswerLayout::AnswerLayout(const RecordKind& kind, std::vector<int> fields, char separator)
    : m_count(fields.size()), m_separator(separator), m_select("SELECT ")
{
    const char* comma = "";
    for (int field : fields) {
        m_select += comma;
        m_select += kind.fields.at(static_cast<std::size_t>(field));
        comma = ", ";
    }
    m_fromAt = m_select.size();
    m_select += " FROM ";
    m_select += kind.from;
}

std::string AnswerLayout::selectWith(std::string_view more) const
{
    std::string sql = m_select;
    sql.insert(m_fromAt, std::string(", ").append(more));
    return sql;
}

// Adds to the text without clearing it, so several records can be collected in one string. Columns
// are read from 0 up to the layout's count; any columns selected after those are ignored.
void AnswerLayout::append(const Statement& row, std::string& out) const
{
    for (std::size_t i = 0; i < m_count; ++i) {
        // The separator goes between fields only: 18 fields get 17 separators. Blank fields keep
        // theirs, so a reader can rely on position.
        if (i > 0)
            out += m_separator;
        row.appendColumnText(static_cast<int>(i), out);
    }
}

// For a single record in a string of its own; it goes through append, so both give the same text
// for a row.
std::string AnswerLayout::format(const Statement& row) const
{
    std::string out;
    append(row, out);
    return out;
}

// Gives 86 fields. Positions 0 to 62 equal the field numbers; then come the descriptions of
// service center and area, the engineer's name and the car's description. Fields 67 to 70, the
// location address, are left out, so from position 67 on the position is the field number less 4:
// the currency-independent example is st.name, field 71, at position 67.
const AnswerLayout& OrderFullAnswer()
{
    static const AnswerLayout layout(Orders(), Concat({Range(0, 62), {65, 66, 63, 64}, Range(71, 89)}),
                                     kFieldSeparator);
    return layout;
}

// A line of 18 fields: planned and allowed times first, then state, actual times, location and the
// engineer's name. The order number is not among them, so whoever needs it must get it in another
// way.
const AnswerLayout& OrderBoardLine()
{
    static const AnswerLayout layout(Orders(), {16, 17, 18, 19, 5, 8, 86, 10, 11, 21, 23, 24, 25, 67, 68, 69, 70, 63},
                                     kFieldSeparator);
    return layout;
}

// Parts its 65 fields with the record separator, unlike the other layouts here. Activities strung
// together with StartRecord could then be told apart only by counting fields. The order's
// description (59) comes before its service center (58), at positions 54 and 55. Fields 54 to 57,
// the location address (68 to 71) and the emergency field (73) are left out.
const AnswerLayout& ActivityFullAnswer()
{
    static const AnswerLayout layout(Activities(), Concat({Range(0, 53), {59, 58}, Range(60, 67), {72}}),
                                     kRecordSeparator);
    return layout;
}

// The 16 fields start with the status, whereas the order line starts with the planned start, so
// the two board lines cannot be read with the same positions. Order number and line number are not
// included.
const AnswerLayout& ActivityBoardLine()
{
    static const AnswerLayout layout(Activities(), {27, 44, 45, 46, 47, 48, 49, 4, 54, 68, 69, 70, 71, 64, 73, 65},
                                     kFieldSeparator);
    return layout;
}

// Holds all 36 fields; only 13 to 15 move. Latest finish goes behind the planned times, so
// positions 12 to 15 are earliest start, planned start, planned finish, latest finish.
const AnswerLayout& PlannedActivityFullAnswer()
{
    static const AnswerLayout layout(PlannedActivities(), Concat({Range(0, 12), {14, 15, 13}, Range(16, 35)}),
                                     kFieldSeparator);
    return layout;
}

// Field 7, the service type, is listed twice and fills positions 3 and 10. Each listing becomes a
// column of its own, so the count is 11. Here the planned times come before earliest start and
// latest finish, unlike in the full answer.
const AnswerLayout& PlannedActivityKeyRecord()
{
    static const AnswerLayout layout(PlannedActivities(), {0, 1, 2, 7, 14, 15, 12, 13, 25, 26, 7}, kFieldSeparator);
    return layout;
}

// Holds all 40 fields, with the last five rearranged: address line before postcode for the
// ownership address, then the contact's name, and the contract before the page permission.
const AnswerLayout& ConfigurationFullAnswer()
{
    static const AnswerLayout layout(Configurations(), Concat({Range(0, 34), {36, 35, 37, 39, 38}}), kFieldSeparator);
    return layout;
}

// Code and description only. The SELECT still carries all the joins of the table, which change
// neither of these two columns.
const AnswerLayout& ConfigurationShort()
{
    static const AnswerLayout layout(Configurations(), {0, 1}, kFieldSeparator);
    return layout;
}

// The 11 fields start with the name, followed by codes each paired with their description:
// foreman, service area and car. Login code and maximum overtime stand between these and the
// service center pair. The employee's own code (0) and the skills place (12) are not included.
const AnswerLayout& EmployeeAnswer()
{
    static const AnswerLayout layout(Employees(), {7, 1, 8, 2, 9, 3, 10, 4, 5, 6, 11}, kFieldSeparator);
    return layout;
}

// Code, then name. Unlike the fuller employee answer this one includes the code, so a list of
// these records can identify each employee.
const AnswerLayout& EmployeeShort()
{
    static const AnswerLayout layout(Employees(), {0, 7}, kFieldSeparator);
    return layout;
}

}  // namespace erpserver
