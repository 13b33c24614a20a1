#pragma once
#include <QList>

class QAbstractButton;

// Makes `choices` (radio buttons of one group, in their order) a radio group as the desktop
// has it: the group is one stop of the Tab order, on its ticked choice (the first one while
// none is ticked), and the arrows tick the next or previous choice as they move to it, round
// from the last to the first. A choice ticked by a click or by the program moves the stop.
void UseRadioGroupKeys(const QList<QAbstractButton *> &choices);
