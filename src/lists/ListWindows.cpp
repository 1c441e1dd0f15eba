#include "lists/ListWindows.h"

namespace tirvex {

Q_LOGGING_CATEGORY(lcLists, "tirvex.lists")

}  // namespace tirvex
