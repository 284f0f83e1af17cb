/*
 * Turns incoming codes and status flags into the stored filter, with "ALL" as the one mark for no
 * restriction. The constructor starts all six codes there. Employee and configuration bounds pass
 * through BoundOrAll, whereas centre and area texts are tested for emptiness alone. Status flags
 * sit in arrays indexed by the ERP code, behind a range check.
 */
#include "model/selection.h"

#include "model/conversions.h"

#include <string_view>

namespace {

const char kAll[] = "ALL";

}  // namespace

CSelection::CSelection()
    : m_serviceCenter(kAll), m_serviceArea(kAll), m_employeeFrom(kAll), m_employeeTo(kAll), m_configurationFrom(kAll),
      m_configurationTo(kAll)
{
}

void CSelection::Assign(const CSelection* other)
{
    if (other)
        *this = *other;
}

std::string CSelection::BoundOrAll(const std::string& code)
{
    const std::string_view trimmed = TrimRight(code);
    if (trimmed.empty() || trimmed == kAll)
        return kAll;
    // Trimming serves the test only: "ALL  " becomes "ALL", while "E10  " keeps its trailing
    // blanks.
    return code;
}

void CSelection::SetServiceCenter(std::string code)
{
    m_serviceCenter = code.empty() ? kAll : std::move(code);
}
void CSelection::SetServiceArea(std::string code)
{
    m_serviceArea = code.empty() ? kAll : std::move(code);
}
void CSelection::SetEmployeeFrom(std::string code)
{
    m_employeeFrom = BoundOrAll(code);
}
void CSelection::SetEmployeeTo(std::string code)
{
    m_employeeTo = BoundOrAll(code);
}
void CSelection::SetConfigurationFrom(std::string code)
{
    m_configurationFrom = BoundOrAll(code);
}
void CSelection::SetConfigurationTo(std::string code)
{
    m_configurationTo = BoundOrAll(code);
}

void CSelection::SetOrderStatus(int code, int flag)
{
    if (code >= 0 && code < kOrderStatusCount)
        m_orderStatus[code] = flag;
}

// A code such as 36 writes nothing, so callers give *out a value first.
void CSelection::GetOrderStatus(int code, int* out) const
{
    if (code >= 0 && code < kOrderStatusCount)
        *out = m_orderStatus[code];
}

void CSelection::SetPlannedActivityStatus(int code, int flag)
{
    if (code >= 0 && code < kPlannedActivityStatusCount)
        m_plannedActivityStatus[code] = flag;
}

void CSelection::GetPlannedActivityStatus(int code, int* out) const
{
    if (code >= 0 && code < kPlannedActivityStatusCount)
        *out = m_plannedActivityStatus[code];
}
