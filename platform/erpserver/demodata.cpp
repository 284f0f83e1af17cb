// Demo planning data for `dorvane-erp init --demo`: a service department
// with centres, areas, engineers, an installed base at customer sites,
// service orders in every status and two years of planned maintenance.
// Everything follows from the seed and the reference time, so the same
// options give the same database.
#include "admintool.h"

#include "demotables.h"
#include "demotools.h"
#include "store.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace erpserver {

namespace {

using namespace demo;

// ---------------------------------------------------------------------------
// One company's data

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

struct Counts {
    int engineers = 0, configurations = 0, orders = 0, activities = 0, planned = 0, sites = 0;
};

class CompanyBuilder {
public:
    CompanyBuilder(Store& store, const CompanyPlan& plan, const DemoOptions& options)
        : m_store(store), m_plan(plan), m_rng(options.seed * 1000003ULL + static_cast<std::uint64_t>(plan.company)),
          m_clock(options.now), m_scale(std::max(1, options.scale))
    {
    }

    Counts build()
    {
        referenceData();
        engineers();
        sites();
        configurations();
        orders();
        plannedMaintenance();
        planningCases();
        return m_counts;
    }

private:
    int company() const { return m_plan.company; }
    Row row(const char* table)
    {
        Row r(m_store, table);
        r.set("company", company());
        return r;
    }

    void referenceData()
    {
        for (const CentrePlan& centre : m_plan.centres) {
            row("service_centers").set("code", centre.code).set("description", centre.description).insert();
            for (const AreaPlan& area : centre.areas)
                row("service_areas")
                    .set("code", area.code)
                    .set("description", area.description)
                    .set("service_center", centre.code)
                    .insert();
        }
        for (const Skill& skill : kSkills)
            row("skills").set("code", skill.code).set("description", skill.description).insert();
        for (const auto& [code, description] : kProcedures)
            row("service_procedures").set("code", code).set("description", description).insert();
        for (std::size_t i = 0; i < kTimescaleHours.size(); ++i)
            row("priority_timescale")
                .set("position", static_cast<int>(i + 1))
                .set("threshold_hours", std::to_string(kTimescaleHours[i]))
                .set("description", "Solution time to " + std::to_string(kTimescaleHours[i]) + " hours")
                .insert();
        for (const auto& [code, description] : kInterruptionReasons)
            row("interruption_reasons").set("code", code).set("description", description).insert();
        for (const Calendar& c : kCalendars)
            row("calendars")
                .set("code", c.code)
                .set("description", c.description)
                .set("day_start", c.start)
                .set("day_end", c.end)
                .set("work_days", c.days)
                .insert();
    }

    std::vector<std::pair<std::size_t, std::size_t>> allAreas() const
    {
        std::vector<std::pair<std::size_t, std::size_t>> areas;
        for (std::size_t c = 0; c < m_plan.centres.size(); ++c)
            for (std::size_t a = 0; a < m_plan.centres[c].areas.size(); ++a)
                areas.emplace_back(c, a);
        return areas;
    }

