// Which part of the company the board shows: the service centre and area
// boxes, Reload Service Centers, Change company, and the window's named
// setting (Get and Set Defaults, an accepted Properties sheet).
#include "view/dorvaneview.h"

#include "app/messagehelper.h"
#include "app/settingdlgs.h"
#include "erp/erpreference.h"
#include "erp/erpsettings.h"
#include "platform/afx/strings.h"
#include "res/resource.h"

#include <QComboBox>

#include <string_view>

namespace {

const char* const kAll = "ALL";

bool SameCode(std::string_view a, std::string_view b)
{
    return TrimRight(a) == TrimRight(b);
}

bool IsAll(const std::string& code)
{
    return SameCode(code, kAll);
}

// The record of a code in a list of centres or areas (trailing blanks
// aside); false, *out untouched, when the list has none.
template <class List, class Record> bool FindCode(const List& list, const std::string& code, Record* out)
{
    for (const Record& record : list) {
        if (SameCode(record.GetCode(), code)) {
            *out = record;
            return true;
        }
    }
    return false;
}

// Selects the item that is the code (trailing blanks aside); a code that
// is not in the box selects nothing.
void SelectExactly(CComboBox& combo, const std::string& code)
{
    int found = CB_ERR;
    std::string text;
    for (int i = 0, count = combo.GetCount(); i < count && found == CB_ERR; ++i) {
        if (combo.GetLBText(i, text) != CB_ERR && SameCode(text, code)) {
            found = i;
        }
    }
    combo.SetCurSel(found);
}

// The box's picked code, or "ALL" when no item is picked (nothing there,
// or a text typed rather than picked) or the item is blank.
bool PickedCode(const dorvane::CodeComboBase& combo, std::string* code)
{
    std::string picked;
    if (combo.GetCount() <= 0 || combo.GetSelected(picked) == CB_ERR || TrimRight(picked).empty()) {
        *code = kAll;
        return false;
    }
    *code = picked;
    return true;
}

// Every engineer and configuration, as after a change of area.
void SelectAllRanges(CSelection& selection)
{
    selection.SetEmployeeFrom(std::string(kAll));
    selection.SetEmployeeTo(std::string(kAll));
    selection.SetConfigurationFrom(std::string(kAll));
    selection.SetConfigurationTo(std::string(kAll));
}

// Every area, engineer and configuration, as after a change of centre.
void SelectAllAreasAndRanges(CSelection& selection)
{
    selection.SetServiceArea(std::string(kAll));
    SelectAllRanges(selection);
}

void FocusBox(CComboBox& combo)
{
    if (QComboBox* box = combo.GetControl()) {
        box->setFocus(Qt::OtherFocusReason);
    }
}

// Whether the ERP lists the login's setting among the stored settings.
bool SettingIsStored(const CSessionContext& context)
{
    std::string code;
    context.m_loginInfo.GetSettingCode(code);
    CSettingList settings;
    if (ErpListUserSettings(context, &settings) != 1) {
        return false;
    }
    for (const CSettingPair& setting : settings) {
        if (SameCode(setting.GetCode(), code)) {
            return true;
        }
    }
    return false;
}

}  // namespace

// ---- the boxes as the selection has them

void CDorvaneView::ShowServiceCenter()
{
    std::string code;
    m_context.m_selection.GetServiceCenter(code);
    if (IsAll(code)) {
        m_strServiceCenterDesc = LoadString(IDS_ALL_SERVICE_CENTERS);
    } else {
        CServiceCenterRecord record;
        m_strServiceCenterDesc = FindCode(m_serviceCenters, code, &record) ? record.GetDescription() : std::string();
    }
    m_comboServiceCenter.Fill(&m_serviceCenters);
    SelectExactly(m_comboServiceCenter, code);
}

void CDorvaneView::ShowServiceArea()
{
    std::string code;
    m_context.m_selection.GetServiceArea(code);
    if (IsAll(code)) {
        m_strServiceAreaDesc = LoadString(IDS_ALL_SERVICE_AREAS);
    } else {
        CServiceAreaRecord record;
        m_strServiceAreaDesc = FindCode(m_serviceAreas, code, &record) ? record.GetDescription() : std::string();
    }
    m_comboServiceArea.Fill(&m_serviceAreas);
    SelectExactly(m_comboServiceArea, code);
}

void CDorvaneView::ReloadServiceCenters()
{
    ErpLoadServiceCenters(m_context, &m_serviceCenters);
    ShowServiceCenter();
}

void CDorvaneView::ReloadServiceAreas()
{
    ErpLoadServiceAreas(m_context, &m_serviceAreas);
    ShowServiceArea();
}

void CDorvaneView::OnFileReloadServiceCenters()
{
    ReloadServiceCenters();
    ReloadServiceAreas();
    UpdateCompanyPane();
    UpdateData(FALSE);
}

// ---- the planner leaves a box

