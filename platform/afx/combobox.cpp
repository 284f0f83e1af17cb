/*
 * Gives a QComboBox the behaviour of a classic combo box, mainly by undoing what Qt does by
 * itself: selecting the first item that arrives, and keeping the index while the user types. The
 * wrapper holds only the pointer; the sort flag and the mark of the typing hook are dynamic
 * properties of the box, so they outlast the wrapper and are shared by all wrappers attached to
 * the same box. Adding ends in InsertString and searching in Find. Without a box, the calls answer
 * an error or do nothing.
 */
#include "platform/afx/combobox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <QVariant>

namespace {

// Marks a box that already has the typing hook, so that attaching another wrapper to it does not
// connect the hook twice.
constexpr const char* kHookedProperty = "_cbTypingClearsSelection";

QString ToQt(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FromQt(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// In a classic combo box the list selection is lost as soon as the user
// types into the edit field; a QComboBox keeps its index until Enter. This
// hook drops the index on every user edit and keeps what was typed.
void HookTypingClearsSelection(QComboBox* box)
{
    QLineEdit* edit = box->lineEdit();
    if (edit == nullptr || box->property(kHookedProperty).toBool()) {
        return;
    }
    box->setProperty(kHookedProperty, true);
    // textEdited comes from user edits and not from setText, so restoring the text below does not
    // call the hook again. The lambda captures the box and its edit field rather than the wrapper,
    // so it goes on working after Detach.
    QObject::connect(edit, &QLineEdit::textEdited, box, [box, edit](const QString& typed) {
        if (box->currentIndex() < 0) {
            return;
        }
        // Dropping the index also empties the edit field, so text and cursor are saved and put
        // back. With "Red" selected and "x" typed at its end, the index becomes -1 while the field
        // still reads "Redx" with the cursor at 4.
        const int cursor = edit->cursorPosition();
        box->setCurrentIndex(-1);
        edit->setText(typed);
        edit->setCursorPosition(cursor);
    });
}

}  // namespace

CComboBox::CComboBox(QComboBox* box)
{
    Attach(box);
}

void CComboBox::Attach(QComboBox* box)
{
    m_box = box;
    if (m_box != nullptr && m_box->isEditable()) {
        m_box->setInsertPolicy(QComboBox::NoInsert);
        HookTypingClearsSelection(m_box);
    }
}

QComboBox* CComboBox::Detach()
{
    QComboBox* box = m_box;
    m_box = nullptr;
    return box;
}

bool CComboBox::IsSorted() const
{
    return m_box != nullptr && m_box->property(kSortedProperty).toBool();
}

void CComboBox::SetSorted(bool sorted)
{
    if (m_box != nullptr) {
        m_box->setProperty(kSortedProperty, sorted);
    }
}

int CComboBox::InitStorage(int items, int bytesPerItem)
{
    if (m_box == nullptr || items < 0 || bytesPerItem < 0) {
        return CB_ERR;
    }
    // Nothing is allocated; the room is only compared with the limit of the box. A box with 3
    // items asked for 10 more answers 13. The sum is taken in long long so that a large request
    // cannot overflow.
    const long long room = static_cast<long long>(m_box->count()) + items;
    if (room > m_box->maxCount()) {
        return CB_ERRSPACE;
    }
    return static_cast<int>(room);
}

void CComboBox::ResetContent()
{
    if (m_box == nullptr) {
        return;
    }
    m_box->clear();
    if (m_box->isEditable()) {
        m_box->clearEditText();
    }
}

int CComboBox::AddString(const std::string& text)
{
    if (m_box == nullptr) {
        return CB_ERR;
    }
    int index = m_box->count();
    if (IsSorted()) {
        const QString item = ToQt(text);
        // After every item that is not greater, so equal texts keep the order
        // in which they were added.
        index = 0;
        // With "Ann" and "bob" in the list, adding "ANN" passes the equal "Ann", stops at "bob"
        // and answers 1. The scan relies on the list being in order already.
        while (index < m_box->count() && QString::compare(m_box->itemText(index), item, Qt::CaseInsensitive) <= 0) {
            ++index;
        }
    }
    return InsertString(index, text);
}

// Places the item where it is told, also in a sorted box; an index that breaks the order there
// misleads later calls of AddString.
int CComboBox::InsertString(int index, const std::string& text)
{
    if (m_box == nullptr || index < -1 || index > m_box->count()) {
        return CB_ERR;
    }
    // QComboBox silently drops an item beyond its limit, so the limit is checked here; otherwise
    // the index of an item that was never inserted would be returned.
    if (m_box->count() >= m_box->maxCount()) {
        return CB_ERRSPACE;
    }
    if (index == -1) {
        index = m_box->count();
    }
    // Inserting before the current item must not select anything new, and
    // the edit text of an editable box must stay as it was.
    const QString editText = m_box->isEditable() ? m_box->currentText() : QString();
    // Must be read before the insertion, after which the count is no longer 0.
    const bool wasEmpty = m_box->count() == 0;
    m_box->insertItem(index, ToQt(text));
    if (wasEmpty) {
        // QComboBox selects the first item that arrives; a classic box does not.
        m_box->setCurrentIndex(-1);
    }
    if (m_box->isEditable() && m_box->currentText() != editText) {
        m_box->setEditText(editText);
    }
    return index;
}

int CComboBox::DeleteString(int index)
{
    if (m_box == nullptr || index < 0 || index >= m_box->count()) {
        return CB_ERR;
    }
    m_box->removeItem(index);
    return m_box->count();
}

int CComboBox::GetCount() const
{
    return m_box == nullptr ? CB_ERR : m_box->count();
}

int CComboBox::GetCurSel() const
{
    if (m_box == nullptr || m_box->currentIndex() < 0) {
        return CB_ERR;
    }
    return m_box->currentIndex();
}

int CComboBox::SetCurSel(int index)
{
    if (m_box == nullptr) {
        return CB_ERR;
    }
    if (index < 0 || index >= m_box->count()) {
        m_box->setCurrentIndex(-1);
        if (m_box->isEditable()) {
            m_box->clearEditText();
        }
        return CB_ERR;
    }
    m_box->setCurrentIndex(index);
    return index;
}

int CComboBox::Find(int startAfter, const std::string& text, bool wholeText) const
{
    if (m_box == nullptr) {
        return CB_ERR;
    }
    const int count = m_box->count();
    if (count == 0) {
        return CB_ERR;
    }
    // A start outside the list means the same as -1: search from the top.
    if (startAfter < -1 || startAfter >= count) {
        startAfter = -1;
    }
    const QString wanted = ToQt(text);
    // Visits each item once, the starting one last. With 4 items and a start after 2 the order is
    // 3, 0, 1, 2; with -1 it is 0, 1, 2, 3. As startAfter is at least -1 and step at least 1, the
    // sum is never negative.
    for (int step = 1; step <= count; ++step) {
        const int index = (startAfter + step) % count;
        const QString item = m_box->itemText(index);
        const bool hit = wholeText ? QString::compare(item, wanted, Qt::CaseInsensitive) == 0
                                   : item.startsWith(wanted, Qt::CaseInsensitive);
        if (hit) {
            return index;
        }
    }
    return CB_ERR;
}

int CComboBox::FindString(int startAfter, const std::string& prefix) const
{
    return Find(startAfter, prefix, false);
}

int CComboBox::FindStringExact(int startAfter, const std::string& text) const
{
    return Find(startAfter, text, true);
}

int CComboBox::SelectString(int startAfter, const std::string& prefix)
{
    const int index = FindString(startAfter, prefix);
    // Returns before SetCurSel, which would clear the selection if it were given the -1 of a
    // failed search.
    if (index < 0) {
        return CB_ERR;
    }
    return SetCurSel(index);
}

int CComboBox::GetLBText(int index, std::string& out) const
{
    if (m_box == nullptr || index < 0 || index >= m_box->count()) {
        return CB_ERR;
    }
    out = FromQt(m_box->itemText(index));
    return static_cast<int>(out.size());
}

int CComboBox::GetLBTextLen(int index) const
{
    std::string text;
    // Counts UTF-8 bytes, not characters, so a lone "é" has length 2.
    return GetLBText(index, text);
}

int CComboBox::SetItemData(int index, std::uintptr_t data)
{
    if (m_box == nullptr || index < 0 || index >= m_box->count()) {
        return CB_ERR;
    }
    m_box->setItemData(index, QVariant::fromValue<qulonglong>(data));
    return 0;
}

std::uintptr_t CComboBox::GetItemData(int index) const
{
    if (m_box == nullptr || index < 0 || index >= m_box->count()) {
        // The error is -1 converted to unsigned, all bits set, and so looks the same as item data
        // of that value. An item that was given no data answers 0.
        return static_cast<std::uintptr_t>(CB_ERR);
    }
    return static_cast<std::uintptr_t>(m_box->itemData(index).toULongLong());
}

void CComboBox::GetWindowText(std::string& out) const
{
    // Emptied first, so an unattached wrapper yields an empty text instead of leaving the old
    // content, as GetLBText does on failure.
    out.clear();
    if (m_box != nullptr) {
        out = FromQt(m_box->currentText());
    }
}

int CComboBox::GetWindowTextLength() const
{
    std::string text;
    GetWindowText(text);
    return static_cast<int>(text.size());
}

void CComboBox::SetWindowText(const std::string& text)
{
    if (m_box != nullptr && m_box->isEditable()) {
        m_box->setEditText(ToQt(text));
    }
}
