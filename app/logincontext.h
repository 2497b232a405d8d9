#pragma once

// The login context lives in the shared layer, where the rules that write the
// user's code beside a row (the holder log, the stock movements) can read it.
#include "core/session/logincontext.h"
