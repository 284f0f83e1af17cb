// One ERP service order as the board knows it: 90 text fields, and the list
// of the orders of a board row or of the release list, in answer order.
#pragma once

#include "model/recordlist.h"
#include "model/textrecord.h"

#include <string>

class COrderRecord : public dorvane::TextRecord<90> {
public:
    // Field meanings. Times are decimal seconds since 1970 (0 or empty:
    // none); flags are "1" for yes unless marked non-zero (any non-zero
    // number is yes).
    enum FieldId : int {
        kOrderNumber = 0,  // the key
        kConfiguration = 1,
        kLocationAddressCode = 2,
        kProject = 3,
        kOrderDate = 4,  // time
        kStatus = 5,     // number, text by StatusTableGetText
        kServiceCenter = 6,
        kServiceArea = 7,
        kEngineerCode = 8,
        kServiceCar = 9,
        kBlocked = 10,      // flag
        kInterrupted = 11,  // flag
        kInterruptionReasonCode = 12,
        kInterruptionReasonText = 13,
        kOrderDuration = 14,         // number, in kDurationUnit
        kTravelDuration = 15,        // number, in kDurationUnit
        kPlannedStart = 16,          // time: block begin
        kPlannedFinish = 17,         // time: block end
        kEarliestStart = 18,         // time
        kLatestFinish = 19,          // time: due time of the priority colours
        kOvertime = 20,              // flag
        kAppointment = 21,           // flag
        kRescheduleWithDetail = 22,  // flag
        kTravelStart = 23,           // time
        kExecutionStart = 24,        // time
        kExecutionFinish = 25,       // time
        kBlankOrderSheet = 26,
        kSalesRepresentative = 27,
        kLinesOfBusiness = 28,
        kSalesPriceList = 29,
        kTermsOfPayment = 30,
        kLatePaymentSurcharge = 31,
        kCurrency = 32,
        kCurrencyRateFactor = 33,
        kCurrencyRate = 34,
        kCurrencyRateUnit = 35,
        kRateMethod = 36,
        kCountry = 37,
        kTax = 38,  // flag
        kTaxCode = 39,
        kServiceContract = 40,
        kOrderQuotation = 41,
        kTotalInvoice = 42,  // flag
        kSoldToPartner = 43,
        kSoldToAddressCode = 44,
        kSoldToContact = 45,
        kReferenceA = 46,
        kReferenceB = 47,
        kInvoiceToPartner = 48,
        kInvoiceToAddressCode = 49,
        kInvoiceToContact = 50,
        kPayByPartner = 51,
        kPayByAddressCode = 52,
        kPayByContact = 53,
        kShipToPartner = 54,
        kShipToAddressCode = 55,
        kShipToContact = 56,
        kCancelReason = 57,
        kCancelDate = 58,         // shown as sent
        kOrderTextExists = 59,    // flag, non-zero
        kCancelTextExists = 60,   // flag, non-zero
        kInvoiceTextExists = 61,  // flag, non-zero
        kOrderTextLine = 62,      // the line shown beside the order number
        kEngineerName = 63,
        kServiceCarDescription = 64,
        kServiceCenterDescription = 65,
        kServiceAreaDescription = 66,
        kLocationName = 67,
        kLocationAddress = 68,
        kLocationAddressShort = 69,
        kLocationCity = 70,
        kSoldToPartnerName = 71,
        kSoldToAddressLine1 = 72,
        kSoldToAddressLine2 = 73,
        kSoldToContactName = 74,
        kInvoiceToPartnerName = 75,
        kInvoiceToAddressLine1 = 76,
        kInvoiceToAddressLine2 = 77,
        kInvoiceToContactName = 78,
        kPayByPartnerName = 79,
        kPayByAddressLine1 = 80,
        kPayByAddressLine2 = 81,
        kPayByContactName = 82,
        kShipToPartnerName = 83,
        kShipToAddress = 84,
        kShipToContactName = 85,
        kEmergency = 86,  // flag
        kPageFrequency = 87,
        kDispatchTime = 88,  // time
        kDurationUnit = 89,
    };

    // The ERP's full answer for one order (86 fields; the location fields
    // 67 to 70 are not in it and keep their values). NULL changes nothing.
    void Parse(const char* answer);
    // The short layout: the ERP's short answer for the orders of a row and
    // the bar tag (18 fields). An empty text changes nothing.
    void SetFromTag(std::string text);
    // The short layout, fields separated by 0x01, none after the last.
    void GetTag(std::string& out) const;
    // The ERP's answer to a saved re-plan: planned start, planned finish.
    // Changes both only when the text carries both values.
    void SetPlannedTimes(std::string text);
};

class COrderList : public dorvane::RecordList<COrderRecord> {
public:
    // Appends a copy at the tail.
    void Add(const COrderRecord& record) { AddTail(record); }
    // The first order whose number equals inout's exactly is copied whole
    // into inout.
    bool FindByKey(COrderRecord& inout) const;
};
