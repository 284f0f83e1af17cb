/*
 * Turns record fields into what the boxes of a detail page show. OnInitDialog converts the fields
 * by the page's table into m_texts and m_checks, and DoDataExchange moves those members to the
 * controls. Both walk the table by the same index, so the vectors must stay parallel to it.
 */
#include "dialogs/detailpage.h"

#include "model/codetables.h"
#include "model/conversions.h"
#include "platform/afx/ddx.h"

namespace dorvane {
namespace {

std::string ShownText(BoxRule rule, const std::string& field)
{
    switch (rule) {
    case BoxRule::Text: return field;
    case BoxRule::TrimmedText: return std::string(TrimRight(field));
    case BoxRule::Time: return TimeFormat(StrToLong(field));
    case BoxRule::Date: return DateFormat(StrToLong(field));
    case BoxRule::Status: return StatusTableGetText(StrToLong(field));
    case BoxRule::PlannedStatus: return PlannedStatusTableGetText(StrToLong(field));
    case BoxRule::Unit: return "[" + field + "]";
    case BoxRule::CheckOne:
    case BoxRule::CheckNonzero:
    case BoxRule::Empty: break;
    }
    return {};
}

// A field of "2" gives 0 under CheckOne but 1 under CheckNonzero.
int ShownCheck(BoxRule rule, const std::string& field)
{
    const std::int32_t value = StrToLong(field);
    return (rule == BoxRule::CheckOne ? value == 1 : value != 0) ? 1 : 0;
}

bool IsCheckRule(BoxRule rule)
{
    return rule == BoxRule::CheckOne || rule == BoxRule::CheckNonzero;
}

}  // namespace

// The span does not own the table, which must outlive the page.
DetailPage::DetailPage(UINT nIDTemplate, std::span<const DetailBox> boxes)
    : CPropertyPage(nIDTemplate), m_boxes(boxes), m_texts(boxes.size()), m_checks(boxes.size(), 0)
{
}

BOOL DetailPage::OnInitDialog()
{
    // The members must be filled before the base call at the end, which shows them.
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        const DetailBox& box = m_boxes[i];
        m_texts[i].clear();
        m_checks[i] = 0;
        // A blank condition field leaves the box with the cleared text or tick set just above.
        if (box.rule == BoxRule::Empty || (box.onlyWhenField >= 0 && TrimRight(FieldText(box.onlyWhenField)).empty())) {
            continue;
        }
        const std::string& field = FieldText(box.field);
        if (IsCheckRule(box.rule)) {
            m_checks[i] = ShownCheck(box.rule, field);
        } else {
            m_texts[i] = ShownText(box.rule, field);
        }
    }
    return CPropertyPage::OnInitDialog();
}

void DetailPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        const DetailBox& box = m_boxes[i];
        // Only Empty rows are skipped; a box whose condition failed is still exchanged and shows
        // as blank.
        if (box.rule == BoxRule::Empty) {
            continue;
        }
        if (IsCheckRule(box.rule)) {
            DDX_Check(pDX, box.control, m_checks[i]);
        } else {
            DDX_Text(pDX, box.control, m_texts[i]);
        }
    }
}

std::unique_ptr<CPropertySheet> MakeDetailSheet(const std::string& caption, std::initializer_list<CPropertyPage*> pages)
{
    auto sheet = std::make_unique<CPropertySheet>(caption, nullptr, 0);
    for (CPropertyPage* page : pages) {
        sheet->AddPage(page);
    }
    return sheet;
}

}  // namespace dorvane
