// The progress window of long operations (board loads, re-planning,
// releases) and the helper those operations use: start, step with a cancel
// test, close. While the window is up its owner, the main window, is
// disabled, and pending window messages are let through between the steps.
#pragma once

#include "platform/afx/dialog.h"

#include <QElapsedTimer>
#include <QPointer>

#include <memory>
#include <string>

class QLabel;
class QProgressBar;
class QTimer;

class CProgressDlg : public CDialog {
public:
    // nCaptionID 0 takes the caption string IDS_PROGRESS_CAPTION.
    explicit CProgressDlg(UINT nCaptionID = 0);
    ~CProgressDlg() override;

    // Disables the owner (the given window's top level, or the main window)
    // for as long as the window is up, then makes the window. On failure the
    // owner is enabled again and FALSE answered.
    BOOL Create(CWnd* pParent = nullptr);

    void SetRange(int nLower, int nUpper);
    void SetStep(int nStep);
    void SetStatus(const std::string& text);
    // Advances the bar by one step; answers the previous position.
    int StepIt();
    // Whether Cancel was pressed since the last check; clears the flag.
    BOOL CheckCancelButton();
    // The percentage text for a position ("50%"); an empty range shows 100%.
    // The window shows this form from its first paint on ("0%").
    std::string PercentText(int nPosition) const;

    BOOL OnInitDialog() override;
    // Enter never closes the window; Cancel (and Esc) only set the flag.
    void OnOK() override;
    void OnCancel() override;
    BOOL DestroyWindow() override;

    int GetPosition() const { return m_nPosition; }
    bool IsOwnerDisabled() const { return m_bParentDisabled != 0; }

    // Lets every pending message through; no idle work.
    static void PumpMessages();

    // The window repaints at most this often while steps follow each other
    // quickly; its texts and bar always hold the latest step.
    static constexpr int kRepaintMilliseconds = 20;

private:
    long long PercentOf(int nPosition) const;
    static std::string PercentForm(long long percent);
    void UpdatePercent(int nPosition);
    QProgressBar* Bar() const;
    // Once the window is laid out, its two texts keep their size, so a new
    // text only repaints its line and never lays the window out again (the
    // window keeps its width for a long message, as it always did).
    void PinTextSizes();
    // Before the texts or the bar change: painting is held back until the
    // last repaint is kRepaintMilliseconds old (a load of thousands of rows
    // would otherwise spend more time painting the window than loading).
    void PaceRepaint();
    void ReleaseRepaint();

    UINT m_nCaptionID;
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nStep = 10;
    int m_nPosition = 0;
    int m_bCancel = 0;
    int m_bParentDisabled = 0;
    CWnd* m_pOwner = nullptr;
    // The controls, found once (a step would otherwise search the window).
    QPointer<QLabel> m_pMessage;
    QPointer<QLabel> m_pPercent;
    QPointer<QProgressBar> m_pBar;
    long long m_nShownPercent = 0;
    QElapsedTimer m_sinceRepaint;
    bool m_bRepaintHeld = false;
    std::unique_ptr<QTimer> m_pRepaintTimer;
};

class CProgress {
public:
    CProgress();
    ~CProgress();
    CProgress(const CProgress&) = delete;
    CProgress& operator=(const CProgress&) = delete;

    // Opens the window over the main window: range 0 to upper, the step and
    // the first message.
    void Start(int nUpper, int nStep, const std::string& message);
    // Shows the message and advances one step; FALSE when Cancel was pressed
    // since the previous step. Without a window it only answers TRUE.
    BOOL Step(const std::string& message);

    CProgressDlg* GetDialog() const { return m_pDialog.get(); }

    // A progress window is up: a long operation runs, and commands that
    // would start another are refused meanwhile.
    static bool IsBusy();

private:
    std::unique_ptr<CProgressDlg> m_pDialog;
    bool m_bStarted = false;
};
