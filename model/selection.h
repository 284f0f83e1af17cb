// The ERP filter of a session context: service centre and area, employee
// and configuration ranges, a date range and the wanted statuses. A code of
// "ALL" means no restriction.
#pragma once

#include "model/types.h"

#include <string>

class CServiceCenterRecord;
class CServiceAreaRecord;
class CEmployeeRecord;
class CConfigurationRecord;

class CSelection {
public:
    static constexpr int kOrderStatusCount = 36;            // order status codes 0..35
    static constexpr int kPlannedActivityStatusCount = 16;  // planned-activity status codes 0..15

    // Order status codes.
    enum {
        OrderFree = 5,
        OrderPlanned = 10,
        OrderReleased = 15,
        OrderCompleted = 20,
        OrderCosted = 23,
        OrderClosed = 25,
        OrderCanceled = 35
    };
    // Planned-activity status codes.
    enum { PlannedFree = 5, PlannedReleased = 10, PlannedFinal = 15 };

    // Six codes "ALL", dates 0, every flag 0.
    CSelection();

    void Assign(const CSelection* other);
    void Assign(const CSelection& other) { *this = other; }

    // "ALL" when the code is blank (empty after removing trailing white
    // space) or exactly "ALL"; otherwise the code as it came, untrimmed.
    static std::string BoundOrAll(const std::string& code);

    // From records: the record's code, by BoundOrAll. Defined with the
    // records.
    void SetServiceCenter(const CServiceCenterRecord& record);
    void SetServiceArea(const CServiceAreaRecord& record);
    void SetEmployeeFrom(const CEmployeeRecord& record);
    void SetEmployeeTo(const CEmployeeRecord& record);
    void SetConfigurationFrom(const CConfigurationRecord& record);
    void SetConfigurationTo(const CConfigurationRecord& record);

    // Centre and area from a text: "ALL" only for an empty text, any other
    // text (blanks only included) unchanged.
    void SetServiceCenter(std::string code);
    void SetServiceArea(std::string code);
    // Bounds from a text: by BoundOrAll.
    void SetEmployeeFrom(std::string code);
    void SetEmployeeTo(std::string code);
    void SetConfigurationFrom(std::string code);
    void SetConfigurationTo(std::string code);

    void GetServiceCenter(std::string& out) const { out = m_serviceCenter; }
    void GetServiceArea(std::string& out) const { out = m_serviceArea; }
    void GetEmployeeFrom(std::string& out) const { out = m_employeeFrom; }
    void GetEmployeeTo(std::string& out) const { out = m_employeeTo; }
    void GetConfigurationFrom(std::string& out) const { out = m_configurationFrom; }
    void GetConfigurationTo(std::string& out) const { out = m_configurationTo; }

    const char* GetServiceCenterBuffer() const { return m_serviceCenter.c_str(); }
    const char* GetServiceAreaBuffer() const { return m_serviceArea.c_str(); }
    const char* GetEmployeeFromBuffer() const { return m_employeeFrom.c_str(); }
    const char* GetEmployeeToBuffer() const { return m_employeeTo.c_str(); }
    const char* GetConfigurationFromBuffer() const { return m_configurationFrom.c_str(); }
    const char* GetConfigurationToBuffer() const { return m_configurationTo.c_str(); }

    void SetFromTime(time32_t t) { m_fromTime = t; }
    void GetFromTime(time32_t* out) const { *out = m_fromTime; }
    void SetToTime(time32_t t) { m_toTime = t; }
    void GetToTime(time32_t* out) const { *out = m_toTime; }

    // Indexed by the status code itself; a code out of range is ignored
    // (setter stores nothing, getter leaves *out untouched).
    void SetOrderStatus(int code, int flag);
    void GetOrderStatus(int code, int* out) const;
    void SetPlannedActivityStatus(int code, int flag);
    void GetPlannedActivityStatus(int code, int* out) const;

    int GetFreeOrders() const { return m_orderStatus[OrderFree]; }
    int GetPlannedOrders() const { return m_orderStatus[OrderPlanned]; }
    int GetReleasedOrders() const { return m_orderStatus[OrderReleased]; }
    int GetCompletedOrders() const { return m_orderStatus[OrderCompleted]; }
    int GetCostedOrders() const { return m_orderStatus[OrderCosted]; }
    int GetClosedOrders() const { return m_orderStatus[OrderClosed]; }
    int GetCanceledOrders() const { return m_orderStatus[OrderCanceled]; }
    int GetFreePlannedActivities() const { return m_plannedActivityStatus[PlannedFree]; }
    int GetReleasedPlannedActivities() const { return m_plannedActivityStatus[PlannedReleased]; }
    int GetFinalPlannedActivities() const { return m_plannedActivityStatus[PlannedFinal]; }

    void SetBlocked(int flag) { m_blocked = flag; }
    void GetBlocked(int* out) const { *out = m_blocked; }
    // The blocked flag in the ERP's yes/no convention: 1 for flag 1, else 2.
    int GetBlockedYesNo() const { return m_blocked == 1 ? 1 : 2; }

    bool operator==(const CSelection&) const = default;

private:
    std::string m_serviceCenter;
    std::string m_serviceArea;
    std::string m_employeeFrom;
    std::string m_employeeTo;
    std::string m_configurationFrom;
    std::string m_configurationTo;
    time32_t m_fromTime = 0;
    time32_t m_toTime = 0;
    int m_orderStatus[kOrderStatusCount] = {};
    int m_plannedActivityStatus[kPlannedActivityStatusCount] = {};
    int m_blocked = 0;
};
