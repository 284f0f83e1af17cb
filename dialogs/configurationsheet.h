// The read-only sheet of one configuration (a board row of the
// configuration views): the pages "General", "Service Data" and
// "Location".
#pragma once

#include "dialogs/detailpage.h"
#include "model/configurationrecord.h"

// "General"
class CConfigGeneral : public dorvane::RecordPage<CConfigurationRecord> {
public:
    CConfigGeneral();
};

// "Location"
class CConfigData : public dorvane::RecordPage<CConfigurationRecord> {
public:
    CConfigData();
};

// "Service Data"
class CConfigLocation : public dorvane::RecordPage<CConfigurationRecord> {
public:
    CConfigLocation();
};

class CConfigurationSheet : public dorvane::DetailSheet<CConfigurationRecord> {
public:
    // The sheet "Configuration" with its pages in tab order; Show runs it.
    CConfigurationSheet();

    CConfigGeneral m_configGeneral;
    CConfigData m_configData;
    CConfigLocation m_configLocation;
};
