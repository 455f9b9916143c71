/*
 * Puts fakes behind the static hooks of the picture loaders, the provider factory and the
 * wallpaper settings, then notes what passes through them. A settings record becomes a FakePicture
 * through the load action, and a picture type becomes a FakeProvider through the factory.
 * Providers hand out clones of what the test placed in ProviderScript. Pictures write small marker
 * files holding their own names, so the bytes that reach the desktop tell which file was applied.
 * Journal and script are statics shared by the whole process: the fixture empties them in SetUp,
 * and TearDown takes the hooks out again.
 */
#pragma once
#include <type_traits>
// Pictures, providers and a desktop for the tests of applying pictures. The
// pictures live in the settings as records, so every read of a container
// gives a new object: what they are asked goes to one journal for the test.
#include <QDir>
#include <QFile>
#include <QStringList>
#include <map>
#include <memory>

#include "data/Pictures/PictureLoader.h"
#include "data/Settings/SettingsEvents.h"
#include "imaging/helpers/PictureProviderSettingsHelper.h"
#include "imaging/pictures/PictureBase.h"
#include "imaging/pictures/PictureLoader.h"
#include "imaging/providers/BingPictureProvider.h"
#include "imaging/providers/LocalPictureProvider.h"
#include "imaging/providers/ProviderLock.h"
#include "imaging/providers/WinSpotlightPictureProvider.h"
#include "platform/Clock.h"
#include "platform/Exception.h"
#include "platform/Paths.h"
#include "platform/WaitFor.h"
#include "platform/Wallpaper/UserProfilePersonalizationSettings.h"
#include "tests/imaging/ImagingTestPictures.h"
#include "tests/imaging/PictureKindsSupport.h"
#include "tests/support/RecordingWallpaperBackend.h"

// GoogleTest finds this through the namespace of the argument, and Qt's list type is in the global
// one, so the function has to stand outside Brightmere::Test. A failed comparison then prints a
// list as [a | b].
inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '[' << list.join(QStringLiteral(" | ")).toStdString() << ']';
}

namespace Brightmere::Test {

namespace BA = Quorvel::BrightmereApp;

// What the pictures and providers were asked, in order.
class Journal {
public:
    // The list is a function-local static handed out by reference: Add() appends to it and SetUp
    // clears it in place. It outlives a test, so without that clearing a test would see the
    // entries of the one before.
    static QStringList& Entries() {
        static QStringList entries;
        return entries;
    }
    static void Add(const QString& entry) { Entries() << entry; }
    // Keeps the order of the journal. With "current bing 0", "find a.jpg" and "current bing 1"
    // noted, the prefix "current" gives the first and the third.
    static QStringList With(const QString& prefix) {
        QStringList out;
        for (const QString& e : Entries())
            if (e.startsWith(prefix)) out << e;
        return out;
    }
};

// Three digits in the order given: true, false, true becomes "101". The pictures pass size,
// overlay and force in that order, whatever the order of their own parameters.
inline QString Flags(bool a, bool b, bool c) { return QStringLiteral("%1%2%3").arg(int(a)).arg(int(b)).arg(int(c)); }

// Whole numbers print without a decimal point, so 1920 by 1080 becomes "1920x1080" in the journal.
inline QString Size(const QSizeF& s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); }

// Whether the source's provider lock is free (nobody here or elsewhere holds it).
inline bool ProviderLockIsFree(BA::Data::Pictures::PictureType type) {
    // The probe is a semaphore of its own, tied to the source's lock by name alone, so it sees a
    // holder whichever object took the lock.
    BA::Core::Threading::SafeSemaphore probe(BA::Imaging::Providers::ProviderLock(type).Name());
    // A wait of zero asks without blocking: true means the probe got the lock at once, false that
    // somebody holds it.
    return BA::Platform::WaitFor(probe.WaitOneAsync(0));
}

// A picture whose fitted files are "<stem>.b.jpg" and "<stem>.l.jpg" in its
// source's folder. It makes them when asked to bring its files up to date,
// unless told it cannot (offline); it can also be told to fail.
class FakePicture : public BA::Imaging::Pictures::PictureBase {
protected:
    BA::Data::Pictures::PictureType type_;

public:
    using Type = BA::Data::Pictures::PictureType;
    using FilePtr = BA::Platform::Storage::StorageFilePtr;

