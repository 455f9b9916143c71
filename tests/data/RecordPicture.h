/*
 * Gives settings tests a picture whose whole state is one stored record, and plugs it into the
 * picture loader. A RecordPicture reads its type, title and expiry from that record on each call
 * and hands the record back from Save; the other members answer with empty values or do nothing.
 * InstallLoader puts functions into PictureLoader's static delegates, so code that loads a picture
 * from settings gets a RecordPicture. The delegates belong to the whole process, so a test that
 * installs them has to call RemoveLoader when it ends, or later tests run with them still in
 * place.
 */
#pragma once
#include <memory>

#include "data/Pictures/IPicture.h"
#include "data/Pictures/PictureLoader.h"
#include "platform/Clock.h"
#include "platform/Exception.h"

namespace Brightmere::Test {

// A picture that is only its stored record, as the imaging layer's pictures
// are seen by the settings: Save gives the record, the loader rebuilds it.
class RecordPicture final : public Quorvel::BrightmereApp::Data::Pictures::IPicture {
public:
    using CompositeValue = Quorvel::BrightmereApp::Platform::CompositeValue;
    using PictureFormat = Quorvel::BrightmereApp::Data::Pictures::PictureFormat;
    using FilePtr = std::shared_ptr<Quorvel::BrightmereApp::Platform::Storage::StorageFile>;

    explicit RecordPicture(CompositeValue record) : record_(std::move(record)) {}
    // Builds the smallest record the loader accepts. The type goes in as an int32 because
    // PictureType() reads it back with toInt32.
    static std::shared_ptr<RecordPicture> Of(Quorvel::BrightmereApp::Data::Pictures::PictureType type,
                                             const QString& title) {
        return std::make_shared<RecordPicture>(CompositeValue{{"PictureType", std::int32_t(type)}, {"Title", title}});
    }
    // The reference points into this picture and ends with it; Save gives a copy that outlives it.
    const CompositeValue& Record() const { return record_; }
    // Needs a "Title" in the record. The loader does not check for one, so a test that asks for
    // the title has to store it.
    QString Title() const { return record_.at("Title").toString(); }

    // The loader's delegates as the imaging start-up installs them.
    static void InstallLoader() {
        using namespace Quorvel::BrightmereApp;
        // No record gives a null picture, a record without a type throws, and any other record is
        // copied into a new picture.
        auto load = [](const std::optional<CompositeValue>& data) -> std::shared_ptr<Data::Pictures::IPicture> {
            if (!data) return nullptr;
            // Checked here because PictureType() reads the entry without a test of its own.
            if (!data->contains("PictureType")) throw Platform::ArgumentNullException("data");
            return std::make_shared<RecordPicture>(*data);
        };
        Data::Pictures::PictureLoader::LoadPictureAction = load;
        // Captures load by value: the delegate is called long after InstallLoader has returned and
        // its local is gone.
        Data::Pictures::PictureLoader::LoadTypedPictureAction = [load](const std::optional<CompositeValue>& data,
                                                                       Data::Pictures::PictureType type) {
            auto picture = load(data);
            // A picture of another type comes back as null, not as an error. The null test goes
            // first because load gives null for a missing record.
            return picture && picture->PictureType() == type ? picture : nullptr;
        };
    }
    static void RemoveLoader() {
        using namespace Quorvel::BrightmereApp::Data::Pictures;
        PictureLoader::LoadPictureAction = nullptr;
        PictureLoader::LoadTypedPictureAction = nullptr;
        // InstallLoader does not set this one; clearing it too keeps a format function set by a
        // test from reaching the next test.
        PictureLoader::GetFormatAction = nullptr;
    }

    Quorvel::BrightmereApp::Data::Pictures::PictureType PictureType() const override {
        return static_cast<Quorvel::BrightmereApp::Data::Pictures::PictureType>(record_.at("PictureType").toInt32());
    }
    CompositeValue Save() const override { return record_; }

