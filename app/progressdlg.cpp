#include "app/progressdlg.h"

#include "platform/afx/app.h"
#include "platform/afx/controltext.h"
#include "platform/afx/strings.h"
#include "res/resource.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace {

// Goes up after a successful Create and down in DestroyWindow while a window exists, so the two
// stay balanced; IsBusy reads it.
int g_openWindows = 0;

}  // namespace

CProgressDlg::CProgressDlg(UINT nCaptionID)
    : CDialog(IDD_PROGRESS), m_nCaptionID(nCaptionID == 0 ? IDS_PROGRESS_CAPTION : nCaptionID)
{
}

CProgressDlg::~CProgressDlg()
{
    CProgressDlg::DestroyWindow();
}

QProgressBar* CProgressDlg::Bar() const
{
    return m_pBar != nullptr ? m_pBar.data() : GetControlAs<QProgressBar>(IDC_PROGRESS_BAR);
}

BOOL CProgressDlg::Create(CWnd* pParent)
{
    CWnd* owner = pParent != nullptr ? pParent->GetTopLevelParent() : AfxGetMainWnd();
    if (owner != nullptr && owner->GetSafeHwnd() == nullptr) {
        owner = nullptr;
    }
    m_pOwner = owner;
    if (owner != nullptr && owner->IsWindowEnabled()) {
        owner->EnableWindow(FALSE);
        m_bParentDisabled = 1;
    }
    // The window has no parent widget, so disabling the owner leaves it
    // usable; it stays above the owner all the same.
    if (!CDialog::Create(IDD_PROGRESS, nullptr)) {
        if (m_bParentDisabled != 0 && owner != nullptr) {
            owner->EnableWindow(TRUE);
        }
        m_bParentDisabled = 0;
        return FALSE;
    }
    ++g_openWindows;
    PinTextSizes();
    if (owner != nullptr && GetSafeHwnd() != nullptr) {
        GetSafeHwnd()->winId();
        if (QWindow* window = GetSafeHwnd()->windowHandle()) {
            window->setTransientParent(owner->GetSafeHwnd()->window()->windowHandle());
        }
    }
    return TRUE;
}

BOOL CProgressDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_pMessage = GetControlAs<QLabel>(IDC_PROGRESS_MESSAGE);
    m_pPercent = GetControlAs<QLabel>(IDC_PROGRESS_PERCENT);
    m_pBar = GetControlAs<QProgressBar>(IDC_PROGRESS_BAR);
    m_nShownPercent = 0;
    if (m_pPercent != nullptr) {
        m_pPercent->setText(afx::ToQt(PercentForm(m_nShownPercent)));
    }
    m_nPosition = m_nLower;
    if (QProgressBar* bar = Bar()) {
        bar->setRange(m_nLower, m_nUpper);
        bar->setValue(m_nPosition);
    }
    SetWindowText(LoadString(m_nCaptionID));
    return TRUE;
}

void CProgressDlg::SetRange(int nLower, int nUpper)
{
    m_nLower = nLower;
    m_nUpper = nUpper;
    if (QProgressBar* bar = Bar()) {
        bar->setRange(nLower, nUpper);
    }
}

void CProgressDlg::SetStep(int nStep)
{
    m_nStep = nStep;
}

void CProgressDlg::PinTextSizes()
{
    QWidget* window = GetSafeHwnd();
    if (window == nullptr) {
        return;
    }
    if (QLayout* layout = window->layout()) {
        layout->activate();
    }
    for (QLabel* label : {m_pMessage.data(), m_pPercent.data()}) {
        if (label != nullptr) {
            label->setFixedSize(label->width(), std::max(label->height(), label->fontMetrics().height()));
        }
    }
}

void CProgressDlg::PaceRepaint()
{
    QWidget* window = GetSafeHwnd();
    if (window == nullptr) {
        return;
    }
    // The first change, or one after a long enough pause, paints at once. An earlier one is held:
    // updates stay off until the interval has passed, so quick steps do not spend their time on
    // painting.
    if (!m_sinceRepaint.isValid() || m_sinceRepaint.elapsed() >= kRepaintMilliseconds) {
        ReleaseRepaint();
    } else if (!m_bRepaintHeld) {
        window->setUpdatesEnabled(false);
        m_bRepaintHeld = true;
        // Whatever loop runs next (the next step's pump, a message box that
        // a step shows) paints the latest texts once the time is up. The
        // timer goes with this object, which may go before its window.
        if (m_pRepaintTimer == nullptr) {
            m_pRepaintTimer = std::make_unique<QTimer>();
            m_pRepaintTimer->setSingleShot(true);
            QObject::connect(m_pRepaintTimer.get(), &QTimer::timeout, [this] { ReleaseRepaint(); });
        }
        m_pRepaintTimer->start(kRepaintMilliseconds);
    }
}

void CProgressDlg::ReleaseRepaint()
{
    if (m_bRepaintHeld) {
        if (QWidget* window = GetSafeHwnd()) {
            window->setUpdatesEnabled(true);
        }
        m_bRepaintHeld = false;
    }
    // The interval counts from the latest release, whether the timer or a step caused it.
    m_sinceRepaint.restart();
}

