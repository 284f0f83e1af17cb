// Shows a detail sheet as the view would (through the modal hook, answered
// by a dialog script) and reads back what a planner sees on every page: the
// sheet's caption and tabs, and for every control of every page its text or
// check state, whether it is enabled and whether it can be edited.
#pragma once

#include "platform/afx/afx.h"
#include "platform/afx/controltext.h"
#include "tests/fixtures/dialogscript.h"
#include "tests/fixtures/layoutcheck.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTreeWidget>

#include <map>
#include <string>
#include <vector>

namespace sheettest {

struct Control {
    QString className;
    QString text;    // an edit's text, a check box's label
    int check = -1;  // check box: 0 or 1
    bool enabled = true;
    bool editable = false;    // an edit that takes typing, a check box that takes clicks
    QList<QStringList> rows;  // a list: the texts of each row
    QStringList headings;
    QColor background;  // a list: behind its rows
};

struct SheetView {
    int answer = 0;
    bool scriptDone = false;
    std::string scriptReport;
    QString caption;
    QStringList tabs;
    // Controls that get less room than they ask for, stick out of their
    // page, overlap one another or cut their text off, at the sheet's
    // narrowest width, as it opens and when widened ("page N: ...").
    QStringList clipped;
    // Per page in tab order: control id -> what it shows.
    std::vector<std::map<int, Control>> pages;
};

inline Control ReadControl(QWidget* w)
{
    Control c;
    c.className = QString::fromLatin1(w->metaObject()->className());
    c.enabled = w->isEnabled();
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        c.text = edit->text();
        c.editable = edit->isEnabled() && !edit->isReadOnly();
    } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
        c.text = box->text();
        c.check = box->checkState() == Qt::Checked ? 1 : 0;
        c.editable = box->isEnabled();
    } else if (auto* list = qobject_cast<QTreeWidget*>(w)) {
        c.background = list->viewport()->palette().color(list->viewport()->backgroundRole());
        for (int col = 0; col < list->columnCount(); ++col)
            c.headings << list->headerItem()->text(col);
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            QStringList cells;
            for (int col = 0; col < list->columnCount(); ++col)
                cells << list->topLevelItem(row)->text(col);
            c.rows << cells;
        }
    }
    return c;
}

// The visible controls of a page that get less room than they ask for or
// lie partly outside the page.
inline QStringList Clipped(QWidget* page, int index)
{
    QStringList clipped;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        // The parts of a list (header, scroll bars) are the list's business.
        if (!w->isVisibleTo(page) || qobject_cast<QAbstractItemView*>(w->parentWidget()) ||
            qobject_cast<QAbstractItemView*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
            continue;
        const QRect inPage(w->mapTo(page, QPoint(0, 0)), w->size());
        const QSize wanted = w->minimumSizeHint();
        if (!page->rect().contains(inPage) ||
            (wanted.isValid() && (w->width() < wanted.width() || w->height() < wanted.height())))
            clipped << QString("page %1: %2 %3").arg(index).arg(w->metaObject()->className(), w->objectName());
    }
    // A box too narrow for what it shows cuts the planner's text off.
    for (const QString& found : fixtures::OverlappingControls(page) + fixtures::CutTexts(page, true))
        clipped << QString("page %1: %2").arg(index).arg(found);
    return clipped;
}

// The same at the sheet's narrowest width, as it opened, and widened; the
// sheet keeps the size it opened with.
inline QStringList ClippedAtEveryWidth(QWidget* window, QWidget* page, int index)
{
    const QSize opened = window->size();
    QStringList clipped;
    for (const int width : {window->minimumSizeHint().width(), opened.width(), opened.width() + 240}) {
        window->resize(width, opened.height());
        fixtures::SettleLayouts(window);
        for (const QString& found : Clipped(page, index))
            clipped << QString("%1 (width %2)").arg(found).arg(window->width());
    }
    window->resize(opened);
    fixtures::SettleLayouts(window);
    return clipped;
}

// Holder is one of the five sheet holders; its Show runs the sheet.
template <class Holder, class Record> SheetView ShowAndRead(const Record& record)
{
    SheetView view;
    fixtures::DialogScript script;
    script.Dialog<CPropertySheet>([&view](CPropertySheet& sheet) {
        QWidget* window = sheet.GetDialogWidget();
        view.caption = window->windowTitle();
        for (int i = 0; i < sheet.GetTabControl()->count(); ++i)
            view.tabs << sheet.GetTabControl()->tabText(i);
        for (int i = 0; i < sheet.GetPageCount(); ++i) {
            sheet.SetActivePage(i);
            std::map<int, Control> controls;
            QWidget* page = sheet.GetPage(i)->GetSafeHwnd();
            view.clipped << ClippedAtEveryWidth(window, page, i);
            for (QWidget* w : page->findChildren<QWidget*>()) {
                if (const int id = afx::CtrlIdOf(w))
                    controls[id] = ReadControl(w);
            }
            view.pages.push_back(std::move(controls));
        }
        sheet.PressButton(PSBTN_OK);
    });
    Holder holder;
    view.answer = holder.Show(record);
    view.scriptDone = script.Done();
    view.scriptReport = script.Report();
    return view;
}

}  // namespace sheettest
