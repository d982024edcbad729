#pragma once

#include <QString>
#include <QStringList>

class QWidget;
class SegmentedControl;

// What the record and borrower screens share about their scenes.
namespace RecordScenes {

inline const QString kStoryboard = QStringLiteral("userInfo");

// The two-segment control of a record container.
SegmentedControl *makeSegmentedControl(const QStringList &titles);
// Lays the control out in a white strip at the top of `view` and answers the
// host of the pages below it.
QWidget *segmentedHost(QWidget *view, SegmentedControl *control);

} // namespace RecordScenes
