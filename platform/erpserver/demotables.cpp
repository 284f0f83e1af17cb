/*
 * Supplies the fixed vocabulary of the demo companies, from their regions and equipment to names,
 * reasons and calendars, and derives the maintenance, group and checklist codes from it. The
 * tables refer to each other by code: equipment names the skills it needs, and site kinds name a
 * calendar. The code helpers cut prefixes of a fixed length, so the spelling of codes matters.
 * Company plans and equipment types are built on the first call, the other tables when the program
 * starts, so start-up code elsewhere must not rely on the latter being filled already.
 */
#include "demotables.h"

namespace erpserver::demo {

// The regions of each demo company, returned by reference to one shared list that lasts until the
// program ends. Centres hold areas, and areas hold towns with the letters of their postcodes.
// Sites point to centres and areas by position, so the order of the entries decides which codes an
// order row receives.
const std::vector<CompanyPlan>& CompanyPlans()
{
    // Built once, on the first call. Plan 100 has three centres with three areas each, plan 200
    // two centres with two each. The postcode letters belong to the town rather than the area,
    // because an area can span several: Nottingham, Derby and Loughborough have NG, DE and LE.
    static const std::vector<CompanyPlan> plans = {
        {100,
         {{"MIDLANDS",
           "Midlands Service Centre, Birmingham",
           {{"M-BHAM", "Birmingham and Solihull", {{"Birmingham", "B"}, {"Solihull", "B"}, {"Sutton Coldfield", "B"}}},
            {"M-COV", "Coventry and Warwickshire", {{"Coventry", "CV"}, {"Warwick", "CV"}, {"Leamington Spa", "CV"}}},
            {"M-NOTT", "Nottingham and Derby", {{"Nottingham", "NG"}, {"Derby", "DE"}, {"Loughborough", "LE"}}}}},
          {"NORTH",
           "Northern Service Centre, Leeds",
           {{"N-LEEDS", "Leeds and Bradford", {{"Leeds", "LS"}, {"Bradford", "BD"}, {"Wakefield", "WF"}}},
            {"N-YORK", "York and Harrogate", {{"York", "YO"}, {"Harrogate", "HG"}, {"Selby", "YO"}}},
            {"N-HULL", "Hull and East Riding", {{"Hull", "HU"}, {"Beverley", "HU"}, {"Goole", "DN"}}}}},
          {"SOUTH",
           "Southern Service Centre, Reading",
           {{"S-READ", "Reading and Newbury", {{"Reading", "RG"}, {"Newbury", "RG"}, {"Wokingham", "RG"}}},
            {"S-OXF", "Oxford and Banbury", {{"Oxford", "OX"}, {"Banbury", "OX"}, {"Bicester", "OX"}}},
            {"S-SOTON",
             "Southampton and Solent",
             {{"Southampton", "SO"}, {"Eastleigh", "SO"}, {"Winchester", "SO"}}}}}},
         40,
         300},
        {200,
         {{"EAST",
           "Eastern Service Centre, Norwich",
           {{"E-NORW", "Norwich and Broadland", {{"Norwich", "NR"}, {"Wymondham", "NR"}, {"Dereham", "NR"}}},
            {"E-IPS", "Ipswich and Felixstowe", {{"Ipswich", "IP"}, {"Felixstowe", "IP"}, {"Stowmarket", "IP"}}}}},
          {"WEST",
           "Western Service Centre, Bristol",
           {{"W-BRIS", "Bristol and Bath", {{"Bristol", "BS"}, {"Bath", "BA"}, {"Clevedon", "BS"}}},
            {"W-GLOS", "Gloucestershire", {{"Gloucester", "GL"}, {"Cheltenham", "GL"}, {"Stroud", "GL"}}}}}},
         12,
         80},
    };
    return plans;
}

// The codes are matched as text against the skills of the equipment types, so a renamed code must
// change in both tables. Each skill listed here is the main skill of at least one equipment type,
// which gives an engineer with any one of them some equipment to look after.
const std::vector<Skill> kSkills = {
    {"ACCESS", "Access control and CCTV"},
    {"BMS", "Building management systems"},
    {"ELEC", "Low-voltage electrical installations"},
    {"FIRE", "Fire detection and alarm systems"},
    {"GAS", "Gas boilers and burners"},
    {"GEN", "Standby generators"},
    {"HV", "High-voltage switching"},
    {"HVAC", "Heating, ventilation and air conditioning"},
    {"LIFT", "Lifts and escalators"},
    {"PLUMB", "Plumbing and water treatment"},
    {"REFRIG", "Refrigeration, F-gas certified"},
    {"SPRINK", "Sprinklers and fire pumps"},
};

// Number and text of each procedure. Orders are drawn from the six named ones only. Before another
// is added to that draw, the switches on the procedure in the order code need a case for it, or it
// falls into defaults that differ from one function to the next.
const std::vector<std::pair<int, const char*>> kProcedures = {
    {kMaintenance, "Preventive maintenance"},
    {kRepair, "Breakdown repair"},
    {kInspection, "Statutory inspection"},
    {kInstallation, "Installation and commissioning"},
    {kModification, "Modification and upgrade"},
    {kEmergency, "Emergency call-out"},
    {70, "Remote diagnosis"},
    {80, "Safety test and certification"},
};

// In rising order; the longest, 480 hours, is twenty full days.
const std::vector<int> kTimescaleHours = {4, 8, 24, 48, 72, 120, 240, 480};

// The catalogue of equipment behind configurations, orders and parts, built on the first call and
// shared by all callers. Problems and solutions are parallel lists: the order code draws one
// position and reads both, so the second problem of the split system, water dripping from the
// cassette, goes with clearing the drain and replacing the pump. A problem added without a
// solution at the same place would make that read run past the end.
const std::vector<EquipmentType>& EquipmentTypes()
{
    // Entries are filled by position, so a member added to the type in the middle shifts the
    // values after it. Models, components, problems, solutions and parts each have at least one
    // entry, which the random picks rely on. The second skill may be empty, as for the goods lift.
    // The search name needs no fewer than three letters to give a full item code, and the work
    // center must begin with WC- for Group to work.
    static const std::vector<EquipmentType> types = {
        {"Rooftop air handling unit",
         "AHU",
         "HVAC",
         "ELEC",
         "WC-HVAC",
         3,
         false,
         {"AHU-R 12000", "AHU-R 18000", "AHU-C 9000"},
         {"Supply fan", "Extract fan", "Heat recovery wheel", "Filter section", "Heating coil"},
         {"Supply fan tripping on overload", "High filter pressure alarm", "Unit not starting from the BMS",
          "Excessive noise from the extract fan"},
         {"Replaced the fan motor bearings and reset the overload", "Replaced clogged filters",
          "Reset the frequency converter and re-wired the BMS enable", "Re-tensioned and aligned the drive belts"},
         {"Filter set F7 592x592", "V-belt SPA 1250", "Fan motor bearing 6205"},
         14},
        {"Split air conditioning system",
         "SPLIT",
         "HVAC",
         "REFRIG",
         "WC-HVAC",
         6,
         false,
         {"SPL 7.1 kW", "SPL 10 kW", "VRF 28 kW"},
         {"Outdoor unit", "Indoor cassette", "Condensate pump", "Controller"},
         {"No cooling in the meeting room", "Water dripping from the cassette", "Outdoor unit showing fault E4"},
         {"Recharged refrigerant after repairing a flare leak", "Cleared the condensate drain and replaced the pump",
          "Replaced the outdoor fan motor"},
         {"Condensate pump 230 V", "Refrigerant R32, 1 kg", "Filter mesh, cassette"},
         12},
        {"Water-cooled chiller, 400 kW",
         "CHILLER",
         "REFRIG",
         "ELEC",
         "WC-REFRIG",
         3,
         false,
         {"WCC 400", "WCC 550"},
         {"Compressor 1", "Compressor 2", "Condenser", "Evaporator", "Control panel"},
         {"Chiller locked out on low pressure", "Compressor 2 not loading", "Chilled water temperature drifting"},
         {"Replaced the low-pressure switch and leak-tested", "Replaced the loading solenoid on compressor 2",
          "Re-calibrated the leaving water sensor"},
         {"Oil filter, screw compressor", "Pressure switch LP", "Drier core"},
         6},
        {"Passenger lift, 8 persons",
         "LIFT",
         "LIFT",
         "ELEC",
         "WC-LIFT",
         1,
         true,
         {"PL-630 MRL", "PL-630 Traction"},
         {"Car door operator", "Landing doors", "Controller", "Drive machine", "Safety gear"},
         {"Lift stuck between floors", "Car doors not closing fully", "Lift not levelling at floor 3"},
         {"Replaced the door operator belt and adjusted the doors", "Cleaned and adjusted the landing door locks",
          "Replaced the levelling sensor"},
         {"Door operator belt", "Landing door roller set", "Levelling sensor"},
         12},
        {"Goods lift, 2000 kg",
         "GLIFT",
         "LIFT",
         "",
         "WC-LIFT",
         2,
         true,
         {"GL-2000 Hydraulic"},
         {"Hydraulic power unit", "Car gates", "Controller"},
         {"Goods lift creeping down at floor level", "Gate contact fault"},
         {"Replaced the valve block seals", "Replaced the gate contact"},
         {"Valve seal kit", "Gate contact switch"},
         4},
        {"Escalator",
         "ESC",
         "LIFT",
         "ELEC",
         "WC-LIFT",
         1,
         true,
         {"ESC-30 1000 mm"},
         {"Step chain", "Handrail drive", "Comb plates"},
         {"Escalator stopped on the comb plate safety switch", "Handrail running slower than the steps"},
         {"Replaced damaged comb plate segments", "Re-tensioned the handrail drive"},
         {"Comb plate segment", "Handrail drive roller"},
         3},
        {"Fire alarm panel, 4 loops",
         "FIRE",
         "FIRE",
         "ELEC",
         "WC-FIRE",
         6,
         true,
         {"FAP-4L Addressable", "FAP-2L Addressable"},
         {"Control panel", "Loop 1 detectors", "Loop 2 detectors", "Sounders", "Battery set"},
         {"Panel showing a loop fault", "False alarms from the kitchen detector", "Battery fault on the panel"},
         {"Located and repaired an open circuit on loop 2", "Replaced the kitchen smoke detector with a heat detector",
          "Replaced the standby batteries"},
         {"Battery 12 V 17 Ah", "Optical smoke detector", "Heat detector"},
         12},
        {"Sprinkler pump set",
         "SPRINK",
         "SPRINK",
         "ELEC",
         "WC-FIRE",
         3,
         true,
         {"SPS Diesel/Jockey", "SPS Electric/Jockey"},
         {"Diesel pump", "Jockey pump", "Control panel", "Valve set"},
         {"Jockey pump running continuously", "Diesel pump failed the weekly test run"},
         {"Replaced the jockey pump pressure switch", "Replaced the starter battery and fuel filter"},
         {"Pressure switch", "Fuel filter", "Starter battery 12 V"},
         5},
        {"Gas-fired boiler, 300 kW",
         "BOILER",
         "GAS",
         "PLUMB",
         "WC-HEAT",
         12,
         true,
         {"CB-300 Condensing", "CB-250 Condensing"},
         {"Burner", "Heat exchanger", "Flue", "Controls"},
         {"Boiler locking out on ignition", "Low heating water pressure"},
         {"Replaced the ignition electrode and cleaned the burner", "Repaired a leak on the expansion vessel"},
         {"Ignition electrode", "Burner gasket set", "Expansion vessel 50 l"},
         9},
        {"Standby diesel generator, 250 kVA",
         "GEN",
         "GEN",
         "ELEC",
         "WC-POWER",
         6,
         false,
         {"DG-250", "DG-400"},
         {"Engine", "Alternator", "Control panel", "Fuel system"},
         {"Generator failed to start on the monthly test", "Coolant temperature alarm"},
         {"Replaced the starter batteries", "Replaced the coolant thermostat"},
         {"Starter battery 24 V", "Oil filter", "Coolant thermostat"},
         5},
        {"UPS system, 60 kVA",
         "UPS",
         "ELEC",
         "",
         "WC-POWER",
         12,
         false,
         {"UPS-60 Online"},
         {"Rectifier", "Inverter", "Battery string"},
         {"UPS on bypass after a mains failure", "Battery autonomy test failed"},
         {"Reset the inverter and replaced a fan", "Replaced the battery string"},
         {"Battery block 12 V 40 Ah", "Cooling fan 120 mm"},
         4},
        {"LV switchboard",
         "LVSB",
         "ELEC",
         "",
         "WC-POWER",
         12,
         false,
         {"LVSB 1600 A"},
         {"Main incomer", "Outgoing ways", "Busbars"},
         {"Hot spot found on the thermal survey"},
         {"Re-torqued the busbar connections"},
         {"Busbar bolt set"},
         3},
        {"HV ring main unit",
         "RMU",
         "HV",
         "ELEC",
         "WC-POWER",
         12,
         false,
         {"RMU 11 kV"},
         {"Switch", "Protection relay", "Transformer feeder"},
         {"Protection relay alarm"},
         {"Replaced the relay battery and tested the trip"},
         {"Relay battery"},
         2},
        {"Access control system, 24 doors",
         "ACS",
         "ACCESS",
         "ELEC",
         "WC-SEC",
         12,
         false,
         {"ACS-24", "ACS-48"},
         {"Door controller", "Card readers", "Maglocks", "Server"},
         {"Main entrance door not releasing", "Card readers offline on level 2"},
         {"Replaced the door release relay", "Replaced the network switch of the door controllers"},
         {"Maglock 600 lb", "Card reader"},
         4},
        {"Building management system",
         "BMS",
         "BMS",
         "ELEC",
         "WC-CTRL",
         6,
         false,
         {"BMS Outstation Set"},
         {"Supervisor", "Outstations", "Field sensors"},
         {"Outstation 3 offline", "Wrong space temperatures on the second floor"},
         {"Replaced the outstation power supply", "Replaced two room sensors"},
         {"Room temperature sensor", "Outstation power supply"},
         4},
        {"Booster pump set, cold water",
         "BOOST",
         "PLUMB",
         "ELEC",
         "WC-HEAT",
         6,
         false,
         {"BPS-3 Variable speed"},
         {"Pump 1", "Pump 2", "Controller", "Break tank"},
         {"Low water pressure on the upper floors", "Pump 2 tripping"},
         {"Replaced the pressure transducer", "Replaced the pump 2 mechanical seal"},
         {"Pressure transducer", "Mechanical seal"},
         4},
        {"Cold room, 40 m3",
         "COLD",
         "REFRIG",
         "ELEC",
         "WC-REFRIG",
         3,
         false,
         {"CR-40 Chiller", "CR-40 Freezer"},
         {"Condensing unit", "Evaporator", "Door heater"},
         {"Cold room temperature high", "Ice build-up on the evaporator"},
         {"Replaced the expansion valve", "Replaced the defrost heater"},
         {"Expansion valve", "Defrost heater"},
         4},
    };
    // The list is constant and does not grow, so a pointer to one of its entries stays valid until
    // the program ends.
    return types;
}

// The names are literals that last as long as the program, so a picked pointer can be kept without
// copying the text.
const std::vector<const char*> kFirstNames = {
    "Adam",   "Aisha",   "Alan",   "Amelia", "Andrew", "Ben",    "Callum", "Chloe", "Connor", "Daniel",
    "David",  "Declan",  "Ella",   "Emily",  "Ethan",  "Faisal", "Gareth", "Grace", "Harry",  "Imran",
    "Jack",   "James",   "Jamal",  "Joe",    "Karen",  "Kieran", "Liam",   "Lucy",  "Mark",   "Martin",
    "Megan",  "Michael", "Nathan", "Neil",   "Oliver", "Owen",   "Paul",   "Priya", "Rachel", "Rhys",
    "Robert", "Ryan",    "Sam",    "Sarah",  "Scott",  "Sophie", "Stuart", "Tom",   "Wayne",  "Zoe",
};

// With 50 first names and 54 surnames there are 2,700 different pairs, so a full name is no key:
// codes have to tell people apart.
const std::vector<const char*> kSurnames = {
    "Ahmed",    "Barker",   "Bennett",  "Bradshaw", "Brooks",    "Carter",    "Chapman", "Clarke",  "Dawson",
    "Doyle",    "Ellis",    "Fletcher", "Foster",   "Gibson",    "Graham",    "Hall",    "Harding", "Hartley",
    "Hughes",   "Hussain",  "Jennings", "Kaur",     "Kelly",     "Lawson",    "Lloyd",   "Marsh",   "Mason",
    "McDonald", "Morgan",   "Murphy",   "Nash",     "Owen",      "Palmer",    "Patel",   "Pearson", "Price",
    "Quinn",    "Reid",     "Richards", "Roberts",  "Shaw",      "Singh",     "Spencer", "Stevens", "Sutton",
    "Taylor",   "Thornton", "Walsh",    "Webb",     "Whitfield", "Wilkinson", "Wood",    "Wright",  "Young",
};

// Queen's contains an apostrophe, so code that puts a street into quoted text has to escape it.
const std::vector<const char*> kStreetNames = {
    "Albert",    "Ash",        "Bridge",   "Canal",  "Castle",  "Chapel",    "Church",  "Elm",
    "Foundry",   "Granary",    "High",     "King",   "Manor",   "Market",    "Meadow",  "Mill",
    "Northgate", "Oak",        "Orchard",  "Park",   "Queen's", "Riverside", "Station", "Tannery",
    "Victoria",  "Wellington", "Westgate", "Willow", "Beech",   "Sovereign",
};
// Eight kinds with the thirty names above make 240 different streets.
const std::vector<const char*> kStreetKinds = {"Road", "Street", "Lane", "Way", "Avenue", "Close", "Court", "Parade"};

// Each entry has the name, a sector code and the code of a calendar. The last must exist in
// kCalendars at the end of this file: a Primary School uses SCHOOL, a Hotel 24X7. Kinds can share
// a calendar, and changing a calendar code means changing it here as well.
const std::vector<SiteKind> kSiteKinds = {
    {"Medical Centre", "HEALTH", "EXT"}, {"General Hospital", "HEALTH", "24X7"},
    {"Care Home", "HEALTH", "24X7"},     {"Shopping Arcade", "RETAIL", "EXT"},
    {"Retail Park", "RETAIL", "EXT"},    {"Council Offices", "PUBLIC", "STD"},
    {"Library", "PUBLIC", "STD"},        {"Primary School", "EDU", "SCHOOL"},
    {"Academy", "EDU", "SCHOOL"},        {"Business Park", "OFFICE", "STD"},
    {"House", "OFFICE", "STD"},          {"Leisure Centre", "LEISURE", "EXT"},
    {"Hotel", "LEISURE", "24X7"},        {"Apartments", "RESID", "EXT"},
    {"Data Centre", "INDUS", "24X7"},    {"Distribution Depot", "INDUS", "24X7"},
    {"Cold Store", "INDUS", "24X7"},     {"Conference Centre", "LEISURE", "EXT"},
};

// The 28 prefixes and 18 site kinds make 504 different names. A company with more sites than that
// needs something further to keep their names distinct.
const std::vector<const char*> kSitePrefixes = {
    "Ashcombe",      "Beacon Hill", "Broadmoor", "Castlegate", "Elmstead",  "Fairview",   "Foxley",
    "Granary Wharf", "Harbourside", "Hollybank", "Kingsmead",  "Larkhill",  "Meadowbank", "Millbrook",
    "Northgate",     "Oakfield",    "Priory",    "Redcliffe",  "Riverside", "Sandholme",  "Stonebridge",
    "Thornbury",     "Westfield",   "Wexcombe",  "Whitecross", "Brindley",  "Carrow",     "Tollgate",
};

const std::vector<const char*> kContactRoles = {"Facilities Manager",         "Estates Officer", "Site Manager",
                                                "Building Services Engineer", "Head Caretaker",  "Operations Manager"};

// Code and text of each reason. An order row stores only the code, and only for an interrupted
// order, so the codes have to stay unique and a reader needs this table to show the text.
const std::vector<std::pair<const char*, const char*>> kInterruptionReasons = {
    {"ACCESS", "No access to the site"},
    {"CUST", "Stopped at the customer's request"},
    {"PARTS", "Waiting for spare parts"},
    {"SAFETY", "Unsafe working conditions"},
    {"WEATHER", "Weather does not allow roof work"},
};

// Unlike the interruption reasons these have no code. The order row stores the text itself, so a
// changed wording shows up directly in the data.
const std::vector<const char*> kCancelReasons = {"Duplicate call", "Fault cleared by the customer",
                                                 "Site closed for refurbishment", "Replaced by a new order",
                                                 "Customer withdrew the request"};

const std::vector<const char*> kContractKinds = {"Full maintenance, 4 h response", "Full maintenance, 24 h response",
                                                 "Preventive maintenance and call-outs", "Parts and labour, next day",
                                                 "Statutory inspections only"};

const std::vector<const char*> kAccessNotes = {"Sign in at reception and collect the plant room key",
                                               "Roof access by fixed ladder, harness required",
                                               "Parking in the service yard at the rear",
                                               "Permit to work needed from the site manager",
                                               "Escort required in patient areas",
                                               "Plant room code from the control room"};

// Zero is one of the listed charges, so a reader cannot take it as a sign that no charge was set.
const std::vector<int> kCallOutCharges = {0, 65, 85, 120};

// The interval in words, as used at the start of a maintenance order's description: 3 months give
// Quarterly. It has to cover the same intervals as MaintenanceCode, or the text and the code of
// one service would disagree.
std::string MaintenanceName(int months)
{
    switch (months) {
    case 1: return "Monthly";
    case 2: return "Bi-monthly";
    case 3: return "Quarterly";
    case 6: return "Half-yearly";
    // Meant for 12 months, but it takes any interval without a case of its own. A type serviced
    // every 4 months would be called Annual, so a new interval needs a case here and in
    // MaintenanceCode.
    default: return "Annual";
    }
}

// The activity code for an interval: 1 month gives PM-M and 6 months give PM-H. Each code is a
// prefix of three characters and one letter, and Checklist depends on that length when it cuts the
// prefix off.
std::string MaintenanceCode(int months)
{
    switch (months) {
    case 1: return "PM-M";
    case 2: return "PM-B";
    case 3: return "PM-Q";
    case 6: return "PM-H";
    // Twelve months arrive here, as does any interval not listed, in step with the default of
    // MaintenanceName.
    default: return "PM-A";
    }
}

// The activity group is the work center without its prefix, so equipment of one work center falls
// into one group: the passenger lift, the goods lift and the escalator all give LIFT.
std::string Group(const EquipmentType& type)
{
    // Drops the three characters of WC-, turning WC-HVAC into HVAC. The cut goes by length and
    // does not look at the text; a work center shorter than three characters would throw
    // std::out_of_range.
    return std::string(type.workCenter).substr(3);
}

// Joins the search name of the equipment and the letter of the maintenance code, so a type has one
// checklist for its interval.
std::string Checklist(const EquipmentType& type, const std::string& activity)
{
    // An AHU with PM-Q gives CL-AHU-Q. The activity must carry a prefix of three characters:
    // INSP-A would leave P-A. That is why the order code passes the maintenance code for
    // inspections too.
    return "CL-" + std::string(type.search) + "-" + activity.substr(3);
}

// Opening and closing times are minutes after midnight, so 480 is 08:00, 1020 is 17:00, and 1440
// is the end of a day that never closes. The last text lists the working days as digits, with 1
// for Monday, so 123456 runs to Saturday. Site kinds refer to these entries by their code.
const std::vector<Calendar> kCalendars = {
    {"STD", "Standard week, Monday to Friday 08:00-17:00", 480, 1020, "12345"},
    {"EXT", "Extended week, Monday to Saturday 07:00-19:00", 420, 1140, "123456"},
    {"24X7", "Round the clock, every day", 0, 1440, "1234567"},
    {"SCHOOL", "School hours, Monday to Friday 07:30-16:00", 450, 960, "12345"},
};

}  // namespace erpserver::demo
