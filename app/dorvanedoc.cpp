/*
 * Ties the life of each document to the application's lock count and picks the view of a board
 * window: the factory's if one is set, otherwise an empty form.
 */
#include "app/dorvanedoc.h"

#include "platform/afx/app.h"
#include "platform/afx/mdichild.h"

#include <QPalette>
#include <QWidget>

CDorvaneDoc::CDorvaneDoc()
{
    AfxOleLockApp();
}

CDorvaneDoc::~CDorvaneDoc()
{
    AfxOleUnlockApp();
}

void CDorvaneDoc::Serialize(CArchive&) {}

BOOL CChildFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    // Replaces the style asked for instead of adding to it.
    cs.style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE | WS_MAXIMIZE;
    return CMDIChildWnd::PreCreateWindow(cs);
}

namespace dorvane {

QWidget* EmptyBoardView::CreateViewWidget(QWidget* parent)
{
    auto* form = new QWidget(parent);
    form->setAutoFillBackground(true);
    form->setBackgroundRole(QPalette::Base);
    form->setMinimumSize(320, 200);
    return form;
}

namespace {
ViewFactory& Factory()
{
    // Created on first use, so the order of static initialisation does not matter.
    static ViewFactory factory;
    return factory;
}
}  // namespace

void SetBoardViewFactory(ViewFactory factory)
{
    Factory() = std::move(factory);
}

CView* CreateBoardView()
{
    if (Factory()) {
        return Factory()();
    }
    return new EmptyBoardView;
}
}  // namespace dorvane
