// The tables of the demo service department: its companies, centres, areas
// and towns, skills, service procedures, the priority time scale, the
// calendars, the kinds of installed equipment with their models, faults
// and parts, and the names and texts the generator draws from. The code
// that writes a database from them is CompanyBuilder (demobuilder.h).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace erpserver::demo {

struct Town {
    const char* name;
    const char* postcode;  // the postcode area
};

struct AreaPlan {
    const char* code;
    const char* description;
    std::vector<Town> towns;
};

struct CentrePlan {
    const char* code;
    const char* description;
    std::vector<AreaPlan> areas;
};

struct CompanyPlan {
    int company;
    std::vector<CentrePlan> centres;
    int engineers;       // at scale 1
    int configurations;  // at scale 1
};

struct Skill {
    const char* code;
    const char* description;
};

// Service procedures; their numeric codes are also the service types.
enum Procedure {
    kMaintenance = 10,
    kRepair = 20,
    kInspection = 30,
    kInstallation = 40,
    kModification = 50,
    kEmergency = 60
};

struct EquipmentType {
    const char* name;    // "Rooftop air handling unit"
    const char* search;  // "AHU"
    const char* skill;
    const char* secondSkill;  // may be empty
    const char* workCenter;
    int intervalMonths;  // preventive maintenance
    bool statutory;      // an annual statutory inspection as well
    std::vector<const char*> models;
    std::vector<const char*> components;
    std::vector<const char*> problems;
    std::vector<const char*> solutions;
    std::vector<const char*> parts;
    int weight;
};

struct SiteKind {
    const char* name;
    const char* usageClass;
    const char* calendar;
};

// Working-time calendars of the sites: the day's start and end in minutes
// after midnight, and the working days (1 Monday .. 7 Sunday).
struct Calendar {
    const char* code;
    const char* description;
    int start, end;
    const char* days;
};

// The two demo companies with their centres, areas and towns, and the
// engineers and configurations each has at scale 1.
const std::vector<CompanyPlan>& CompanyPlans();

// The skills of the engineers and the equipment.
extern const std::vector<Skill> kSkills;

// The service procedures with their descriptions.
extern const std::vector<std::pair<int, const char*>> kProcedures;

// Hours of the priority time scale ("solution time to").
extern const std::vector<int> kTimescaleHours;
extern const std::vector<Calendar> kCalendars;

// The kinds of installed equipment.
const std::vector<EquipmentType>& EquipmentTypes();

// Names of engineers and contacts, streets and sites.
extern const std::vector<const char*> kFirstNames;
extern const std::vector<const char*> kSurnames;
extern const std::vector<const char*> kStreetNames;
extern const std::vector<const char*> kStreetKinds;
extern const std::vector<SiteKind> kSiteKinds;
extern const std::vector<const char*> kSitePrefixes;

// Texts of contacts, interruptions, cancellations and contracts.
extern const std::vector<const char*> kContactRoles;
extern const std::vector<std::pair<const char*, const char*>> kInterruptionReasons;
extern const std::vector<const char*> kCancelReasons;
extern const std::vector<const char*> kContractKinds;

// How an engineer gets to the equipment at a site, and what a call-out
// there costs in pounds.
extern const std::vector<const char*> kAccessNotes;
extern const std::vector<int> kCallOutCharges;

// The name and activity code of a maintenance interval.
std::string MaintenanceName(int months);
std::string MaintenanceCode(int months);

// The activity group of a type: its work centre without the "WC-".
std::string Group(const EquipmentType& type);

// The checklist of a type's activity: "CL-AHU-Q" for "PM-Q".
std::string Checklist(const EquipmentType& type, const std::string& activity);

}  // namespace erpserver::demo
