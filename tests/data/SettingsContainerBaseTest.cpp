/*
 * Checks the rules of SettingsContainerBase against real local and roaming databases: when a read
 * stores its default, when a write deletes, what an unreadable value gives, when a snapshot is
 * sent and how values move between the two stores. SampleContainer offers one property for each
 * kind of getter. ContainerBaseTest collects the snapshots and looks into the stores beside the
 * container, so a test can tell a default that was returned from one that was stored. Where a
 * state cannot be reached through the container, a test opens the database itself and plants a row
 * or a trigger.
 */
#include <QFile>
#include <gtest/gtest.h>

#include "data/Settings/SettingsContainerBase.h"
#include "platform/Exception.h"
#include "platform/Paths.h"
#include "platform/Sqlite.h"
#include "tests/platform/AppDataTestSupport.h"

using namespace Quorvel::BrightmereApp;
using namespace Quorvel::BrightmereApp::Data::Containers;
using Data::Enums::ApplicationDataContainerTargets;
using Platform::SettingsValue;
using Platform::AppData::ApplicationData;
using Target = ApplicationDataContainerTargets;

namespace {

// Third is 7, not 2, so a stored default cannot be mistaken for a zero or for the position in the
// list.
enum class Mode : std::int32_t { First = 0, Second = 1, Third = 7 };

// A container with every kind of getter, for the rules of the base.
class SampleContainer : public SettingsContainerBase {
public:
    // The name is the container key in both stores; Stored() and the raw SQL below repeat it and
    // have to change with it.
    SampleContainer() : SettingsContainerBase("SampleSettings") {}

    bool Flag() {
        // The callback runs when the default is written back, not on each read: on a fresh store
        // the first Flag() raises sideEffects to 1 and the second leaves it there.
        return GetRoamingCapable<bool>("Flag", true, [this] { ++sideEffects; });
    }
    void SetFlag(bool v) {
        // The write itself runs no callback, so the setter counts its side effect on its own.
        WriteRoamingCapable("Flag", SettingsEncoding<bool>::Box(v), true);
        ++sideEffects;
    }
    Mode CurrentMode() { return GetRoamingCapable<Mode>("Mode", Mode::Third); }
    void SetMode(Mode v) { WriteRoamingCapable("Mode", SettingsEncoding<Mode>::Box(v), true); }
    QString Key() { return GetRoamingCapable<QString>("Key", "auto"); }
    void SetKey(const QString& v) { WriteRoamingCapable("Key", v, true); }

    std::int32_t Stored() {
        // The default is stored by way of the setter, so whatever SetStored does also happens on
        // the first read.
        return GetLocalStoringDefault<std::int32_t>("Stored", 500, [this](std::int32_t v) { SetStored(v); });
    }
    void SetStored(std::int32_t v) { WriteLocal("Stored", v, true); }
    // Gives the default without storing it, unlike Stored().
    bool Plain() { return GetLocal<bool>("Plain", true); }
    // A missing value and a value of another type both read as an empty text.
    QString Text() { return GetLocalIfType<QString>("Text").value_or(QString()); }
    // The last argument is false here and true in the other setters: a write of Text does not mark
    // the container as changed, which the snapshot test relies on.
    void SetText(const QString& v) { WriteLocal("Text", v, false); }

    void SwitchContextualDataContainer(bool roam) {
        // Each entry names a key, a reader for its value and, for Flag, a callback for the move.
        // The readers are the ordinary getters, so a key that was never stored moves as its
        // default. A false result, as when the choice is already the wanted one, sends no
        // snapshot.
        if (MoveRoamingValues(roam, {{"Flag", [this] { return SettingsValue(Flag()); }, [this] { ++sideEffects; }},
                                     {"Mode", [this] { return SettingsEncoding<Mode>::Box(CurrentMode()); }},
                                     {"Key", [this] { return SettingsValue(Key()); }}}))
            SendTelemetryData();
    }
    void SendTelemetryData() {
        // Getters and setters run during a switch, when the values are spread over two stores; the
        // first test keeps a half-moved state out of the snapshots.
        if (IsSwitching() || !HasChanged()) return;
        Core::StringProperties p;
        p.set("IsRoamingEnabled", Platform::BooleanText(IsRoamingEnabled()));
        p.set("Flag", Platform::BooleanText(Flag()));
        // Comes after the getters, which may store a default and mark a change; once the snapshot
        // is sent, HasChanged is false again.
        TrackSnapshot("SetSettings.Sample", p);
    }

