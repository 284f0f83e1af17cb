/*
 * Maps template numbers to builder functions, which BuildTemplate runs on a widget, logging a
 * warning and answering false on failure.
 */
#include "platform/afx/templates.h"

#include <map>

namespace afx {

namespace {
std::map<UINT, TemplateBuilder>& Templates()
{
    static std::map<UINT, TemplateBuilder> map;
    return map;
}
}  // namespace

void RegisterTemplate(UINT nIDTemplate, TemplateBuilder builder)
{
    Templates()[nIDTemplate] = std::move(builder);
}

bool HasTemplate(UINT nIDTemplate)
{
    return Templates().count(nIDTemplate) != 0;
}

bool BuildTemplate(UINT nIDTemplate, QWidget* into)
{
    auto it = Templates().find(nIDTemplate);
    if (it == Templates().end() || into == nullptr) {
        qWarning("dialog template %u is not registered", nIDTemplate);
        return false;
    }
    // A builder made by RegisterUiTemplate checks the widget's class before adding controls, so a
    // misfit leaves the widget unchanged.
    if (!it->second(into)) {
        qWarning("dialog template %u does not fit a %s", nIDTemplate, into->metaObject()->className());
        return false;
    }
    return true;
}

}  // namespace afx
