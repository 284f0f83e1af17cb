/*
 * Builds the two-page engineer sheet. The plain boxes are filled through the tables, while the
 * skills page also attaches a list control and splits the skills text into its rows.
 */
#include "dialogs/engineersheet.h"

#include "dialogs/pagetables.h"
#include "model/textrecord.h"
#include "model/tokenizer.h"
#include "res/resource.h"

namespace {

// Light grey behind the rows and their texts.
constexpr COLORREF kSkillsBackground = 0xC0C0C0;

}  // namespace

CServiceEngineer::CServiceEngineer() : RecordPage(IDD_ENGINEER, dorvane::kEngineerBoxes) {}

CServiceEngineerSkills::CServiceEngineerSkills() : RecordPage(IDD_ENGINEER_SKILLS, dorvane::kEngineerSkillsBoxes) {}

void CServiceEngineerSkills::DoDataExchange(CDataExchange* pDX)
{
    RecordPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SKILLS_LIST, m_listSkills);
}

// The base call comes first because its data exchange attaches m_listSkills, which the list calls
// below need.
BOOL CServiceEngineerSkills::OnInitDialog()
{
    RecordPage::OnInitDialog();
    m_listSkills.SetBkColor(kSkillsBackground);
    m_listSkills.SetTextBkColor(kSkillsBackground);
    m_listSkills.InsertColumn(0, "Skill", LVCFMT_LEFT, 100);
    m_listSkills.InsertColumn(1, "Description", LVCFMT_LEFT, 200);
    int row = 0;
    for (const std::string& skill : SplitRecords(GetRecord().Field(CEmployeeRecord::kSkills), kRecordSeparator)) {
        dorvane::FieldReader fields(skill.c_str(), std::string_view(&kFieldSeparator, 1));
        // The two Next calls depend on their order: the first takes the code, the second the
        // description. The returned index places the description in the same row.
        const int item = m_listSkills.InsertItem(row++, fields.Next());
        m_listSkills.SetItemText(item, 1, fields.Next());
    }
    return TRUE;
}

CEngineerSheet::CEngineerSheet()
{
    // The pages exist by now.
    m_pSheet = dorvane::MakeDetailSheet("Service Engineers", {&m_serviceEngineer, &m_serviceEngineerSkills});
}
