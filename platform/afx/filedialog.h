// The standard file and colour choosers, run through the modal hook like
// every other dialog.
#pragma once

#include "platform/afx/dialog.h"

#include <string>

class CFileDialog : public CDialog {
public:
    // bOpenFileDialog: choose an existing file to open, else a file to save.
    // The filter is "Name (*.ext)" entries separated by ";;", as Qt has it.
    explicit CFileDialog(BOOL bOpenFileDialog, std::string filter = {}, CWnd* pParentWnd = nullptr);
    INT_PTR DoModal() override;
    std::string GetPathName() const { return m_strPath; }
    // A test or a caller that knows the answer sets it before ending.
    void SetPathName(std::string path) { m_strPath = std::move(path); }
    BOOL IsOpenDialog() const { return m_bOpen; }

protected:
    QDialog* MakeDialogWidget(QWidget* parent) override;

private:
    BOOL m_bOpen;
    std::string m_strFilter;
    std::string m_strPath;
};

class CColorDialog : public CDialog {
public:
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);
    INT_PTR DoModal() override;
    COLORREF GetColor() const { return m_color; }
    void SetCurrentColor(COLORREF color) { m_color = color; }

protected:
    QDialog* MakeDialogWidget(QWidget* parent) override;

private:
    COLORREF m_color;
};
