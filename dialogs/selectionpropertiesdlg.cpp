/*
 * Edits the selection part of g_propertiesContext, the working context shared by the sheet's
 * pages. Activating the page copies the context into members and controls; leaving a box or
 * clicking a status reads the controls back, checks the value and stores it in the context.
 * Centre, area and bounds form a chain: a changed centre resets the area and the bounds, a changed
 * area resets the bounds, and the lists behind the boxes are reloaded to match. The m_strLast
 * members tell a real change from merely passing through a box.
 */
#include "dialogs/selectionpropertiesdlg.h"

#include "dialogs/pagecontrols.h"
#include "dialogs/propertiessheet.h"
#include "erp/erpreference.h"
#include "model/conversions.h"
#include "platform/afx/ddx.h"
#include "platform/afx/strings.h"
#include "res/resource.h"

namespace {

// The stored form of "no restriction". Boxes show it as empty, so Shown and MeansAll translate
// between the two forms.
const std::string kAll = "ALL";

// A code as a box shows it: without trailing blanks, "ALL" as nothing.
std::string Shown(const std::string& code)
{
    const std::string trimmed(TrimRight(code));
    return trimmed == kAll ? std::string() : trimmed;
}

// Empty, blank and "ALL" count alike. The comparison is case-sensitive, so "all" is looked up as
// an ordinary code.
bool MeansAll(const std::string& text)
{
    const std::string_view trimmed = TrimRight(text);
    return trimmed.empty() || trimmed == kAll;
}

// These overloads give FindCode and CheckBound one way to read the code of any record type,
// whether it has a getter or a numbered field.
const std::string& CodeOf(const CServiceCenterRecord& r)
{
    return r.GetCode();
}
const std::string& CodeOf(const CServiceAreaRecord& r)
{
    return r.GetCode();
}
const std::string& CodeOf(const CEmployeeRecord& r)
{
    return r.Field(CEmployeeRecord::kCode);
}
const std::string& CodeOf(const CConfigurationRecord& r)
{
    return r.Field(CConfigurationRecord::kCode);
}

// The first record whose code equals the text, trailing blanks ignored on
// both sides.
template <class List> const typename List::value_type* FindCode(const List& list, const std::string& text)
{
    // For example, "C10" finds a record stored as "C10   ". The returned pointer points into the
    // list, so it must not be used after the list is reloaded.
    const std::string_view wanted = TrimRight(text);
    for (const auto& record : list) {
        if (TrimRight(CodeOf(record)) == wanted) {
            return &record;
        }
    }
    return nullptr;
}

// Ties a check box to the member holding its state and to the selection flag behind it. The kind
// chooses the getter and setter pair, and code is the status passed to them; Blocked has a single
// flag and ignores code.
struct StatusBox {
    int nID;
    int CSelectionPropertiesDialog::*check;
    enum { Order, Planned, Blocked } kind;
    int code;
};

// The constructor, DoDataExchange, LoadFromContext and OnStatusBox all loop over this table, so a
// new status box needs a row here and a member, but no further code unless it brings a new kind.
const StatusBox kStatusBoxes[] = {
    {IDC_SEL_ORDER_FREE, &CSelectionPropertiesDialog::m_nFree, StatusBox::Order, CSelection::OrderFree},
    {IDC_SEL_ORDER_PLANNED, &CSelectionPropertiesDialog::m_nPlanned, StatusBox::Order, CSelection::OrderPlanned},
    {IDC_SEL_ORDER_RELEASED, &CSelectionPropertiesDialog::m_nReleased, StatusBox::Order, CSelection::OrderReleased},
    {IDC_SEL_ORDER_COMPLETED, &CSelectionPropertiesDialog::m_nCompleted, StatusBox::Order, CSelection::OrderCompleted},
    {IDC_SEL_ORDER_COSTED, &CSelectionPropertiesDialog::m_nCosted, StatusBox::Order, CSelection::OrderCosted},
    {IDC_SEL_ORDER_CLOSED, &CSelectionPropertiesDialog::m_nClosed, StatusBox::Order, CSelection::OrderClosed},
    {IDC_SEL_ORDER_CANCELED, &CSelectionPropertiesDialog::m_nCanceled, StatusBox::Order, CSelection::OrderCanceled},
    {IDC_SEL_ORDER_BLOCKED, &CSelectionPropertiesDialog::m_nBlocked, StatusBox::Blocked, 0},
    {IDC_SEL_PLANNED_FREE, &CSelectionPropertiesDialog::m_nPlannedFree, StatusBox::Planned, CSelection::PlannedFree},
    {IDC_SEL_PLANNED_RELEASED, &CSelectionPropertiesDialog::m_nPlannedReleased, StatusBox::Planned,
     CSelection::PlannedReleased},
    {IDC_SEL_PLANNED_FINAL, &CSelectionPropertiesDialog::m_nPlannedFinal, StatusBox::Planned, CSelection::PlannedFinal},
};

// Takes the context by value, so the four bounds are widened in a copy and the working context
// keeps its own.
CSessionContext WithAllBounds(CSessionContext context)
{
    context.m_selection.SetEmployeeFrom(CEmployeeRecord(kAll));
    context.m_selection.SetEmployeeTo(CEmployeeRecord(kAll));
    context.m_selection.SetConfigurationFrom(CConfigurationRecord(kAll));
    context.m_selection.SetConfigurationTo(CConfigurationRecord(kAll));
    return context;
}

}  // namespace

