#include "platform/afx/accelerators.h"

#include "platform/afx/controltext.h"
#include "platform/afx/frame.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QPointer>

#include <algorithm>

namespace {

// A control that has the focus is asked first whether it takes a key
// (QEvent::ShortcutOverride); a line edit or combo box says yes to the keys
// of its own bindings, and the window's shortcut then never runs. This
// filter answers that question for the command keys of one window before
// its controls see it: the key stays with the window.
class CommandKeyGate : public QObject {
public:
    CommandKeyGate(QWidget* window, std::vector<QKeySequence> keys)
        : QObject(window), m_window(window), m_keys(std::move(keys))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType() || m_window == nullptr) {
            return false;
        }
        if (static_cast<QWidget*>(watched)->window() != m_window) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad's Enter is the same key as the main one here.
        const QKeySequence pressed(QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
        // Filtered, the question stays unanswered: the shortcut runs.
        return std::find(m_keys.begin(), m_keys.end(), pressed) != m_keys.end();
    }

private:
    QPointer<QWidget> m_window;
    std::vector<QKeySequence> m_keys;
};

}  // namespace

namespace afx {

bool IsEditCommand(UINT nID)
{
    return nID == ID_EDIT_COPY || nID == ID_EDIT_CUT || nID == ID_EDIT_PASTE || nID == ID_EDIT_UNDO;
}

namespace {

struct FocusedEdit {
    QLineEdit* line = nullptr;
    QPlainTextEdit* plain = nullptr;
    QTextEdit* rich = nullptr;
    bool readOnly = true;
};

FocusedEdit FindFocusedEdit()
{
    FocusedEdit edit;
    QWidget* focus = QApplication::focusWidget();
    if (auto* combo = qobject_cast<QComboBox*>(focus)) {
        edit.line = combo->lineEdit();
    } else {
        edit.line = qobject_cast<QLineEdit*>(focus);
        edit.plain = qobject_cast<QPlainTextEdit*>(focus);
        edit.rich = qobject_cast<QTextEdit*>(focus);
    }
    edit.readOnly = edit.line != nullptr ? edit.line->isReadOnly()
                    : edit.plain != nullptr ? edit.plain->isReadOnly()
                    : edit.rich == nullptr || edit.rich->isReadOnly();
    return edit;
}

template <class Edit> void Run(Edit* edit, UINT nID)
{
    switch (nID) {
    case ID_EDIT_COPY: edit->copy(); break;
    case ID_EDIT_CUT: edit->cut(); break;
    case ID_EDIT_PASTE: edit->paste(); break;
    case ID_EDIT_UNDO: edit->undo(); break;
    default: break;
    }
}

}  // namespace

BOOL CanRunEditCommand(UINT nID)
{
    const FocusedEdit edit = FindFocusedEdit();
    if (!IsEditCommand(nID) || (edit.line == nullptr && edit.plain == nullptr && edit.rich == nullptr)) {
        return FALSE;
    }
    return nID == ID_EDIT_COPY || !edit.readOnly;
}

BOOL RunEditCommand(UINT nID)
{
    if (!CanRunEditCommand(nID)) {
        return FALSE;
    }
    const FocusedEdit edit = FindFocusedEdit();
    if (edit.line != nullptr) {
        Run(edit.line, nID);
    } else if (edit.plain != nullptr) {
        Run(edit.plain, nID);
    } else {
        Run(edit.rich, nID);
    }
    return TRUE;
}

void detail::InstallAcceleratorKeys(QWidget* window, const std::vector<Accelerator>& table)
{
    std::vector<QKeySequence> commandKeys;
    for (const Accelerator& accel : table) {
        auto* action = new QAction(window);
        action->setShortcut(accel.key);
        action->setShortcutContext(Qt::WindowShortcut);
        action->setProperty(kCmdIdProperty, accel.id);
        action->setProperty("afxAccelerator", true);
        window->addAction(action);
        ConnectCommand(action, window);
        if (!IsEditCommand(accel.id)) {
            commandKeys.push_back(accel.key);
        }
    }
    new CommandKeyGate(window, std::move(commandKeys));
}

}  // namespace afx
