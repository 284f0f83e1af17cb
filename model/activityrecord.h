// One activity (a line) of an ERP service order as the board knows it: 74
// text fields keyed by order number and activity line, and the list of the
// activities of a board row or of the release list, in answer order.
#pragma once

#include "model/recordlist.h"
#include "model/textrecord.h"

#include <string>

class CActivityRecord : public dorvane::TextRecord<74> {
public:
    // Field meanings; value kinds as for orders.
    enum FieldId : int {
        kOrderNumber = 0,   // key, first part
        kActivityLine = 1,  // key, second part
        kReferenceActivity = 2,
        kDescription = 3,
        kServiceType = 4,
        kSearchArgument = 5,
        kActivityGroup = 6,
        kConfiguration = 7,
        kObject = 8,
        kObjectNumber = 9,
        kModel = 10,
        kPlannedActivity = 11,
        kReserved12 = 12,
        kCall = 13,
        kFieldChangeOrder = 14,
        kCoverageTime = 15,  // time
        kResponseTime = 16,
        kProblemPriority = 17,
        kCustomerPriority = 18,
        kObjectPriority = 19,
        kProblem = 20,
        kSolution = 21,
        kChangeMethod = 22,
        kFormerObject = 23,
        kFormerObjectNumber = 24,
        kNewObject = 25,
        kNewObjectNumber = 26,
        kStatus = 27,  // number, text by StatusTableGetText
        kRequiredSkill1 = 28,
        kRequiredSkill2 = 29,
        kRequiredSkill3 = 30,
        kBuyFromPartner = 31,
        kServiceCostItem = 32,
        kMeasurementType = 33,
        kReserved34 = 34,
        kChecklist = 35,
        kNormValueI = 36,
        kNormValueD = 37,
        kActualValueI = 38,
        kActualValueD = 39,
        kReserved40 = 40,
        kMainCounterActualValue = 41,
        kDowntimeRatio = 42,       // number, percent
        kDuration = 43,            // number, in kDurationUnit
        kAppointment = 44,         // flag
        kPlannedStart = 45,        // time: block begin
        kPlannedFinish = 46,       // time: block end
        kEarliestStart = 47,       // time
        kLatestFinish = 48,        // time: due time of the priority colours
        kExecutionStart = 49,      // time
        kExecutionFinish = 50,     // time
        kActivityTextExists = 51,  // flag, non-zero
        kCallTextExists = 52,      // flag, non-zero
        kSolutionTextExists = 53,  // flag, non-zero
        kServiceProcedure = 54,    // selects the hatch pattern of the block
        kReserved55 = 55,
        kReserved56 = 56,
        kReserved57 = 57,
        kOrderDataShort = 58,
        kOrderDataLong = 59,
        kRequiredSkill1Description = 60,
        kRequiredSkill2Description = 61,
        kRequiredSkill3Description = 62,
        kTaxCode = 63,
        kPreferredEngineer = 64,
        kEngineerDescription = 65,
        kReserved66 = 66,
        kReserved67 = 67,
        kLocationName = 68,
        kLocationAddress = 69,
        kLocationAddressShort = 70,
        kLocationCity = 71,
        kDurationUnit = 72,
        kEmergency = 73,  // flag: "1" gives the emergency colour
    };

    // The ERP's full answer for one activity, whose fields are separated by
    // 0x01 only (0x02 is an ordinary character there). Fields 54 to 57, 68
    // to 71 and 73 are not in it and keep their values. NULL changes nothing.
    void Parse(const char* answer);
    // The short layout: the ERP's short answer for the activities of an
    // engineer and the bar tag (16 fields). An empty text changes nothing.
    void SetFromTag(std::string text);
    // The short layout, every field followed by 0x01.
    void GetTag(std::string& out) const;
    // The ERP's answer to a saved re-plan: planned start, planned finish.
    // Changes both only when the text carries both values.
    void SetPlannedTimes(std::string text);
};

class CActivityList : public dorvane::RecordList<CActivityRecord> {
public:
    // Appends a copy at the tail.
    void Add(const CActivityRecord& record) { AddTail(record); }
    // The first activity with inout's order number and activity line (both
    // exact) is copied whole into inout.
    bool FindByKey(CActivityRecord& inout) const;
};
