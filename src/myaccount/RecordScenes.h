#pragma once

#include <QString>
#include <QStringList>

class SegmentedControl;

// What the record and borrower screens share about their scenes.
namespace RecordScenes {

inline const QString kStoryboard = QStringLiteral("userInfo");

// The two-segment control of a record container, drawn for the navigation bar.
SegmentedControl *makeSegmentedControl(const QStringList &titles);

} // namespace RecordScenes
