// Memory one request takes for its body, against a loopback server: the peak
// the process reaches while a body just under the size cap arrives, as a
// multiple of the body's size (near 1: no copies beyond the body itself).
#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "platform/Http/HttpClient.h"
#include "platform/WaitFor.h"
#include "tests/support/HttpFixtureServer.h"

using namespace Quorvel::BrightmereApp::Platform;
using Brightmere::Test::FixtureResponse;
using Brightmere::Test::HttpFixtureServer;

namespace {

long PeakKiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_BodyUnderTheCap(benchmark::State& state) {
    const qint64 cap = qint64(64) << 20;
    const qint64 size = cap - (qint64(1) << 20);
    HttpFixtureServer server;
    server.Route("GET", "/body", FixtureResponse::Bytes(QByteArray(size, 'x'), "image/jpeg"));
    Http::HttpLimits limits = Http::HttpClient::Limits();
    limits.MaxContentBytes = cap;
    Http::HttpClient::SetLimits(limits);
    // The server holds its own copy of the body: the peak is read past it.
    const long before = PeakKiB();
    for (auto _ : state) {
        Http::HttpRequestMessage request;
        request.RequestUri = QUrl(server.BaseUrl() + "/body");
        Http::HttpResponse response = WaitFor(Http::HttpClient::SendAsync(std::move(request)));
        benchmark::DoNotOptimize(WaitFor(response.ReadContentAsync()).size());
    }
    state.counters["peak_per_body"] = double(PeakKiB() - before) * 1024.0 / double(size);
}
BENCHMARK(BM_BodyUnderTheCap)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
