// Demo planning data for `dorvane-erp init --demo`: a service department
// with centres, areas, engineers, an installed base at customer sites,
// service orders in every status and two years of planned maintenance.
// Everything follows from the seed and the reference time, so the same
// options give the same database. This file writes a company's reference
// data and installed base; demoorders.cpp and demomaintenance.cpp write the
// work on it.
#include "admintool.h"

#include "demobuilder.h"
#include "store.h"

#include <algorithm>
#include <ostream>
#include <tuple>

namespace erpserver::demo {

namespace {

// The login of an engineer: the initial and surname, numbered when taken.
std::string Login(const std::string& name, std::set<std::string>& logins)
{
    const std::string first = name.substr(0, name.find(' '));
    const std::string last = name.substr(name.find(' ') + 1);
    std::string login = Lower(first.substr(0, 1) + last);
    // insert() both tests and reserves a login, so the loop ends with the returned one already in
    // the set. A second and third "asmith" become "asmith2" and "asmith3".
    for (int n = 2; !logins.insert(login).second; ++n)
        login = Lower(first.substr(0, 1) + last) + std::to_string(n);
    return login;
}

}  // namespace

// The seed is mixed with the company number, so under one seed each company still draws its own
// sequence. The store and the plan are held by reference and must outlive the builder. A scale of
// zero or below counts as 1.
CompanyBuilder::CompanyBuilder(Store& store, const CompanyPlan& plan, const DemoOptions& options)
    : m_store(store), m_plan(plan), m_rng(options.seed * 1000003ULL + static_cast<std::uint64_t>(plan.company)),
      m_clock(options.now), m_scale(std::max(1, options.scale))
{
}

// Beyond the sequence of draws, the steps feed each other: configurations() picks from the sites
// and engineers already in memory, plannedMaintenance() walks the configurations, and
// planningCases() changes a row that orders() wrote. Meant for one call per builder, since the
// lists and the address counter are not reset.
Counts CompanyBuilder::build()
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

Row CompanyBuilder::row(const char* table)
{
    Row r(m_store, table);
    r.set("company", company());
    return r;
}

// Flattens the plan centre by centre: centres with two areas and one area give (0,0), (0,1),
// (1,0). Engineers and sites index into this list, so its order decides where they land.
std::vector<CompanyBuilder::AreaIndex> CompanyBuilder::allAreas() const
{
    std::vector<AreaIndex> areas;
    for (std::size_t c = 0; c < m_plan.centres.size(); ++c)
        for (std::size_t a = 0; a < m_plan.centres[c].areas.size(); ++a)
            areas.emplace_back(c, a);
    return areas;
}

// Draws nothing from the random source, so writing another fixed table here leaves the data of the
// later steps unchanged.
void CompanyBuilder::referenceData()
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

// The engineers go round the areas in turn; the first of an area leads it.
void CompanyBuilder::engineers()
{
    const int count = m_plan.engineers * m_scale;
    const int width = Digits(count);
    const auto areas = allAreas();
    std::set<std::string> names, logins;
    std::map<AreaIndex, std::string> foremanOfArea;
    for (int i = 0; i < count; ++i) {
        Engineer e;
        e.code = "E" + Padded(i + 1, width);
        // With three areas, engineers 0, 3 and 6 share the first one. The plan needs at least one
        // area, or the remainder has no divisor. With fewer engineers than areas the last areas
        // stay empty, which engineerFor() allows for.
        std::tie(e.centre, e.area) = areas[static_cast<std::size_t>(i) % areas.size()];
        e.name = engineerName(names);
        const std::string login = Login(e.name, logins);
        e.skills = engineerSkills(i);
        e.car = "VAN" + Padded(i + 1, width);
        // try_emplace stores this code only if the area has no entry yet. `first` tells whether it
        // did, and then the foreman stays empty; later engineers of the area read the leader's
        // code from the entry.
        const auto [leader, first] = foremanOfArea.try_emplace({e.centre, e.area}, e.code);
        writeEngineer(e, login, first ? std::string() : leader->second);
        m_engineers.push_back(std::move(e));
    }
    m_counts.engineers = count;
}

// A name not yet taken, if a few draws find one.
std::string CompanyBuilder::engineerName(std::set<std::string>& names)
{
    for (int attempt = 0;; ++attempt) {
        std::string name = std::string(m_rng.pick(kFirstNames)) + " " + m_rng.pick(kSurnames);
        // Inserting into the set is the test for a free name. The first 21 draws must give a new
        // one; the 22nd is returned even if taken, so the loop ends and names can repeat. Login()
        // still keeps the logins apart.
        if (names.insert(name).second || attempt > 20)
            return name;
    }
}

// One main trade taken in turn, one or two related ones.
std::set<std::string> CompanyBuilder::engineerSkills(int index)
{
    std::set<std::string> skills;
    // Steps through the table five places at a time, with one extra place after every twelve
    // engineers: index 1 gives 5, index 2 gives 10, index 12 gives 61, each then reduced to the
    // table's size.
    const Skill& main = kSkills[static_cast<std::size_t>(index * 5 + index / 12) % kSkills.size()];
    skills.insert(main.code);
    // An engineer whose main trade is ELEC skips this draw, since chance() is not reached. The set
    // absorbs a repeated skill, so the result holds one to three codes.
    if (std::string(main.code) != "ELEC" && m_rng.chance(60))
        skills.insert("ELEC");
    if (m_rng.chance(50))
        skills.insert(m_rng.pick(kSkills).code);
    return skills;
}

// The engineer's car, the engineer and the skills.
void CompanyBuilder::writeEngineer(const Engineer& e, const std::string& login, const std::string& foreman)
{
    const bool crew = e.skills.count("LIFT") > 0;
    row("service_cars")
        .set("code", e.car)
        .set("description", std::string(crew               ? "Crew van"
                                        : m_rng.chance(80) ? "Panel van"
                                                           : "Estate car") +
                                ", " + Plate(m_rng))
        .insert();
    const CentrePlan& centre = m_plan.centres[e.centre];
    row("employees")
        .set("code", e.code)
        .set("name", e.name)
        .set("foreman", foreman)
        .set("service_area", centre.areas[e.area].code)
        .set("service_car", e.car)
        .set("login_code", login)
        .set("max_overtime", std::to_string(m_rng.between(1, 3)))
        .set("service_center", centre.code)
        .set("calendar", m_rng.chance(80) ? "STD" : "EXT")
        .set("utilization_factor", m_rng.between(80, 95))
        .insert();
    for (const std::string& skill : e.skills)
        row("employee_skills").set("employee", e.code).set("skill", skill).insert();
}

void CompanyBuilder::sites()
{
    // About three configurations share a site, by integer division: 100 configurations at scale 2
    // give 66 sites. The minimum of one matters for a very small plan, because configurations()
    // picks from this list.
    const int count = std::max(1, m_plan.configurations * m_scale / 3);
    const auto areas = allAreas();
    std::set<std::string> names;
    for (int i = 0; i < count; ++i) {
        Site s;
        std::tie(s.centre, s.area) = areas[static_cast<std::size_t>(m_rng.below(static_cast<int>(areas.size())))];
        const Town& town = m_rng.pick(m_plan.centres[s.centre].areas[s.area].towns);
        s.kind = &m_rng.pick(kSiteKinds);
        s.name = siteName(*s.kind, town, names);
        s.siteAddress = address(s.name, town);
        s.officeAddress = address(s.name + ", Accounts", town);
        // Fills in the partner, contact and contract codes, so it has to run before the site moves
        // into the list from which writeConfiguration() reads them.
        writeCustomer(s, i);
        m_sites.push_back(std::move(s));
    }
    m_counts.sites = count;
}

// "<prefix> <kind>", made unique with the town and then a number.
std::string CompanyBuilder::siteName(const SiteKind& kind, const Town& town, std::set<std::string>& names)
{
    std::string name = std::string(m_rng.pick(kSitePrefixes)) + " " + kind.name;
    if (names.insert(name).second)
        return name;
    name += std::string(", ") + town.name;
    // Each round draws another prefix and adds a number, 2 first and then 3. The rising number
    // makes a free name turn up however few prefixes there are.
    for (int n = 2; !names.insert(name).second; ++n)
        name = std::string(m_rng.pick(kSitePrefixes)) + " " + kind.name + " " + std::to_string(n) + ", " + town.name;
    return name;
}

// Writes an address in `town` and returns its code.
std::string CompanyBuilder::address(const std::string& name, const Town& town)
{
    // The counter runs across the site and office addresses and starts afresh with each builder,
    // so a code is unique only together with the company.
    const std::string code = "A" + Padded(++m_addresses, 6);
    row("addresses")
        .set("code", code)
        .set("name", name)
        .set("street",
             std::to_string(m_rng.between(1, 240)) + " " + m_rng.pick(kStreetNames) + " " + m_rng.pick(kStreetKinds))
        .set("postcode", Postcode(m_rng, town.postcode))
        .set("city", town.name)
        .set("country", "GB")
        .insert();
    return code;
}

// The site's business partner, its contact and its service contract; their
// codes go into `site`.
void CompanyBuilder::writeCustomer(Site& site, int index)
{
    site.partner = "C" + Padded(10000 + index + 1, 5);
    row("business_partners")
        .set("code", site.partner)
        .set("name", site.name)
        .set("address", site.officeAddress)
        .insert();
    site.contact = "CT" + Padded(index + 1, 5);
    row("contacts")
        .set("code", site.contact)
        .set("name", std::string(m_rng.pick(kFirstNames)) + " " + m_rng.pick(kSurnames) + " (" +
                         m_rng.pick(kContactRoles) + ")")
        .set("business_partner", site.partner)
        .insert();
    site.contract = "SC" + std::to_string(m_clock.year(0) - m_rng.between(0, 3)) + "-" + Padded(index + 1, 4);
    // The start lies at least 60 days back and the end at least 200 days ahead, so each contract
    // is in force at the reference time.
    row("service_contracts")
        .set("code", site.contract)
        .set("description", m_rng.pick(kContractKinds))
        .set("business_partner", site.partner)
        .set("start_date", m_clock.at(-m_rng.between(60, 1000), 0))
        .set("end_date", m_clock.at(m_rng.between(200, 1100), 0))
        .insert();
}

void CompanyBuilder::configurations()
{
    const int count = m_plan.configurations * m_scale;
    const int width = std::max(5, Digits(count));
    // weighted() answers with a position in this list, so it must stay parallel to
    // EquipmentTypes(): one weight per type, in the same order.
    std::vector<int> weights;
    for (const EquipmentType& t : EquipmentTypes())
        weights.push_back(t.weight);
    std::map<std::pair<std::size_t, std::string>, int> perSite;
    // sites() makes about a third as many sites as there are configurations. With 30
    // configurations and 10 sites, numbers 0 to 9 go one to each site and only 10 to 29 draw
    // theirs.
    for (int i = 0; i < count; ++i) {
        Configuration c;
        c.code = "CFG" + Padded(i + 1, width);
        // Every site gets at least one configuration, then at random.
        c.site = i < static_cast<int>(m_sites.size())
                     ? static_cast<std::size_t>(i)
                     : static_cast<std::size_t>(m_rng.below(static_cast<int>(m_sites.size())));
        c.type = &EquipmentTypes()[static_cast<std::size_t>(m_rng.weighted(weights))];
        const Site& site = m_sites[c.site];
        // A new key starts at 0, so the first of a type at a site gets 1 and a plain description,
        // the second gets 2 and shows it after the type name. The search argument carries the same
        // number.
        const int n = ++perSite[{c.site, c.type->name}];
        c.description = std::string(c.type->name) + (n > 1 ? " " + std::to_string(n) : "") + ", " + site.name;
        c.model = m_rng.pick(c.type->models);
        c.serial = serialNumber(*c.type);
        c.responsible = engineerFor(site.centre, site.area, c.type->skill).code;
        writeConfiguration(c, n);
        m_configurations.push_back(std::move(c));
    }
    m_counts.configurations = count;
}

// `ofTypeAtSite` counts the configurations of its type at the site.
void CompanyBuilder::writeConfiguration(const Configuration& c, int ofTypeAtSite)
{
    const Site& site = m_sites[c.site];
    const Engineer& first = engineerFor(site.centre, site.area, c.type->skill);
    const Engineer& second = engineerFor(site.centre, site.area, c.type->skill);
    const CentrePlan& centre = m_plan.centres[site.centre];
    // Drawn once because the zone, the distance and the travelling time all derive from it. A
    // distance of 25 gives zone Z2 (1 + 25 / 20) and time 47 (10 + 75 / 2, rounded down).
    const int distance = m_rng.between(3, 60);
    row("configurations")
        .set("code", c.code)
        .set("description", c.description)
        .set("search_argument", std::string(c.type->search) + "-" + Padded(ofTypeAtSite, 2))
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
        .set("extra_information", m_rng.pick(kAccessNotes))
        .set("call_out_charge", m_rng.pick(kCallOutCharges))
        .set("call_out_currency", "GBP")
        .set("modem",
             m_rng.chance(30) ? "Remote monitoring, line 01632 " + Padded(m_rng.between(0, 999999), 6) : std::string())
        .set("work_center", c.type->workCenter)
        .set("calendar", site.kind->calendar)
        .set("priority", std::to_string(m_rng.between(1, 3)))
        .set("page_allowed", m_rng.chance(40))
        .set("contract", site.contract)
        .insert();
}

// A serial or item number of the type's kind, such as "AHU-40417".
std::string CompanyBuilder::serialNumber(const EquipmentType& type)
{
    return std::string(type.search).substr(0, 3) + "-" + Padded(m_rng.between(10000, 99999), 5);
}

// An engineer of the site's area who has the skill, else one of the
// area, else anyone.
const Engineer& CompanyBuilder::engineerFor(std::size_t centre, std::size_t area, const char* skill)
{
    // Both indexes are built on the first call and then kept, so engineers() must be complete by
    // then; an engineer added later would not be found through them. They hold positions, which
    // survive growth of the vector, whereas the returned reference may not.
    if (m_engineersByArea.empty()) {
        for (std::size_t i = 0; i < m_engineers.size(); ++i) {
            const Engineer& e = m_engineers[i];
            m_engineersByArea[{e.centre, e.area}].push_back(i);
            for (const std::string& k : e.skills)
                m_engineersBySkill[{e.centre * 100 + e.area, k}].push_back(i);
        }
    }
    // The key folds centre and area into one number: centre 2, area 3 gives 203. Areas stay
    // distinct as long as a centre has at most 100 of them.
    if (auto it = m_engineersBySkill.find({centre * 100 + area, skill}); it != m_engineersBySkill.end())
        return m_engineers[m_rng.pick(it->second)];
    if (auto it = m_engineersByArea.find({centre, area}); it != m_engineersByArea.end())
        return m_engineers[m_rng.pick(it->second)];
    // Reached when nobody works in the area, as when there are fewer engineers than areas. The
    // company needs at least one engineer here.
    return m_rng.pick(m_engineers);
}

// Cases the random data leaves to chance, so that every check of a
// re-plan and a release meets work it refuses for a reason a planner
// recognises: the company's release road, and a planned order whose
// location address was never entered.
void CompanyBuilder::planningCases()
{
    m_store.prepare("INSERT INTO planning_parameters (company, plain_release) VALUES (?1, ?2)")
        .bind(1, company())
        .bind(2, company() != 100)
        .run();
    // Takes the lowest-numbered order with status 10 that starts after the reference time, so the
    // choice repeats with the same options. If there is none, min() gives NULL, the comparison
    // matches no row and nothing changes.
    m_store
        .prepare("UPDATE orders SET location_address = '' WHERE company = ?1 AND number ="
                 " (SELECT min(number) FROM orders WHERE company = ?1 AND status = 10 AND planned_start > ?2)")
        .bind(1, company())
        .bind(2, m_clock.now())
        .run();
}

}  // namespace erpserver::demo

namespace erpserver {

// Each company gets a builder of its own, and with it a fresh random source and address counter,
// so one company's draws do not shift another's. The counts come back by value because the builder
// is gone after that statement. ANALYZE follows the loop so that its statistics cover every
// company.
void AddDemoPlanningData(Store& store, const DemoOptions& options, std::ostream& out)
{
    store.transaction([&] {
        for (const demo::CompanyPlan& plan : demo::CompanyPlans()) {
            const demo::Counts n = demo::CompanyBuilder(store, plan, options).build();
            std::size_t areas = 0;
            for (const demo::CentrePlan& c : plan.centres)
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
