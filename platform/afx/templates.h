// Dialog templates by number: each builds the controls of one .ui form into
// a widget. The forms are compiled by uic; a form registers with
//
//     afx::RegisterUiTemplate<Ui::LoginDialog>(205);            // QDialog root
//     afx::RegisterUiTemplate<Ui::GeneralPage, QWidget>(190);   // QWidget root
//
// and every control carries its id in the dynamic property "ctrlId".
#pragma once

#include "platform/afx/afxtypes.h"

#include <QDialog>
#include <QWidget>
#include <QtGlobal>

#include <functional>

namespace afx {

using TemplateBuilder = std::function<bool(QWidget* into)>;

void RegisterTemplate(UINT nIDTemplate, TemplateBuilder builder);
bool HasTemplate(UINT nIDTemplate);
// Builds the template into the widget; false when the number is unknown or
// the widget is of the wrong kind for the form.
bool BuildTemplate(UINT nIDTemplate, QWidget* into);

template <class Ui, class Root = QDialog> void RegisterUiTemplate(UINT nIDTemplate)
{
    RegisterTemplate(nIDTemplate, [](QWidget* into) {
        auto* root = qobject_cast<Root*>(into);
        if (root == nullptr) {
            return false;
        }
        Ui ui;
        ui.setupUi(root);
        return true;
    });
}

}  // namespace afx
