/*
 * Exercises LogQueue, which keeps analytics records in a database file. Records enter through
 * Enqueue with their service, are read oldest first through Oldest, and leave by id, by service,
 * or by being pushed out when a limit is passed. Each body is a small numbered JSON object, so a
 * list of bodies shows which records are left and in what order. Since the state lies in the file,
 * several tests open it a second time or from two queues at once.
 */
#include <QFile>
#include <gtest/gtest.h>
#include <set>
#include <thread>

#include "platform/Analytics/LogQueue.h"
#include "platform/Paths.h"
#include "tests/support/TempHome.h"

using namespace Quorvel::BrightmereApp::Platform;
using namespace Quorvel::BrightmereApp::Platform::Analytics;
using Brightmere::Test::TempHomeTest;

namespace {
class AnalyticsQueueTest : public TempHomeTest {
protected:
    QString QueueFile() { return Paths::LocalFolder() + "/queue-test.db"; }
    // Pads the JSON with trailing spaces, which a JSON reader ignores, to reach an exact size.
    // Body(3, 301) is the 7 bytes of {"n":3} and 294 spaces; a size below the length of the text
    // changes nothing.
    static QByteArray Body(int n, int size = 0) {
        QByteArray b = QByteArray(R"({"n":)") + QByteArray::number(n) + "}";
        if (size > b.size()) b.append(QByteArray(size - b.size(), ' '));
        return b;
    }
    // Strips the padding, so a record of any size compares equal to the plain Body of its number.
    static std::vector<QByteArray> Bodies(const std::vector<LogQueue::Entry>& entries) {
        std::vector<QByteArray> out;
        for (const auto& e : entries) out.push_back(e.body.trimmed());
        return out;
    }
    const std::vector<Service> both{Service::Analytics, Service::Crashes};
};
} // namespace