    // Both dates start at the present moment by Qt's own clock, while FakeBingPicture measures its
    // age against Platform::Clock. A test that moves the latter changes the picture's age as well.
    FakePicture(Type type, QString name) : type_(type), fileName(std::move(name)) {
        startDate_ = endDate_ = QDateTime::currentDateTime();
    }
    // Reads back the keys that Save() writes, so a picture loaded from the settings keeps the
    // behaviour the test gave it. The record is dereferenced without a check: the load action of
    // the fixture turns an absent one into null before it gets here.
    explicit FakePicture(const std::optional<BA::Platform::CompositeValue>& data)
        : PictureBase(data), type_(StoredPictureType(*data)), fileName(data->at(QStringLiteral("FileName")).toString()),
          blankFittedNames(data->at(QStringLiteral("BlankFitted")).toBool()),
          canMakeFiles(data->at(QStringLiteral("CanMakeFiles")).toBool()),
          fails(data->at(QStringLiteral("Fails")).toBool()) {}

    QString fileName;
    // When set, every write of a picture's files while its source's provider
    // lock is free is noted as "unlocked <file name>".
    static inline bool noteUnlockedWrites = false;
    // Makes both fitted names empty. MakeFiles() then writes the picture's own file alone, and the
    // two fitted getters give null.
    bool blankFittedNames = false;
    // When false, a request to make files is still noted but ends in null rather than an
    // exception.
    bool canMakeFiles = true;
    // When true, the requests that would make files throw after noting themselves. It is tested
    // before canMakeFiles, so it wins when both are set.
    bool fails = false;

    // Handed out by reference so that a test can age the picture: a start nine days back makes a
    // FakeBingPicture expired.
    QDateTime& Start() { return startDate_; }
    QDateTime& End() { return endDate_; }

    // Cuts at the first dot, not the last: "a.jpg" gives "a", and so does "a.x.jpg". Names that
    // differ only after the first dot would therefore share their fitted files.
    QString Stem() const { return fileName.section(u'.', 0, 0); }
    Type PictureType() const override { return type_; }
    QString FileName() const override { return fileName; }
    QString BackgroundFileName() const override {
        return blankFittedNames ? QString() : Stem() + QStringLiteral(".b.jpg");
    }
    QString LockscreenFileName() const override {
        return blankFittedNames ? QString() : Stem() + QStringLiteral(".l.jpg");
    }
    QString PreviewFileName() const override { return {}; }
    QString PreviewBackgroundFileName() const override { return {}; }
    QString PreviewLockscreenFileName() const override { return {}; }
    QString ToastPreviewFileName() const override { return {}; }
    QString TileWidePreviewFileName() const override { return {}; }
    QString TileSquarePreviewFileName() const override { return {}; }
    QUrl TileWidePreviewUri() const override { return {}; }
    QUrl TileSquarePreviewUri() const override { return {}; }
    QUrl ToastPreviewUri() const override { return {}; }
    QUrl PreviewUri() const override { return {}; }
    // The .test domain is reserved for testing, so the address belongs to no real host.
    QUrl PictureUri() const override { return QUrl(QStringLiteral("https://pictures.test/") + fileName); }
    std::optional<BA::Data::Pictures::PictureFormat> Format() const override { return std::nullopt; }
    // Local leaves the switch for the final return. With no default label, a compiler can warn
    // when a new type has no case here.
    QString RootDirectoryPath() const override {
        switch (type_) {
        case Type::Bing: return QStringLiteral("Bing");
        case Type::WindowsSpotlight: return QStringLiteral("WinSpotlight");
        case Type::Local: break;
        }
        return QStringLiteral("LocalPic");
    }
    QString Folder() const { return BA::Platform::Paths::LocalFolder() + u'/' + RootDirectoryPath(); }
    std::shared_ptr<BA::Data::Pictures::IPictureProvider> Provider() const override;

    // Looks the file up and does not make it: the answer is null until MakeFiles() has run, and
    // also when the name is blank.
    QCoro::Task<FilePtr> GetBackgroundFileAsync() override { co_return Existing(BackgroundFileName()); }
    QCoro::Task<FilePtr> GetLockscreenFileAsync() override { co_return Existing(LockscreenFileName()); }
    QCoro::Task<QImage> GetWriteableBitmapAsync(BA::Core::Enums::NetworkConstraint) override { co_return QImage(); }