    void engineers()
    {
        const int count = m_plan.engineers * m_scale;
        const int width = Digits(count);
        const auto areas = allAreas();
        std::set<std::string> names, logins;
        std::map<std::size_t, std::string> foremanOfArea;
        for (int i = 0; i < count; ++i) {
            Engineer e;
            e.code = "E" + Padded(i + 1, width);
            const auto [centre, area] = areas[static_cast<std::size_t>(i) % areas.size()];
            e.centre = centre;
            e.area = area;
            for (int attempt = 0;; ++attempt) {
                e.name = std::string(m_rng.pick(kFirstNames)) + " " + m_rng.pick(kSurnames);
                if (names.insert(e.name).second || attempt > 20)
                    break;
            }
            const std::string first = e.name.substr(0, e.name.find(' '));
            const std::string last = e.name.substr(e.name.find(' ') + 1);
            std::string login = Lower(first.substr(0, 1) + last);
            for (int n = 2; !logins.insert(login).second; ++n)
                login = Lower(first.substr(0, 1) + last) + std::to_string(n);
            // Skills: one main trade taken in turn, one or two related ones.
            const Skill& main = kSkills[static_cast<std::size_t>(i * 5 + i / 12) % kSkills.size()];
            e.skills.insert(main.code);
            if (std::string(main.code) != "ELEC" && m_rng.chance(60))
                e.skills.insert("ELEC");
            if (m_rng.chance(50))
                e.skills.insert(m_rng.pick(kSkills).code);

            e.car = "VAN" + Padded(i + 1, width);
            const bool crew = e.skills.count("LIFT") > 0;
            row("service_cars")
                .set("code", e.car)
                .set("description", std::string(crew               ? "Crew van"
                                                : m_rng.chance(80) ? "Panel van"
                                                                   : "Estate car") +
                                        ", " + Plate(m_rng))
                .insert();

            const std::size_t areaKey = centre * 100 + area;
            std::string foreman;
            if (auto it = foremanOfArea.find(areaKey); it != foremanOfArea.end())
                foreman = it->second;
            else
                foremanOfArea[areaKey] = e.code;  // the first engineer of an area leads it

            const CentrePlan& c = m_plan.centres[centre];
            row("employees")
                .set("code", e.code)
                .set("name", e.name)
                .set("foreman", foreman)
                .set("service_area", c.areas[area].code)
                .set("service_car", e.car)
                .set("login_code", login)
                .set("max_overtime", std::to_string(m_rng.between(1, 3)))
                .set("service_center", c.code)
                .set("calendar", m_rng.chance(80) ? "STD" : "EXT")
                .set("utilization_factor", m_rng.between(80, 95))
                .insert();
            for (const std::string& skill : e.skills)
                Row(m_store, "employee_skills")
                    .set("company", company())
                    .set("employee", e.code)
                    .set("skill", skill)
                    .insert();
            m_engineers.push_back(std::move(e));
        }
        m_counts.engineers = count;
    }

    std::string address(const std::string& name, const Town& town)
    {
        const std::string code = "A" + Padded(++m_addresses, 6);
        row("addresses")
            .set("code", code)
            .set("name", name)
            .set("street", std::to_string(m_rng.between(1, 240)) + " " + m_rng.pick(kStreetNames) + " " +
                               m_rng.pick(kStreetKinds))
            .set("postcode", Postcode(m_rng, town.postcode))
            .set("city", town.name)
            .set("country", "GB")
            .insert();
        return code;
    }

    void sites()
    {
        const int count = std::max(1, m_plan.configurations * m_scale / 3);
        const auto areas = allAreas();
        std::set<std::string> names;
        for (int i = 0; i < count; ++i) {
            Site s;
            const auto [centre, area] = areas[static_cast<std::size_t>(m_rng.below(static_cast<int>(areas.size())))];
            s.centre = centre;
            s.area = area;
            const Town& town = m_rng.pick(m_plan.centres[centre].areas[area].towns);
            s.kind = &m_rng.pick(kSiteKinds);
            s.name = std::string(m_rng.pick(kSitePrefixes)) + " " + s.kind->name;
            if (!names.insert(s.name).second) {
                s.name += std::string(", ") + town.name;
                for (int n = 2; !names.insert(s.name).second; ++n)
                    s.name = std::string(m_rng.pick(kSitePrefixes)) + " " + s.kind->name + " " + std::to_string(n) +
                             ", " + town.name;
            }
            s.partner = "C" + Padded(10000 + i + 1, 5);
            s.siteAddress = address(s.name, town);
            s.officeAddress = address(s.name + ", Accounts", town);
            row("business_partners")
                .set("code", s.partner)
                .set("name", s.name)
                .set("address", s.officeAddress)
                .insert();
            s.contact = "CT" + Padded(i + 1, 5);
            row("contacts")
                .set("code", s.contact)
                .set("name", std::string(m_rng.pick(kFirstNames)) + " " + m_rng.pick(kSurnames) + " (" +
                                 m_rng.pick(kContactRoles) + ")")
                .set("business_partner", s.partner)
                .insert();
            s.contract = "SC" + std::to_string(m_clock.year(0) - m_rng.between(0, 3)) + "-" + Padded(i + 1, 4);
            row("service_contracts")
                .set("code", s.contract)
                .set("description", m_rng.pick(kContractKinds))
                .set("business_partner", s.partner)
                .set("start_date", m_clock.at(-m_rng.between(60, 1000), 0))
                .set("end_date", m_clock.at(m_rng.between(200, 1100), 0))
                .insert();
            m_sites.push_back(std::move(s));
        }
        m_counts.sites = count;
    }