    // Raised by SetFlag, by the write-back of Flag's default and by the move of Flag.
    int sideEffects = 0;
};

class ContainerBaseTest : public Brightmere::Test::AppDataHomeTest {
protected:
    void SetUp() override {
        AppDataHomeTest::SetUp();
        // The event is static, so it is not tied to one container: snapshots from any container in
        // the process arrive here.
        subscription_ = SettingsContainerBase::SnapshotSent().Subscribe(
            [this](const QString& name, const Core::StringProperties& p, const Core::Metrics&) {
                snapshots.push_back({name, p});
            });
    }
    // Goes past the container's getters, which could store a default and so create the very key a
    // test wants to find missing.
    std::optional<SettingsValue> Stored(Target t, const QString& key) {
        auto& data = ApplicationData::Current();
        return (t == Target::Local ? data.LocalSettings() : data.RoamingSettings()).Lookup("SampleSettings", key);
    }
    std::vector<std::pair<QString, Core::StringProperties>> snapshots;
    // Declared after snapshots and so destroyed before it, while the list its handler appends to
    // still exists.
    Platform::Event<const QString&, const Core::StringProperties&, const Core::Metrics&>::Subscription subscription_;
};

} // namespace

TEST_F(ContainerBaseTest, CreatingAContainerTouchesNoStore) {
    SampleContainer c;
    EXPECT_EQ(c.ContainerName(), "SampleSettings");
    EXPECT_FALSE(c.HasChanged());
    EXPECT_FALSE(ApplicationData::Current().RoamingSettings().HasContainer("SampleSettings"));
    EXPECT_FALSE(ApplicationData::Current().LocalSettings().HasContainer("SampleSettings"));
    // Local and Roaming are the targets in use; 2 and -1 lie on either side of them.
    EXPECT_THROW(c.GetApplicationDataContainer(static_cast<Target>(2)), Platform::ArgumentOutOfRangeException);
    try {
        c.GetApplicationDataContainer(static_cast<Target>(-1));
    } catch (const Platform::ArgumentException& e) {
        EXPECT_EQ(e.ParamName(), "target");
    }
    // Asking for the container creates it, so this has to follow the HasContainer checks above.
    c.GetApplicationDataContainer(Target::Local);
    EXPECT_TRUE(ApplicationData::Current().LocalSettings().HasContainer("SampleSettings"));
}

TEST_F(ContainerBaseTest, OnAFreshStoreReadsWriteTheDefaultsTheRulesSay) {
    SampleContainer c;
    EXPECT_TRUE(c.IsRoamingEnabled());
    // Merely reading the choice stored its default, and in the roaming store.
    EXPECT_EQ(Stored(Target::Roaming, "RoamingState"), SettingsValue(true));
    EXPECT_FALSE(c.HasChanged()); // the roaming choice is not a snapshot value

    EXPECT_TRUE(c.Plain()); // local, no write-back
    EXPECT_FALSE(Stored(Target::Local, "Plain"));
    EXPECT_FALSE(c.HasChanged());

    EXPECT_EQ(c.CurrentMode(), Mode::Third); // roaming-capable: written back where it lives
    // The enumeration is stored as its int32 number, here 7 for Third.
    EXPECT_EQ(Stored(Target::Roaming, "Mode"), SettingsValue(std::int32_t(7)));
    EXPECT_FALSE(Stored(Target::Local, "Mode"));
    EXPECT_TRUE(c.HasChanged());

    EXPECT_TRUE(c.Flag());
    EXPECT_EQ(c.sideEffects, 1); // the setter's side effect runs with the write-back
    EXPECT_TRUE(c.Flag());
    EXPECT_EQ(c.sideEffects, 1);

    EXPECT_EQ(c.Stored(), 500); // local, stored through its setter
    EXPECT_EQ(Stored(Target::Local, "Stored"), SettingsValue(std::int32_t(500)));
}

