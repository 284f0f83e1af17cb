/*
 * Moves values between a window's members and its controls, one call per control, in the direction
 * that m_bSaveAndValidate gives. UpdateData builds a CDataExchange and runs DoDataExchange on it;
 * a DDX function there prepares its control and copies the value, and a DDV function checks the
 * value just copied. The two are tied by m_idLastControl, so a DDV call must follow the DDX call
 * of its own control directly. A refused value shows a message and goes through Fail, which throws
 * CUserException; UpdateData catches it and answers FALSE.
 */
#include "platform/afx/ddx.h"

#include "platform/afx/controltext.h"
#include "platform/afx/msgbox.h"
#include "platform/afx/strings.h"
#include "platform/afx/wnd.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#if __has_include("platform/afx/combobox.h")
#include "platform/afx/combobox.h"
// The CComboBox overload of DDX_Control calls members of the class, which ddx.h only declares, so
// its body depends on this header.
#define AFX_HAVE_COMBOBOX 1
#endif

namespace afx {

// Scans by hand and gives strtoll only the checked part, since strtoll alone would accept trailing
// text. For "  -12 " start is 2, digits 3 and end 5, so "-12" is converted. On false, value stays
// as it was.
bool ParseDialogNumber(const std::string& text, long& value)
{
    std::size_t i = 0;
    auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (i < text.size() && isBlank(text[i])) {
        ++i;
    }
    const std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    const std::size_t digits = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        ++i;
    }
    // No digit after the optional sign: refuses an empty text, a lone "-" and also "+ 5", where a
    // blank follows the sign.
    if (i == digits) {
        return false;
    }
    const std::size_t end = i;
    while (i < text.size() && isBlank(text[i])) {
        ++i;
    }
    if (i != text.size()) {
        return false;
    }
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    const long long parsed = std::strtoll(text.substr(start, end - start).c_str(), nullptr, 10);
    // The limits are those of 32 bits even where long is wider, so the int overload of DDX_Text
    // can narrow the result without loss.
    if (errno == ERANGE || parsed < INT32_MIN || parsed > INT32_MAX) {
        return false;
    }
    value = static_cast<long>(parsed);
    return true;
}

// Counts UTF-16 units of the QString, the measure QLineEdit uses for its maximum length, and not
// the bytes of the std::string.
int TextLength(const std::string& text)
{
    return static_cast<int>(ToQt(text).size());
}

}  // namespace afx

namespace {

// Only shows the text; the caller must still call Fail to end the exchange.
void ShowExchangeMessage(CDataExchange* pDX, const std::string& text)
{
    afx::ShowMessageBox({pDX->m_pDlgWnd->GetSafeHwnd(), text, afx::DefaultCaption(), MB_OK | MB_ICONEXCLAMATION});
}

// The line edit behind a control: the control itself or the edit part of an editable combo box.
// Null for a drop-down list, for other controls and for a null control, so callers test the
// result.
QLineEdit* EditOf(QWidget* control)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        return edit;
    }
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        return combo->lineEdit();
    }
    return nullptr;
}

void ExchangeNumber(CDataExchange* pDX, int nIDC, long& value)
{
    QWidget* control = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        long parsed = 0;
        if (!afx::ParseDialogNumber(afx::GetWidgetText(control), parsed)) {
            ShowExchangeMessage(pDX, LoadString(AFX_IDP_PARSE_INT));
            // Fail throws, so value keeps its old content when the text is no number. The message
            // comes first, so that the focus is set after the message box has closed.
            pDX->Fail();
        }
        value = parsed;
    } else {
        afx::SetWidgetText(control, std::to_string(value));
    }
}

// Shared by DDX_CBString (exact false) and DDX_CBStringExact (exact true). A control that is no
// combo box is exchanged as plain text. It uses PrepareCtrl, so a later Fail focuses the box
// without selecting its text.
void ExchangeComboString(CDataExchange* pDX, int nIDC, std::string& value, bool exact)
{
    QWidget* control = pDX->PrepareCtrl(nIDC);
    auto* combo = qobject_cast<QComboBox*>(control);
    if (combo == nullptr) {
        if (pDX->m_bSaveAndValidate) {
            value = afx::GetWidgetText(control);
        } else {
            afx::SetWidgetText(control, value);
        }
        return;
    }
    if (pDX->m_bSaveAndValidate) {
        value = afx::GetWidgetText(combo);
        return;
    }
    int found = -1;
    if (!value.empty()) {
        const QString wanted = afx::ToQt(value);
        // The first match in list order wins: with the items "Bonn", "Berlin", "Bern" and the
        // value "ber", index 1 is selected, but with exact set nothing matches.
        for (int i = 0; i < combo->count(); ++i) {
            const QString item = combo->itemText(i);
            const bool match = exact ? QString::compare(item, wanted, Qt::CaseInsensitive) == 0
                                     : item.startsWith(wanted, Qt::CaseInsensitive);
            if (match) {
                found = i;
                break;
            }
        }
    }
    if (found >= 0) {
        combo->setCurrentIndex(found);
    } else if (combo->isEditable()) {
        // The index goes first, because changing it replaces the edit text with that of the item.
        combo->setCurrentIndex(-1);
        combo->setEditText(afx::ToQt(value));
    } else if (value.empty()) {
        combo->setCurrentIndex(-1);
    }
}

