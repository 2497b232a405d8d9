#pragma once

namespace platform {
class DBGrid;
}

// The amounts of a cheque grid stand out on a cream background; a row the
// grid colours keeps its own colour.
void creamColumn(platform::DBGrid *grid, int column);