TEST_F(ContainerBaseTest, ANoneValueReadsAsMissing) {
    SampleContainer c;
    c.IsRoamingEnabled();
    // Set on the store directly, because SetValue takes an empty value as a request to delete the
    // key.
    ApplicationData::Current().RoamingContainer("SampleSettings").Set("Key", SettingsValue());
    ApplicationData::Current().RoamingContainer("SampleSettings").Set("RoamingState", SettingsValue());
    EXPECT_EQ(c.Key(), "auto");
    EXPECT_EQ(Stored(Target::Roaming, "Key"), SettingsValue("auto"));
    EXPECT_EQ(Stored(Target::Roaming, "RoamingState"), SettingsValue(true));
    EXPECT_TRUE(c.HasChanged());
}

TEST_F(ContainerBaseTest, EncodingsKeepTheKindOfEachPropertyType) {
    EXPECT_EQ(SettingsEncoding<Mode>::Box(Mode::Third), SettingsValue(std::int32_t(7)));
    EXPECT_EQ(SettingsEncoding<Mode>::Unbox(SettingsValue(std::int32_t(1))), Mode::Second);
    // The kind has to match exactly: an int64 is refused even though its value 1 would fit Second.
    EXPECT_THROW(SettingsEncoding<Mode>::Unbox(SettingsValue(std::int64_t(1))), Platform::InvalidCastException);
    // A float is stored as a double. 24.5 and 2.0 have exact binary forms, so plain equality is
    // enough here.
    EXPECT_EQ(SettingsEncoding<float>::Box(24.5f), SettingsValue(24.5));
    EXPECT_EQ(SettingsEncoding<float>::Unbox(SettingsValue(2.0)), 2.0f);
    EXPECT_TRUE(SettingsEncoding<float>::Holds(SettingsValue(2.0)));
    // Holds asks for the kind and converts nothing: a number is not taken as a text.
    EXPECT_FALSE(SettingsEncoding<QString>::Holds(SettingsValue(2.0)));
    EXPECT_TRUE(SettingsEncoding<QSizeF>::Holds(SettingsValue(QSizeF(1, 1))));
}

// An empty value, an empty text, a blank text under trim and an invalid date delete the key.
// False, zero, an empty list, an empty composite and a zero size are values like any other and are
// stored.
TEST_F(ContainerBaseTest, TheWriteRuleStoresOrDeletes) {
    struct Case {
        const char* name;
        SettingsValue value;
        // Decides whether a text of blanks counts as empty. It does not shorten what is stored: "
        // x " keeps both blanks.
        bool trim;
        bool stored;
    };
    const std::vector<Case> cases{
        {"none", SettingsValue(), true, false},
        {"empty text", QString(""), false, false},
        {"blank text trimmed", QString("  "), true, false},
        {"blank text untrimmed", QString("  "), false, true},
        {"text", QString(" x "), true, true},
        {"false", false, true, true},
        {"zero", std::int32_t(0), true, true},
        {"empty list", QStringList{}, true, true},
        {"empty composite", Platform::CompositeValue{}, true, true},
        {"zero size", QSizeF(0, 0), true, true},
        {"no date", QDateTime(), true, false},
        {"date", QDateTime::fromMSecsSinceEpoch(0, Qt::UTC), true, true},
    };
    SampleContainer c;
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // An earlier value makes the deletion visible; without it, a write that did nothing would
        // also read as missing.
        c.SetValue(Target::Local, "k", QString("before"), true);
        c.SetValue(Target::Local, "k", tc.value, tc.trim);
        auto read = c.GetValue(Target::Local, "k");
        if (tc.stored) {
            ASSERT_TRUE(read.has_value());
            EXPECT_EQ(*read, tc.value); // stored as given, not trimmed
        } else {
            EXPECT_FALSE(read.has_value());
        }
    }
}

