/*
 * Wraps Qt's file and colour choosers as modal dialogs. Each class supplies its widget through
 * MakeDialogWidget, and a signal from that widget stores the choice in the member that the getter
 * returns. DoModal then reduces the result to IDOK, IDCANCEL or -1, whether acceptance came as
 * Qt's code or as IDOK.
 */
#include "platform/afx/filedialog.h"

#include <QColorDialog>
#include <QFileDialog>

CFileDialog::CFileDialog(BOOL bOpenFileDialog, std::string filter, CWnd* pParentWnd)
    : CDialog(0, pParentWnd), m_bOpen(bOpenFileDialog), m_strFilter(std::move(filter))
{
}

QDialog* CFileDialog::MakeDialogWidget(QWidget* parent)
{
    auto* dialog = new QFileDialog(parent);
    dialog->setObjectName(QStringLiteral("fileDialog"));
    dialog->setAcceptMode(m_bOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog->setFileMode(m_bOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog->setNameFilter(m_strFilter.empty() ? QStringLiteral("All Files (*)") : afx::ToQt(m_strFilter));
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                     [this](const QString& file) { m_strPath = afx::FromQt(file); });
    return dialog;
}

INT_PTR CFileDialog::DoModal()
{
    const INT_PTR result = CDialog::DoModal();
    // The chooser's own buttons answer QDialog's codes.
    if (result == QDialog::Accepted || result == IDOK) {
        // Acceptance without a path counts as a cancel, so IDOK promises the caller a non-empty
        // GetPathName.
        return m_strPath.empty() ? IDCANCEL : IDOK;
    }
    return result == -1 ? -1 : IDCANCEL;
}

CColorDialog::CColorDialog(COLORREF clrInit, DWORD, CWnd* pParentWnd) : CDialog(0, pParentWnd), m_color(clrInit) {}

QDialog* CColorDialog::MakeDialogWidget(QWidget* parent)
{
    auto* dialog = new QColorDialog(QColor(GetRValue(m_color), GetGValue(m_color), GetBValue(m_color)), parent);
    dialog->setObjectName(QStringLiteral("colorDialog"));
    QObject::connect(dialog, &QColorDialog::colorSelected, dialog,
                     [this](const QColor& c) { m_color = RGB(c.red(), c.green(), c.blue()); });
    return dialog;
}

INT_PTR CColorDialog::DoModal()
{
    // The Qt signal and SetCurrentColor can both change m_color while the dialog runs, so the
    // starting colour is kept and put back on any result but acceptance.
    const COLORREF initial = m_color;
    const INT_PTR result = CDialog::DoModal();
    if (result == QDialog::Accepted || result == IDOK) {
        return IDOK;
    }
    m_color = initial;
    return result == -1 ? -1 : IDCANCEL;
}
