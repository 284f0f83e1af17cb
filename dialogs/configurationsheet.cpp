/*
 * Ties three configuration pages to their templates and box tables and joins them into one sheet.
 */
#include "dialogs/configurationsheet.h"

#include "dialogs/pagetables.h"
#include "res/resource.h"

CConfigGeneral::CConfigGeneral() : RecordPage(IDD_CONFIG_GENERAL, dorvane::kConfigGeneralBoxes) {}

CConfigData::CConfigData() : RecordPage(IDD_CONFIG_LOCATION, dorvane::kConfigLocationBoxes) {}

CConfigLocation::CConfigLocation() : RecordPage(IDD_CONFIG_SERVICE_DATA, dorvane::kConfigServiceDataBoxes) {}

// Tab order differs from member order: m_configLocation, the service data page, comes before
// m_configData.
CConfigurationSheet::CConfigurationSheet()
{
    // The pages exist by now.
    m_pSheet = dorvane::MakeDetailSheet("Configuration", {&m_configGeneral, &m_configLocation, &m_configData});
}
