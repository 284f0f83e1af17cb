/*
 * Builds the two-page sheet of an engineer. The first page is filled wholly from its box table;
 * the second adds a list, unpacked from one text field of the record. On that page the base
 * initialisation binds the list, then the rows go in, and only then are the widths measured.
 */
#include "dialogs/engineersheet.h"

#include "dialogs/pagetables.h"
#include "model/textrecord.h"
#include "model/tokenizer.h"
#include "res/resource.h"

#include <QHeaderView>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>

namespace {

// Light grey behind the rows and their texts.
constexpr COLORREF kSkillsBackground = 0xC0C0C0;

}  // namespace

// The base keeps the box table as a span, not a copy, so the table must outlive the page.
CServiceEngineer::CServiceEngineer() : RecordPage(IDD_ENGINEER, dorvane::kEngineerBoxes) {}

CServiceEngineerSkills::CServiceEngineerSkills() : RecordPage(IDD_ENGINEER_SKILLS, dorvane::kEngineerSkillsBoxes) {}

void CServiceEngineerSkills::DoDataExchange(CDataExchange* pDX)
{
    RecordPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SKILLS_LIST, m_listSkills);
}

BOOL CServiceEngineerSkills::OnInitDialog()
{
    // Must come first: its data exchange reaches DoDataExchange, which binds m_listSkills to its
    // control.
    RecordPage::OnInitDialog();
    m_listSkills.SetBkColor(kSkillsBackground);
    m_listSkills.SetTextBkColor(kSkillsBackground);
    m_listSkills.InsertColumn(0, "Skill", LVCFMT_LEFT, 100);
    m_listSkills.InsertColumn(1, "Description", LVCFMT_LEFT, 200);
    int row = 0;
    for (const std::string& skill : SplitRecords(GetRecord().Field(CEmployeeRecord::kSkills), kRecordSeparator)) {
        dorvane::FieldReader fields(skill.c_str(), std::string_view(&kFieldSeparator, 1));
        // Each Next() consumes one field, so the code must be read before the description. The
        // view above has length 1 because a single char has no terminator.
        const int item = m_listSkills.InsertItem(row++, fields.Next());
        m_listSkills.SetItemText(item, 1, fields.Next());
    }
    ShowSkillsWhole();
    return TRUE;
}

void CServiceEngineerSkills::ShowSkillsWhole()
{
    QTreeWidget* list = m_listSkills.GetList();
    if (list == nullptr) {
        return;
    }
    // A column is at least as wide as its skills need; the description
    // column takes the rest of the list.
    int columns = 0;
    for (int col = 0; col < list->columnCount(); ++col) {
        // The cast is needed because QTreeView makes this method protected; being virtual, it
        // still measures as the tree does. A hint of 260 widens a column of 200, a hint of 80
        // leaves it.
        const int width = std::max(list->columnWidth(col), static_cast<QAbstractItemView*>(list)->sizeHintForColumn(col));
        m_listSkills.SetColumnWidth(col, width);
        columns += width;
    }
    list->header()->setStretchLastSection(true);
    const int frame = 2 * list->frameWidth();
    const int scrollBar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    // Columns of 100 and 260, a frame of 1 and a scroll bar of 16 give 360 + 2 + 16 = 378.
    list->setMinimumWidth(std::max(list->minimumWidth(), columns + frame + scrollBar));
    // Repeated here because the base made room before the list had its columns.
    dorvane::MakeRoomForPage(GetSafeHwnd());
}

CEngineerSheet::CEngineerSheet()
{
    // The pages exist by now.
    m_pSheet = dorvane::MakeDetailSheet("Service Engineers", {&m_serviceEngineer, &m_serviceEngineerSkills});
}
