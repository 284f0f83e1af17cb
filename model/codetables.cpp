/*
 * Keeps two global status tables and translates between number and text by walking them from the
 * head. Both public sets of functions share the same helpers and differ only in the table they
 * pass. Until a table is filled, its lookups give an empty text or 0.
 */
#include "model/codetables.h"

CCodeTable g_statusTable;
CCodeTable g_plannedStatusTable;

namespace {

int Fill(CCodeTable& table, const CCodeTable& loaded)
{
    for (const CCodeTableEntry& entry : loaded) {
        // Adding at the head reverses the order: loaded 3, 2, 1 becomes 1, 2, 3. A second fill
        // goes in front of the first, so its entries win the lookups.
        table.AddHead(entry);
    }
    return loaded.IsEmpty() ? 0 : 1;
}

std::string GetText(const CCodeTable& table, int number)
{
    for (const CCodeTableEntry& entry : table) {
        if (entry.m_number == number) {
            return entry.m_text;
        }
    }
    return {};
}

int GetNumber(const CCodeTable& table, const std::string& text)
{
    for (const CCodeTableEntry& entry : table) {
        if (entry.m_text == text) {
            return entry.m_number;
        }
    }
    // An entry whose own number is 0 gives the same answer.
    return 0;
}

}  // namespace

int StatusTableFill(const CCodeTable& loaded)
{
    return Fill(g_statusTable, loaded);
}

std::string StatusTableGetText(int number)
{
    return GetText(g_statusTable, number);
}

int StatusTableGetNumber(const std::string& text)
{
    return GetNumber(g_statusTable, text);
}

int PlannedStatusTableFill(const CCodeTable& loaded)
{
    return Fill(g_plannedStatusTable, loaded);
}

std::string PlannedStatusTableGetText(int number)
{
    return GetText(g_plannedStatusTable, number);
}

int PlannedStatusTableGetNumber(const std::string& text)
{
    return GetNumber(g_plannedStatusTable, text);
}