    // The base record comes first because it carries the type, which the load action reads to
    // choose the class. A new field that must survive a reload needs a line here and one in the
    // constructor that takes a record.
    BA::Platform::CompositeValue Save() const override {
        auto data = PictureBase::Save();
        data.set(QStringLiteral("FileName"), fileName);
        data.set(QStringLiteral("BlankFitted"), blankFittedNames);
        data.set(QStringLiteral("CanMakeFiles"), canMakeFiles);
        data.set(QStringLiteral("Fails"), fails);
        return data;
    }
    QCoro::Task<FilePtr> InitializeLocalCacheAsync(std::shared_ptr<BA::Platform::Storage::StorageFolder>, bool force,
                                                   bool bySize, bool byOverlay) override {
        // The force flag comes first among the parameters but last in the entry, to match "update"
        // below. A forced call with the other two off reads "init a.jpg 001 at 1920x1080" on a
        // display of that size.
        Journal::Add(QStringLiteral("init %1 %2 at %3")
                         .arg(fileName, Flags(bySize, byOverlay, force), Size(OptimalPictureSize())));
        // Thrown inside a coroutine, so it reaches whoever awaits the task. The entry above is
        // already written by then, and a test can see that the attempt was made.
        if (fails) throw BA::Platform::IOException(QStringLiteral("The picture's files cannot be made."));
        co_return canMakeFiles ? MakeFiles() : nullptr;
    }
    using PictureBase::InitializeLocalCacheAsync;
    // Leaves neither files nor a journal entry, so a test cannot observe this call through the
    // fake.
    void UpdateCacheIfNeeded() override {}
    QCoro::Task<FilePtr> UpdateCacheIfNeededAsync() override {
        // A word of its own, so the journal tells this overload without flags from the one below.
        Journal::Add(QStringLiteral("refresh ") + fileName);
        if (fails) throw BA::Platform::IOException(QStringLiteral("The picture's files cannot be made."));
        co_return canMakeFiles ? MakeFiles() : nullptr;
    }
    QCoro::Task<FilePtr> UpdateCacheIfNeededAsync(bool bySize, bool byOverlay, bool force) override {
        // The size is asked of the picture at the moment of the call, which shows whether a new
        // display size was in place before the update ran.
        Journal::Add(QStringLiteral("update %1 %2 at %3")
                         .arg(fileName, Flags(bySize, byOverlay, force), Size(OptimalPictureSize())));
        if (fails) throw BA::Platform::IOException(QStringLiteral("The picture's files cannot be made."));
        co_return canMakeFiles ? MakeFiles() : nullptr;
    }
    // Copies the dates and flags too. A clone and its source are independent afterwards.
    std::shared_ptr<IPicture> Clone() const override { return std::make_shared<FakePicture>(*this); }
    QCoro::Task<bool> FindLocalFileCopyAsync() override {
        Journal::Add(QStringLiteral("find ") + fileName);
        // No local copy is found, so the caller has to go on to its next way of getting the
        // picture.
        co_return false;
    }
    void ClearExportInSettings() override {}
    QCoro::Task<bool> ExportAsync() override { co_return false; }
    QCoro::Task<bool> ExportAsync(FilePtr) override { co_return false; }
    QString ToastTitleIdentifierName() const override { return {}; }
    QString SharingTitle() const override { return {}; }
    QString AltIdentifierName() const override { return {}; }

    // The picture's own file and its fitted files, in its source's folder.
    FilePtr MakeFiles() const {
        // Probes at the moment of writing: if the caller holds the source's lock, the probe fails
        // and nothing is noted. The flag is static, so it covers clones and reloaded pictures too,
        // and it keeps its value until it is set back.
        if (noteUnlockedWrites && ProviderLockIsFree(type_)) Journal::Add(QStringLiteral("unlocked ") + fileName);
        QDir().mkpath(Folder());
        for (const QString& name : {fileName, BackgroundFileName(), LockscreenFileName()}) {
            // A blank name would make the path that of the folder itself.
            if (name.isEmpty()) continue;
            QFile f(Folder() + u'/' + name);
            f.open(QIODevice::WriteOnly);
            // The content is the file's own name. DesktopCalls() relies on this to tell "a.b.jpg"
            // from "a.l.jpg".
            f.write(name.toUtf8());
        }
        return Existing(fileName);
    }
    FilePtr Existing(const QString& name) const {
        // The test for an empty name is needed because the path would then be the folder, which
        // does exist and would come back as a file.
        if (name.isEmpty() || !QFile::exists(Folder() + u'/' + name)) return nullptr;
        return std::make_shared<BA::Platform::Storage::StorageFile>(Folder() + u'/' + name);
    }
};

