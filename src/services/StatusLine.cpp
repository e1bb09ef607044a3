#include "services/StatusLine.h"

// This build has no ad facade yet, and without one its DebugMode is off: the
// status lines stay unwritten until the facade exists to switch them on.
void PrintServiceStatus(std::string_view) {}
