/*
 * Supplies a concrete picture for tests that exercise the shared picture base. Its overrides
 * answer from members a test can set or with fixed results, mostly empty, and the using
 * declarations let tests call the base's target-name functions directly. Save and the constructor
 * taking a record form a pair: both leave the common part to the base and handle the file name
 * here.
 */
#pragma once
#include <QImage>
#include <optional>

#include "imaging/pictures/PictureBase.h"

namespace Brightmere::Test {

// A picture kind of the tests: the base with a chosen type, format and names,
// and one key of its own in the stored record.
class TestPictureKind : public Quorvel::BrightmereApp::Imaging::Pictures::PictureBase {
    Quorvel::BrightmereApp::Data::Pictures::PictureType type_;

public:
    using PictureBase::FormatTargetFileName;
    using PictureBase::TargetFileName;
    using Type = Quorvel::BrightmereApp::Data::Pictures::PictureType;
    using Format_ = Quorvel::BrightmereApp::Data::Pictures::PictureFormat;

    explicit TestPictureKind(Type type) : type_(type) {}
    // data must hold a value, as it is dereferenced here. Type and file name come back from the
    // record; format and the preview names are not restored by this class and start out empty.
    explicit TestPictureKind(const std::optional<Quorvel::BrightmereApp::Platform::CompositeValue>& data)
        : PictureBase(data), type_(StoredPictureType(*data)),
          fileName(data->at(QStringLiteral("FileName")).toString()) {}

    // The base's fields, for the tests to fill.
    QString& TitleField() { return title_; }
    QString& DescriptionField() { return description_; }
    QUrl& DescriptionLinkField() { return descriptionLink_; }
    QDateTime& StartField() { return startDate_; }
    QDateTime& EndField() { return endDate_; }

    // Empty until a test sets it, and Format() passes that on. The alias ends in an underscore
    // because Format is the name of a method in this class.
    std::optional<Format_> format;
    QString fileName;
    QString previewName;
    QString previewBackgroundName;
    QString previewLockscreenName;

    // Within the class PictureType means this method, which is why the enum goes by the alias
    // Type.
    Type PictureType() const override { return type_; }
    QString FileName() const override { return fileName; }
    QString BackgroundFileName() const override { return {}; }
    QString LockscreenFileName() const override { return {}; }
    QString PreviewFileName() const override { return previewName; }
    QString PreviewBackgroundFileName() const override { return previewBackgroundName; }
    QString PreviewLockscreenFileName() const override { return previewLockscreenName; }
    QString ToastPreviewFileName() const override { return {}; }
    QString TileWidePreviewFileName() const override { return {}; }
    QString TileSquarePreviewFileName() const override { return {}; }
    QUrl TileWidePreviewUri() const override { return {}; }
    QUrl TileSquarePreviewUri() const override { return {}; }
    QUrl ToastPreviewUri() const override { return {}; }
    QUrl PreviewUri() const override { return {}; }
    QUrl PictureUri() const override { return {}; }
    std::optional<Format_> Format() const override { return format; }
    // Fixed whatever type_ is, so a test picture of another type reports the same root.
    QString RootDirectoryPath() const override { return QStringLiteral("Bing"); }
    std::shared_ptr<Quorvel::BrightmereApp::Data::Pictures::IPictureProvider> Provider() const override {
        return nullptr;
    }
    QCoro::Task<std::shared_ptr<Quorvel::BrightmereApp::Platform::Storage::StorageFile>>
    GetBackgroundFileAsync() override {
        co_return {};
    }
    QCoro::Task<std::shared_ptr<Quorvel::BrightmereApp::Platform::Storage::StorageFile>>
    GetLockscreenFileAsync() override {
        co_return {};
    }
    QCoro::Task<QImage> GetWriteableBitmapAsync(Quorvel::BrightmereApp::Core::Enums::NetworkConstraint) override {
        co_return QImage();
    }
    // Starts from the base's record so that its keys are kept, then adds FileName, the key the
    // record constructor reads; renaming one without the other breaks the round trip.
    Quorvel::BrightmereApp::Platform::CompositeValue Save() const override {
        auto data = PictureBase::Save();
        data.set(QStringLiteral("FileName"), fileName);
        return data;
    }
    // Declaring this overload hides the base's others of the same name, and the using declaration
    // below brings them back. The result is a null file, with no work done.
    QCoro::Task<std::shared_ptr<Quorvel::BrightmereApp::Platform::Storage::StorageFile>>
    InitializeLocalCacheAsync(std::shared_ptr<Quorvel::BrightmereApp::Platform::Storage::StorageFolder>, bool, bool,
                              bool) override {
        co_return {};
    }
    using PictureBase::InitializeLocalCacheAsync;
    void UpdateCacheIfNeeded() override {}
    QCoro::Task<std::shared_ptr<Quorvel::BrightmereApp::Platform::Storage::StorageFile>>
    UpdateCacheIfNeededAsync() override {
        co_return {};
    }
    QCoro::Task<std::shared_ptr<Quorvel::BrightmereApp::Platform::Storage::StorageFile>>
    UpdateCacheIfNeededAsync(bool, bool, bool) override {
        co_return {};
    }
    // Goes through the copy constructor, so the type, format and names a test has set come along,
    // and later changes to one picture's names do not reach the other.
    std::shared_ptr<IPicture> Clone() const override { return std::make_shared<TestPictureKind>(*this); }
    QCoro::Task<bool> FindLocalFileCopyAsync() override { co_return false; }
    void ClearExportInSettings() override {}
    QCoro::Task<bool> ExportAsync() override { co_return false; }
    QCoro::Task<bool> ExportAsync(std::shared_ptr<Quorvel::BrightmereApp::Platform::Storage::StorageFile>) override {
        co_return false;
    }
    QString ToastTitleIdentifierName() const override { return {}; }
    QString SharingTitle() const override { return {}; }
    QString AltIdentifierName() const override { return {}; }
};

} // namespace Brightmere::Test
