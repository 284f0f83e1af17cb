// The page "Selection" of the Properties sheet: service centre and area,
// the ranges of engineers and configurations, the date-time range and the
// wanted statuses. Typed codes are checked against the window's centres and
// the areas, engineers and configurations the page loads from the ERP;
// every accepted change goes into the working context at once.
#pragma once

#include "dialogs/propertiespage.h"
#include "model/combohelpers.h"
#include "model/configurationrecord.h"
#include "model/employeerecord.h"
#include "model/servicecenterrecord.h"
#include "platform/afx/datetimectrl.h"

#include <string>

class CSelectionPropertiesDialog : public dorvane::PropertiesPage {
public:
    CSelectionPropertiesDialog();

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnSetActive() override;

    void LoadFromContext();

    // A new centre sets the area and the four bounds to "ALL" and reloads
    // the areas, engineers and configurations for it.
    bool OnKillfocusServiceCenter();
    // A new area sets the four bounds to "ALL" and reloads the engineers
    // and configurations.
    bool OnKillfocusServiceArea();
    bool OnKillfocusEmployeeFrom();
    bool OnKillfocusEmployeeTo();
    bool OnKillfocusConfigurationFrom();
    bool OnKillfocusConfigurationTo();
    // From <= to is stored (the pair that was left); a from later than the
    // to is refused ("svplnm2718") and the pair shows the stored value again.
    bool OnKillfocusFrom(int nIDLeft);
    bool OnKillfocusTo(int nIDLeft);
    void OnStatusBox(int nID);

    CDateTimeCtrl m_toTime;
    CDateTimeCtrl m_toDate;
    CDateTimeCtrl m_fromTime;
    CDateTimeCtrl m_fromDate;
    // Check values of 1011, 1010, 1007, 1008, 1004, 1005, 1006, 1009, 1359,
    // 1357, 1358.
    int m_nBlocked = 0;
    int m_nCanceled = 0;
    int m_nCompleted = 0;
    int m_nCosted = 0;
    int m_nFree = 0;
    int m_nPlanned = 0;
    int m_nReleased = 0;
    int m_nClosed = 0;
    int m_nPlannedFinal = 0;
    int m_nPlannedFree = 0;
    int m_nPlannedReleased = 0;
    std::string m_strConfigurationFrom;
    std::string m_strConfigurationTo;
    std::string m_strServiceArea;
    std::string m_strServiceCenter;
    std::string m_strCenterDescription;
    std::string m_strEmployeeFrom;
    std::string m_strEmployeeTo;
    std::string m_strAreaDescription;
    CServiceCenterCombo m_comboServiceCenter;
    CServiceAreaCombo m_comboServiceArea;
    CEmployeeCombo m_comboEmployeeFrom;
    CEmployeeCombo m_comboEmployeeTo;
    CConfigurationCombo m_comboConfigurationFrom;
    CConfigurationCombo m_comboConfigurationTo;
    // The centre and area the page last showed or accepted (as shown).
    std::string m_strLastCenter;
    std::string m_strLastArea;
    // Filled by the sheet's holder before the sheet opens.
    CServiceCenterList m_serviceCenters;
    CConfigurationList m_configurations;
    CEmployeeList m_employees;

private:
    // Engineers and configurations of the working selection's centre and
    // area, all of them; the four boxes show the working bounds.
    void ReloadEmployeesAndConfigurations();
    void ResetBoundsToAll();
    // A bound box left: "ALL", empty or a code of the list (else the
    // message); the bound found goes to the working selection through store.
    template <class List, class Store>
    bool CheckBound(int nID, std::string& text, const List& list, const char* message, Store store);
    bool CheckDates(int nIDLeft, bool fromPair);
};