// A daily-archive picture; past eight days the archive no longer has it.
class FakeBingPicture final : public FakePicture, public virtual BA::Data::Pictures::IBingPicture {
public:
    using FakePicture::FakePicture;
    QString Market() const override { return QStringLiteral("en-US"); }
    // The comparison is strict: a picture that started on 1 March at noon is still available on 9
    // March at noon and gone just after.
    bool IsExpiredAndNotAvailable() const override { return startDate_.addDays(8) < BA::Platform::Clock::Now(); }
    // Without this override a clone would be a plain FakePicture and no longer an IBingPicture.
    std::shared_ptr<IPicture> Clone() const override { return std::make_shared<FakeBingPicture>(*this); }
};

// What the providers hand out, per source.
struct ProviderScript {
    static ProviderScript& Get() {
        static ProviderScript script;
        return script;
    }
    // A source with no entry, or with a null one, gives no picture. "previous" answers
    // GetPictureAsync() whatever direction is asked.
    std::map<BA::Data::Pictures::PictureType, std::shared_ptr<BA::Data::Pictures::IPicture>> current, previous;
};

inline QString TypeName(BA::Data::Pictures::PictureType type) {
    switch (type) {
    case BA::Data::Pictures::PictureType::Bing: return QStringLiteral("bing");
    case BA::Data::Pictures::PictureType::WindowsSpotlight: return QStringLiteral("spotlight");
    case BA::Data::Pictures::PictureType::Local: break;
    }
    return QStringLiteral("local");
}

// Lays the journal and the script over a real provider class. What is not overridden here still
// runs the real code, and the online fakes below use that for their refresh.
template <typename Base>
class FakeProvider : public Base {
public:
    using Type = BA::Data::Pictures::PictureType;
    // The two requires clauses exclude each other, so one constructor is left for a given base.
    // Without them the same constructor would be declared twice.
    explicit FakeProvider(Type type) requires std::is_default_constructible_v<Base> : type_(type) {}
    // The local provider is made for a target; the fake answers for itself.
    explicit FakeProvider(Type type) requires(!std::is_default_constructible_v<Base>)
        : Base(BA::Data::Enums::PersonalizationTarget::Background), type_(type) {}
    void Dispose() override { Journal::Add(QStringLiteral("dispose ") + TypeName(type_)); }
    Type PictureType() const override { return type_; }
    // Says true even when the script holds no previous picture, so a test can lead the caller to
    // ask and get null.
    bool IsPreviousPictureAvailable() const override { return true; }
    bool IsNextPictureAvailable() const override { return false; }
    QCoro::Task<std::shared_ptr<BA::Data::Pictures::IPicture>> GetCurrentPictureAsync() override {
        // Goes through the overload with a flag, so the lock is taken once and one entry, "current
        // bing 0", is written.
        auto current = GetCurrentPictureAsync(false);
        co_return co_await std::move(current);
    }
    QCoro::Task<std::shared_ptr<BA::Data::Pictures::IPicture>> GetCurrentPictureAsync(bool force) override {
        // The semaphore lives in the coroutine's frame until the picture has been picked. It is
        // tried before the entry is written, so a note that the lock was taken stands ahead of its
        // "current" entry.
        BA::Core::Threading::SafeSemaphore road(BA::Imaging::Providers::ProviderLock(type_).Name());
        TakeRoadLock(road);
        Journal::Add(QStringLiteral("current %1 %2").arg(TypeName(type_)).arg(int(force)));
        co_return Pick(ProviderScript::Get().current);
    }
    QCoro::Task<std::shared_ptr<BA::Data::Pictures::IPicture>>
    GetPictureAsync(BA::Data::Pictures::PictureProviderDirection, bool, BA::Core::Enums::NetworkConstraint) override {
        BA::Core::Threading::SafeSemaphore road(BA::Imaging::Providers::ProviderLock(type_).Name());
        TakeRoadLock(road);
        Journal::Add(QStringLiteral("previous ") + TypeName(type_));
        co_return Pick(ProviderScript::Get().previous);
    }
    QCoro::Task<> CleanCacheAsync(Type type) override {
        // Notes the type that was asked for, which need not be the provider's own. No file is
        // deleted.
        Journal::Add(QStringLiteral("clean ") + TypeName(type));
        co_return;
    }
    QCoro::Task<bool> CheckAvailabilityAsync() override { co_return true; }

protected:
    // The road's lock, held until the road returns. A real road finding it
    // taken waits out its time-out; the fake notes it at once.
    void TakeRoadLock(BA::Core::Threading::SafeSemaphore& road) const {
        // A failed attempt does not stop the road: the picture is still handed out, and the test
        // learns of the held lock from the journal instead of a long wait.
        if (!BA::Platform::WaitFor(road.WaitOneAsync(0)))
            Journal::Add(QStringLiteral("road %1 found its lock taken").arg(TypeName(type_)));
    }
    std::shared_ptr<BA::Data::Pictures::IPicture>
    Pick(const std::map<Type, std::shared_ptr<BA::Data::Pictures::IPicture>>& from) const {
        const auto it = from.find(type_);
        // A clone per call, so what the caller does to the picture does not reach the script or a
        // later pick.
        return it == from.end() || !it->second ? nullptr : it->second->Clone();
    }
    Type type_;
};

