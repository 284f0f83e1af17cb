// Planned maintenance of a demo company's installed base: each
// configuration's maintenance series, and the statutory inspection where
// the law asks for one each year.
#include "demobuilder.h"

#include "planning.h"

namespace erpserver::demo {

// A series of planned activities of a configuration.
struct CompanyBuilder::MaintenancePlan {
    std::string activity;
    std::string description;
    int intervalDays;
    int serviceType;
};

void CompanyBuilder::plannedMaintenance()
{
    for (const Configuration& c : m_configurations) {
        const EquipmentType& type = *c.type;
        std::vector<MaintenancePlan> plans = {
            {MaintenanceCode(type.intervalMonths),
             MaintenanceName(type.intervalMonths) + " maintenance, " + Phrase(type.name),
             type.intervalMonths * 365 / 12, kMaintenance}};
        if (type.statutory && type.intervalMonths < 12)
            plans.push_back({"INSP-A", "Annual statutory inspection, " + Phrase(type.name), 365, kInspection});
        for (const MaintenancePlan& plan : plans)
            writeMaintenancePlan(c, plan);
    }
}

// The plan's activities over two years: the past year and the year ahead.
void CompanyBuilder::writeMaintenancePlan(const Configuration& c, const MaintenancePlan& plan)
{
    const EquipmentType& type = *c.type;
    const CentrePlan& centre = m_plan.centres[m_sites[c.site].centre];
    int day = -365 + m_rng.below(plan.intervalDays);
    for (int number = 1; day <= 365; ++number, day += plan.intervalDays) {
        const int workDay = m_clock.workingDay(day);
        const int durationMinutes = 15 * m_rng.between(4, 16);
        const std::int64_t start = m_clock.at(workDay, 8 * 60 + 30 * m_rng.between(0, 12));
        const std::int64_t finish = start + std::int64_t(durationMinutes) * 60;
        const int status = plannedStatus(start, finish);
        const bool maintenance = plan.serviceType == kMaintenance;
        row("planned_activities")
            .set("configuration", c.code)
            .set("activity", plan.activity)
            .set("activity_number", number)
            .set("description", plan.description)
            .set("text_exists", m_rng.chance(20))
            .set("search_argument", type.search)
            .set("activity_group", Group(type))
            .set("service_type", std::to_string(plan.serviceType))
            .set("service_center", centre.code)
            .set("checklist", Checklist(type, plan.activity))
            .set("object", m_rng.pick(type.components))
            .set("object_number", c.serial)
            .set("earliest_start", start - 14 * kDay)
            .set("latest_finish", finish + 14 * kDay)
            .set("planned_start", start)
            .set("planned_finish", finish)
            .set("measurement_type", maintenance ? "Operating hours" : "")
            .set("independent_value", maintenance ? "4000" : "")
            .set("actual_duration", status == kPlannedFinal ? durationMinutes + 15 * m_rng.between(-2, 4) : 0)
            .set("travel_duration", 5 * m_rng.between(3, 18))
            .set("skill_1", type.skill)
            .set("skill_2", type.secondSkill)
            .set("disturbance_factor", m_rng.between(0, 20))
            .set("appointment", m_rng.chance(10))
            .set("status", status)
            .insert();
        ++m_counts.planned;
    }
}

// Status of a planned activity: mostly final once it lies a week behind us,
// often released up to a month ahead, free after that.
int CompanyBuilder::plannedStatus(std::int64_t start, std::int64_t finish)
{
    const std::int64_t now = m_clock.now();
    if (finish < now - 7 * kDay)
        return m_rng.chance(90) ? kPlannedFinal : kPlannedReleased;
    if (start < now + 30 * kDay)
        return m_rng.chance(60) ? kPlannedReleased : kPlannedFree;
    return kPlannedFree;
}

}  // namespace erpserver::demo
