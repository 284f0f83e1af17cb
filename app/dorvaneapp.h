// The application object: start-up, the main loop and the about box.
#pragma once

#include "platform/afx/app.h"

class CDorvaneApp : public CWinApp {
public:
    // The class id under which the document type "Dorvane.Document" is
    // connected to its template.
    static constexpr const char* kDocumentClassId = "{D315D2E9-FA55-4C18-BAA5-DD33FF0AC83D}";

    CDorvaneApp();

    // Registers the program's resources and hooks, then the framework's part.
    BOOL InitApplication() override;
    // TRUE when the main window is up (or the program runs for embedding or
    // automation); FALSE ends the program with m_nExitCode.
    BOOL InitInstance() override;
    // Started for embedding or automation nothing can attach to the program
    // here: it logs off and ends with 0 instead of waiting.
    int Run() override;
    int ExitInstance() override;
    // The splash window takes the first key or mouse press.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    void OnAppAbout();

    bool IsEmbedded() const { return m_bEmbedded; }

    COleTemplateServer m_server;

protected:
    // Starts the automation layer; FALSE when it cannot run.
    virtual BOOL InitOle();

private:
    BOOL Fail();

    bool m_bEmbedded = false;
    bool m_bOleStarted = false;
};