TEST_F(ContainerBaseTest, ABlankTextDeletesTheKeySoTheDefaultComesBack) {
    SampleContainer c;
    c.SetKey("best");
    EXPECT_EQ(c.Key(), "best");
    c.SetKey("   ");
    EXPECT_FALSE(Stored(Target::Roaming, "Key"));
    // Clears the mark left by SetKey, so that the one checked below can come only from writing the
    // default back.
    c.SetHasChanged(false);
    EXPECT_EQ(c.Key(), "auto");
    EXPECT_EQ(Stored(Target::Roaming, "Key"), SettingsValue("auto"));
    EXPECT_TRUE(c.HasChanged());
}

// A value that cannot be read as its setting's type, stored by another
// program, an older release or a damaged write.
TEST_F(ContainerBaseTest, AStoredValueThatCannotBeReadGivesTheDefaultAndStaysAsItIs) {
    // 100000 opening brackets and as many closing ones: a reader that calls itself for each level
    // would run out of stack on it.
    const QString deep = QString(100000, QLatin1Char('[')) + QString(100000, QLatin1Char(']'));
    struct Case {
        const char* name;
        const char* store; // "local" or "roaming"
        const char* key;
        // The row as it is in the database: a type code and its column.
        std::int64_t type;
        QVariant column;
        // Calls the getter under test and holds the expectation itself, so each row can name its
        // own default.
        std::function<void(SampleContainer&)> readsDefault;
    };
    // Each row pairs a type code with a column that the getter cannot take. The enumeration row
    // stores 1, the number of Second, under the 64-bit code and still reads as Third: a wrong kind
    // is not converted, even when the number would fit.
    const std::vector<Case> cases{
        {"a text for a Boolean", "roaming", "Flag", 5, "True", [](auto& c) { EXPECT_TRUE(c.Flag()); }},
        {"a 64-bit number for an enumeration", "roaming", "Mode", 3, 1,
         [](auto& c) { EXPECT_EQ(c.CurrentMode(), Mode::Third); }},
        {"a text for a number", "local", "Stored", 5, "500", [](auto& c) { EXPECT_EQ(c.Stored(), 500); }},
        {"a number for a Boolean", "local", "Plain", 2, 0, [](auto& c) { EXPECT_TRUE(c.Plain()); }},
        {"a number for a text", "local", "Text", 2, 3, [](auto& c) { EXPECT_EQ(c.Text(), QString()); }},
        {"an unknown type code", "local", "Stored", 99, 1, [](auto& c) { EXPECT_EQ(c.Stored(), 500); }},
        {"a Boolean that is neither 0 nor 1", "roaming", "Flag", 1, 7, [](auto& c) { EXPECT_TRUE(c.Flag()); }},
        {"a record nested 100 000 deep", "local", "Text", 10, deep, [](auto& c) { EXPECT_EQ(c.Text(), QString()); }},
        {"a 64-bit number for the roaming choice", "roaming", "RoamingState", 3, 0,
         [](auto& c) { EXPECT_TRUE(c.IsRoamingEnabled()); }},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // The connections are closed before the files go; an open one would keep working on the
        // deleted file and the next case would not start fresh.
        ApplicationData::CloseCurrent();
        for (const char* file : {"/local.db", "/roaming.db"}) QFile::remove(Platform::Paths::ConfigDir() + file);
        SampleContainer c;
        // SetText creates the local database and SetKey the roaming one, so the raw INSERT below
        // finds its table in either.
        c.SetText("kept"); // both stores exist, with the container
        c.SetKey("kept");
        {
            // The block ends this connection before the container reads, so the planted row is
            // complete by then.
            Platform::Sqlite::Database raw(Platform::Paths::ConfigDir() + "/" + tc.store + ".db");
            auto insert = raw.Prepare("INSERT OR REPLACE INTO settings(container, key, type, value) "
                                      "VALUES('SampleSettings', ?1, ?2, ?3)");
            insert.Bind(1, QString(tc.key)).Bind(2, tc.type);
            // The column keeps its own SQLite kind, integer or text, because the mismatch between
            // code and column is part of what some rows test.
            if (tc.column.typeId() == QMetaType::Int) insert.Bind(3, std::int64_t(tc.column.toInt()));
            else insert.Bind(3, tc.column.toString());
            insert.Run();
        }
        // Describes both databases as key, type code and value length. The length stands in for
        // the value, so the nested record does not fill a failure message with 200000 brackets.
        const auto rows = [] {
            QStringList all;
            for (const char* file : {"/local.db", "/roaming.db"}) {
                Platform::Sqlite::Database raw(Platform::Paths::ConfigDir() + file);
                auto s = raw.Prepare("SELECT key, type, length(value) FROM settings ORDER BY key");
                while (s.Step()) all << s.Text(0) + ":" + QString::number(s.Int64(1)) + ":" + s.Text(2);
            }
            return all;
        };
        const QStringList before = rows();
        // SetKey above marked a change; cleared here, the flag shows whether the failed read marks
        // one.
        c.SetHasChanged(false);
        tc.readsDefault(c);
        tc.readsDefault(c); // once more: said once, still the default
        EXPECT_EQ(rows(), before); // nothing written back over it
        EXPECT_FALSE(c.HasChanged());
    }
}

