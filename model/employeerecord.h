// Service engineers (employees): the rows of resource views 1 and 2. 13
// text fields, and their list in answer order.
#pragma once

#include "model/recordlist.h"
#include "model/textrecord.h"

#include <string>

class CEmployeeRecord : public dorvane::TextRecord<13> {
public:
    // Field meanings.
    enum FieldId : int {
        kCode = 0,  // the key
        kForeman = 1,
        kServiceArea = 2,
        kServiceCar = 3,
        kLoginCode = 4,
        kMaxOvertimePerDay = 5,
        kServiceCenter = 6,
        kName = 7,
        kForemanName = 8,
        kServiceAreaDescription = 9,
        kServiceCarDescription = 10,
        kServiceCenterDescription = 11,
        // One record per skill, records separated by 0x01, each {skill code,
        // description} with the two separated by 0x02.
        kSkills = 12,
    };

    CEmployeeRecord() = default;
    explicit CEmployeeRecord(std::string code) { SetField(kCode, std::move(code)); }

    // The ERP's answer for one service employee: the code becomes field 0;
    // the answer fills the name, foreman, area, car, login, overtime and
    // centre fields (a NULL answer empties them). The skills are not in it.
    void Parse(std::string code, const char* answer);
    // One record of the employee list answer: code, name. NULL changes
    // nothing.
    void ParseShort(const char* text);
};

class CEmployeeList : public dorvane::RecordList<CEmployeeRecord> {
public:
    // Appends a copy at the tail.
    void Add(const CEmployeeRecord& record) { AddTail(record); }
    // The first employee whose code equals inout's exactly (no trimming) is
    // copied whole into inout.
    bool FindByCode(CEmployeeRecord& inout) const;
};
