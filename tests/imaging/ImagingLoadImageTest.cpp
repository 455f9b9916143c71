/*
 * Loads pictures over HTTP from a local fixture server and checks the bitmap, the number of
 * requests and the failure reports that come of it. The fixture writes one gradient JPEG, serves
 * it beside a body that is no picture and a redirect, and hands each load to a blocking wait.
 * Requests are counted on the server, while reports are collected by the base fixture, so a case
 * can tell a refused load from one that was tried and failed. Delay and bus are set up before a
 * load and put back afterwards.
 */
#include <QDir>
#include <QImage>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "imaging/helpers/ImagingHelper.h"
#include "platform/Clock.h"
#include "platform/WaitFor.h"
#include "tests/imaging/ImagingTestPictures.h"
#include "tests/support/NetworkManagerMock.h"
#include "tests/support/PrivateBus.h"

using namespace Quorvel::BrightmereApp;
using namespace Brightmere::Test;
using Core::Enums::NetworkConstraint;
using Imaging::Helpers::ImagingHelper;

namespace {

class ImagingLoadImageTest : public ImagingTest {
protected:
    void SetUp() override {
        ImagingTest::SetUp();
        bus_.emplace(); // no network service on it: the gate stays open
        // The delay is set for the whole process, so TearDown has to set it back to null or later
        // tests would run with the fake one.
        Platform::Delay::Set(std::make_shared<Platform::FakeDelay>());
        const QString picture = PathOf(QStringLiteral("picture.jpg"));
        Write(Gradient(400, 300), picture, Format::Jpeg);
        // Three paths have a route. "/missing.jpg" has none on purpose: the cases use it as the
        // picture the server doesn't have.
        pictures_.Route("GET", "/picture.jpg", FixtureResponse::Bytes(ReadBytes(picture), "image/jpeg"));
        pictures_.Route("GET", "/broken.jpg", FixtureResponse::Bytes("not a picture", "image/jpeg"));
        pictures_.Route("GET", "/moved.jpg", FixtureResponse::Redirect("/picture.jpg"));
    }
    void TearDown() override {
        Platform::Delay::Set(nullptr);
        bus_.reset();
        ImagingTest::TearDown();
    }
    QUrl Url(const char* path) const { return QUrl(pictures_.BaseUrl() + QString::fromLatin1(path)); }
    std::optional<QImage> Load(const char* path, QSizeF size, bool resize,
                               NetworkConstraint constraint = NetworkConstraint::Default) {
        return Platform::WaitFor(ImagingHelper::LoadImageAsync(Url(path), size, resize, constraint));
    }

    // Optional so that the bus starts in SetUp and ends in TearDown, before the base fixture is
    // torn down.
    std::optional<PrivateBus> bus_;
    HttpFixtureServer pictures_;
};

} // namespace

// The picture comes as a bitmap of the size asked for, truncated to whole
// pixels, resized first or not.
TEST_F(ImagingLoadImageTest, APictureBecomesABitmapOfTheSize) {
    for (bool resize : {false, true}) {
        SCOPED_TRACE(resize);
        const auto bitmap = Load("/picture.jpg", QSizeF(200.7, 150.2), resize);
        ASSERT_TRUE(bitmap);
        // 200.7 becomes 200, where rounding would give 201.
        EXPECT_EQ(bitmap->width(), 200);
        EXPECT_EQ(bitmap->height(), 150);
        EXPECT_EQ(bitmap->format(), QImage::Format_ARGB32_Premultiplied);
        // Squeezed whole into the bitmap: the middle shows the middle.
        const QColor middle = bitmap->pixelColor(100, 75);
        // Column 100 of 200 covers source columns 200 and 201 of 400, so red is about 200.5 * 255
        // / 399 = 128. Cutting out the top left corner instead would give about 64.
        EXPECT_NEAR(middle.red(), 128, 6);
        EXPECT_NEAR(middle.green(), 128, 6);
        // This tells squeezing from a cut out of the middle: column 195 stands for source column
        // 390, red 250, while a centred cut would show column 295, red about 189.
        EXPECT_NEAR(bitmap->pixelColor(195, 5).red(), 250, 8);
    }
    EXPECT_TRUE(Reports().empty());
}