CSelectionPropertiesDialog::CSelectionPropertiesDialog() : PropertiesPage(IDD_SELECTION_PROPERTIES)
{
    MapLeave(IDC_SEL_SERVICE_CENTER, [this] { return OnKillfocusServiceCenter(); });
    MapLeave(IDC_SEL_SERVICE_AREA, [this] { return OnKillfocusServiceArea(); });
    MapLeave(IDC_SEL_EMPLOYEE_FROM, [this] { return OnKillfocusEmployeeFrom(); });
    MapLeave(IDC_SEL_EMPLOYEE_TO, [this] { return OnKillfocusEmployeeTo(); });
    MapLeave(IDC_SEL_CONFIGURATION_FROM, [this] { return OnKillfocusConfigurationFrom(); });
    MapLeave(IDC_SEL_CONFIGURATION_TO, [this] { return OnKillfocusConfigurationTo(); });
    for (int id : {IDC_SEL_FROM_DATE, IDC_SEL_FROM_TIME}) {
        // The id is captured by value because the handler runs long after the loop; it tells
        // CheckDates which picker of the pair was left.
        MapLeave(id, [this, id] { return OnKillfocusFrom(id); });
    }
    for (int id : {IDC_SEL_TO_DATE, IDC_SEL_TO_TIME}) {
        MapLeave(id, [this, id] { return OnKillfocusTo(id); });
    }
    for (const StatusBox& box : kStatusBoxes) {
        const int id = box.nID;
        MapControl(static_cast<UINT>(id), BN_CLICKED, [this, id] { OnStatusBox(id); });
    }
}

// Controls are bound before any text is exchanged, so the first call, even with FALSE, also
// attaches the combo and picker members that the rest of the page uses.
void CSelectionPropertiesDialog::DoDataExchange(CDataExchange* pDX)
{
    PropertiesPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SEL_TO_TIME, m_toTime);
    DDX_Control(pDX, IDC_SEL_TO_DATE, m_toDate);
    DDX_Control(pDX, IDC_SEL_FROM_TIME, m_fromTime);
    DDX_Control(pDX, IDC_SEL_FROM_DATE, m_fromDate);
    for (const StatusBox& box : kStatusBoxes) {
        DDX_Check(pDX, box.nID, this->*box.check);
    }
    DDX_Control(pDX, IDC_SEL_SERVICE_CENTER, m_comboServiceCenter);
    DDX_Control(pDX, IDC_SEL_SERVICE_AREA, m_comboServiceArea);
    DDX_Control(pDX, IDC_SEL_EMPLOYEE_FROM, m_comboEmployeeFrom);
    DDX_Control(pDX, IDC_SEL_EMPLOYEE_TO, m_comboEmployeeTo);
    DDX_Control(pDX, IDC_SEL_CONFIGURATION_FROM, m_comboConfigurationFrom);
    DDX_Control(pDX, IDC_SEL_CONFIGURATION_TO, m_comboConfigurationTo);
    // Whole codes, exactly: a box must not show another code than its own.
    dorvane::DDX_CodeBox(pDX, IDC_SEL_CONFIGURATION_FROM, m_strConfigurationFrom);
    dorvane::DDX_CodeBox(pDX, IDC_SEL_CONFIGURATION_TO, m_strConfigurationTo);
    dorvane::DDX_CodeBox(pDX, IDC_SEL_SERVICE_AREA, m_strServiceArea);
    dorvane::DDX_CodeBox(pDX, IDC_SEL_SERVICE_CENTER, m_strServiceCenter);
    DDX_Text(pDX, IDC_SEL_CENTER_DESCRIPTION, m_strCenterDescription);
    dorvane::DDX_CodeBox(pDX, IDC_SEL_EMPLOYEE_FROM, m_strEmployeeFrom);
    dorvane::DDX_CodeBox(pDX, IDC_SEL_EMPLOYEE_TO, m_strEmployeeTo);
    DDX_Text(pDX, IDC_SEL_AREA_DESCRIPTION, m_strAreaDescription);
}

