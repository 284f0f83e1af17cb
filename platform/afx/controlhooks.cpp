/*
 * Sets up a control according to its Qt class: tree widgets go to HookListView, date-time edits to
 * PrepareDateTimeEdit, and other widgets are left alone.
 */
#include "platform/afx/datetimectrl.h"
#include "platform/afx/listctrl.h"
#include "platform/afx/wnd.h"

#include <QDateTimeEdit>
#include <QTreeWidget>

namespace afx::detail {

void HookControlExtras(CWnd*, QWidget* control, QObject* context)
{
    if (auto* list = qobject_cast<QTreeWidget*>(control)) {
        HookListView(list, context);
    } else if (auto* picker = qobject_cast<QDateTimeEdit*>(control)) {
        PrepareDateTimeEdit(picker);
    }
}

}  // namespace afx::detail
