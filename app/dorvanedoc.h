// The document of a board window, the board window's frame and the form it
// shows until the planning view takes its place.
#pragma once

#include "platform/afx/doc.h"
#include "platform/afx/frame.h"
#include "platform/afx/mdichild.h"

#include <functional>

// Holds no data: opening or saving a file reads and writes nothing of the
// planning data. The application stays up while a document exists.
class CDorvaneDoc : public CDocument {
public:
    CDorvaneDoc();
    ~CDorvaneDoc() override;
    void Serialize(CArchive& ar) override;
};

// Every board window opens maximised.
class CChildFrame : public CMDIChildWnd {
public:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
};

namespace dorvane {

// An empty form in the board window's place.
class EmptyBoardView : public CView {
protected:
    QWidget* CreateViewWidget(QWidget* parent) override;
};

// The view each board window gets; the empty form until a factory is set.
using ViewFactory = std::function<CView*()>;
void SetBoardViewFactory(ViewFactory factory);
CView* CreateBoardView();
}  // namespace dorvane