// The context is read again at each activation, because the System page may have replaced it since
// this page was last shown.
BOOL CSelectionPropertiesDialog::OnSetActive()
{
    LoadFromContext();
    return PropertiesPage::OnSetActive();
}

void CSelectionPropertiesDialog::ReloadEmployeesAndConfigurations()
{
    // Loading with the working bounds would cut the lists down to the present range, and the
    // planner could then not choose a code outside it.
    const CSessionContext all = WithAllBounds(g_propertiesContext);
    ErpLoadConfigurationCodes(all, &m_configurations);
    ErpLoadEmployees(all, &m_employees);
    m_comboEmployeeFrom.Fill(&m_employees);
    m_comboEmployeeTo.Fill(&m_employees);
    m_comboConfigurationFrom.Fill(&m_configurations);
    m_comboConfigurationTo.Fill(&m_configurations);
    // The bounds come from the working context, not from the widened copy. Only members are set
    // here; the caller must run UpdateData(FALSE) to show them.
    const CSelection& selection = g_propertiesContext.m_selection;
    std::string code;
    selection.GetEmployeeFrom(code);
    m_strEmployeeFrom = Shown(code);
    selection.GetEmployeeTo(code);
    m_strEmployeeTo = Shown(code);
    selection.GetConfigurationFrom(code);
    m_strConfigurationFrom = Shown(code);
    selection.GetConfigurationTo(code);
    m_strConfigurationTo = Shown(code);
}

// Order matters: controls attached, lists filled, members set, and one UpdateData(FALSE) at the
// end to show everything.
void CSelectionPropertiesDialog::LoadFromContext()
{
    // Fill and the pickers need bound controls; on a first load this exchange runs DDX_Control for
    // them.
    if (!m_comboServiceCenter.IsAttached()) {
        UpdateData(FALSE);
    }
    const CSelection& selection = g_propertiesContext.m_selection;
    ReloadEmployeesAndConfigurations();

    std::string code;
    selection.GetServiceCenter(code);
    m_comboServiceCenter.Fill(&m_serviceCenters);
    m_strServiceCenter = Shown(code);
    // Remembered in shown form, with "ALL" as empty, so that it compares directly with the trimmed
    // text in OnKillfocusServiceCenter.
    m_strLastCenter = m_strServiceCenter;
    if (m_strServiceCenter.empty()) {
        m_strCenterDescription = LoadString(IDS_ALL_SERVICE_CENTERS);
    } else {
        // A stored code missing from the list is still shown, but with an empty description.
        const CServiceCenterRecord* centre = FindCode(m_serviceCenters, code);
        m_strCenterDescription = centre != nullptr ? centre->GetDescription() : std::string();
    }

    selection.GetServiceArea(code);
    // The area list is shared with the System page, which reloads it on a change of setting, so
    // the box is filled anew at each load.
    m_comboServiceArea.Fill(&g_propertiesAreaList);
    m_strServiceArea = Shown(code);
    m_strLastArea = m_strServiceArea;
    if (m_strServiceArea.empty()) {
        m_strAreaDescription = LoadString(IDS_ALL_SERVICE_AREAS);
    } else {
        const CServiceAreaRecord* area = FindCode(g_propertiesAreaList, code);
        m_strAreaDescription = area != nullptr ? area->GetDescription() : std::string();
    }

    time32_t t = 0;
    selection.GetFromTime(&t);
    dorvane::ShowPickerPair(m_fromDate, m_fromTime, t);
    selection.GetToTime(&t);
    dorvane::ShowPickerPair(m_toDate, m_toTime, t);

    for (const StatusBox& box : kStatusBoxes) {
        // Starting at 0 leaves the box unchecked if the getter writes nothing.
        int flag = 0;
        switch (box.kind) {
        case StatusBox::Order: selection.GetOrderStatus(box.code, &flag); break;
        case StatusBox::Planned: selection.GetPlannedActivityStatus(box.code, &flag); break;
        case StatusBox::Blocked: selection.GetBlocked(&flag); break;
        }
        this->*box.check = flag;
    }
    UpdateData(FALSE);
}

