// The writer of one demo company: its reference data, engineers, customer
// sites, installed configurations, service orders, planned maintenance and
// the planning cases.
#pragma once

#include "demotables.h"
#include "demotools.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace erpserver {
class Store;
struct DemoOptions;
}  // namespace erpserver

namespace erpserver::demo {

struct Engineer {
    std::string code;
    std::string name;
    std::size_t centre;
    std::size_t area;
    std::string car;
    std::set<std::string> skills;
};

struct Site {
    std::string partner;
    std::string name;
    std::string siteAddress;
    std::string officeAddress;
    std::string contact;
    std::string contract;
    std::size_t centre;
    std::size_t area;
    const SiteKind* kind;
};

struct Configuration {
    std::string code;
    std::string description;
    const EquipmentType* type;
    std::size_t site;
    std::string model;
    std::string serial;
    std::string responsible;
};

// What a company was given, for the tool's report.
struct Counts {
    int engineers = 0, configurations = 0, orders = 0, activities = 0, planned = 0, sites = 0;
};

// Writes one company; build() takes the steps in order. Every draw comes
// from one source seeded by the options and the company, so the order of
// the steps, and of the draws within each, is what makes the data: the same
// options give the same database only as long as that order stays.
class CompanyBuilder {
public:
    CompanyBuilder(Store& store, const CompanyPlan& plan, const DemoOptions& options);

    Counts build();

private:
    struct Order;
    struct Line;
    struct MaintenancePlan;
    // A centre and one of its areas, by position in the plan.
    using AreaIndex = std::pair<std::size_t, std::size_t>;

    int company() const { return m_plan.company; }
    // A row of a table of this company.
    Row row(const char* table);
    std::vector<AreaIndex> allAreas() const;

    // The company, its installed base and the planning cases (demodata.cpp).
    void referenceData();
    void engineers();
    std::string engineerName(std::set<std::string>& names);
    std::set<std::string> engineerSkills(int index);
    void writeEngineer(const Engineer& engineer, const std::string& login, const std::string& foreman);
    void sites();
    std::string siteName(const SiteKind& kind, const Town& town, std::set<std::string>& names);
    std::string address(const std::string& name, const Town& town);
    void writeCustomer(Site& site, int index);
    void configurations();
    void writeConfiguration(const Configuration& configuration, int ofTypeAtSite);
    std::string serialNumber(const EquipmentType& type);
    const Engineer& engineerFor(std::size_t centre, std::size_t area, const char* skill);
    void planningCases();

    // Service orders with their activities and parts (demoorders.cpp).
    void orders();
    int orderDay(int procedure);
    int orderStatus(int day);
    void writeOrder(const Engineer& engineer, const Configuration& configuration, int procedure, int day,
                    std::map<int, int>& nextFree, const std::string& number);
    std::vector<int> activityDurations(int procedure);
    void schedule(Order& order, int day, std::map<int, int>& nextFree);
    void progress(Order& order);
    void times(Order& order);
    std::string orderDescription(const Order& order);
    void writeOrderRow(const Order& order);
    void writeActivities(const Order& order);
    Line lineOf(const Order& order, std::size_t index, std::int64_t start);
    void writeActivity(const Order& order, const Line& line);
    void writeParts(const Order& order, const Line& line);

    // Planned maintenance of the installed base (demomaintenance.cpp).
    void plannedMaintenance();
    void writeMaintenancePlan(const Configuration& configuration, const MaintenancePlan& plan);
    int plannedStatus(std::int64_t start, std::int64_t finish);

    Store& m_store;
    const CompanyPlan& m_plan;
    Rng m_rng;
    Clock m_clock;
    int m_scale;
    int m_addresses = 0;
    std::vector<Engineer> m_engineers;
    std::map<AreaIndex, std::vector<std::size_t>> m_engineersByArea;
    std::map<std::pair<std::size_t, std::string>, std::vector<std::size_t>> m_engineersBySkill;
    std::vector<Site> m_sites;
    std::vector<Configuration> m_configurations;
    Counts m_counts;
};

}  // namespace erpserver::demo
