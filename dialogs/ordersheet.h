// The read-only sheet of one service order: six pages over the fields of
// one order record.
#pragma once

#include "dialogs/detailpage.h"
#include "model/orderrecord.h"

// "General"
class COrder1 : public dorvane::RecordPage<COrderRecord> {
public:
    COrder1();
};

// "Times"
class COrder2 : public dorvane::RecordPage<COrderRecord> {
public:
    COrder2();
};

// "Sales"
class COrder3 : public dorvane::RecordPage<COrderRecord> {
public:
    COrder3();
};

// "Extern"
class COrder4 : public dorvane::RecordPage<COrderRecord> {
public:
    COrder4();
};

// "Invoicing"
class COrder5 : public dorvane::RecordPage<COrderRecord> {
public:
    COrder5();
};

// "Financials"
class COrder6 : public dorvane::RecordPage<COrderRecord> {
public:
    COrder6();
};

class COrderSheet : public dorvane::DetailSheet<COrderRecord> {
public:
    // The sheet "Service Order" with its pages in tab order; Show runs it.
    COrderSheet();

    COrder1 m_order1;
    COrder2 m_order2;
    COrder3 m_order3;
    COrder4 m_order4;
    COrder5 m_order5;
    COrder6 m_order6;
};