TEST_F(AnalyticsQueueTest, BoundDropsTheOldestRecordsFirst) {
    struct Case {
        const char* name;
        // The first number bounds the count of records, the second their bytes in total. With 250
        // bytes and records of 100, two fit; the third makes 300 and pushes out the oldest, so of
        // 0 to 4 the last two remain.
        LogQueue::Limits limits;
        int records;
        int recordSize;
        std::vector<int> kept;
    };
    const Case cases[] = {
        {"under both bounds", {5, 1 << 20}, 3, 0, {0, 1, 2}},
        {"count bound", {3, 1 << 20}, 6, 0, {3, 4, 5}},
        {"byte bound", {100, 250}, 5, 100, {3, 4}},
        {"one record over the byte bound", {100, 50}, 2, 100, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The journal files must go with the database: left behind, they would be found by name
        // beside the next case's new file. The previous queue is already closed here, at the end
        // of its loop pass.
        QFile::remove(QueueFile());
        QFile::remove(QueueFile() + "-wal");
        QFile::remove(QueueFile() + "-shm");
        LogQueue queue(QueueFile(), c.limits);
        for (int i = 0; i < c.records; ++i) queue.Enqueue(Service::Analytics, Body(i, c.recordSize));
        std::vector<QByteArray> expected;
        for (int k : c.kept) expected.push_back(Body(k));
        EXPECT_EQ(Bodies(queue.Oldest(both, 100)), expected);
    }
}

// One oversized record (a failure report holding a whole answer) once emptied
// the queue of every older report and then went itself.
TEST_F(AnalyticsQueueTest, ARecordLargerThanARecordMayBeIsRefusedAndTheOlderOnesStay) {
    // The third limit is the largest size of a single record: 300 bytes is accepted and 301
    // refused.
    LogQueue queue(QueueFile(), {100, 1000, 300});
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(queue.Enqueue(Service::Crashes, Body(i, 200)));
    EXPECT_FALSE(queue.Enqueue(Service::Crashes, Body(3, 301)));
    // This one is larger than the whole queue may be, and still must not cost any older record its
    // place.
    EXPECT_FALSE(queue.Enqueue(Service::Crashes, Body(4, 64 << 20)));
    EXPECT_EQ(Bodies(queue.Oldest(both, 100)), (std::vector<QByteArray>{Body(0), Body(1), Body(2)}));
    // Records within the bound still make room by dropping the oldest.
    EXPECT_TRUE(queue.Enqueue(Service::Crashes, Body(5, 300)));
    // Three records of 200 and one of 300 make 900 bytes. This one brings the sum to 1200, and
    // dropping record 0 brings it to exactly 1000, which is still within the bound.
    EXPECT_TRUE(queue.Enqueue(Service::Crashes, Body(6, 300)));
    EXPECT_EQ(Bodies(queue.Oldest(both, 100)), (std::vector<QByteArray>{Body(1), Body(2), Body(5), Body(6)}));
}

TEST_F(AnalyticsQueueTest, RecordsAndInstallIdOutliveTheConnection) {
    QUuid id;
    {
        LogQueue queue(QueueFile());
        queue.Enqueue(Service::Analytics, Body(1));
        queue.Enqueue(Service::Crashes, Body(2));
        id = queue.InstallId();
        EXPECT_FALSE(id.isNull());
        // The id is made once; asking again returns the same one.
        EXPECT_EQ(queue.InstallId(), id);
    }
    LogQueue reopened(QueueFile());
    EXPECT_EQ(Bodies(reopened.Oldest(both, 10)), (std::vector<QByteArray>{Body(1), Body(2)}));
    EXPECT_EQ(reopened.InstallId(), id);
}

TEST_F(AnalyticsQueueTest, OldestFiltersByServiceAndRemoveAndClearTakeOnlyTheirOwn) {
    LogQueue queue(QueueFile());
    // Even numbers belong to Analytics and odd ones to Crashes.
    for (int i = 0; i < 6; ++i) queue.Enqueue(i % 2 ? Service::Crashes : Service::Analytics, Body(i));

    EXPECT_EQ(Bodies(queue.Oldest({Service::Crashes}, 10)), (std::vector<QByteArray>{Body(1), Body(3), Body(5)}));
    auto firstTwo = queue.Oldest(both, 2);
    EXPECT_EQ(Bodies(firstTwo), (std::vector<QByteArray>{Body(0), Body(1)}));
    // An empty list of services matches nothing; it does not mean all of them.
    EXPECT_TRUE(queue.Oldest({}, 10).empty());

    queue.Remove({firstTwo[0].id, firstTwo[1].id});
    EXPECT_EQ(queue.Count(), 4);
    // Records 2 to 5 are left at this point, so clearing Analytics takes 2 and 4.
    queue.Clear(Service::Analytics);
    EXPECT_EQ(Bodies(queue.Oldest(both, 10)), (std::vector<QByteArray>{Body(3), Body(5)}));
}

TEST_F(AnalyticsQueueTest, TwoConnectionsWritingAtOnceLoseNothing) {
    // Two connections stand for two processes sharing the file.
    LogQueue a(QueueFile());
    LogQueue b(QueueFile());
    auto write = [](LogQueue& q, int from) {
        // The two writers use separate ranges, 0 to 49 and 1000 to 1049, while their inserts
        // compete for the same file.
        for (int i = from; i < from + 50; ++i) q.Enqueue(Service::Analytics, Body(i));
    };
    std::thread ta(write, std::ref(a), 0);
    std::thread tb(write, std::ref(b), 1000);
    ta.join();
    tb.join();
    auto all = a.Oldest(both, 1000);
    ASSERT_EQ(all.size(), 100u);
    // Ids must be distinct across connections, because Remove picks records by id alone.
    std::set<std::int64_t> ids;
    for (const auto& e : all) ids.insert(e.id);
    EXPECT_EQ(ids.size(), 100u);
    EXPECT_EQ(a.InstallId(), b.InstallId());
}

TEST_F(AnalyticsQueueTest, DamagedFileIsKeptAsideAndANewQueueStarts) {
    {
        QFile f(QueueFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A full block of 'x' has no SQLite header, so the file cannot be opened as a database.
        f.write(QByteArray(4096, 'x'));
    }
    LogQueue queue(QueueFile());
    queue.Enqueue(Service::Analytics, Body(7));
    EXPECT_EQ(queue.Count(), 1);
    QFile aside(QueueFile() + ".broken");
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), QByteArray(4096, 'x'));
}