void CDorvaneView::TakeServiceCenter()
{
    std::string code;
    const bool picked = PickedCode(m_comboServiceCenter, &code);
    std::string current;
    m_context.m_selection.GetServiceCenter(current);
    // The same centre again keeps the area and the ranges as they are.
    if (SameCode(code, current)) {
        return;
    }
    CSelection& selection = m_context.m_selection;
    if (!picked) {
        selection.SetServiceCenter(std::string(kAll));
        m_strServiceCenterDesc = LoadString(IDS_ALL_SERVICE_CENTERS);
        m_serviceAreas.RemoveAll();
    } else {
        CServiceCenterRecord record(code, "");
        if (!FindCode(m_serviceCenters, code, &record)) {
            CMessageHelper(m_context).ShowErpMessage("svplnm2745", 1, MB_OK);
            FocusBox(m_comboServiceCenter);
        }
        selection.SetServiceCenter(record);
        m_strServiceCenterDesc = record.GetDescription();
        ErpLoadServiceAreas(m_context, &m_serviceAreas);
    }
    m_comboServiceArea.Fill(&m_serviceAreas);
    SelectAllAreasAndRanges(selection);
    m_strServiceAreaDesc = LoadString(IDS_ALL_SERVICE_AREAS);
    UpdateData(FALSE);
}

void CDorvaneView::TakeServiceArea()
{
    std::string code;
    const bool picked = PickedCode(m_comboServiceArea, &code);
    std::string current;
    m_context.m_selection.GetServiceArea(current);
    if (SameCode(code, current)) {
        return;
    }
    CSelection& selection = m_context.m_selection;
    if (!picked) {
        selection.SetServiceArea(std::string(kAll));
        m_strServiceAreaDesc = LoadString(IDS_ALL_SERVICE_AREAS);
    } else {
        CServiceAreaRecord record(code, "");
        if (!FindCode(m_serviceAreas, code, &record)) {
            CMessageHelper(m_context).ShowErpMessage("svplnm2746", 1, MB_OK);
            FocusBox(m_comboServiceArea);
        }
        selection.SetServiceArea(record);
        m_strServiceAreaDesc = record.GetDescription();
    }
    SelectAllRanges(selection);
    UpdateData(FALSE);
}

void CDorvaneView::OnKillFocusServiceCenter()
{
    TakeServiceCenter();
}
void CDorvaneView::OnCloseUpServiceCenter()
{
    TakeServiceCenter();
}
void CDorvaneView::OnKillFocusServiceArea()
{
    TakeServiceArea();
}
void CDorvaneView::OnCloseUpServiceArea()
{
    TakeServiceArea();
}

// ---- company and setting

void CDorvaneView::OnOptionsChangeCompany()
{
    CChangeCompanyDlg dialog(nullptr);
    dialog.m_context = m_context;
    if (dialog.DoModal() != IDOK || dialog.m_context.m_loginInfo.GetCompany() == m_context.m_loginInfo.GetCompany()) {
        return;
    }
    m_context = dialog.m_context;
    UpdateCompanyPane();
    // A centre or area that the new company does not have would select
    // nothing at the next load: the selection then goes to "ALL" as a new
    // centre does. A list that could not be read leaves the selection.
    CSelection& selection = m_context.m_selection;
    std::string code;
    selection.GetServiceCenter(code);
    CServiceCenterRecord center;
    if (ErpLoadServiceCenters(m_context, &m_serviceCenters) == 1 && !IsAll(code) &&
        !FindCode(m_serviceCenters, code, &center)) {
        selection.SetServiceCenter(std::string(kAll));
        SelectAllAreasAndRanges(selection);
    }
    ShowServiceCenter();
    // The areas follow the company too, so the box never offers the old
    // company's areas.
    selection.GetServiceArea(code);
    CServiceAreaRecord area;
    if (ErpLoadServiceAreas(m_context, &m_serviceAreas) == 1 && !IsAll(code) &&
        !FindCode(m_serviceAreas, code, &area)) {
        SelectAllAreasAndRanges(selection);
    }
    ShowServiceArea();
    OnEditClear();
    UpdateData(FALSE);
    OnFileReload();
}

void CDorvaneView::OnWindowGetDefaults()
{
    // Loaded into a copy: a setting the ERP cannot give changes nothing.
    CSessionContext loaded = m_context;
    if (!SettingIsStored(loaded) || ErpLoadUserSetting(&loaded) != 1) {
        CMessageHelper(m_context).ShowMessageBox(LoadString(IDS_SETTING_NOT_LOADED), 1, MB_OK);
        return;
    }
    m_context = loaded;
    m_context.StoreAsCurrent();
}

void CDorvaneView::OnWindowSetDefaults()
{
    if (ErpSaveUserSetting(m_context) != 1) {
        CMessageHelper(m_context).ShowMessageBox(LoadString(IDS_SETTING_NOT_SAVED), 1, MB_OK);
    }
}

void CDorvaneView::ApplyProperties(const CSessionContext& context, const CServiceCenterList& serviceCenters,
                                   const CServiceAreaList& serviceAreas)
{
    m_context = context;
    m_context.StoreAsCurrent();
    OnWindowSetDefaults();
    m_serviceCenters = serviceCenters;
    m_serviceAreas = serviceAreas;
    for (int i = 1; i <= 6; ++i) {
        m_context.m_colorConfig.GetHatch(i, &m_board.m_stylePairs[static_cast<std::size_t>(i - 1)]);
    }
    ShowServiceCenter();
    ShowServiceArea();
    UpdateData(FALSE);
    OnFileReload();
}
