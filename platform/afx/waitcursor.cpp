/*
 * Counts nested begins and ends and keeps at most one override on Qt's cursor stack, tracked apart
 * from the depth so that a pop matches a real push.
 */
#include "platform/afx/waitcursor.h"

#include <QApplication>
#include <QCursor>

namespace {
int g_depth = 0;
int g_pushed = 0;  // overrides this module has put on Qt's cursor stack

bool HaveGui()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}
}  // namespace

void AfxBeginWaitCursor()
{
    if (g_depth++ == 0 && HaveGui()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++g_pushed;
    }
}

void AfxEndWaitCursor()
{
    if (g_depth == 0) {
        return;  // an unmatched end changes nothing
    }
    if (--g_depth == 0 && HaveGui()) {
        for (; g_pushed > 0; --g_pushed) {
            QApplication::restoreOverrideCursor();
        }
    }
}

void AfxRestoreWaitCursor()
{
    if (g_depth == 0 || !HaveGui()) {
        return;
    }
    // Begins made before the QApplication existed raised the depth without a push, so the push
    // happens here.
    if (g_pushed == 0) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++g_pushed;
    } else {
        QApplication::changeOverrideCursor(Qt::WaitCursor);
    }
}

namespace afx {
int WaitCursorDepth()
{
    return g_depth;
}
}  // namespace afx