void CProgressDlg::SetStatus(const std::string& text)
{
    PaceRepaint();
    if (m_pMessage != nullptr) {
        m_pMessage->setText(afx::ToQt(text));
    }
}

void CProgressDlg::PumpMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

int CProgressDlg::StepIt()
{
    // Pumping first lets a waiting click or a due repaint through before the bar moves.
    PumpMessages();
    PaceRepaint();
    const int previous = m_nPosition;
    // Worked out in 64 bits, so a position near the int limit plus a step cannot overflow.
    const std::int64_t next = static_cast<std::int64_t>(previous) + m_nStep;
    // The bar starts again from its lower end once it passes the upper one.
    std::int64_t shown = next;
    const std::int64_t span = static_cast<std::int64_t>(m_nUpper) - m_nLower;
    // With a range of 0 to 10, position 8 and step 5, next is 13 and the bar shows 13 % 10 = 3.
    // Exactly 10 is not past the end and stays as a full bar.
    if (span > 0 && shown > m_nUpper) {
        shown = m_nLower + (shown - m_nLower) % span;
    } else if (span <= 0) {
        // An empty or reversed range has nothing to divide by, so the bar is put at the upper end.
        shown = m_nUpper;
    }
    m_nPosition = static_cast<int>(shown);
    if (QProgressBar* bar = Bar()) {
        bar->setValue(m_nPosition);
    }
    // The percentage uses the position before wrapping, so that an exact 100% can be told from a
    // new round; it is clamped to fit an int.
    UpdatePercent(static_cast<int>(next < INT32_MIN ? INT32_MIN : next > INT32_MAX ? INT32_MAX : next));
    return previous;
}

long long CProgressDlg::PercentOf(int nPosition) const
{
    const std::int64_t span = static_cast<std::int64_t>(m_nUpper) - m_nLower;
    std::int64_t percent = 100;
    if (span != 0) {
        percent = (static_cast<std::int64_t>(nPosition) - m_nLower) * 100 / span;
        if (percent != 100) {
            percent %= 100;
        }
    }
    return percent;
}

std::string CProgressDlg::PercentForm(long long percent)
{
    char text[32];
    char* end = std::to_chars(text, text + sizeof text - 1, percent).ptr;
    *end++ = '%';
    return std::string(text, end);
}

std::string CProgressDlg::PercentText(int nPosition) const
{
    return PercentForm(PercentOf(nPosition));
}

void CProgressDlg::UpdatePercent(int nPosition)
{
    const long long percent = PercentOf(nPosition);
    if (m_pPercent != nullptr && percent != m_nShownPercent) {
        m_nShownPercent = percent;
        m_pPercent->setText(afx::ToQt(PercentForm(percent)));
    }
}

BOOL CProgressDlg::CheckCancelButton()
{
    PumpMessages();
    const BOOL cancelled = m_bCancel != 0;
    // Reading clears the flag, so one press of Cancel is reported once.
    m_bCancel = 0;
    return cancelled;
}

// Left empty so that Enter does not close the window while the work goes on.
void CProgressDlg::OnOK() {}

void CProgressDlg::OnCancel()
{
    // Only notes the wish; the window stays until the working code sees the flag and stops.
    m_bCancel = 1;
}

BOOL CProgressDlg::DestroyWindow()
{
    // m_pOwner is a plain pointer, so the owner object must outlive this dialog's window.
    if (m_bParentDisabled != 0 && m_pOwner != nullptr && m_pOwner->GetSafeHwnd() != nullptr) {
        m_pOwner->EnableWindow(TRUE);
    }
    m_bParentDisabled = 0;
    // A repeated call, such as the one from the destructor, ends here and leaves the count alone.
    if (GetSafeHwnd() == nullptr) {
        return FALSE;
    }
    --g_openWindows;
    const BOOL destroyed = CDialog::DestroyWindow();
    // The menus and the toolbar were disabled while the window was up;
    // they follow the board window again without waiting for input.
    if (g_openWindows == 0) {
        afx::RequestIdleUpdate();
    }
    return destroyed;
}

// ---------------------------------------------------------------------------

CProgress::CProgress() : m_pDialog(std::make_unique<CProgressDlg>(0)) {}

CProgress::~CProgress()
{
    m_pDialog->DestroyWindow();
}

void CProgress::Start(int nUpper, int nStep, const std::string& message)
{
    if (m_bStarted) {
        return;
    }
    // Set before Create, so a failed attempt is not repeated and later calls do nothing.
    m_bStarted = true;
    if (!m_pDialog->Create(AfxGetMainWnd())) {
        return;
    }
    m_pDialog->SetRange(0, nUpper);
    m_pDialog->SetStep(nStep);
    m_pDialog->SetStatus(message);
}

BOOL CProgress::Step(const std::string& message)
{
    // Without a window there is no Cancel button, so the answer is to carry on.
    if (m_pDialog->GetSafeHwnd() == nullptr) {
        return TRUE;
    }
    // The text goes in first, so the pump inside StepIt can already paint it. FALSE tells the
    // caller to stop.
    m_pDialog->SetStatus(message);
    m_pDialog->StepIt();
    return !m_pDialog->CheckCancelButton();
}

bool CProgress::IsBusy()
{
    return g_openWindows > 0;
}
