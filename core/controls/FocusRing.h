#pragma once

class QAbstractScrollArea;
class QCoreApplication;

// Shows that a list has the keyboard focus: while `view` has it, a frame in the highlight
// colour stands just inside the edges of its rows' area, over the rows (an empty list shows
// it too); it goes when the focus leaves the view or its window. The frame lets the mouse
// through to the rows.
void ShowFocusRing(QAbstractScrollArea *view);

// Every dialog opens showing where the keys are: the control that has them draws its focus
// frame from the start, as after a Tab (the style draws it only once the keyboard moved the
// focus in that window, so a check box first in a dialog would have the keys unseen).
void ShowFocusInDialogs(QCoreApplication *application);
