// Reference data from the ERP: the two status code tables, the
// priority-timescale code list, the service procedures, the service centres
// and areas, the engineers and configurations of a selection, and the full
// record of one configuration.
//
// Each operation takes a copy of the session context (its company is sent
// first, its selection gives the filters) and fills the list or record it is
// given. Each answers 1, or 0 after a failed call; what was stored before a
// failure stays. A list that is emptied first is emptied before anything can
// fail, so after any failure it holds exactly the items added before it.
#pragma once

#include "model/codetables.h"
#include "model/configurationrecord.h"
#include "model/employeerecord.h"
#include "model/pairlists.h"
#include "model/servicecenterrecord.h"
#include "model/sessioncontext.h"

// Order and activity status texts: entries {number, "", text} added at the
// head of the table, which is not emptied first.
int ErpLoadCodeTable1(CSessionContext context, CCodeTable* table);
// Planned-activity status texts, the same way; sends no company call.
int ErpLoadCodeTable2(CSessionContext context, CCodeTable* table);
// The priority-timescale rows ("Solution time to" thresholds), in answer
// order; the list is emptied first.
int ErpLoadCodeList(CSessionContext context, CCodeList* list);
// The service procedures that the hatch patterns stand for, in answer order;
// the list is emptied first.
int ErpLoadServiceProcedures(CSessionContext context, CCodeDescList* list);
// All service centres, in reverse answer order; the list is emptied first.
int ErpLoadServiceCenters(CSessionContext context, CServiceCenterList* list);
// The service areas of the selection's centre, in reverse answer order; the
// list is emptied first.
int ErpLoadServiceAreas(CSessionContext context, CServiceAreaList* list);
// The engineers of the selection's centre, area and employee range (code and
// name only), in answer order; the list is emptied first.
int ErpLoadEmployees(CSessionContext context, CEmployeeList* list);
// The full record of the configuration whose code is field 0 of *record.
int ErpGetConfiguration(CSessionContext context, CConfigurationRecord* record);
// The configuration codes of the selection (each record text whole as the
// code), in answer order; the list is emptied first.
int ErpLoadConfigurationCodes(CSessionContext context, CConfigurationList* list);
// The configurations of the selection (code and description), in answer
// order; the list is emptied first.
int ErpLoadConfigurations(CSessionContext context, CConfigurationList* list);
// The configurations under maintenance of the selection's centre and
// configuration range (code and description); the list is emptied first.
int ErpLoadMaintenanceConfigurations(CSessionContext context, CConfigurationList* list);
