#pragma once
// The three picture kinds over real settings in a temporary home: recorded
// service answers, the record factories the imaging start-up installs, and a
// target that shows a picture.
#include <QCryptographicHash>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "ImagingTestPictures.h"
#include "data/Pictures/PictureLoader.h"
#include "data/Settings.h"
#include "imaging/Startup.h"
#include "imaging/pictures/BingPicture.h"
#include "imaging/pictures/LocalPicture.h"
#include "imaging/pictures/PictureLoader.h"
#include "imaging/pictures/WinSpotlightPicture.h"
#include "imaging/providers/BingPictureProvider.h"
#include "platform/AppData/ApplicationData.h"
#include "tests/support/AppDataHome.h"
#include "tests/support/HttpFixtureServer.h"
#include "tests/support/QtPrinters.h"

namespace Brightmere::Test {

using Json = nlohmann::ordered_json;

// A recorded answer of tests/imaging/data.
inline Json Fixture(const char* name) {
    QFile file(QStringLiteral(IMAGING_TEST_DATA "/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly)) ADD_FAILURE() << "no fixture " << name;
    return Json::parse(file.readAll().toStdString());
}

// The Spotlight item with its placement (the JSON text of "item") changed.
template <typename Change>
Json SpotlightItem(Change change) {
    Json item = Fixture("spotlight_item.json");
    Json placement = Json::parse(item["item"].get<std::string>());
    change(placement);
    item["item"] = placement.dump();
    return item;
}

// The placement service's answer holding these items.
inline Json SpotlightAnswer(const std::vector<Json>& items) {
    Json answer;
    answer["batchrsp"]["ver"] = "1.0";
    answer["batchrsp"]["items"] = Json::array();
    for (const auto& item : items) answer["batchrsp"]["items"].push_back(item);
    return answer;
}

// A Spotlight item with identifiers of its own whose landscape asset, a real
// picture file, the server gives out as the content network would.
inline Json ServedSpotlightItem(HttpFixtureServer& server, const std::string& id, const QByteArray& asset) {
    const std::string base = "https://img-prod-cms-rt-microsoft-com.akamaized.net/cms/api/am/imageFileData/";
    server.Route("GET", QByteArray("/cms/api/am/imageFileData/") + id.c_str(),
                 FixtureResponse::Bytes(asset, "image/jpeg"));
    return SpotlightItem([&](Json& p) {
        auto& landscape = p["ad"]["image_fullscreen_001_landscape"];
        landscape["u"] = base + id + "?ver=1";
        landscape["sha256"] = QCryptographicHash::hash(asset, QCryptographicHash::Sha256).toBase64().toStdString();
        landscape["fileSize"] = std::to_string(asset.size());
        p["ad"]["image_fullscreen_001_portrait"]["u"] = base + id + "P?ver=1";
    });
}

inline std::shared_ptr<Quorvel::BrightmereApp::Data::Pictures::IPicture>
LoadKind(const Quorvel::BrightmereApp::Platform::CompositeValue& data) {
    using namespace Quorvel::BrightmereApp;
    using Data::Pictures::PictureType;
    switch (Imaging::Pictures::PictureBase::StoredPictureType(data)) {
    case PictureType::Bing: return std::make_shared<Imaging::Pictures::BingPicture>(data);
    case PictureType::WindowsSpotlight: return std::make_shared<Imaging::Pictures::WinSpotlightPicture>(data);
    case PictureType::Local: return std::make_shared<Imaging::Pictures::LocalPicture>(data);
    }
    return nullptr;
}

// The stored current pictures of the settings load as the real kinds.
inline void InstallPictureFactories() {
    using namespace Quorvel::BrightmereApp;
    Data::Pictures::PictureLoader::LoadPictureAction = [](const std::optional<Platform::CompositeValue>& data) {
        return data ? LoadKind(*data) : nullptr;
    };
    Data::Pictures::PictureLoader::LoadTypedPictureAction =
        [](const std::optional<Platform::CompositeValue>& data,
           Data::Pictures::PictureType type) -> std::shared_ptr<Data::Pictures::IPicture> {
        if (!data || Imaging::Pictures::PictureBase::StoredPictureType(*data) != type) return nullptr;
        return LoadKind(*data);
    };
}

// The picture factories are put back when a test ends, whatever it installed
// or removed meanwhile: the imaging start-up's once it has run in the process
// (it installs them once per process), else those the test found.
class KeptPictureFactories {
public:
    KeptPictureFactories()
        : load_(Loader::LoadPictureAction), typed_(Loader::LoadTypedPictureAction),
          local_(Loader::CreateLocalPictureAction), format_(Loader::GetFormatAction) {}
    ~KeptPictureFactories() {
        if (Quorvel::BrightmereApp::Imaging::Startup::IsInitialized()) {
            Quorvel::BrightmereApp::Imaging::Pictures::PictureLoader::InstallDataLoaderFactories();
            return;
        }
        Loader::LoadPictureAction = load_;
        Loader::LoadTypedPictureAction = typed_;
        Loader::CreateLocalPictureAction = local_;
        Loader::GetFormatAction = format_;
    }
    KeptPictureFactories(const KeptPictureFactories&) = delete;
    KeptPictureFactories& operator=(const KeptPictureFactories&) = delete;

private:
    using Loader = Quorvel::BrightmereApp::Data::Pictures::PictureLoader;
    decltype(Loader::LoadPictureAction) load_;
    decltype(Loader::LoadTypedPictureAction) typed_;
    decltype(Loader::CreateLocalPictureAction) local_;
    decltype(Loader::GetFormatAction) format_;
};

inline void RemovePictureFactories() {
    using namespace Quorvel::BrightmereApp;
    Data::Pictures::PictureLoader::LoadPictureAction = nullptr;
    Data::Pictures::PictureLoader::LoadTypedPictureAction = nullptr;
}

// Makes the picture the target's current picture of the given source.
inline void ShowOn(Quorvel::BrightmereApp::Data::Enums::PersonalizationTarget target,
                   Quorvel::BrightmereApp::Data::Pictures::PictureSourceOption source,
                   const std::shared_ptr<Quorvel::BrightmereApp::Data::Pictures::IPicture>& picture) {
    using namespace Quorvel::BrightmereApp;
    Data::Containers::ITargetSettingsContainer* settings =
        target == Data::Enums::PersonalizationTarget::Lockscreen
            ? static_cast<Data::Containers::ITargetSettingsContainer*>(Data::Settings::LockscreenSettingsContainer())
            : Data::Settings::BackgroundSettingsContainer();
    settings->SetSelectedOption(source);
    if (picture && picture->PictureType() == Data::Pictures::PictureType::Local)
        settings->SetCurrentLocalImage(picture);
    else settings->SetCurrentImage(picture);
}

// Relative archive addresses join the default host, whatever a test before
// set in this process.
inline void UseDefaultArchiveHost() {
    using Quorvel::BrightmereApp::Imaging::Providers::BingPictureProvider;
    BingPictureProvider::SetHost(BingPictureProvider::DefaultHost());
}

// Real settings in a temporary home, whose stored pictures load as the real
// kinds.
class PictureSettingsTest : public AppDataHomeTest {
protected:
    void SetUp() override {
        AppDataHomeTest::SetUp();
        UseDefaultArchiveHost();
        InstallPictureFactories();
    }
    void TearDown() override {
        RemovePictureFactories();
        AppDataHomeTest::TearDown();
    }

private:
    KeptPictureFactories kept_;
};

// The same with the imaging library started and the failure reports
// collected.
class PictureFilesTest : public ImagingTest {
protected:
    void SetUp() override {
        ImagingTest::SetUp();
        Quorvel::BrightmereApp::Platform::AppData::ApplicationData::CloseCurrent();
        UseDefaultArchiveHost();
        InstallPictureFactories();
    }
    void TearDown() override {
        RemovePictureFactories();
        Quorvel::BrightmereApp::Platform::AppData::ApplicationData::CloseCurrent();
        ImagingTest::TearDown();
    }

private:
    KeptPictureFactories kept_;
};

} // namespace Brightmere::Test
