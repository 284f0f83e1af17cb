#include "platform/afx/wnd.h"

namespace afx::detail {

void HookControlExtras(CWnd*, QWidget*, QObject*) {}

}  // namespace afx::detail
