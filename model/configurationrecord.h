// Configurations (installed objects at a customer): the rows of resource
// views 3 and 4. 40 text fields, and their list in answer order.
#pragma once

#include "model/recordlist.h"
#include "model/textrecord.h"

#include <string>

class CConfigurationRecord : public dorvane::TextRecord<40> {
public:
    // Field meanings; value kinds as for orders.
    enum FieldId : int {
        kCode = 0,  // the key
        kDescription = 1,
        kSearchArgument = 2,
        kStartDate = 3,               // time, shown as a date
        kMaintenancePlannedTill = 4,  // time, shown as a date
        kServiceCenter = 5,
        kServiceArea = 6,
        kResponsibleEngineer = 7,
        kPreferredEngineer1 = 8,
        kPreferredEngineer2 = 9,
        kUsageClass = 10,
        kResponsibleEngineerName = 11,
        kOwner = 12,
        kSoldToPartner = 13,
        kContactPerson = 14,
        kLocationAddressCode = 15,
        kOwnershipAddressCode = 16,
        kDistanceZone = 17,
        kTravelDistance = 18,  // number
        kTravellingTime = 19,  // number
        kExtraInformation = 20,
        kCallOutCharge = 21,  // number
        kCallOutChargeCurrency = 22,
        kReserved23 = 23,
        kModem = 24,
        kWorkCenter = 25,
        kCalendar = 26,
        kPriority = 27,
        kReserved28 = 28,
        kReserved29 = 29,
        kLocationAddressLine1 = 30,
        kLocationAddressLine2 = 31,
        kLocationAddressShort = 32,
        kSoldToPartnerName = 33,
        kOwnershipAddressLine1 = 34,
        kOwnershipAddressShort = 35,
        kOwnershipAddressLine2 = 36,
        kContactPersonName = 37,
        kPageAllowed = 38,  // flag
        kContract = 39,
    };

    CConfigurationRecord() = default;
    explicit CConfigurationRecord(std::string code) { SetField(kCode, std::move(code)); }

    // The ERP's full answer for one configuration. NULL changes nothing.
    void Parse(const char* answer);
    // One record of a configuration list answer: code, description. NULL
    // changes nothing.
    void ParseShort(const char* text);

    // Two configurations are the same when their codes are equal, byte for
    // byte.
    bool operator==(const CConfigurationRecord& other) const { return Field(kCode) == other.Field(kCode); }
};

class CConfigurationList : public dorvane::RecordList<CConfigurationRecord> {
public:
    // Appends a copy at the tail.
    void Add(const CConfigurationRecord& record) { AddTail(record); }
    // The first configuration equal to `record` (same code), or nullptr.
    const CConfigurationRecord* Find(const CConfigurationRecord& record) const;
};
