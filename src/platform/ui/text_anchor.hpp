#pragma once
// Where a label's text sits in its rectangle: the row (upper, middle, lower)
// and the column (left, centre, right). Listed row by row, three a row:
// the layout reads the row and column from the position in this list.

namespace pw {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

}  // namespace pw
