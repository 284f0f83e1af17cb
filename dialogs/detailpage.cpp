#include "dialogs/detailpage.h"

#include "model/codetables.h"
#include "model/conversions.h"
#include "platform/afx/ddx.h"

#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>

#include <algorithm>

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

// The width a box needs to show its whole text: the text, the margins the
// edit keeps round it, its frame, and the few pixels an edit always keeps
// free on either side of the text and for the cursor.
int WidthForText(const QLineEdit& edit)
{
    constexpr int kInnerSpace = 6;
    const int frame = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &edit) : 0;
    const QMargins text = edit.textMargins();
    const QMargins contents = edit.contentsMargins();
    return edit.fontMetrics().horizontalAdvance(edit.text()) + text.left() + text.right() + contents.left() +
           contents.right() + 2 * frame + kInnerSpace;
}

// No box grows wider than this part of the screen for a text.
int WidestBox(const QWidget& page)
{
    const QScreen* screen = page.screen() != nullptr ? page.screen() : QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry().width() * 2 / 3 : 800;
}

// Forgets the sizes a layout and the layouts inside it have worked out.
void InvalidateLayout(QLayout* layout)
{
    if (layout == nullptr) {
        return;
    }
    for (int i = 0; i < layout->count(); ++i) {
        InvalidateLayout(layout->itemAt(i)->layout());
    }
    layout->invalidate();
}

}  // namespace

void FitBoxesToTexts(QWidget* page)
{
    if (page == nullptr) {
        return;
    }
    const int widest = WidestBox(*page);
    for (QLineEdit* edit : page->findChildren<QLineEdit*>()) {
        const int needed = std::min(WidthForText(*edit), widest);
        if (edit->text().isEmpty() || needed <= edit->minimumWidth()) {
            continue;
        }
        edit->setMinimumWidth(needed);
        edit->setMaximumWidth(std::max(edit->maximumWidth(), needed));
    }
    MakeRoomForPage(page);
}

void MakeRoomForPage(QWidget* page)
{
    // The sheet keeps its pages at the size of the largest template; a page
    // whose texts need more widens the sheet.
    auto* stack = page != nullptr ? qobject_cast<QStackedWidget*>(page->parentWidget()) : nullptr;
    if (stack == nullptr) {
        return;
    }
    // The layouts learn the new sizes of their boxes at once, innermost
    // first: a page not shown yet would learn them only when it is.
    const QList<QWidget*> inner = page->findChildren<QWidget*>();
    for (auto it = inner.rbegin(); it != inner.rend(); ++it) {
        InvalidateLayout((*it)->layout());
        (*it)->updateGeometry();
    }
    InvalidateLayout(page->layout());
    stack->setMinimumSize(stack->minimumSize().expandedTo(page->minimumSizeHint()));
}

// The span does not own the table, which must outlive the page.
DetailPage::DetailPage(UINT nIDTemplate, std::span<const DetailBox> boxes)
    : CPropertyPage(nIDTemplate), m_boxes(boxes), m_texts(boxes.size()), m_checks(boxes.size(), 0)
{
}

BOOL DetailPage::OnInitDialog()
{
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        const DetailBox& box = m_boxes[i];
        m_texts[i].clear();
        m_checks[i] = 0;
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
    const BOOL result = CPropertyPage::OnInitDialog();
    FitBoxesToTexts(GetSafeHwnd());
    return result;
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
