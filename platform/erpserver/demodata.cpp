// Demo planning data for `dorvane-erp init --demo`.
#include "admintool.h"

#include <ostream>

namespace erpserver {

void AddDemoPlanningData(Store&, std::ostream& out)
{
    // The server holds no planning data yet; the demo companies and server
    // settings that every new database gets are all there is to show.
    out << "No demo planning data is available in this version.\n";
}

}  // namespace erpserver
