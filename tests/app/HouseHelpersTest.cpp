/*
 * Exercises helpers that do not depend on one another: the glyph icons, the coroutine lock, the
 * hop to the GUI thread, the font list and the language switch. Coroutines start at once and run
 * to their first real wait, so tests check what holds right after the call and let WaitUntil or
 * QCoro::waitFor finish the rest. The font source and the delay are process-wide, so the fixtures
 * take a test's replacement out again before the window set-up goes.
 */
#include <QCoroTimer>
#include <QIcon>
#include <QTimer>
#include <QThread>
#include <gtest/gtest.h>

#include "app/services/AppLanguagesHelper.h"
#include "app/helpers/ApplicationLanguages.h"
#include "app/helpers/AsyncLock.h"
#include "app/helpers/FontsHelper.h"
#include "app/helpers/GuiThreadHop.h"
#include "app/theme/Glyphs.h"
#include "app/shell/WindowLook.h"
#include "platform/Clock.h"
#include "platform/Exception.h"
#include "tests/app/WindowTestSupport.h"
#include "tests/support/WaitUntil.h"

namespace {

using namespace Quorvel::BrightmereApp;
using Brightmere::Test::WaitUntil;

TEST(GlyphsTest, EveryGlyphNamesAnIconOfTheTheme) {
    Themes::PrepareWindowLook();
    const auto points = Themes::Glyphs::CodePoints();
    // Stops here on an empty list, with which the loop below would pass without checking anything.
    ASSERT_FALSE(points.isEmpty());
    for (char16_t point : points) {
        const QString name = Themes::Glyphs::IconName(point);
        EXPECT_TRUE(name.endsWith(QLatin1String("-symbolic"))) << int(point);
        // Shown even where the platform names no icon theme (offscreen here).
        EXPECT_TRUE(QIcon::hasThemeIcon(name)) << name.toStdString();
        // A known name is not enough: the icon must also give a picture at 16 by 16.
        EXPECT_FALSE(QIcon::fromTheme(name).pixmap(16, 16).isNull()) << name.toStdString();
    }
    EXPECT_EQ(Themes::Glyphs::IconName(QStringLiteral("x")), QString());
    EXPECT_EQ(Themes::Glyphs::IconName(QString()), QString());
}

// Keeps the lock until release is true, polling with a 1 ms timer so that the event loop runs on.
// The local `hold` owns the lock, so it is given back when the coroutine ends, after "out" is
// noted. The three references must outlive the coroutine; the name is taken by value because the
// caller's temporary does not.
QCoro::Task<> Hold(Helpers::AsyncLock& lock, QStringList& order, QString name, bool& release) {
    auto hold = co_await lock.LockAsync();
    order << name + QStringLiteral(" in");
    while (!release) {
        QTimer timer;
        timer.start(1);
        co_await timer;
    }
    order << name + QStringLiteral(" out");
}

TEST(AsyncLockTest, OneHolderAtATimeFirstComeFirstServed) {
    Helpers::AsyncLock lock;
    QStringList order;
    bool release = false;
    auto a = Hold(lock, order, QStringLiteral("a"), release);
    auto b = Hold(lock, order, QStringLiteral("b"), release);
    auto c = Hold(lock, order, QStringLiteral("c"), release);
    // By now a is in its polling loop while b and c are suspended in LockAsync, hence two waiting.
    EXPECT_EQ(order, QStringList{QStringLiteral("a in")});
    EXPECT_EQ(lock.Waiting(), 2u);
    release = true;
    ASSERT_TRUE(WaitUntil([&] { return order.size() == 6; }));
    EXPECT_EQ(order, (QStringList{"a in", "a out", "b in", "b out", "c in", "c out"}));
    // "c out" is noted in the same run of the coroutine that lets the lock go, so it is already
    // free once six entries are seen.
    EXPECT_FALSE(lock.IsHeld());
}

QCoro::Task<> HopAndRecord(QThread*& where) {
    co_await Helpers::ResumeOnGuiThread();
    where = QThread::currentThread();
}

TEST(GuiThreadHopTest, GoesOnOnTheGuiThread) {
    QThread* where = nullptr;
    auto* worker = QThread::create([&] { [[maybe_unused]] auto task = HopAndRecord(where); });
    worker->start();
    // The GUI thread is blocked in this wait, so a hop that held the worker until the GUI thread
    // answered would time out here.
    ASSERT_TRUE(worker->wait(10000));
    delete worker;
    ASSERT_TRUE(WaitUntil([&] { return where != nullptr; }));
    EXPECT_EQ(where, QCoreApplication::instance()->thread());
    // Already there: at once.
    where = nullptr;
    [[maybe_unused]] auto here = HopAndRecord(where);
    // Checked without a wait: on the GUI thread the coroutine must be finished when the call
    // returns.
    EXPECT_EQ(where, QThread::currentThread());
}

class FontsHelperTest : public Brightmere::Test::WindowTest {
protected:
    void TearDown() override {
        // The source is static, so the throwing one of a test would otherwise reach later tests.
        Helpers::FontsHelper::SetSource({});
        WindowTest::TearDown();
    }
};

TEST_F(FontsHelperTest, ListsTheInstalledFamilies) {
    auto task = Helpers::FontsHelper::GetAvailableFontFamiliesAsync();
    QStringList families = QCoro::waitFor(task);
    EXPECT_FALSE(families.isEmpty());
    // removeDuplicates returns how many entries it took out, so 0 means no family is listed twice.
    EXPECT_EQ(families.removeDuplicates(), 0);
    EXPECT_TRUE(Reports().isEmpty());
}

TEST_F(FontsHelperTest, AFailureGivesTheFallbackListAndIsReported) {
    Helpers::FontsHelper::SetSource(
        []() -> QStringList { throw Platform::IOException(QStringLiteral("fontconfig is broken")); });
    auto task = Helpers::FontsHelper::GetAvailableFontFamiliesAsync();
    const QStringList families = QCoro::waitFor(task);
    EXPECT_EQ(families, Helpers::FontsHelper::FallbackFamilies());
    EXPECT_TRUE(families.contains(QStringLiteral("DejaVu Sans")));
    EXPECT_EQ(Reports(), QStringList{QStringLiteral("Exception_FNT001")});
}

// The fake delay records the waits asked of it, and their number serves as the count of real
// switches.
class LanguageSwitchTest : public Brightmere::Test::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        delay_ = std::make_shared<Platform::FakeDelay>();
        Platform::Delay::Set(delay_);
    }
    void TearDown() override {
        Platform::Delay::Set(nullptr);
        WindowTest::TearDown();
    }
    std::shared_ptr<Platform::FakeDelay> delay_;
};

TEST_F(LanguageSwitchTest, TheLanguageInForceChangesNothing) {
    auto first = Helpers::AppLanguagesHelper::SetPrimaryOverrideLanguage(QStringLiteral("fr-FR"));
    QCoro::waitFor(first);
    EXPECT_EQ(Helpers::ApplicationLanguages::PrimaryLanguageOverride(), QStringLiteral("fr-FR"));
    EXPECT_EQ(delay_->Waits().size(), 1u); // the switch waited before it reloaded
    auto again = Helpers::AppLanguagesHelper::SetPrimaryOverrideLanguage(QStringLiteral("fr-FR"));
    QCoro::waitFor(again);
    EXPECT_EQ(delay_->Waits().size(), 1u);
    // Back to the system's language.
    auto system = Helpers::AppLanguagesHelper::SetPrimaryOverrideLanguage(QString());
    QCoro::waitFor(system);
    EXPECT_EQ(Helpers::ApplicationLanguages::PrimaryLanguageOverride(), QString());
    EXPECT_EQ(delay_->Waits().size(), 2u);
}

} // namespace
