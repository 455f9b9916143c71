#pragma once
#include <QDateTime>
#include <QString>

#include "platform/TextStyle.h"

// Texts of values in the usage snapshots that the containers send.
namespace Quorvel::BrightmereApp::Data::Containers::SnapshotTexts {

// The current locale's short date with the full year and its long time, then
// the UTC offset ("+01:00").
QString DateTimeWithOffset(const QDateTime& value);
// A single-precision number in the current locale's form, in its shortest
// exact digits ("24", "2.5"), without grouping.
QString Single(float value);
// The four margins joined by ",", invariant digits; "Auto" for one that is no number.
QString Thickness(const Platform::Thickness& value);

} // namespace Quorvel::BrightmereApp::Data::Containers::SnapshotTexts