// Must run before ReloadEmployeesAndConfigurations, which copies the stored bounds into the boxes;
// otherwise they would show the bounds of the former centre or area.
void CSelectionPropertiesDialog::ResetBoundsToAll()
{
    CSelection& selection = g_propertiesContext.m_selection;
    selection.SetEmployeeFrom(CEmployeeRecord(kAll));
    selection.SetEmployeeTo(CEmployeeRecord(kAll));
    selection.SetConfigurationFrom(CConfigurationRecord(kAll));
    selection.SetConfigurationTo(CConfigurationRecord(kAll));
}

// Stores an accepted centre first, then resets what depends on it if it differs from the last one.
// With "C10" last accepted, typing "C10 " changes nothing further, while "C20" clears the area and
// bounds and reloads the lists.
bool CSelectionPropertiesDialog::OnKillfocusServiceCenter()
{
    UpdateData(TRUE);
    CSelection& selection = g_propertiesContext.m_selection;
    std::string typed(TrimRight(m_strServiceCenter));
    if (MeansAll(typed)) {
        typed.clear();
        selection.SetServiceCenter(CServiceCenterRecord(kAll, ""));
        m_strCenterDescription = LoadString(IDS_ALL_SERVICE_CENTERS);
    } else if (const CServiceCenterRecord* centre = FindCode(m_serviceCenters, typed)) {
        selection.SetServiceCenter(*centre);
        m_strCenterDescription = centre->GetDescription();
    } else {
        // The typed code stays for the planner to mend; the working centre
        // keeps its value.
        m_strCenterDescription.clear();
        // m_strLastCenter is left alone on a refusal, so typing the former code again counts as no
        // change and keeps the area and the bounds.
        UpdateData(FALSE);
        return Refuse(IDC_SEL_SERVICE_CENTER, "svplnm2745");
    }
    // An empty box and "ALL" both arrive here as empty text, so swapping one for the other
    // triggers no reload.
    if (typed != m_strLastCenter) {
        // As the board window's own boxes do: another centre means all its
        // areas, engineers and configurations.
        selection.SetServiceArea(CServiceAreaRecord(kAll, ""));
        ResetBoundsToAll();
        // Reads the centre just stored in the context, so it has to follow SetServiceCenter.
        ErpLoadServiceAreas(g_propertiesContext, &g_propertiesAreaList);
        m_comboServiceArea.Fill(&g_propertiesAreaList);
        m_strServiceArea.clear();
        m_strAreaDescription = LoadString(IDS_ALL_SERVICE_AREAS);
        m_strLastArea.clear();
        // Comes after the area is set to "ALL", because the engineers and configurations are
        // loaded for the context's centre and area.
        ReloadEmployeesAndConfigurations();
        m_strLastCenter = typed;
    }
    m_strServiceCenter = typed;
    UpdateData(FALSE);
    return true;
}

// Works like the centre check one step down the chain: the area list itself stays, and only the
// bounds and their two lists follow a new area.
bool CSelectionPropertiesDialog::OnKillfocusServiceArea()
{
    UpdateData(TRUE);
    CSelection& selection = g_propertiesContext.m_selection;
    std::string typed(TrimRight(m_strServiceArea));
    if (MeansAll(typed)) {
        typed.clear();
        selection.SetServiceArea(CServiceAreaRecord(kAll, ""));
        m_strAreaDescription = LoadString(IDS_ALL_SERVICE_AREAS);
    } else if (const CServiceAreaRecord* area = FindCode(g_propertiesAreaList, typed)) {
        selection.SetServiceArea(*area);
        m_strAreaDescription = area->GetDescription();
    } else {
        m_strAreaDescription.clear();
        UpdateData(FALSE);
        return Refuse(IDC_SEL_SERVICE_AREA, "svplnm2746");
    }
    // Without this test, just tabbing through the box would throw away the chosen bounds and load
    // both lists again.
    if (typed != m_strLastArea) {
        ResetBoundsToAll();
        ReloadEmployeesAndConfigurations();
        m_strLastArea = typed;
    }
    m_strServiceArea = typed;
    UpdateData(FALSE);
    return true;
}

