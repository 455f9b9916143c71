#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Quorvel::BrightmereApp::Platform::Wallpaper {

// KDE's configuration format, as far as setting plain values needs it:
// groups written "[A][B][C]", "key=value" lines, everything else kept as it
// stands. (QSettings would escape the nested group names.)
class KdeConfigFile {
public:
    explicit KdeConfigFile(QByteArray text) : text_(std::move(text)) {}
    // Sets the key of the group, adding the group or the key when missing.
    void Set(const QStringList& group, const QString& key, const QString& value);
    const QByteArray& Text() const { return text_; }

private:
    QByteArray text_;
};

} // namespace Quorvel::BrightmereApp::Platform::Wallpaper
