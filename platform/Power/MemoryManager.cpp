/*
 * Works out how much memory the process uses and may use from the proc and cgroup files, and
 * grades the ratio into a level. The limit is the smaller of the machine's memory and the tightest
 * cgroup limit that applies. Files that are missing or cannot be parsed do not raise errors: they
 * count as "unknown" and end up as 0. The root argument is put before every path, so the same code
 * can read a copied file tree.
 */
#include "platform/Power/MemoryManager.h"
#include "platform/EnumName.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <optional>

namespace Quorvel::BrightmereApp::Platform::Power {

namespace {
// Values at or above this mean "no limit" (cgroup v1 writes a page-rounded 2^63).
constexpr std::uint64_t kUnlimited = std::uint64_t(1) << 62;

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// "Name:   1234 kB" from a proc file, in bytes.
std::optional<std::uint64_t> KilobyteField(const QByteArray& text, const QByteArray& name) {
    for (const QByteArray& line : text.split('\n')) {
        // The colon is part of the match, so a longer field name that merely begins with the same
        // letters is not taken.
        if (!line.startsWith(name + ':')) continue;
        // For "VmRSS:   1234 kB" the rest simplifies to "1234 kB"; its first part gives 1234 *
        // 1024 = 1263616 bytes.
        QList<QByteArray> parts = line.mid(name.size() + 1).simplified().split(' ');
        bool ok = false;
        std::uint64_t kb = parts.value(0).toULongLong(&ok);
        if (ok) return kb * 1024;
    }
    return std::nullopt;
}

// nullopt stands for "no limit at this level", whether the file is missing, says "max" or holds a
// huge number.
std::optional<std::uint64_t> LimitIn(const QString& file) {
    QByteArray text = ReadFile(file).trimmed();
    if (text.isEmpty() || text == "max") return std::nullopt;
    bool ok = false;
    std::uint64_t value = text.toULongLong(&ok);
    if (!ok || value >= kUnlimited) return std::nullopt;
    return value;
}

// The tightest limit from the process's cgroup up to the root of the hierarchy.
std::optional<std::uint64_t> CgroupLimit(const QString& root) {
    std::optional<std::uint64_t> best;
    const QString sys = root + QStringLiteral("/sys/fs/cgroup");
    for (const QByteArray& raw : ReadFile(root + QStringLiteral("/proc/self/cgroup")).split('\n')) {
        QList<QByteArray> fields = raw.split(':');
        if (fields.size() < 3) continue;
        QString base, file;
        if (fields[0] == "0" && fields[1].isEmpty()) { // the unified hierarchy
            // When both cgroup versions are mounted side by side, the unified hierarchy sits in a
            // subfolder and has no controllers file at the top.
            base =
                QFileInfo::exists(sys + QStringLiteral("/cgroup.controllers")) ? sys : sys + QStringLiteral("/unified");
            file = QStringLiteral("memory.max");
        } else if (fields[1].split(',').contains("memory")) {
            base = sys + QStringLiteral("/memory");
            file = QStringLiteral("memory.limit_in_bytes");
        } else {
            continue;
        }
        // A cgroup path may itself contain colons, so all fields after the second are joined
        // again.
        QString path = QString::fromUtf8(fields.mid(2).join(':'));
        if (path.contains(QStringLiteral(".."))) continue;
        // Limits of parent groups bind their children too, so each level is read. For "/a/b" the
        // file is looked for under /a/b, then /a, then the base folder itself, where the loop
        // ends.
        while (true) {
            if (auto limit = LimitIn(base + (path == QStringLiteral("/") ? QString() : path) + QLatin1Char('/') + file))
                best = best ? std::min(*best, *limit) : *limit;
            if (path.isEmpty() || path == QStringLiteral("/")) break;
            path = path.left(std::max<qsizetype>(path.lastIndexOf(QLatin1Char('/')), 0));
            if (path.isEmpty()) path = QStringLiteral("/");
        }
    }
    return best;
}
} // namespace

QString ToString(AppMemoryUsageLevel value) { return Platform::EnumName(value); }

std::uint64_t MemoryManager::AppMemoryUsage(const QString& root) {
    return KilobyteField(ReadFile(root + QStringLiteral("/proc/self/status")), "VmRSS").value_or(0);
}

std::uint64_t MemoryManager::AppMemoryUsageLimit(const QString& root) {
    std::optional<std::uint64_t> total = KilobyteField(ReadFile(root + QStringLiteral("/proc/meminfo")), "MemTotal");
    std::optional<std::uint64_t> cgroup = CgroupLimit(root);
    // A cgroup limit above the installed memory has no effect: with 8 GiB installed and a limit of
    // 16 GiB the result is 8 GiB.
    if (total && cgroup) return std::min(*total, *cgroup);
    // 0 means that neither source gave a number; LevelFor reports that as Low.
    return cgroup.value_or(total.value_or(0));
}

AppMemoryUsageLevel MemoryManager::GetAppMemoryUsageLevel(const QString& root) {
    return LevelFor(AppMemoryUsage(root), AppMemoryUsageLimit(root));
}

AppMemoryUsageLevel MemoryManager::LevelFor(std::uint64_t usage, std::uint64_t limit) {
    if (limit == 0) return AppMemoryUsageLevel::Low; // nothing known about the limit
    if (usage > limit) return AppMemoryUsageLevel::OverLimit;
    // Whole-number forms of 80 and 50 percent. With a limit of 500, usage from 400 is High and
    // from 250 Medium; exactly 500 is still High, as OverLimit needs more than the limit. The
    // higher threshold has to be tested first.
    if (usage * 5 >= limit * 4) return AppMemoryUsageLevel::High;
    if (usage * 2 >= limit) return AppMemoryUsageLevel::Medium;
    return AppMemoryUsageLevel::Low;
}

} // namespace Quorvel::BrightmereApp::Platform::Power