// Collects the group in the order of the parent's children, which gives each button its index in
// DDX_Radio. Other widgets in between are skipped and do not end the group: first, label, B, C,
// then D with the group property gives first = 0, B = 1, C = 2.
QList<QRadioButton*> RadioGroup(QRadioButton* first)
{
    QList<QRadioButton*> group{first};
    QWidget* parent = first->parentWidget();
    if (parent == nullptr) {
        return group;
    }
    bool started = false;
    for (QObject* child : parent->children()) {
        if (child == first) {
            started = true;
            // The group property of the first button is not looked at; it would end the group
            // before it began.
            continue;
        }
        if (!started) {
            continue;
        }
        auto* radio = qobject_cast<QRadioButton*>(child);
        if (radio == nullptr) {
            continue;
        }
        if (radio->property(afx::kGroupProperty).toBool()) {
            break;
        }
        group.push_back(radio);
    }
    return group;
}

}  // namespace

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
{
}

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    QWidget* control = m_pDlgWnd->GetControl(nIDC);
    if (control == nullptr) {
        qWarning("data exchange: no control %d in this window", nIDC);
        // Zero means no control, so that Fail has nothing to focus.
        m_idLastControl = 0;
        throw CUserException();
    }
    m_idLastControl = nIDC;
    m_bEditLastControl = FALSE;
    return control;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND control = PrepareCtrl(nIDC);
    // Set after PrepareCtrl, which clears the flag.
    m_bEditLastControl = TRUE;
    return control;
}

void CDataExchange::Fail()
{
    if (m_idLastControl != 0) {
        if (QWidget* control = m_pDlgWnd->GetControl(m_idLastControl)) {
            control->setFocus(Qt::OtherFocusReason);
            if (QLineEdit* edit = EditOf(control); edit != nullptr && m_bEditLastControl) {
                edit->selectAll();
            }
        }
    }
    throw CUserException();
}