// Notes the refresh and then runs the real one. The entry comes first and so precedes whatever the
// refresh asks of the pictures.
class FakeBingProvider final : public FakeProvider<BA::Imaging::Providers::BingPictureProvider> {
public:
    FakeBingProvider() : FakeProvider(Type::Bing) {}
    QCoro::Task<> UpdateLocalCacheAsync(QSizeF size) override {
        Journal::Add(QStringLiteral("provider bing ") + Size(size));
        auto base = BingPictureProvider::UpdateLocalCacheAsync(size);
        co_await std::move(base);
    }
};

// Does for Spotlight what the Bing fake does. The method to override has no "Async" in its name
// here, though it is awaited all the same.
class FakeSpotlightProvider final : public FakeProvider<BA::Imaging::Providers::WinSpotlightPictureProvider> {
public:
    FakeSpotlightProvider() : FakeProvider(Type::WindowsSpotlight) {}
    QCoro::Task<> UpdateLocalCache(QSizeF size) override {
        Journal::Add(QStringLiteral("provider spotlight ") + Size(size));
        auto base = WinSpotlightPictureProvider::UpdateLocalCache(size);
        co_await std::move(base);
    }
};

using FakeLocalProvider = FakeProvider<BA::Imaging::Providers::LocalPictureProvider>;

// An online source's display-size refresh on a provider of its own.
inline QCoro::Task<> RefreshBing(QSizeF size) {
    // The provider lives in this coroutine's frame and so outlasts the refresh it awaits.
    // Returning the task directly would destroy the provider as soon as that task was suspended.
    FakeBingProvider provider;
    co_await provider.UpdateLocalCacheAsync(size);
}

inline QCoro::Task<> RefreshSpotlight(QSizeF size) {
    FakeSpotlightProvider provider;
    co_await provider.UpdateLocalCache(size);
}

// Gives a new provider on each call. Nothing is lost by that, since the script and the journal
// live outside the providers.
inline std::shared_ptr<BA::Data::Pictures::IPictureProvider> MakeFakeProvider(BA::Data::Pictures::PictureType type) {
    switch (type) {
    case BA::Data::Pictures::PictureType::Bing: return std::make_shared<FakeBingProvider>();
    case BA::Data::Pictures::PictureType::WindowsSpotlight: return std::make_shared<FakeSpotlightProvider>();
    case BA::Data::Pictures::PictureType::Local: break;
    }
    return std::make_shared<FakeLocalProvider>(type);
}

// Defined down here because MakeFakeProvider() needs the provider fakes, which come after
// FakePicture.
inline std::shared_ptr<BA::Data::Pictures::IPictureProvider> FakePicture::Provider() const {
    return MakeFakeProvider(type_);
}

