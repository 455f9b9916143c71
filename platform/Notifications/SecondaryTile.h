#pragma once
#include <QCoroTask>
#include <QString>

namespace Quorvel::BrightmereApp::Platform::Notifications {

// A page pinned to the desktop: a launcher in the user's applications folder
// (see SecondaryTiles::LauncherPath) that starts the window with the tile's
// activation arguments. Nothing asks the user: the launcher is written or
// removed at once.
class SecondaryTile {
public:
    // Throws ArgumentException for an id that is not a valid secondary-tile id.
    SecondaryTile(QString tileId, QString displayName = {}, QString arguments = {});

    const QString& TileId() const { return tileId_; }
    const QString& DisplayName() const { return displayName_; }
    const QString& Arguments() const { return arguments_; }

    // Writes the launcher (replacing an earlier one); true once it is there.
    // Throws IOException when it cannot be written.
    QCoro::Task<bool> RequestCreateAsync() const;
    // Removes the launcher; false when there was none.
    QCoro::Task<bool> RequestDeleteAsync() const;

    // The desktop entry of the launcher, starting `program`.
    QString LauncherText(const QString& program) const;

private:
    QString tileId_;
    QString displayName_;
    QString arguments_;
};

} // namespace Quorvel::BrightmereApp::Platform::Notifications
