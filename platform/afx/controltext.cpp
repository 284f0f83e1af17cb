/*
 * Reads and writes the text of a widget by trying the known control classes in turn, with the
 * window title as the last resort, and finds controls by the id held in a dynamic property. Text
 * crosses between UTF-8 and QString in ToQt and FromQt alone. The functions keep no state of their
 * own, and they accept a null widget: reading gives an empty text or 0, writing does nothing, and
 * searching gives nullptr.
 */
#include "platform/afx/controltext.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace afx {

QString ToQt(const std::string& text)
{
    // The length is passed along, so a zero byte inside the text does not end it.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FromQt(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::string GetWidgetText(const QWidget* widget)
{
    if (widget == nullptr) {
        return {};
    }
    if (auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        return FromQt(edit->text());
    }
    if (auto* combo = qobject_cast<const QComboBox*>(widget)) {
        return FromQt(combo->currentText());
    }
    if (auto* text = qobject_cast<const QPlainTextEdit*>(widget)) {
        return FromQt(text->toPlainText());
    }
    if (auto* text = qobject_cast<const QTextEdit*>(widget)) {
        return FromQt(text->toPlainText());
    }
    if (auto* label = qobject_cast<const QLabel*>(widget)) {
        return FromQt(label->text());
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return FromQt(button->text());
    }
    if (auto* group = qobject_cast<const QGroupBox*>(widget)) {
        return FromQt(group->title());
    }
    return FromQt(widget->windowTitle());
}

void SetWidgetText(QWidget* widget, const std::string& text)
{
    if (widget == nullptr) {
        return;
    }
    const QString qt = ToQt(text);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // A text set by the program is never cut by the typing limit.
        if (qt.size() > edit->maxLength()) {
            // Raised before setText, which would cut the text at the old limit. The new limit
            // stays: a field limited to 5 that is given 8 characters accepts 8 from then on.
            edit->setMaxLength(static_cast<int>(qt.size()));
        }
        edit->setText(qt);
        // Like an edit control given its text, the box shows the beginning
        // of a text too long for it.
        edit->setCursorPosition(0);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // A drop-down list shows its selected item, so there is no text of its own to set and the
        // call has no effect.
        if (combo->isEditable()) {
            combo->setEditText(qt);
        }
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
        plain->setPlainText(qt);
    } else if (auto* rich = qobject_cast<QTextEdit*>(widget)) {
        // Set as plain text, so that markup in the text is shown literally; GetWidgetText reads it
        // back the same way.
        rich->setPlainText(qt);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(qt);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(qt);
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        group->setTitle(qt);
    } else {
        widget->setWindowTitle(qt);
    }
}

int CtrlIdOf(const QWidget* widget)
{
    if (widget == nullptr) {
        return 0;
    }
    const QVariant id = widget->property(kCtrlIdProperty);
    bool ok = false;
    const int value = id.toInt(&ok);
    // A missing property, or one that is no number, fails the conversion and counts as no id.
    return ok ? value : 0;
}

QWidget* FindControl(const QWidget* root, int id)
{
    // 0 is what CtrlIdOf answers for a widget without an id, so searching for it would hit the
    // first such widget.
    if (root == nullptr || id == 0) {
        return nullptr;
    }
    if (CtrlIdOf(root) == id) {
        return const_cast<QWidget*>(root);
    }
    // Breadth first, so a control of this window wins over one nested deeper
    // inside another control.
    std::vector<const QWidget*> level{root};
    // Each round checks the widgets of one depth and collects their children for the next. If a
    // group box holds a button with id 7 and a later sibling of the group also has id 7, the
    // sibling is found first.
    while (!level.empty()) {
        std::vector<const QWidget*> next;
        for (const QWidget* parent : level) {
            for (QObject* child : parent->children()) {
                auto* widget = qobject_cast<QWidget*>(child);
                // A child that is a window, such as a dialog owned by this one, has controls of
                // its own; neither it nor its content is searched.
                if (widget == nullptr || widget->isWindow()) {
                    continue;
                }
                if (CtrlIdOf(widget) == id) {
                    return widget;
                }
                next.push_back(widget);
            }
        }
        level = std::move(next);
    }
    return nullptr;
}

}  // namespace afx
