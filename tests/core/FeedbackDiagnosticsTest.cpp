/*
 * Checks how diagnostic data for a feedback ticket is gathered and turned into text. Folder walks
 * run on a temporary tree and return a group of folder names with their file lists, while
 * telemetry collects the codes of failures met on the way. Settings are written to a store and
 * read back as text under "container.key". The remaining tests cover the rules for joining groups
 * and the text forms of time spans, sizes and booleans.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <gtest/gtest.h>

#include "core/Feedback/DiagnosticState.h"
#include "platform/AppData/SettingsStore.h"
#include "platform/Exception.h"
#include "platform/WaitFor.h"
#include "tests/core/TelemetryTestSupport.h"

using namespace Quorvel::BrightmereApp;
using namespace Quorvel::BrightmereApp::Core;
using namespace Quorvel::BrightmereApp::Core::Diagnostics;
using Platform::CompositeValue;
using Platform::SettingsValue;
using Platform::TimeSpan;

namespace {

class FeedbackDiagnosticsTest : public Brightmere::Test::TelemetryTestBase {
protected:
    void SetUp() override {
        TelemetryTestBase::SetUp();
        Telemetry::SetPrivacyMode(Enums::PrivacyMode::Full);
        // FailureCodes reads what telemetry has sent, so telemetry must be running before a walk
        // can report anything.
        Telemetry::Initialize(Enums::TelemetrySource::BackgroundTask, QStringLiteral("DiagnosticsTest"));
        root = Home().MakeDir("walk");
    }
    void TearDown() override {
        // The default locale belongs to the whole process. One test sets it to German, which would
        // otherwise change number and date texts in the tests that follow.
        QLocale::setDefault(QLocale::c());
        TelemetryTestBase::TearDown();
    }

    void MakeFile(const QString& relative) {
        const QString path = root + "/" + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        // A failed ASSERT leaves just this helper, not the test that called it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    DiagnosticGroup Walk() { return Platform::WaitFor(GetFolderStateAsync(root, QStringLiteral("Root"))); }
    std::vector<std::string> FailureCodes() {
        // Logs still waiting to be sent would be missed without the flush. The codes keep the
        // order in which they arrived.
        Telemetry::Flush();
        std::vector<std::string> out;
        for (const auto& log : Received())
            if (log["type"] == "handledError") out.push_back(log["properties"]["Code"].get<std::string>());
        return out;
    }

    QString root;
};

DiagnosticGroup Group(std::initializer_list<std::pair<QString, QString>> pairs) {
    DiagnosticGroup g;
    for (const auto& [k, v] : pairs) g.insert(k, v);
    return g;
}

} // namespace

TEST_F(FeedbackDiagnosticsTest, TheWalkListsEveryFolderDepthFirstUnderItsName) {
    MakeFile("b.jpg");
    MakeFile("A.json");
    MakeFile("Bing/2024.jpg");
    MakeFile("Bing/Thumbs/2024.small.jpg");
    MakeFile(".hidden");
    QDir().mkpath(root + "/Empty");
    // Two folders of one name holding the same files count once.
    MakeFile("Bing/Same/x.jpg");
    MakeFile("WinSpotlight/Same/x.jpg");

    // Folders are named without their path, so Thumbs stands beside Bing. Hidden files are listed
    // too. WinSpotlight holds a subfolder but no file of its own, so its list is empty like that
    // of Empty.
    DiagnosticGroup expected = Group({{"Root", R"([".hidden","A.json","b.jpg"])"},
                                      {"Bing", R"(["2024.jpg"])"},
                                      {"Same", R"(["x.jpg"])"},
                                      {"Thumbs", R"(["2024.small.jpg"])"},
                                      {"Empty", "[]"},
                                      {"WinSpotlight", "[]"}});
    EXPECT_EQ(Walk(), expected);
    EXPECT_TRUE(FailureCodes().empty());
}

TEST_F(FeedbackDiagnosticsTest, AClashBelowAFolderEndsTheWalkOfItsSubfolders) {
    MakeFile("A/Same/x.jpg");
    MakeFile("B/Same/y.jpg"); // B's walk clashes with A/Same in the root
    MakeFile("C/c.jpg");      // after the clash: not walked

    // The root keeps what it had before B.
    DiagnosticGroup walked = Walk();
    // A brought in "Same" with x.jpg, and B's result has "Same" with y.jpg. The two cannot be
    // joined, so B is dropped whole, its own row included, and the error is reported once.
    EXPECT_EQ(walked.keys(), (std::vector<QString>{"Root", "A", "Same"}));
    EXPECT_EQ(walked.at("Same"), QString(R"(["x.jpg"])"));
    EXPECT_EQ(FailureCodes(), std::vector<std::string>{"DBG003"});
}

TEST_F(FeedbackDiagnosticsTest, AFolderThatCannotBeListedGivesNoPairAndIsReported) {
    // The walk does not throw to its caller. The missing folder costs two reports, the second with
    // the code that a clash also gives.
    DiagnosticGroup walked = Platform::WaitFor(GetFolderStateAsync(root + "/missing", "Missing"));
    EXPECT_TRUE(walked.empty());
    EXPECT_EQ(FailureCodes(), (std::vector<std::string>{"DBG002", "DBG003"}));
}

TEST_F(FeedbackDiagnosticsTest, GroupsAndKeysCannotStandTwice) {
    DiagnosticData data;
    AddGroup(data, "Device", {});
    EXPECT_THROW(AddGroup(data, "Device", {}), Platform::ArgumentException);
    DiagnosticGroup g;
    // A key without a value still occupies its place, so adding it again is refused.
    AddPair(g, "Key ", std::nullopt);
    EXPECT_THROW(AddPair(g, "Key ", QString("x")), Platform::ArgumentException);

    DiagnosticGroup a = Group({{"k", "1"}, {"same", "s"}});
    // Joining accepts a key found on both sides when the values are equal and keeps it once. A
    // different value is an error, which is what ends a walk on a clash.
    EXPECT_EQ(Unite(a, Group({{"same", "s"}, {"new", "n"}})), Group({{"k", "1"}, {"same", "s"}, {"new", "n"}}));
    EXPECT_THROW(Unite(a, Group({{"same", "other"}})), Platform::ArgumentException);
}

TEST_F(FeedbackDiagnosticsTest, EveryStoredValueIsWrittenUnderItsContainer) {
    // German formatting shows which texts follow the locale: 1.25 becomes "1,25" on its own, while
    // 0.5 inside a composite stays "0.5" because that text is JSON.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Platform::AppData::SettingsStore store(Home().Root() + "/settings.db", {});
    // 3600 seconds is an offset of +01:00. The half second is lost in the plain date text but kept
    // as ".5" in the JSON form.
    const QDateTime stamp(QDate(2024, 3, 5), QTime(14, 7, 9, 500), Qt::OffsetFromUTC, 3600);
    struct Case {
        const char* container;
        const char* key;
        SettingsValue value;
        std::optional<QString> text;
    };
    // 26 hours are one day and two hours, so with 250 ms the text is "1.02:00:00.2500000". An
    // empty value keeps its key and has no text.
    const std::vector<Case> cases{
        {"GeneralSettings", "PrivacyMode", std::int32_t(2), "2"},
        {"GeneralSettings", "IsFirstRun", false, "False"},
        {"GeneralSettings", "Ticks", std::int64_t(-5000000000), "-5000000000"},
        {"GeneralSettings", "Ratio", 1.25, "1,25"},
        {"GeneralSettings", "Name", "Ünïcode \"quoted\"", "Ünïcode \"quoted\""},
        {"GeneralSettings", "Nothing", SettingsValue(), std::nullopt},
        {"BingSettings", "Markets", QStringList{"en-US", "fr-FR"}, R"(["en-US","fr-FR"])"},
        {"BingSettings", "Interval", TimeSpan(std::chrono::hours(26) + std::chrono::milliseconds(250)),
         "1.02:00:00.2500000"},
        {"BingSettings", "Size", QSizeF(1920, 1080), "1920,1080"},
        {"BingSettings", "LastSync", stamp, "05.03.24 14:07:09 +01:00"},
        {"BingSettings", "CurrentImage",
         CompositeValue{{"PictureType", std::int32_t(1)},
                        {"Title", "Dawn"},
                        {"HasNotificationHint", true},
                        {"StartDate", stamp},
                        {"Ids", QStringList{"a"}},
                        {"Ratio", 0.5}},
         R"({"PictureType":1,"Title":"Dawn","HasNotificationHint":true,"StartDate":"2024-03-05T14:07:09.5+01:00","Ids":["a"],"Ratio":0.5})"},
    };
    for (const auto& c : cases) store.Set(c.container, c.key, c.value);

    DiagnosticGroup state = GetSettingsContainerState(store);
    // Keys are expected in the order in which the values were stored, so moving a case moves its
    // expected key with it.
    std::vector<QString> keys;
    for (const auto& c : cases) keys.push_back(QString(c.container) + "." + c.key);
    EXPECT_EQ(state.keys(), keys);
    for (const auto& c : cases) EXPECT_EQ(state.at(QString(c.container) + "." + c.key), c.text) << c.key;
}

TEST(FeedbackValueTextTest, TimeSpansAndSizes) {
    struct Case {
        TimeSpan span;
        const char* text;
    };
    // Days and fraction appear just when they are not zero: 72 hours and 61 seconds give
    // "3.00:01:01". One unit is a ten-millionth of a second, hence seven decimals. The smallest
    // span has no positive counterpart in 64 bits, so its text cannot be made by negating it
    // first.
    for (const Case c : {Case{TimeSpan(0), "00:00:00"}, Case{std::chrono::seconds(3600), "01:00:00"},
                         Case{std::chrono::hours(24 * 3) + std::chrono::seconds(61), "3.00:01:01"},
                         Case{TimeSpan(1), "00:00:00.0000001"}, Case{-std::chrono::minutes(90), "-01:30:00"},
                         Case{TimeSpan::min(), "-10675199.02:48:05.4775808"}})
        EXPECT_EQ(TimeSpanText(c.span), c.text);
    EXPECT_EQ(SizeText(QSizeF(0, 0)), "0,0");
    EXPECT_EQ(BooleanText(true), "True");
}
