#pragma once
#include <QSizeF>
#include <QString>

namespace Quorvel::BrightmereApp::Data::Pictures {

// A picture format: a key ("1920x1080", or a symbolic key such as "auto") and
// a size in pixels. Immutable.
class PictureFormat {
public:
    // The size of a format that has none: both dimensions negative infinity.
    static QSizeF EmptySize();
    static bool IsEmptySize(const QSizeF& size);

    explicit PictureFormat(QString key);
    PictureFormat(QString key, QSizeF size);
    PictureFormat(QString key, double width, double height);

    const QString& Key() const { return key_; }
    const QSizeF& Size() const { return size_; }

    // Exact comparison (the empty size equals itself).
    bool operator==(const PictureFormat& other) const;

private:
    QString key_;
    QSizeF size_;
};

} // namespace Quorvel::BrightmereApp::Data::Pictures