// Shared by the four bound boxes. The text argument refers to the page's own member, so
// UpdateData(TRUE) refreshes it before it is checked, and the final assignment is what the box
// then shows.
template <class List, class Store>
bool CSelectionPropertiesDialog::CheckBound(int nID, std::string& text, const List& list, const char* message,
                                            Store store)
{
    UpdateData(TRUE);
    // Starts as the "ALL" record, which is stored as it is when the box is empty or says "ALL".
    typename List::value_type bound(kAll);
    if (!MeansAll(text)) {
        const auto* found = FindCode(list, text);
        if (found == nullptr) {
            // The typed text stays in the box and the stored bound keeps its former value.
            UpdateData(FALSE);
            return Refuse(nID, message);
        }
        bound = *found;
    }
    store(g_propertiesContext.m_selection, bound);
    // Brings the box to its standard form: "E7  " becomes "E7", and "ALL" becomes empty.
    text = Shown(CodeOf(bound));
    UpdateData(FALSE);
    return true;
}

// The four bound handlers differ only in box, member, list, message and the setter passed as a
// lambda.
bool CSelectionPropertiesDialog::OnKillfocusEmployeeFrom()
{
    return CheckBound(IDC_SEL_EMPLOYEE_FROM, m_strEmployeeFrom, m_employees, "svplnm2747",
                      [](CSelection& s, const CEmployeeRecord& r) { s.SetEmployeeFrom(r); });
}

bool CSelectionPropertiesDialog::OnKillfocusEmployeeTo()
{
    return CheckBound(IDC_SEL_EMPLOYEE_TO, m_strEmployeeTo, m_employees, "svplnm2747",
                      [](CSelection& s, const CEmployeeRecord& r) { s.SetEmployeeTo(r); });
}

bool CSelectionPropertiesDialog::OnKillfocusConfigurationFrom()
{
    return CheckBound(IDC_SEL_CONFIGURATION_FROM, m_strConfigurationFrom, m_configurations, "svplnm2748",
                      [](CSelection& s, const CConfigurationRecord& r) { s.SetConfigurationFrom(r); });
}

bool CSelectionPropertiesDialog::OnKillfocusConfigurationTo()
{
    return CheckBound(IDC_SEL_CONFIGURATION_TO, m_strConfigurationTo, m_configurations, "svplnm2748",
                      [](CSelection& s, const CConfigurationRecord& r) { s.SetConfigurationTo(r); });
}

// Compares both pairs as they stand on screen but stores only the one that was left. For example,
// from 1000 and to 900 is refused, while 900 and 900 is accepted.
bool CSelectionPropertiesDialog::CheckDates(int nIDLeft, bool fromPair)
{
    CSelection& selection = g_propertiesContext.m_selection;
    const time32_t from = dorvane::ReadPickerPair(m_fromDate, m_fromTime);
    const time32_t to = dorvane::ReadPickerPair(m_toDate, m_toTime);
    const bool refused = from >= 0 && to >= 0 && from > to;
    // A negative time counts as unusable. It brings no message: the pair goes back to its stored
    // value and the function still answers true.
    if (from >= 0 && to >= 0 && !refused) {
        if (fromPair) {
            selection.SetFromTime(from);
        } else {
            selection.SetToTime(to);
        }
        return true;
    }
    if (refused) {
        Refuse(nIDLeft, "svplnm2718");
    }
    // Both pickers of the pair show the stored value again.
    time32_t stored = 0;
    // Reads the context, which this call has not changed, so the last accepted time returns to the
    // screen.
    if (fromPair) {
        selection.GetFromTime(&stored);
        dorvane::ShowPickerPair(m_fromDate, m_fromTime, stored);
    } else {
        selection.GetToTime(&stored);
        dorvane::ShowPickerPair(m_toDate, m_toTime, stored);
    }
    UpdateData(FALSE);
    return !refused;
}

bool CSelectionPropertiesDialog::OnKillfocusFrom(int nIDLeft)
{
    return CheckDates(nIDLeft, true);
}

bool CSelectionPropertiesDialog::OnKillfocusTo(int nIDLeft)
{
    return CheckDates(nIDLeft, false);
}

// The exchange reads the whole page, but only the clicked box's flag goes to the context; codes
// still being typed wait for their own leave check.
void CSelectionPropertiesDialog::OnStatusBox(int nID)
{
    UpdateData(TRUE);
    CSelection& selection = g_propertiesContext.m_selection;
    for (const StatusBox& box : kStatusBoxes) {
        if (box.nID != nID) {
            continue;
        }
        const int flag = this->*box.check;
        switch (box.kind) {
        case StatusBox::Order: selection.SetOrderStatus(box.code, flag); break;
        case StatusBox::Planned: selection.SetPlannedActivityStatus(box.code, flag); break;
        case StatusBox::Blocked: selection.SetBlocked(flag); break;
        }
    }
}
