#pragma once

class QAbstractScrollArea;

// Shows that a list has the keyboard focus: while `view` has it, a frame in the highlight
// colour stands just inside the edges of its rows' area, over the rows (an empty list shows
// it too); it goes when the focus leaves the view or its window. The frame lets the mouse
// through to the rows.
void ShowFocusRing(QAbstractScrollArea *view);
