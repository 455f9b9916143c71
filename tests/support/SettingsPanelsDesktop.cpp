/*
 * Swaps PATH, XDG_CURRENT_DESKTOP and XDG_DATA_DIRS for a desktop made up in a temporary folder.
 * The constructor saves the variables, Use builds the folders and points the variables at them,
 * and Restore, which the destructor also runs, puts back the variables but leaves the folder's
 * files. The shell script that Use writes records its arguments and process id in a file, which
 * StartedPanel and StartedAndEnded read through Record.
 */
#include "tests/support/SettingsPanelsDesktop.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QtGlobal>

namespace Brightmere::Test {

namespace {
constexpr const char* kVariables[] = {"PATH", "XDG_CURRENT_DESKTOP", "XDG_DATA_DIRS"};

// The first line of the record is the arguments, the second the process id.
QStringList Record(const QString& folder) {
    QFile started(folder + QStringLiteral("/started"));
    if (!started.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(started.readAll()).split(u'\n', Qt::SkipEmptyParts);
}
} // namespace

SettingsPanelsDesktop::SettingsPanelsDesktop() {
    // An unset variable is kept apart from an empty one, so that Restore unsets it again.
    for (const char* name : kVariables)
        saved_[name] = qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt;
}

SettingsPanelsDesktop::~SettingsPanelsDesktop() { Restore(); }

void SettingsPanelsDesktop::Restore() {
    for (const auto& [name, value] : saved_) {
        if (value) qputenv(name.c_str(), *value);
        else qunsetenv(name.c_str());
    }
}

void SettingsPanelsDesktop::Use(const QString& desktop) {
    const QString bin = dir_.filePath(QStringLiteral("bin"));
    const QString share = dir_.filePath(QStringLiteral("share"));
    QDir(bin).removeRecursively();
    QDir(share).removeRecursively();
    QFile::remove(dir_.filePath(QStringLiteral("started")));
    QDir().mkpath(bin);
    QDir().mkpath(share + QStringLiteral("/applications"));
    qputenv("XDG_CURRENT_DESKTOP", desktop.toUtf8());
    // Ours first: whatever else the session's PATH holds, the settings program is this one.
    const QByteArray path = saved_["PATH"].value_or(QByteArray());
    // Built from the saved PATH, not the current one, so repeated calls do not stack up. With no
    // saved PATH the colon goes too: an empty entry would mean the current folder.
    qputenv("PATH", bin.toUtf8() + (path.isEmpty() ? QByteArray() : ':' + path));
    qputenv("XDG_DATA_DIRS", share.toUtf8());
    if (desktop != QLatin1String("GNOME")) return;
    // A stand-in that could not be written would leave the machine's own program on PATH.
    const auto must = [](bool done, const QString& what) {
        if (!done) qFatal("settings panels stand-in: %s cannot be written", qPrintable(what));
    };
    QFile program(bin + QStringLiteral("/gnome-control-center"));
    must(program.open(QIODevice::WriteOnly), program.fileName());
    // The record is written aside and then renamed, so a reader finds either no new record or both
    // lines, never half.
    program.write(QStringLiteral("#!/bin/sh\n{ echo \"$@\"; echo $$; } > '%1/started.tmp' && "
                                 "/bin/mv '%1/started.tmp' '%1/started'\n")
                      .arg(dir_.path())
                      .toUtf8());
    // Closing flushes the buffered script, so a failed write shows in the check below.
    program.close();
    must(program.error() == QFileDevice::NoError &&
             program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner),
         program.fileName());
    for (const char* panel : {"background", "lock", "network"}) {
        QFile launcher(share + QStringLiteral("/applications/gnome-%1-panel.desktop").arg(QLatin1String(panel)));
        must(launcher.open(QIODevice::WriteOnly), launcher.fileName());
        launcher.write("[Desktop Entry]\nType=Application\nName=Panel\nExec=gnome-control-center\n");
    }
}

QString SettingsPanelsDesktop::StartedPanel() const {
    const QStringList record = Record(dir_.path());
    return record.isEmpty() ? QString() : record.first().trimmed();
}

bool SettingsPanelsDesktop::StartedAndEnded() const {
    const QStringList record = Record(dir_.path());
    if (record.size() < 2) return false;
    // Gone, or only waiting to be reaped by whoever took it in.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(record.at(1).trimmed()));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray line = stat.readAll();
    // The process name stands in parentheses and may hold some itself, so the last one counts: in
    // "4711 (gnome-control-c) Z 1" the state is the Z two characters on.
    const int end = line.lastIndexOf(')');
    return end >= 0 && line.mid(end + 2, 1) == "Z";
}

} // namespace Brightmere::Test
