// A reference to a board control that knows when the board has gone: the
// windows that follow a board window without being part of it (the release
// lists) keep one instead of a plain pointer.
#pragma once

#include "board/boardcontrol.h"

#include <QPointer>

namespace dorvane {

class BoardRef {
public:
    BoardRef() = default;
    explicit BoardRef(CBoardControl* board) : m_board(board), m_alive(board ? board->Lifetime() : nullptr) {}

    // The board, or nullptr once it is destroyed (or none was given).
    CBoardControl* get() const { return m_alive != nullptr ? m_board : nullptr; }
    bool Is(const CBoardControl* board) const { return board != nullptr && get() == board; }

private:
    CBoardControl* m_board = nullptr;
    QPointer<QObject> m_alive;
};

}  // namespace dorvane