    // An engineer of the site's area who has the skill, else one of the
    // area, else anyone.
    const Engineer& engineerFor(std::size_t centre, std::size_t area, const char* skill)
    {
        if (m_engineersByArea.empty()) {
            for (std::size_t i = 0; i < m_engineers.size(); ++i) {
                const Engineer& e = m_engineers[i];
                m_engineersByArea[{e.centre, e.area}].push_back(i);
                for (const std::string& k : e.skills)
                    m_engineersBySkill[{e.centre * 100 + e.area, k}].push_back(i);
            }
        }
        if (auto it = m_engineersBySkill.find({centre * 100 + area, skill}); it != m_engineersBySkill.end())
            return m_engineers[m_rng.pick(it->second)];
        if (auto it = m_engineersByArea.find({centre, area}); it != m_engineersByArea.end())
            return m_engineers[m_rng.pick(it->second)];
        return m_rng.pick(m_engineers);
    }

    void configurations()
    {
        const int count = m_plan.configurations * m_scale;
        const int width = std::max(5, Digits(count));
        std::vector<int> weights;
        for (const EquipmentType& t : EquipmentTypes())
            weights.push_back(t.weight);
        std::map<std::pair<std::size_t, std::string>, int> perSite;
        for (int i = 0; i < count; ++i) {
            Configuration c;
            c.code = "CFG" + Padded(i + 1, width);
            // Every site gets at least one configuration, then at random.
            c.site = i < static_cast<int>(m_sites.size())
                         ? static_cast<std::size_t>(i)
                         : static_cast<std::size_t>(m_rng.below(static_cast<int>(m_sites.size())));
            int total = 0;
            for (int w : weights)
                total += w;
            int r = m_rng.below(total);
            std::size_t t = 0;
            while (r >= weights[t])
                r -= weights[t++];
            c.type = &EquipmentTypes()[t];
            const Site& site = m_sites[c.site];
            const int n = ++perSite[{c.site, c.type->name}];
            c.description = std::string(c.type->name) + (n > 1 ? " " + std::to_string(n) : "") + ", " + site.name;
            c.model = m_rng.pick(c.type->models);
            c.serial = std::string(c.type->search).substr(0, 3) + "-" + Padded(m_rng.between(10000, 99999), 5);
            const Engineer& responsible = engineerFor(site.centre, site.area, c.type->skill);
            c.responsible = responsible.code;
            const Engineer& first = engineerFor(site.centre, site.area, c.type->skill);
            const Engineer& second = engineerFor(site.centre, site.area, c.type->skill);
            const CentrePlan& centre = m_plan.centres[site.centre];
            const int distance = m_rng.between(3, 60);
            row("configurations")
                .set("code", c.code)
                .set("description", c.description)
                .set("search_argument", std::string(c.type->search) + "-" + Padded(n, 2))
                .set("start_date", m_clock.at(-m_rng.between(200, 3000), 0))
                .set("maintenance_planned_till", m_clock.at(365 + m_rng.between(0, 60), 0))
                .set("service_center", centre.code)
                .set("service_area", centre.areas[site.area].code)
                .set("responsible_engineer", c.responsible)
                .set("preferred_engineer_1", first.code)
                .set("preferred_engineer_2", second.code)
                .set("usage_class", site.kind->usageClass)
                .set("owner", site.partner)
                .set("sold_to", site.partner)
                .set("contact", site.contact)
                .set("location_address", site.siteAddress)
                .set("ownership_address", site.officeAddress)
                .set("distance_zone", "Z" + std::to_string(1 + distance / 20))
                .set("travel_distance", distance)
                .set("travelling_time", 10 + distance * 3 / 2)
                .set("extra_information",
                     m_rng.pick(std::vector<const char*>{
                         "Sign in at reception and collect the plant room key",
                         "Roof access by fixed ladder, harness required", "Parking in the service yard at the rear",
                         "Permit to work needed from the site manager", "Escort required in patient areas",
                         "Plant room code from the control room"}))
                .set("call_out_charge", m_rng.pick(std::vector<int>{0, 65, 85, 120}))
                .set("call_out_currency", "GBP")
                .set("modem", m_rng.chance(30) ? "Remote monitoring, line 01632 " + Padded(m_rng.between(0, 999999), 6)
                                               : std::string())
                .set("work_center", c.type->workCenter)
                .set("calendar", site.kind->calendar)
                .set("priority", std::to_string(m_rng.between(1, 3)))
                .set("page_allowed", m_rng.chance(40))
                .set("contract", site.contract)
                .insert();
            m_configurations.push_back(std::move(c));
        }
        m_counts.configurations = count;
    }