TEST_F(ContainerBaseTest, SnapshotsAreSentOnlyAfterAChange) {
    SampleContainer c;
    c.SendTelemetryData();
    EXPECT_TRUE(snapshots.empty());
    c.SetText("not marked");
    c.SendTelemetryData();
    EXPECT_TRUE(snapshots.empty());
    c.SetMode(Mode::Second);
    c.SendTelemetryData();
    // The first call reset the change mark, so this one sends nothing and the count stays at one.
    c.SendTelemetryData();
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_EQ(snapshots[0].first, "SetSettings.Sample");
    EXPECT_EQ(snapshots[0].second.value("IsRoamingEnabled"), "True");
    EXPECT_FALSE(c.HasChanged());
}

TEST_F(ContainerBaseTest, SwitchingMovesTheRoamingValuesAndSendsOneSnapshot) {
    SampleContainer c;
    c.SetFlag(false);
    c.SetMode(Mode::Second);
    c.SetStored(3); // local-only: never moves
    // Sends and drops the snapshot owed to the setters, so that the counts below belong to the
    // switch.
    c.SendTelemetryData();
    snapshots.clear();
    c.sideEffects = 0;

    c.SwitchContextualDataContainer(false); // Key is read with its default on the way
    EXPECT_FALSE(c.IsRoamingEnabled());
    EXPECT_EQ(Stored(Target::Roaming, "RoamingState"), SettingsValue(false));
    for (const char* key : {"Flag", "Mode", "Key"}) {
        EXPECT_FALSE(Stored(Target::Roaming, key)) << key;
        EXPECT_TRUE(Stored(Target::Local, key)) << key;
    }
    EXPECT_FALSE(c.Flag());
    EXPECT_EQ(c.CurrentMode(), Mode::Second);
    EXPECT_EQ(c.Key(), "auto");
    EXPECT_EQ(Stored(Target::Local, "Stored"), SettingsValue(std::int32_t(3)));
    EXPECT_FALSE(Stored(Target::Roaming, "Stored"));
    // The move ran Flag's callback once. Reading Flag added nothing, as it was stored in either
    // part.
    EXPECT_EQ(c.sideEffects, 1);
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_EQ(snapshots[0].second.value("IsRoamingEnabled"), "False");
    EXPECT_FALSE(c.IsSwitching());

    // The same choice again does nothing.
    c.SwitchContextualDataContainer(false);
    EXPECT_EQ(snapshots.size(), 1u);

    // And back.
    c.SwitchContextualDataContainer(true);
    // Second is stored as 1; the value made the trip to the local store and back unchanged.
    EXPECT_EQ(Stored(Target::Roaming, "Mode"), SettingsValue(std::int32_t(1)));
    EXPECT_FALSE(Stored(Target::Local, "Mode"));
    // No setter ran since the last snapshot, so the switch itself must have marked the change.
    EXPECT_EQ(snapshots.size(), 2u);
}

TEST_F(ContainerBaseTest, SettingTheChoiceDirectlyMovesNothing) {
    SampleContainer c;
    c.SetMode(Mode::Second);
    c.SetIsRoamingEnabled(false);
    EXPECT_EQ(Stored(Target::Roaming, "Mode"), SettingsValue(std::int32_t(1)));
    EXPECT_EQ(c.CurrentMode(), Mode::Third); // the local part has none: its default
    // Reading Mode stored its default in the local part, while the roaming part still holds 1.
    // That is why turning the choice back gives Second again.
    EXPECT_EQ(Stored(Target::Local, "Mode"), SettingsValue(std::int32_t(7)));
    c.SetIsRoamingEnabled(true);
    EXPECT_EQ(c.CurrentMode(), Mode::Second);
}

