#pragma once
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>

namespace Brightmere::Test {

// A fresh home for one test: XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_CACHE_HOME,
// XDG_RUNTIME_DIR and HOME point into a temporary folder, removed afterwards,
// when they and the bus addresses are set back as they were
// (the analytics client and the settings stores, which live in it, are closed
// first; stores opened before it are closed when it is made).
class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    QString Root() const { return dir_.path(); }
    QString DataHome() const { return Root() + QStringLiteral("/data"); }
    QString ConfigHome() const { return Root() + QStringLiteral("/config"); }
    QString CacheHome() const { return Root() + QStringLiteral("/cache"); }
    QString RuntimeDir() const { return Root() + QStringLiteral("/runtime"); }
    QString Home() const { return Root() + QStringLiteral("/home"); }
    // A path under the root, with its folders made.
    QString MakeDir(const QString& relative) const;

private:
    QTemporaryDir dir_;
    std::map<std::string, std::optional<std::string>> saved_;
};

// A gtest fixture whose every test runs in its own TempHome.
class TempHomeTest : public ::testing::Test {
protected:
    void SetUp() override { home_.emplace(); }
    void TearDown() override { home_.reset(); }
    TempHome& Home() { return *home_; }

private:
    std::optional<TempHome> home_;
};

} // namespace Brightmere::Test