    // Status of an order planned `day` days from today.
    int orderStatus(int day)
    {
        if (day <= -15)
            return std::vector<int>{25, 23, 20, 35}[static_cast<std::size_t>(m_rng.weighted({40, 25, 25, 10}))];
        if (day < 0)
            return std::vector<int>{20, 23, 15, 35}[static_cast<std::size_t>(m_rng.weighted({50, 10, 35, 5}))];
        if (day <= 2)
            return std::vector<int>{15, 10, 5}[static_cast<std::size_t>(m_rng.weighted({60, 30, 10}))];
        return std::vector<int>{10, 5, 15}[static_cast<std::size_t>(m_rng.weighted({55, 40, 5}))];
    }

    void orders()
    {
        const int perEngineer = 20;
        const int total = static_cast<int>(m_engineers.size()) * perEngineer;
        const int width = std::max(6, Digits(total));
        int orderNumber = 0;
        // Configurations by area, to give engineers local work.
        std::map<std::pair<std::size_t, std::size_t>, std::vector<std::size_t>> byArea;
        for (std::size_t i = 0; i < m_configurations.size(); ++i) {
            const Site& s = m_sites[m_configurations[i].site];
            byArea[{s.centre, s.area}].push_back(i);
        }
        for (const Engineer& engineer : m_engineers) {
            std::map<int, int> nextFree;  // day -> minutes after midnight
            const auto& local = byArea[{engineer.centre, engineer.area}];
            std::vector<std::size_t> suitable;
            for (std::size_t i : local)
                if (engineer.skills.count(m_configurations[i].type->skill))
                    suitable.push_back(i);
            for (int n = 0; n < perEngineer; ++n) {
                const int kind = m_rng.weighted({45, 28, 10, 5, 4, 8});
                static const int kKinds[] = {kMaintenance,  kRepair,       kInspection,
                                             kModification, kInstallation, kEmergency};
                const int procedure = kKinds[kind];
                // When: the past year, the weeks around today, the next months.
                int day = 0;
                switch (m_rng.weighted({40, 30, 30})) {
                case 0: day = -m_rng.between(15, 300); break;
                case 1: day = m_rng.between(-14, 14); break;
                default: day = m_rng.between(15, 75); break;
                }
                if (procedure == kEmergency)
                    day = m_rng.between(-60, 3);
                day = m_clock.workingDay(day);

                const std::size_t ci =
                    !suitable.empty() ? m_rng.pick(suitable)
                    : !local.empty()  ? m_rng.pick(local)
                                     : static_cast<std::size_t>(m_rng.below(static_cast<int>(m_configurations.size())));
                writeOrder(engineer, m_configurations[ci], procedure, day, nextFree,
                           "SO" + Padded(100000 + ++orderNumber, width));
            }
        }
        m_counts.orders = orderNumber;
    }