void DDX_Text(CDataExchange* pDX, int nIDC, std::string& value)
{
    QWidget* control = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = afx::GetWidgetText(control);
    } else {
        afx::SetWidgetText(control, value);
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, long& value)
{
    ExchangeNumber(pDX, nIDC, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    long wide = value;
    // On saving, a refused text throws here and value stays unchanged; on loading, wide comes back
    // as it went in.
    ExchangeNumber(pDX, nIDC, wide);
    value = static_cast<int>(wide);
}

void DDX_Text(CDataExchange* pDX, int nIDC, short& value)
{
    long wide = value;
    ExchangeNumber(pDX, nIDC, wide);
    // ExchangeNumber only checks for 32 bits: 40000 passes there and is refused here, before the
    // cast could change it.
    if (pDX->m_bSaveAndValidate && (wide < SHRT_MIN || wide > SHRT_MAX)) {
        ShowExchangeMessage(pDX, LoadString(AFX_IDP_PARSE_INT));
        pDX->Fail();
    }
    value = static_cast<short>(wide);
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    auto* button = qobject_cast<QAbstractButton*>(pDX->PrepareCtrl(nIDC));
    if (button == nullptr) {
        return;
    }
    auto* box = qobject_cast<QCheckBox*>(button);
    if (pDX->m_bSaveAndValidate) {
        if (box != nullptr && box->checkState() == Qt::PartiallyChecked) {
            value = 2;
        } else {
            value = button->isChecked() ? 1 : 0;
        }
        return;
    }
    // Only a check box has the third state; on another button 2 counts as checked.
    if (box != nullptr && value == 2) {
        box->setTristate(true);
        box->setCheckState(Qt::PartiallyChecked);
    } else {
        button->setChecked(value != 0);
    }
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    auto* first = qobject_cast<QRadioButton*>(pDX->PrepareCtrl(nIDC));
    if (first == nullptr) {
        return;
    }
    const QList<QRadioButton*> group = RadioGroup(first);
    if (pDX->m_bSaveAndValidate) {
        value = -1;
        for (int i = 0; i < group.size(); ++i) {
            if (group[i]->isChecked()) {
                value = i;
                break;
            }
        }
        return;
    }
    // A value outside the group, such as -1, equals no index and so clears all its buttons.
    for (int i = 0; i < group.size(); ++i) {
        // Exclusive buttons cannot be cleared one by one.
        const bool exclusive = group[i]->autoExclusive();
        group[i]->setAutoExclusive(false);
        group[i]->setChecked(i == value);
        group[i]->setAutoExclusive(exclusive);
    }
}

void DDX_CBString(CDataExchange* pDX, int nIDC, std::string& value)
{
    ExchangeComboString(pDX, nIDC, value, false);
}

void DDX_CBStringExact(CDataExchange* pDX, int nIDC, std::string& value)
{
    ExchangeComboString(pDX, nIDC, value, true);
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    auto* combo = qobject_cast<QComboBox*>(pDX->PrepareCtrl(nIDC));
    if (combo == nullptr) {
        return;
    }
    if (pDX->m_bSaveAndValidate) {
        index = combo->currentIndex();
    } else {
        // An index outside the list selects nothing: with three items, 3 becomes -1.
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
    }
}

// DoDataExchange runs on each UpdateData, loading and saving alike, so a control object that
// already has a window is left alone.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& control)
{
    if (control.GetSafeHwnd() != nullptr) {
        return;
    }
    QWidget* widget = pDX->PrepareCtrl(nIDC);
    control.Attach(widget);
}

void DDX_Control(CDataExchange* pDX, int nIDC, CComboBox& control)
{
#ifdef AFX_HAVE_COMBOBOX
    if (control.IsAttached()) {
        return;
    }
    auto* combo = qobject_cast<QComboBox*>(pDX->PrepareCtrl(nIDC));
    if (combo == nullptr) {
        qWarning("data exchange: control %d is not a combo box", nIDC);
        throw CUserException();
    }
    control.Attach(combo);
#else
    (void)pDX;
    (void)nIDC;
    (void)control;
#endif
}

void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int nChars)
{
    // Takes the control of the DDX call before it; a DDV call placed after another control would
    // limit or focus the wrong one.
    QWidget* control = pDX->m_pDlgWnd->GetControl(pDX->m_idLastControl);
    if (pDX->m_bSaveAndValidate) {
        if (afx::TextLength(value) > nChars) {
            ShowExchangeMessage(pDX, AfxFormatString2(LoadString(AFX_IDP_PARSE_STRING_SIZE), std::to_string(nChars)));
            pDX->Fail();
        }
        return;
    }
    // A longer text already shown stays whole (saving refuses it); only
    // typing beyond the limit is stopped.
    if (QLineEdit* edit = EditOf(control)) {
        // Setting the limit moves the cursor to the end; the text stays
        // shown from where it was.
        const int cursor = edit->cursorPosition();
        // QLineEdit cuts its text to a smaller limit, so the limit is never set below the present
        // length: with nChars 10 and 14 characters shown it becomes 14.
        edit->setMaxLength(std::max(nChars, static_cast<int>(edit->text().size())));
        edit->setCursorPosition(cursor);
    }
}

// Both limits belong to the range. The DDX call has already stored the value, so the member holds
// the refused number after a failure.
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal)
{
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) {
        return;
    }
    ShowExchangeMessage(
        pDX, AfxFormatString2(LoadString(AFX_IDP_PARSE_INT_RANGE), std::to_string(minVal), std::to_string(maxVal)));
    pDX->Fail();
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    DDV_MinMaxLong(pDX, value, minVal, maxVal);
}

// The exchange of a window with its controls, defined beside the exchange
// itself.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    if (m_hWnd == nullptr) {
        return FALSE;
    }
    CDataExchange dx(this, bSaveAndValidate);
    // Counts up for the length of the exchange and down again after a refusal too; a counter lets
    // exchanges nest.
    ++m_nLockoutNotify;
    BOOL ok = TRUE;
    try {
        DoDataExchange(&dx);
    } catch (const CUserException&) {
        // Members exchanged before the refused control keep their new values; nothing is rolled
        // back.
        ok = FALSE;
    }
    --m_nLockoutNotify;
    return ok;
}
