#pragma once
// The archive's day on a loopback server: begun an hour ago, ending in a day,
// in whatever market was asked. Its pictures are real JPEGs whose red grows
// to the right and green downwards, in the sizes the program asks for: UHD
// or the display's size for the desktop, 800 x 480 for the notification's
// preview.
#include <QDateTime>
#include <QString>
#include <QUrlQuery>
#include <atomic>
#include <map>
#include <memory>
#include <tuple>

#include "tests/imaging/ImagingTestPictures.h"
#include "tests/imaging/PictureKindsSupport.h"
#include "tests/support/HttpFixtureServer.h"

namespace Brightmere::Test {

class LoopbackArchive {
public:
    static constexpr const char* kAnswerPath = "/HPImageArchive.aspx";
    static constexpr const char* kPicturePath = "/th";

    // Serves the day on `server`; its pictures are made in `folder`.
    LoopbackArchive(HttpFixtureServer& server, const QString& folder) {
        Json answer = Fixture("bing_archive.json");
        auto& image = answer["images"][0];
        const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-3600);
        image["startdate"] = start.toString(QStringLiteral("yyyyMMdd")).toStdString();
        image["fullstartdate"] = start.toString(QStringLiteral("yyyyMMddHHmm")).toStdString();
        image["enddate"] = start.addDays(1).toString(QStringLiteral("yyyyMMdd")).toStdString();
        const std::string base = image["urlbase"].get<std::string>();
        const QString name = QString::fromStdString(base.substr(base.find("id=") + 3));
        for (const auto& [size, width, height] : {std::tuple{"UHD", 3840, 2160}, std::tuple{"1920x1080", 1920, 1080},
                                                   std::tuple{"800x480", 800, 480}}) {
            const QString id = name + u'_' + QLatin1String(size) + QStringLiteral(".jpg");
            Write(Gradient(width, height), folder + u'/' + id, Format::Jpeg);
            (*pictures_)[id] = ReadBytes(folder + u'/' + id);
        }
        uhdId_ = name + QStringLiteral("_UHD.jpg");
        server.RouteHandler("GET", kAnswerPath, [answer](const RecordedRequest& request) {
            Json day = answer;
            day["market"]["mkt"] =
                QUrlQuery(QString::fromUtf8(request.query)).queryItemValue(QStringLiteral("mkt")).toStdString();
            return FixtureResponse::Json(QByteArray::fromStdString(day.dump()));
        });
        server.RouteHandler("GET", kPicturePath, [pictures = pictures_, cut = cut_](const RecordedRequest& request) {
            const QString id = QUrlQuery(QString::fromUtf8(request.query)).queryItemValue(QStringLiteral("id"));
            const auto it = pictures->find(id);
            if (it == pictures->end()) return FixtureResponse::Status(404);
            const QByteArray& whole = it->second;
            if (cut->bytes < 0) return FixtureResponse::Bytes(whole, "image/jpeg");
            if (!cut->announceWhole) return FixtureResponse::Bytes(whole.left(cut->bytes), "image/jpeg");
            FixtureResponse answer = FixtureResponse::Bytes(whole, "image/jpeg");
            answer.cutAfterBytes = cut->bytes;
            return answer;
        });
    }

    // The archive's id of the day's UHD picture.
    const QString& UhdId() const { return uhdId_; }

    // From now on every picture is cut after `bytes`: a file that ends there,
    // or, with `announceWhole`, a transfer that closes there short of the
    // length it announced. Negative: whole again.
    void CutPictures(int bytes, bool announceWhole) {
        cut_->bytes = bytes;
        cut_->announceWhole = announceWhole;
    }

private:
    struct Cut {
        std::atomic<int> bytes{-1};
        std::atomic<bool> announceWhole{false};
    };
    // Shared with the server's handler, which may outlive a moved fixture.
    std::shared_ptr<std::map<QString, QByteArray>> pictures_ = std::make_shared<std::map<QString, QByteArray>>();
    std::shared_ptr<Cut> cut_ = std::make_shared<Cut>();
    QString uhdId_;
};

} // namespace Brightmere::Test
