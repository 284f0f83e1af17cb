// One planned (maintenance) activity of a configuration: 36 text fields
// keyed by configuration, activity and activity number, and the list of the
// planned activities of a board row, in answer order.
#pragma once

#include "model/recordlist.h"
#include "model/textrecord.h"

#include <string>

class CPlannedActivityRecord : public dorvane::TextRecord<36> {
public:
    // Field meanings; value kinds as for orders.
    enum FieldId : int {
        kConfiguration = 0,   // key, first part
        kActivity = 1,        // key, second part
        kActivityNumber = 2,  // key, third part
        kDescription = 3,
        kTextExists = 4,  // flag, non-zero
        kSearchArgument = 5,
        kActivityGroup = 6,
        kServiceType = 7,  // selects the hatch pattern of the block
        kServiceCenter = 8,
        kChecklist = 9,
        kObject = 10,
        kObjectNumber = 11,
        kEarliestStart = 12,  // time
        kLatestFinish = 13,   // time: due time of the priority colours
        kPlannedStart = 14,   // time: block begin
        kPlannedFinish = 15,  // time: block end
        kMeasurementType = 16,
        kIndependentValue = 17,
        kDependentValue = 18,
        kActualDuration = 19,  // number
        kTravelDuration = 20,  // number
        kSkill1 = 21,
        kSkill2 = 22,
        kSkill3 = 23,
        kDisturbanceFactor = 24,  // number, percent
        kAppointment = 25,        // flag
        kStatus = 26,             // number, text by PlannedStatusTableGetText
        kBuyFromPartner = 27,
        kSubcontractingItem = 28,
        kChangeMethod = 29,
        kFormerObject = 30,
        kFormerObjectNumber = 31,
        kNewObject = 32,
        kNewObjectNumber = 33,
        kServiceOrder = 34,
        kActivityLine = 35,
    };

    // The ERP's full answer for one planned activity (36 fields; the latest
    // finish comes after the planned start and finish). NULL changes nothing.
    void Parse(const char* answer);
    // The key layout: the ERP's key record for the planned activities of a
    // configuration and the bar tag (11 fields, the service type twice; the
    // second one wins when it is present). An empty text changes nothing.
    void SetFromTag(std::string text);
    // The key layout, every field followed by 0x01.
    void GetTag(std::string& out) const;
};

class CPlannedActivityList : public dorvane::RecordList<CPlannedActivityRecord> {
public:
    // Appends a copy at the tail.
    void Add(const CPlannedActivityRecord& record) { AddTail(record); }
    // The first planned activity with inout's configuration, activity and
    // activity number (all exact) is copied whole into inout.
    bool FindByKey(CPlannedActivityRecord& inout) const;
};