// A home with the fakes installed, a recording desktop, and the targets'
// announcements collected.
class PersonalizationTest : public ImagingTest {
protected:
    using Target = BA::Data::Enums::PersonalizationTarget;
    using Type = BA::Data::Pictures::PictureType;

    void SetUp() override {
        ImagingTest::SetUp();
        Journal::Entries().clear();
        ProviderScript::Get() = {};
        // Chooses the class from the type stored in the record, as Picture() does from its
        // argument, so a picture has the same class before it is saved and after it is read back.
        auto load = [](const std::optional<BA::Platform::CompositeValue>& data)
            -> std::shared_ptr<BA::Data::Pictures::IPicture> {
            if (!data) return nullptr;
            if (BA::Imaging::Pictures::PictureBase::StoredPictureType(*data) == Type::Bing)
                return std::make_shared<FakeBingPicture>(data);
            return std::make_shared<FakePicture>(data);
        };
        BA::Data::Pictures::PictureLoader::LoadPictureAction = load;
        BA::Data::Pictures::PictureLoader::LoadTypedPictureAction =
            [load](const std::optional<BA::Platform::CompositeValue>& data, Type type) {
                auto picture = load(data);
                // A record of another type counts as no picture, even though it loaded.
                return picture && picture->PictureType() == type ? picture : nullptr;
            };
        // As the imaging start-up installs it.
        BA::Data::Pictures::PictureLoader::GetFormatAction = [](const QString& key) {
            return BA::Imaging::Helpers::PictureProviderSettingsHelper::GetBingFormatFromKey(key);
        };
        BA::Imaging::Pictures::PictureLoader::SetProviderFactory(
            [](Type type, std::optional<Target>) { return MakeFakeProvider(type); });
        // The test and the settings share this object, so the calls recorded during a test can be
        // read from it afterwards.
        desktop = std::make_shared<RecordingWallpaperBackend>();
        BA::Platform::Wallpaper::UserProfilePersonalizationSettings::SetBackend(desktop);
        // The handler captures this, so the subscription must end before the fixture goes. It
        // notes the target's number and the file name, or "-" when the event carries no picture.
        subscription_ = BA::Data::SettingsEvents::PictureChanging().Subscribe(
            [this](const BA::Data::Pictures::PictureChangingEventArgs& e) {
                announcements << QStringLiteral("%1 %2")
                                     .arg(int(e.Target))
                                     .arg(e.Picture ? e.Picture->FileName() : QStringLiteral("-"));
            });
    }
    void TearDown() override {
        // The subscription ends first, so nothing done in the rest of the tear-down is announced
        // to this fixture.
        subscription_ = {};
        BA::Platform::Wallpaper::UserProfilePersonalizationSettings::SetBackend(nullptr);
        BA::Imaging::Pictures::PictureLoader::SetProviderFactory(nullptr);
        BA::Data::Pictures::PictureLoader::LoadPictureAction = nullptr;
        BA::Data::Pictures::PictureLoader::LoadTypedPictureAction = nullptr;
        BA::Data::Pictures::PictureLoader::GetFormatAction = nullptr;
        ImagingTest::TearDown();
    }

    // A Bing picture must be the derived fake, since the plain one has neither a market nor an
    // expiry.
    static std::shared_ptr<FakePicture> Picture(Type type, const QString& name) {
        if (type == Type::Bing) return std::make_shared<FakeBingPicture>(type, name);
        return std::make_shared<FakePicture>(type, name);
    }

    // Names of the files the desktop was handed, as "<target> <content>".
    QStringList DesktopCalls() const {
        QStringList out;
        for (const auto& c : desktop->calls)
            out << QStringLiteral("%1 %2").arg(c.target == BA::Platform::Wallpaper::WallpaperTarget::Lockscreen
                                                   ? QStringLiteral("lockscreen")
                                                   : QStringLiteral("background"),
                                               QString::fromUtf8(c.content));
        return out;
    }

    std::shared_ptr<RecordingWallpaperBackend> desktop;
    // One entry per announcement, in the order they came.
    QStringList announcements;

private:
    BA::Data::SettingsEvent<const BA::Data::Pictures::PictureChangingEventArgs&>::Subscription subscription_;
};

} // namespace Brightmere::Test