    QString FileName() const override { return {}; }
    QString BackgroundFileName() const override { return {}; }
    QString LockscreenFileName() const override { return {}; }
    QString PreviewFileName() const override { return {}; }
    QString PreviewBackgroundFileName() const override { return {}; }
    QString PreviewLockscreenFileName() const override { return {}; }
    QString ToastPreviewFileName() const override { return {}; }
    QString TileWidePreviewFileName() const override { return {}; }
    QString TileSquarePreviewFileName() const override { return {}; }
    QDateTime CreateDate() const override { return {}; }
    // A record with an "EndDate" expires then, by the injectable clock.
    QDateTime ExpireDate() const override {
        // Without an "EndDate" the result is an invalid date, which IsExpired takes as no expiry.
        auto it = record_.find("EndDate");
        return it == record_.end() ? QDateTime() : it->second.toDateTime();
    }
    bool IsExpired() const override {
        const QDateTime end = ExpireDate();
        // The picture is still current at the end moment itself and expires just after it. The
        // validity test comes first so that the result never rests on how an invalid date
        // compares.
        return end.isValid() && Quorvel::BrightmereApp::Platform::Clock::Now() > end;
    }
    QString Description() const override { return {}; }
    QUrl DescriptionLink() const override { return {}; }
    QString FormattedDescription() const override { return {}; }
    QString FormattedResolution() const override { return {}; }
    QString Resolution() const override { return {}; }
    bool HasNotificationHint() const override { return false; }
    void SetHasNotificationHint(bool) override {}
    QUrl TileWidePreviewUri() const override { return {}; }
    QUrl TileSquarePreviewUri() const override { return {}; }
    QUrl ToastPreviewUri() const override { return {}; }
    QUrl BackgroundPreviewUri() const override { return {}; }
    QUrl LockscreenPreviewUri() const override { return {}; }
    QUrl PreviewUri() const override { return {}; }
    QUrl PictureUri() const override { return {}; }
    std::optional<PictureFormat> Format() const override { return std::nullopt; }
    QString RootDirectoryPath() const override { return {}; }
    QString LocalFileName() const override { return {}; }
    QUrl LocalFilePath() const override { return {}; }
    void SetLocalFilePath(const QUrl&) override {}
    std::shared_ptr<Quorvel::BrightmereApp::Data::Pictures::IPictureProvider> Provider() const override {
        return nullptr;
    }
    // The file tasks finish with a null pointer and touch no disk, so a caller sees a picture
    // without files.
    QCoro::Task<FilePtr> GetBackgroundFileAsync() override { co_return FilePtr(); }
    QCoro::Task<FilePtr> GetLockscreenFileAsync() override { co_return FilePtr(); }
    void OverrideStartDate(const QDateTime&) override {}
    QCoro::Task<QImage> GetWriteableBitmapAsync(Quorvel::BrightmereApp::Core::Enums::NetworkConstraint) override {
        co_return QImage();
    }
    QCoro::Task<FilePtr> InitializeLocalCacheAsync(std::shared_ptr<Quorvel::BrightmereApp::Core::Storage::IFile>,
                                                   bool) override {
        co_return FilePtr();
    }
    QCoro::Task<FilePtr>
    InitializeLocalCacheAsync(std::shared_ptr<Quorvel::BrightmereApp::Platform::Storage::StorageFolder>, bool, bool,
                              bool) override {
        co_return FilePtr();
    }
    void UpdateCacheIfNeeded() override {}
    QCoro::Task<FilePtr> UpdateCacheIfNeededAsync() override { co_return FilePtr(); }
    QCoro::Task<FilePtr> UpdateCacheIfNeededAsync(bool, bool, bool) override { co_return FilePtr(); }
    // The clone gets its own copy of the record and shares nothing with this picture.
    std::shared_ptr<IPicture> Clone() const override { return std::make_shared<RecordPicture>(record_); }
    QCoro::Task<bool> FindLocalFileCopyAsync() override { co_return false; }
    void ClearExportInSettings() override {}
    QCoro::Task<bool> ExportAsync() override { co_return false; }
    QCoro::Task<bool> ExportAsync(FilePtr) override { co_return false; }
    QString ToastTitleIdentifierName() const override { return {}; }
    QString SharingTitle() const override { return {}; }
    QString AltIdentifierName() const override { return {}; }

private:
    // Set by the constructor and changed by no method, so repeated Save calls give equal records.
    CompositeValue record_;
};

} // namespace Brightmere::Test