namespace {
// One way for a switch to break: a trigger in one of the databases makes a single write or delete
// fail.
struct Failure {
    const char* name;
    bool fromRoaming;  // the direction of the switch
    const char* store; // the database whose write fails
    const char* trigger;
    bool switched; // whether the choice has flipped when the failure reaches the caller
};
// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const Failure& f, std::ostream* os) { *os << f.name; }
} // namespace

class SwitchFailureTest : public ContainerBaseTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(SwitchFailureTest, AFailureHalfWayLosesNothing) {
    const Failure f = GetParam();
    SampleContainer c;
    // Set before the values are written, so that they land in the part the switch starts from.
    c.SetIsRoamingEnabled(f.fromRoaming);
    // The three values differ from their defaults true, Third and "auto". A lost value would read
    // as its default and so be noticed.
    c.SetFlag(false);
    c.SetMode(Mode::Second);
    c.SetKey("best");
    c.SendTelemetryData();
    snapshots.clear();
    {
        Platform::Sqlite::Database raw(Platform::Paths::ConfigDir() + "/" + f.store + ".db");
        // A trigger is part of the database's schema, so it outlives this connection and also
        // fires for the container's writes.
        raw.Exec(f.trigger);
    }

    EXPECT_THROW(c.SwitchContextualDataContainer(!f.fromRoaming), Platform::Exception);
    EXPECT_FALSE(c.IsSwitching());
    EXPECT_EQ(c.IsRoamingEnabled(), f.switched ? !f.fromRoaming : f.fromRoaming);
    // Every value reads as it was, from whichever part is in use now.
    EXPECT_FALSE(c.Flag());
    EXPECT_EQ(c.CurrentMode(), Mode::Second);
    EXPECT_EQ(c.Key(), "best");
    // The part in use holds them all.
    const Target inUse = c.IsRoamingEnabled() ? Target::Roaming : Target::Local;
    // Looks in the store itself: the getters alone do not show which part a value came from.
    for (const char* key : {"Flag", "Mode", "Key"}) EXPECT_TRUE(Stored(inUse, key)) << key;
    // Later snapshots are not silenced.
    c.SetMode(Mode::First);
    // If the failure had left the container in its switching state, SendTelemetryData would return
    // early and the list would stay empty.
    c.SendTelemetryData();
    EXPECT_FALSE(snapshots.empty());
}

// The choice lives in the roaming database, which decides the expected outcome. In the last row
// the values and the choice are already there when the removal from the local store fails, so the
// choice has flipped. In the other rows the failure comes before that. GoogleTest builds test
// names from the last function, so the names may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Steps, SwitchFailureTest,
    ::testing::Values(Failure{"ToLocalWritingTheNewPart", true, "local",
                              "CREATE TRIGGER fail BEFORE INSERT ON settings WHEN NEW.key = 'Mode' "
                              "BEGIN SELECT RAISE(ABORT, 'injected'); END",
                              false},
                      Failure{"ToLocalRemovingTheOldPart", true, "roaming",
                              "CREATE TRIGGER fail BEFORE DELETE ON settings WHEN OLD.key = 'Key' "
                              "BEGIN SELECT RAISE(ABORT, 'injected'); END",
                              false},
                      Failure{"ToRoamingWritingTheNewPart", false, "roaming",
                              "CREATE TRIGGER fail BEFORE INSERT ON settings WHEN NEW.key = 'Key' "
                              "BEGIN SELECT RAISE(ABORT, 'injected'); END",
                              false},
                      Failure{"ToRoamingRemovingTheOldPart", false, "local",
                              "CREATE TRIGGER fail BEFORE DELETE ON settings WHEN OLD.key = 'Flag' "
                              "BEGIN SELECT RAISE(ABORT, 'injected'); END",
                              true}),
    [](const ::testing::TestParamInfo<Failure>& info) { return std::string(info.param.name); });