    void writeOrder(const Engineer& engineer, const Configuration& config, int procedure, int day,
                    std::map<int, int>& nextFree, const std::string& number)
    {
        const EquipmentType& type = *config.type;
        const Site& site = m_sites[config.site];
        const CentrePlan& centre = m_plan.centres[site.centre];

        int lines = 1;
        if (procedure == kMaintenance || procedure == kRepair)
            lines = m_rng.between(1, 2);
        else if (procedure == kModification || procedure == kInstallation)
            lines = m_rng.between(2, 3);
        std::vector<int> durations;  // minutes per activity
        for (int i = 0; i < lines; ++i) {
            switch (procedure) {
            case kMaintenance: durations.push_back(15 * m_rng.between(4, 12)); break;
            case kRepair: durations.push_back(15 * m_rng.between(4, 20)); break;
            case kInspection: durations.push_back(15 * m_rng.between(4, 8)); break;
            case kEmergency: durations.push_back(15 * m_rng.between(4, 12)); break;
            default: durations.push_back(15 * m_rng.between(8, 14)); break;
            }
        }
        int duration = 0;
        for (int d : durations)
            duration += d;
        const int travel = 5 * m_rng.between(3, 18);

        // Fit the order into the engineer's day, moving on when it is full.
        int startMinute = 0;
        for (;;) {
            auto [it, fresh] = nextFree.try_emplace(day, 450 + 15 * m_rng.between(0, 6));
            startMinute = it->second + travel;
            if (startMinute + duration <= 18 * 60 || (fresh && duration > 8 * 60)) {
                it->second = startMinute + duration;
                break;
            }
            day = m_clock.workingDay(day + 1);
        }
        const std::int64_t start = m_clock.at(day, startMinute);
        const std::int64_t finish = start + std::int64_t(duration) * 60;
        const std::int64_t now = m_clock.now();

        const bool emergency = procedure == kEmergency;
        int status = orderStatus(day);
        if (emergency && day >= 0)
            status = m_rng.chance(50) ? 5 : 15;
        const bool executed = status == 20 || status == 23 || status == 25 || (status == 15 && start <= now);
        const bool blocked = (status == 5 || status == 10) && m_rng.chance(6);
        const bool interrupted = status == 15 && start <= now && m_rng.chance(25);
        // A released order whose planned work lies behind us has been carried
        // out and waits to be reported complete, unless it was interrupted.
        const bool finished =
            status == 20 || status == 23 || status == 25 || (status == 15 && finish <= now && !interrupted);

        const std::int64_t orderDate =
            emergency ? start - kHour * m_rng.between(1, 3) : start - kDay * m_rng.between(2, 30);
        const int solutionHours = emergency                   ? 4
                                  : procedure == kRepair      ? m_rng.pick(std::vector<int>{8, 24, 48})
                                  : procedure == kInspection  ? 240
                                  : procedure == kMaintenance ? 480
                                                              : 720;
        const std::int64_t executionStart = executed ? start + 60 * m_rng.between(-10, 20) : 0;
        // Completed work draws its finish from the generator; released work
        // that is done varies by its start instead, so the rest of the
        // generated department stays the same for a given seed.
        const std::int64_t executionFinish = !finished      ? 0
                                             : status != 15 ? finish + 60 * m_rng.between(-20, 40)
                                                            : finish + 60 * ((start / 60) % 31 - 10);
        std::string description;
        switch (procedure) {
        case kMaintenance:
            description = MaintenanceName(type.intervalMonths) + " maintenance: " + Phrase(type.name);
            break;
        case kInspection: description = "Annual statutory inspection: " + Phrase(type.name); break;
        case kModification: description = "Upgrade of the " + Phrase(type.name) + " controls"; break;
        case kInstallation:
            description = "Installation and commissioning of a new " + Phrase(m_rng.pick(type.components));
            break;
        default: description = m_rng.pick(type.problems); break;
        }
        const bool canceled = status == 35;

        Row r = row("orders");
        r.set("number", number)
            .set("configuration", config.code)
            .set("location_address", site.siteAddress)
            .set("project", procedure == kInstallation ? "PRJ-" + Padded(m_rng.between(1, 400), 4) : std::string())
            .set("order_date", orderDate)
            .set("status", status)
            .set("service_center", centre.code)
            .set("service_area", centre.areas[site.area].code)
            .set("engineer", engineer.code)
            .set("service_car", engineer.car)
            .set("blocked", blocked)
            .set("interrupted", interrupted)
            .set("interruption_reason", interrupted ? m_rng.pick(kInterruptionReasons).first : "")
            .set("order_duration", duration)
            .set("travel_duration", travel)
            .set("planned_start", start)
            .set("planned_finish", finish)
            .set("earliest_start", std::max(orderDate, start - kHour * m_rng.between(0, 72)))
            .set("latest_finish", orderDate + kHour * solutionHours)
            .set("overtime", m_rng.chance(5))
            .set("appointment", m_rng.chance(15))
            .set("reschedule_with_detail", m_rng.chance(10))
            .set("travel_start", executed ? executionStart - std::int64_t(travel) * 60 : 0)
            .set("execution_start", executionStart)
            .set("execution_finish", executionFinish)
            .set("sales_representative", "SR" + Padded(m_rng.between(1, 6), 2))
            .set("line_of_business", procedure == kMaintenance || procedure == kInspection      ? "MAINT"
                                     : procedure == kInstallation || procedure == kModification ? "PROJECT"
                                                                                                : "REPAIR")
            .set("sales_price_list", "PL" + std::to_string(m_clock.year(day)))
            .set("terms_of_payment", m_rng.chance(70) ? "30N" : "14N")
            .set("late_payment_surcharge", "LPS1")
            .set("currency", "GBP")
            .set("currency_rate_factor", "1")
            .set("currency_rate", "1.0000")
            .set("currency_rate_unit", "GBP")
            .set("rate_method", "Daily rate")
            .set("country", "GB")
            .set("tax", true)
            .set("tax_code", "S20")
            .set("service_contract", procedure == kInstallation ? std::string() : site.contract)
            .set("quotation", procedure == kInstallation || procedure == kModification
                                  ? "QT" + Padded(m_rng.between(1, 9999), 5)
                                  : std::string())
            .set("total_invoice", procedure == kInstallation)
            .set("sold_to", site.partner)
            .set("sold_to_address", site.officeAddress)
            .set("sold_to_contact", site.contact)
            .set("reference_a", m_rng.chance(50) ? "PO-" + Padded(m_rng.between(1, 999999), 6) : std::string())
            .set("reference_b", emergency ? "Phoned in out of hours" : "")
            .set("invoice_to", site.partner)
            .set("invoice_to_address", site.officeAddress)
            .set("invoice_to_contact", site.contact)
            .set("pay_by", site.partner)
            .set("pay_by_address", site.officeAddress)
            .set("pay_by_contact", site.contact)
            .set("ship_to", site.partner)
            .set("ship_to_address", site.siteAddress)
            .set("ship_to_contact", site.contact)
            .set("cancel_reason", canceled ? m_rng.pick(kCancelReasons) : "")
            .set("cancel_date", canceled ? m_clock.date(start - kDay * m_rng.between(1, 5)) : std::string())
            .set("order_text", m_rng.chance(40))
            .set("cancel_text", canceled && m_rng.chance(50))
            .set("invoice_text", m_rng.chance(10))
            .set("description", description)
            .set("emergency", emergency)
            .set("page_frequency", emergency ? "15" : "")
            .set("dispatch_time", status == 5 || status == 10 || canceled ? 0 : start - 60 * m_rng.between(60, 1200))
            .set("duration_unit", "min")
            .set("utilization", duration * 100 / 480)
            .insert();

        // Activities run one after the other in the order's interval.
        std::int64_t lineStart = start;
        for (int i = 0; i < lines; ++i) {
            const int line = 10 * (i + 1);
            const std::int64_t lineFinish = lineStart + std::int64_t(durations[static_cast<std::size_t>(i)]) * 60;
            int lineStatus = status;
            if (status == 15 && lineFinish < now && i + 1 < lines)
                lineStatus = 20;
            // A released order that has not started waits for the detailed
            // planning of its activities, which releases them one by one.
            if (status == 15 && start > now)
                lineStatus = 10;
            const bool lineExecuted = executed && lineStart <= std::max(now, finish);
            const bool lineFinished = lineStatus == 20 || lineStatus == 23 || lineStatus == 25;
            // Now and then a second engineer takes a line of a larger order.
            std::string lineEngineer = engineer.code;
            if (i > 0 && m_rng.chance(20))
                lineEngineer = engineerFor(site.centre, site.area, type.skill).code;
            const std::string activityCode = procedure == kMaintenance  ? MaintenanceCode(type.intervalMonths)
                                             : procedure == kInspection ? std::string("INSP-A")
                                             : procedure == kRepair || procedure == kEmergency ? std::string("REP-STD")
                                             : procedure == kModification                      ? std::string("MOD-STD")
                                                                          : std::string("INST-STD");
            const char* component = m_rng.pick(type.components);
            const bool isCall = procedure == kRepair || procedure == kEmergency;
            const std::size_t problem = static_cast<std::size_t>(m_rng.below(static_cast<int>(type.problems.size())));
            std::string lineDescription;
            switch (procedure) {
            case kMaintenance:
                lineDescription = "Service " + Phrase(component) + " to the maintenance checklist";
                break;
            case kInspection: lineDescription = "Thorough examination and test report"; break;
            case kModification: lineDescription = i == 0 ? "Survey and isolate" : "Fit and test new controls"; break;
            case kInstallation: lineDescription = i == 0 ? "Install and connect" : "Commission and hand over"; break;
            default: lineDescription = "Fault finding and repair"; break;
            }
            Row a(m_store, "activities");
            a.set("company", company())
                .set("order_number", number)
                .set("line", line)
                .set("reference_activity", activityCode)
                .set("description", lineDescription)
                .set("service_type", std::to_string(procedure))
                .set("search_argument", type.search)
                .set("activity_group", Group(type))
                .set("configuration", config.code)
                .set("object", component)
                .set("object_number", config.serial)
                .set("model", config.model)
                .set("planned_activity", procedure == kMaintenance || procedure == kInspection ? activityCode : "")
                .set("call", isCall ? "CALL" + Padded(m_rng.between(1, 999999), 6) : std::string())
                .set("field_change_order",
                     procedure == kModification ? "FCO-" + Padded(m_rng.between(1, 300), 4) : std::string())
                .set("coverage_time", orderDate + kHour * solutionHours)
                .set("response_time", std::to_string(emergency ? 2 : solutionHours / 2) + " h")
                .set("problem_priority", std::to_string(emergency ? 1 : m_rng.between(2, 4)))
                .set("customer_priority", std::to_string(m_rng.between(1, 3)))
                .set("object_priority", std::to_string(m_rng.between(1, 3)))
                .set("problem", isCall ? type.problems[problem] : "")
                .set("solution", isCall && lineFinished ? type.solutions[problem] : "")
                .set("change_method", procedure == kModification ? "Replace" : "")
                .set("former_object", procedure == kModification ? component : "")
                .set("former_object_number", procedure == kModification ? config.serial : std::string())
                .set("new_object", procedure == kModification ? std::string(component) + ", upgraded" : std::string())
                .set("new_object_number", procedure == kModification ? std::string(type.search).substr(0, 3) + "-" +
                                                                           Padded(m_rng.between(10000, 99999), 5)
                                                                     : std::string())
                .set("status", lineStatus)
                .set("skill_1", type.skill)
                .set("skill_2", type.secondSkill)
                .set("service_item", isCall ? "SVC-CALLOUT" : "SVC-LABOUR")
                .set("measurement_type", procedure == kMaintenance ? "Operating hours" : "")
                .set("checklist",
                     procedure == kMaintenance || procedure == kInspection
                         ? "CL-" + std::string(type.search) + "-" + MaintenanceCode(type.intervalMonths).substr(3)
                         : std::string())
                .set("norm_value_i", procedure == kMaintenance ? "4000" : "")
                .set("actual_value_i", procedure == kMaintenance && lineFinished
                                           ? std::to_string(m_rng.between(3600, 4400))
                                           : std::string())
                .set("main_counter", procedure == kMaintenance && lineFinished
                                         ? std::to_string(m_rng.between(8000, 60000))
                                         : std::string())
                .set("downtime_ratio", isCall ? m_rng.between(10, 100) : m_rng.between(0, 20))
                .set("duration", durations[static_cast<std::size_t>(i)])
                .set("appointment", m_rng.chance(10))
                .set("planned_start", lineStart)
                .set("planned_finish", lineFinish)
                .set("earliest_start", std::max(orderDate, lineStart - kHour * m_rng.between(0, 72)))
                .set("latest_finish", orderDate + kHour * solutionHours)
                .set("execution_start", lineExecuted ? lineStart + 60 * m_rng.between(-5, 15) : 0)
                .set("execution_finish", lineFinished ? lineFinish + 60 * m_rng.between(-15, 30) : 0)
                .set("activity_text", m_rng.chance(30))
                .set("call_text", isCall && m_rng.chance(60))
                .set("solution_text", isCall && lineFinished && m_rng.chance(50))
                .set("service_procedure", procedure)
                .set("tax_code", "S20")
                .set("engineer", lineEngineer)
                .set("duration_unit", "min")
                .insert();
            ++m_counts.activities;

            // Parts for repairs and larger services.
            if ((isCall || procedure == kMaintenance) && m_rng.chance(50)) {
                const int parts = m_rng.between(1, 2);
                for (int p = 0; p < parts; ++p) {
                    const char* part = m_rng.pick(type.parts);
                    Row(m_store, "order_material")
                        .set("company", company())
                        .set("order_number", number)
                        .set("line", line)
                        .set("position", p + 1)
                        .set("item", std::string(type.search).substr(0, 3) + "-P" + Padded(m_rng.between(100, 999), 3))
                        .set("description", part)
                        .set("quantity", m_rng.between(1, 4))
                        .set("available", !(lineStatus == 5 || lineStatus == 10) || m_rng.chance(85))
                        .insert();
                }
            }
            lineStart = lineFinish;
        }
    }

