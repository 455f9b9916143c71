#pragma once
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include "core/Telemetry.h"

namespace Brightmere::Test {

// Collects the failure codes reported while it lives ("SRH001", …).
class ReportCapture {
public:
    ReportCapture() {
        Quorvel::BrightmereApp::Core::Telemetry::SetPrivacyMode(Quorvel::BrightmereApp::Core::Enums::PrivacyMode::Full);
        sub_ = Quorvel::BrightmereApp::Core::Telemetry::CustomEventLogged().Subscribe(
            [this](const Quorvel::BrightmereApp::Core::TelemetryEventArgs& e) {
                if (e.Name.startsWith("Exception_")) codes_ << e.Name.mid(10);
            });
    }
    const QStringList& Codes() const { return codes_; }
    void Clear() { codes_.clear(); }

private:
    QStringList codes_;
    Quorvel::BrightmereApp::Platform::Event<const Quorvel::BrightmereApp::Core::TelemetryEventArgs&>::Subscription sub_;
};

// Writes a file (folders made as needed) and returns its path.
inline QString WriteFile(const QString& path, const QByteArray& content = "x") {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(content);
    return path;
}

inline QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The names in a folder, hidden ones included, sorted.
inline QStringList NamesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace Brightmere::Test