// What is reported of a failed load: a missing picture, unless it is of a
// large format or was moved; any other failure; nothing without a network.
TEST_F(ImagingLoadImageTest, FailuresGiveNoneAndAreReportedAsTheirKindSays) {
    struct Case {
        const char* what;
        const char* path;
        QSizeF size;
        std::optional<QString> report;
        std::size_t requests;
    };
    // The last number is how many requests the server sees. A missing picture of ordinary size is
    // asked for three times, one of a large format once. The moved one counts one request because
    // the redirect isn't followed: following it would add a request for "/picture.jpg".
    const Case cases[] = {
        {"missing, 1366x768", "/missing.jpg", {1366, 768}, QStringLiteral("Exception_IHP005"), 3},
        {"missing, large format 3840x2160: one attempt, no report", "/missing.jpg", {3840, 2160}, std::nullopt, 1},
        {"missing, large format 1920x1200", "/missing.jpg", {1920, 1200}, std::nullopt, 1},
        {"moved (302)", "/moved.jpg", {400, 300}, std::nullopt, 1},
        {"not a picture", "/broken.jpg", {400, 300}, QStringLiteral("Exception_IHP002"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Requests are cleared, but reports pile up over the cases, so those are counted as a
        // difference.
        pictures_.ClearRequests();
        const auto before = Reports().size();
        EXPECT_FALSE(Load(c.path, c.size, false));
        EXPECT_EQ(pictures_.Requests().size(), c.requests);
        const auto reports = Reports();
        // Has to be an ASSERT: it leaves the test before back() could be called on an empty list.
        ASSERT_EQ(reports.size() - before, c.report ? 1u : 0u);
        if (c.report) {
            EXPECT_EQ(reports.back(), *c.report);
        }
    }
    const auto sent = SentReports();
    // Two of the five cases are reported, so the first record belongs to the missing 1366x768
    // picture and the second to the broken one.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].at("ImageUri"), Url("/missing.jpg").toString().toStdString());
    EXPECT_EQ(sent[0].at("Size"), "1366x768");
    EXPECT_EQ(sent[0].at("Resize"), "False");
    EXPECT_EQ(sent[1].at("Code"), "IHP002");
}

// A size that is no whole-pixel picture size is refused before anything is
// asked, and reported.
TEST_F(ImagingLoadImageTest, ASizeThatIsNoPictureSizeIsRefused) {
    // Not a number, infinite, negative, and finite but far beyond what an int can hold.
    const QSizeF sizes[] = {{std::nan(""), 100}, {100, std::numeric_limits<double>::infinity()}, {-5, 10}, {1e12, 10}};
    for (const QSizeF& size : sizes) {
        SCOPED_TRACE(size.width());
        const auto before = Reports().size();
        EXPECT_FALSE(Load("/picture.jpg", size, true));
        ASSERT_EQ(Reports().size(), before + 1);
        EXPECT_EQ(Reports().back(), "Exception_IHP002");
    }
    // The path has a route and would have loaded, so an empty list shows that the size was checked
    // before the first request.
    EXPECT_TRUE(pictures_.Requests().empty());
}

TEST_F(ImagingLoadImageTest, WithoutANetworkNothingIsAsked) {
    // The mock lives on the fixture's bus and is gone at the end of the body, before TearDown
    // resets that bus.
    NetworkManagerMock network(*bus_); // starts offline
    EXPECT_FALSE(Load("/picture.jpg", QSizeF(200, 150), false, NetworkConstraint::Internet));
    EXPECT_TRUE(pictures_.Requests().empty());
    EXPECT_TRUE(Reports().empty());
}