    void plannedMaintenance()
    {
        const std::int64_t now = m_clock.now();
        for (const Configuration& c : m_configurations) {
            const EquipmentType& type = *c.type;
            const Site& site = m_sites[c.site];
            const CentrePlan& centre = m_plan.centres[site.centre];
            struct Plan {
                std::string activity;
                std::string description;
                int intervalDays;
                int serviceType;
            };
            std::vector<Plan> plans = {{MaintenanceCode(type.intervalMonths),
                                        MaintenanceName(type.intervalMonths) + " maintenance, " + Phrase(type.name),
                                        type.intervalMonths * 365 / 12, kMaintenance}};
            if (type.statutory && type.intervalMonths < 12)
                plans.push_back({"INSP-A", "Annual statutory inspection, " + Phrase(type.name), 365, kInspection});
            for (const Plan& plan : plans) {
                // Two years: the past year and the year ahead.
                int day = -365 + m_rng.below(plan.intervalDays);
                for (int number = 1; day <= 365; ++number, day += plan.intervalDays) {
                    const int workDay = m_clock.workingDay(day);
                    const int durationMinutes = 15 * m_rng.between(4, 16);
                    const std::int64_t start = m_clock.at(workDay, 8 * 60 + 30 * m_rng.between(0, 12));
                    const std::int64_t finish = start + std::int64_t(durationMinutes) * 60;
                    int status = 5;
                    if (finish < now - 7 * kDay)
                        status = m_rng.chance(90) ? 15 : 10;
                    else if (start < now + 30 * kDay)
                        status = m_rng.chance(60) ? 10 : 5;
                    Row(m_store, "planned_activities")
                        .set("company", company())
                        .set("configuration", c.code)
                        .set("activity", plan.activity)
                        .set("activity_number", number)
                        .set("description", plan.description)
                        .set("text_exists", m_rng.chance(20))
                        .set("search_argument", type.search)
                        .set("activity_group", Group(type))
                        .set("service_type", std::to_string(plan.serviceType))
                        .set("service_center", centre.code)
                        .set("checklist", "CL-" + std::string(type.search) + "-" + plan.activity.substr(3))
                        .set("object", m_rng.pick(type.components))
                        .set("object_number", c.serial)
                        .set("earliest_start", start - 14 * kDay)
                        .set("latest_finish", finish + 14 * kDay)
                        .set("planned_start", start)
                        .set("planned_finish", finish)
                        .set("measurement_type", plan.serviceType == kMaintenance ? "Operating hours" : "")
                        .set("independent_value", plan.serviceType == kMaintenance ? "4000" : "")
                        .set("actual_duration", status == 15 ? durationMinutes + 15 * m_rng.between(-2, 4) : 0)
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
        }
    }

    // Cases the random data leaves to chance, so that every check of a
    // re-plan and a release meets work it refuses for a reason a planner
    // recognises: the company's release road, and a planned order whose
    // location address was never entered.
    void planningCases()
    {
        m_store.prepare("INSERT INTO planning_parameters (company, plain_release) VALUES (?1, ?2)")
            .bind(1, company())
            .bind(2, company() != 100)
            .run();
        m_store
            .prepare("UPDATE orders SET location_address = '' WHERE company = ?1 AND number ="
                     " (SELECT min(number) FROM orders WHERE company = ?1 AND status = 10 AND planned_start > ?2)")
            .bind(1, company())
            .bind(2, m_clock.now())
            .run();
    }

    Store& m_store;
    const CompanyPlan& m_plan;
    Rng m_rng;
    Clock m_clock;
    int m_scale;
    int m_addresses = 0;
    std::vector<Engineer> m_engineers;
    std::map<std::pair<std::size_t, std::size_t>, std::vector<std::size_t>> m_engineersByArea;
    std::map<std::pair<std::size_t, std::string>, std::vector<std::size_t>> m_engineersBySkill;
    std::vector<Site> m_sites;
    std::vector<Configuration> m_configurations;
    Counts m_counts;
};

}  // namespace

void AddDemoPlanningData(Store& store, const DemoOptions& options, std::ostream& out)
{
    store.transaction([&] {
        for (const CompanyPlan& plan : CompanyPlans()) {
            const Counts n = CompanyBuilder(store, plan, options).build();
            std::size_t areas = 0;
            for (const CentrePlan& c : plan.centres)
                areas += c.areas.size();
            out << "Demo planning data for company " << plan.company << ": " << plan.centres.size()
                << " service centres with " << areas << " areas, " << n.engineers << " engineers, " << n.sites
                << " customer sites with " << n.configurations << " configurations, " << n.orders
                << " service orders with " << n.activities << " activities, " << n.planned << " planned activities.\n";
        }
        // Statistics for the query planner over the new data.
        store.exec("ANALYZE");
    });
}

}  // namespace erpserver
