#pragma once
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The user's own picture folders as a page test needs them: real folders
// with real pictures under the run's home, the store's folder lists, and
// the slideshow stepped through the provider the program itself uses.
class SlideshowProbe : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    using QObject::QObject;

    // The Pictures folder of the run's home, made when missing.
    Q_INVOKABLE QString picturesFolder() const;
    // `count` small JPEG files named stem1.jpg … in `folder` (made when missing).
    Q_INVOKABLE QString makePictures(const QString& folder, int count, const QString& stem) const;
    // One small JPEG `name` in `folder` whose title a photo tool wrote into it; its path.
    Q_INVOKABLE QString makeTaggedPicture(const QString& folder, const QString& name, const QString& title) const;
    // Files in `folder` that are named as pictures but cannot be decoded:
    // "b-bomb60k.png" (a PNG header and no pixels) and "c-heic-named.jpg"
    // (a HEIF file).
    Q_INVOKABLE void makeUndecodable(const QString& folder) const;
    // The desktop background's stored folders, as paths, and switched-off ids.
    Q_INVOKABLE void storeFolders(const QStringList& paths, const QStringList& disabled) const;
    Q_INVOKABLE QStringList storedFolders() const;
    Q_INVOKABLE QStringList disabledFolders() const;
    // Steps the desktop background's slideshow `times` times and gives the
    // folder of each picture it took ("" for a step without one).
    Q_INVOKABLE QStringList step(int times) const;
};
