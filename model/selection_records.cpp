// The selection setters that take a record: each stores the record's code
// by the bound rule ("ALL" for a blank code or exactly "ALL").
#include "model/configurationrecord.h"
#include "model/employeerecord.h"
#include "model/selection.h"
#include "model/servicecenterrecord.h"

void CSelection::SetServiceCenter(const CServiceCenterRecord& record)
{
    m_serviceCenter = BoundOrAll(record.GetCode());
}

void CSelection::SetServiceArea(const CServiceAreaRecord& record)
{
    m_serviceArea = BoundOrAll(record.GetCode());
}

void CSelection::SetEmployeeFrom(const CEmployeeRecord& record)
{
    m_employeeFrom = BoundOrAll(record.Field(CEmployeeRecord::kCode));
}

void CSelection::SetEmployeeTo(const CEmployeeRecord& record)
{
    m_employeeTo = BoundOrAll(record.Field(CEmployeeRecord::kCode));
}

void CSelection::SetConfigurationFrom(const CConfigurationRecord& record)
{
    m_configurationFrom = BoundOrAll(record.Field(CConfigurationRecord::kCode));
}

void CSelection::SetConfigurationTo(const CConfigurationRecord& record)
{
    m_configurationTo = BoundOrAll(record.Field(CConfigurationRecord::kCode));
}
