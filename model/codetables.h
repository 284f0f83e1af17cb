// The two process-wide status tables (status number -> the ERP's text),
// loaded once at start-up, and the code list that carries the ERP's
// priority-timescale rows while a named setting is loaded.
#pragma once

#include "model/codepairs.h"
#include "model/recordlist.h"

#include <cstdint>
#include <string>

class CCodeTableEntry {
public:
    CCodeTableEntry() = default;
    CCodeTableEntry(std::int32_t number, std::string text) : m_number(number), m_text(std::move(text)) {}

    std::int32_t m_number = 0;  // status number
    std::string m_code;         // reserved, always empty
    std::string m_text;         // status text as the ERP supplies it

    bool operator==(const CCodeTableEntry&) const = default;
};

// The ERP loaders insert each entry they read at the head (AddHead), so a
// loaded table holds the answer in reverse order.
class CCodeTable : public dorvane::RecordList<CCodeTableEntry> {};

// Order and service-order-activity statuses.
extern CCodeTable g_statusTable;
// Planned-activity statuses.
extern CCodeTable g_plannedStatusTable;

// Inserts a copy of every entry of `loaded`, walked from its head, at the
// head of the table (which is not emptied first), so the table holds the
// ERP's answer order again. 1 when `loaded` had entries, else 0.
int StatusTableFill(const CCodeTable& loaded);
// The text of the first entry with this number; empty when there is none.
std::string StatusTableGetText(int number);
// The number of the first entry with exactly this text; 0 when none.
int StatusTableGetNumber(const std::string& text);

int PlannedStatusTableFill(const CCodeTable& loaded);
std::string PlannedStatusTableGetText(int number);
int PlannedStatusTableGetNumber(const std::string& text);

// The priority-timescale rows of a setting load, in answer order.
class CCodeList : public dorvane::RecordList<CCodeListEntry> {
public:
    // Appends a copy at the tail.
    void Add(const CCodeListEntry& entry) { AddTail(entry); }
};
