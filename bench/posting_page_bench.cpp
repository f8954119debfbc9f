// The posting page as the user feels it, on the real window and engine
// (run under xvfb-run -a):
//
//   posting_page_bench road [runs]   Kumovi pressed until the filled page is
//       painted, against a bare view of the same engine loading and painting
//       the same page; alternating runs, medians and the median ratio.
//   posting_page_bench large [runs [page]]  a 64 MiB page (page 0) and a
//       14 MB page with 100,000 copies of the markers (page 1), loaded by a
//       bare view and by the window (with and without the page dump): the
//       longest freeze of the window's thread and the peak resident memory
//       of the whole process tree.
#include "text/cp932_codec.h"
#include "ui/field_colour.h"
#include "ui/main_window.h"
#include "web/qt/engine_environment.h"
#include "web/qt/posting_browser.h"
#include "web_test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace pelorin;
using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Waits until the engine has drawn a frame of the page as it is now: two
// animation frames later, the first one's picture has gone to the window.
// Polled with short scripts, which cost the window's thread next to nothing
// (a grab of the view costs tens of milliseconds and would slow the very
// load it measures).
bool NextFramePainted(QWebEnginePage* page, int ms) {
    const quint32 world = QWebEngineScript::ApplicationWorld;
    page->runJavaScript("window.pelorinFrames = 0; requestAnimationFrame(function () {"
                        " requestAnimationFrame(function () { window.pelorinFrames = 2; }); });",
                        world);
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        bool done = false;
        bool painted = false;
        page->runJavaScript("window.pelorinFrames === 2", world, [&](const QVariant& answer) {
            painted = answer.toBool();
            done = true;
        });
        while (!done && timer.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents,
                                            5);
        if (painted)
            return true;
    }
    return false;
}

QString Fetch(const QString& address) {
    QNetworkAccessManager manager;
    QEventLoop loop;
    QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(address)));
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray body = reply->readAll();
    delete reply;
    return QString::fromStdString(text::Cp932ToUtf8(body.toStdString()));
}

std::unique_ptr<ui::TForm1> MakeWindow(ui::ProgramState& state, const QString& settings,
                                       const QString& base) {
    state.shiftAndCtrlHeld = [] { return false; };
    auto form = std::make_unique<ui::TForm1>(state, settings);
    form->SetServiceBase(base);
    form->show();
    (void)QTest::qWaitForWindowExposed(form.get());
    // A confirmed spot: every field lime on the page.
    form->combo_CALL->setEditText("JA1ABC");
    form->combo_Freq->setEditText("7012.5");
    form->combo_OperationMode->setCurrentIndex(5);
    form->combo_MODE->setCurrentIndex(2);
    form->combo_QTH->setEditText("東京都港区");
    form->combo_Comments->setEditText("599 TNX");
    form->edt_Password->setText("secret");
    for (QWidget* field : std::initializer_list<QWidget*>{
             form->combo_CALL, form->combo_Freq, form->combo_OperationMode, form->combo_MODE,
             form->combo_QTH, form->combo_Comments, form->edt_Password})
        ui::SetConfirmed(field, true);
    return form;
}

int Road(int runs) {
    testing::Standin standin;
    if (standin.Base().isEmpty())
        return 1;
    QTemporaryDir dir;
    ui::ProgramState state;
    auto form = MakeWindow(state, dir.filePath("pelorin.ini"), standin.Base());
    QWebEngineView* browserView = form->CppWebBrowser1;

    // The bare view: the same engine and profile, the same size, no adapter.
    QWebEngineView bare;
    bare.setPage(new QWebEnginePage(browserView->page()->profile(), &bare));
    bare.resize(browserView->size());
    bare.move(form->x() + form->width() + 10, form->y());
    bare.show();
    (void)QTest::qWaitForWindowExposed(&bare);

    std::vector<double> filled, bareTimes, ratios;
    std::vector<double> phases[5];
    for (int run = 0; run < runs; ++run) {
        // Start each from a blank view, so both load and paint anew.
        for (QWebEngineView* view : {browserView, &bare}) {
            QSignalSpy done(view->page(), &QWebEnginePage::loadFinished);
            view->setUrl(QUrl("about:blank"));
            done.wait(5000);
        }
        QTest::qWait(100);

        // Which goes first alternates, so neither gains from what the other
        // leaves behind.
        bool onOk = false, offOk = false;
        double on = 0, off = 0;
        const auto runFilled = [&] {
            const auto start = Clock::now();
            double loaded = 0;
            const QMetaObject::Connection watch =
                QObject::connect(browserView->page(), &QWebEnginePage::loadFinished,
                                 [&] { loaded = MsSince(start); });
            QSignalSpy filledSpy(form->Browser(), &browser::PostingBrowser::documentHandled);
            QTest::mouseClick(form->Button1, Qt::LeftButton);
            const bool written = filledSpy.wait(15000) && filledSpy.first().at(1).toBool();
            const double filledIn = MsSince(start);
            onOk = written && NextFramePainted(browserView->page(), 15000);
            on = MsSince(start);
            QObject::disconnect(watch);
            phases[0].push_back(loaded);
            phases[1].push_back(filledIn - loaded);
            phases[2].push_back(on - filledIn);
        };
        const auto runBare = [&] {
            const auto start = Clock::now();
            QSignalSpy bareSpy(bare.page(), &QWebEnginePage::loadFinished);
            bare.load(QUrl(standin.PostingPage()));
            const bool bareLoaded = bareSpy.wait(15000);
            phases[3].push_back(MsSince(start));
            offOk = bareLoaded && NextFramePainted(bare.page(), 15000);
            off = MsSince(start);
            phases[4].push_back(off - phases[3].back());
        };
        if (run % 2 == 0) {
            runFilled();
            runBare();
        } else {
            runBare();
            runFilled();
        }
        if (!onOk || !offOk) {
            std::fprintf(stderr, "run %d: page not painted (filled %d, bare %d)\n", run, onOk,
                         offOk);
            return 1;
        }
        filled.push_back(on);
        bareTimes.push_back(off);
        ratios.push_back(on / off);
        std::printf("run %2d  filled %7.1f ms  bare %7.1f ms  ratio %.2f\n", run, on, off,
                    on / off);
        std::fflush(stdout);
    }
    std::printf("\nmedian: filled %.1f ms, bare %.1f ms; median ratio %.2f (aim <= 1.3), %d "
                "alternating runs\n",
                Median(filled), Median(bareTimes), Median(ratios), runs);
    std::printf("where the time goes (medians): filled: press to loaded %.1f ms, read, "
                "rewrite and write-back %.1f ms, next frame painted %.1f ms; bare: loaded %.1f "
                "ms, next frame painted %.1f ms\n",
                Median(phases[0]), Median(phases[1]), Median(phases[2]), Median(phases[3]),
                Median(phases[4]));
    return 0;
}

// Memory of this process and all its descendants (the engine's processes):
// the sum of their resident sizes. Read from statm, which costs the measured
// processes nothing; smaps (for proportional sizes) holds each process's
// memory map lock while it walks the map, which stalls the window's thread
// and would be counted as a freeze.
long TreeResidentKiB() {
    std::vector<pid_t> tree{getpid()};
    std::vector<std::pair<pid_t, pid_t>> parents;
    QDir proc("/proc");
    for (const QString& name : proc.entryList(QDir::Dirs)) {
        bool ok = false;
        const pid_t pid = name.toInt(&ok);
        if (!ok)
            continue;
        std::ifstream stat("/proc/" + name.toStdString() + "/stat");
        std::string line;
        std::getline(stat, line);
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 2));
        char state = 0;
        pid_t parent = 0;
        rest >> state >> parent;
        parents.emplace_back(pid, parent);
    }
    for (std::size_t i = 0; i < tree.size(); ++i)
        for (const auto& [pid, parent] : parents)
            if (parent == tree[i])
                tree.push_back(pid);
    static const long pageKiB = sysconf(_SC_PAGESIZE) / 1024;
    long total = 0;
    for (const pid_t pid : tree) {
        std::ifstream statm("/proc/" + std::to_string(pid) + "/statm");
        long size = 0, resident = 0;
        if (statm >> size >> resident)
            total += resident * pageKiB;
    }
    return total;
}

// The longest the window's thread went without serving its event loop, and
// the peak memory of the tree, while `work` runs and for a second after.
struct Costs {
    double seconds = 0;
    double longestFreezeMs = 0;
    double peakMiB = 0;
    double baseMiB = 0;
};

Costs Measure(const std::function<bool()>& startAndWait) {
    Costs costs;
    costs.baseMiB = TreeResidentKiB() / 1024.0;
    std::atomic<bool> sampling{true};
    std::atomic<long> peak{0};
    std::thread sampler([&] {
        while (sampling) {
            peak = std::max(peak.load(), TreeResidentKiB());
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    auto last = Clock::now();
    double longest = 0;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const auto now = Clock::now();
        longest = std::max(longest, std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    });
    ticker.start(5);
    const auto start = Clock::now();
    const bool ok = startAndWait();
    costs.seconds = MsSince(start) / 1000;
    QTest::qWait(1000);
    ticker.stop();
    sampling = false;
    sampler.join();
    costs.longestFreezeMs = std::max(0.0, longest - 5);
    costs.peakMiB = peak / 1024.0;
    if (!ok)
        costs.seconds = -1;
    return costs;
}

// The stand-in's posting page with `copies` of a marker block and filler up
// to `bytes`, as Shift_JIS.
QByteArray LargePage(const QString& postingPage, int copies, qsizetype bytes) {
    std::string page = Fetch(postingPage).toStdString();
    const std::string block = "<p><input name=QTH size=4><input name=Comments size=4><input "
                              "type=password name=Password size=4>　kHz <span>CW</span></p>\n";
    std::string extra;
    for (int i = 0; i < copies; ++i)
        extra += block;
    // Long paragraphs of Japanese and Latin text: a large text with few
    // elements (a list of millions of table cells exhausts the engine's own
    // heap before anything of ours runs).
    std::string paragraph = "<p>";
    while (paragraph.size() < 16 * 1024)
        paragraph += "2026/12/12 JA1ABC 7012.5 CW 東京都港区 599 ありがとうございました ";
    paragraph += "</p>\n";
    while (static_cast<qsizetype>(page.size() + extra.size()) < bytes)
        extra += paragraph;
    page.insert(page.rfind("</body>"), extra);
    return QByteArray::fromStdString(text::Utf8ToCp932(page));
}

int Large(int runs, int only) {
    QTemporaryDir dir;
    testing::Standin plain;
    if (plain.Base().isEmpty())
        return 1;
    struct PageCase {
        const char* name;
        int copies;
        qsizetype bytes;
    };
    const PageCase pages[] = {
        {"64 MiB page", 0, 64 * 1024 * 1024},
        {"14 MB page, 100,000 copies of the markers", 100000, 14 * 1000 * 1000},
    };
    for (int index = 0; index < static_cast<int>(std::size(pages)); ++index) {
        if (only >= 0 && index != only)
            continue;
        const PageCase& pageCase = pages[index];
        const QString file = dir.filePath("page.html");
        {
            QFile out(file);
            out.open(QIODevice::WriteOnly);
            out.write(LargePage(plain.PostingPage(), pageCase.copies, pageCase.bytes));
        }
        testing::Standin standin({"--posting-page-file", file});
        std::printf("\n%s (%lld bytes)\n", pageCase.name,
                    static_cast<long long>(QFile(file).size()));
        std::fflush(stdout);

        ui::ProgramState state;
        auto form = MakeWindow(state, dir.filePath("pelorin.ini"), standin.Base());
        QWebEngineView bare;
        bare.setPage(new QWebEnginePage(form->CppWebBrowser1->page()->profile(), &bare));
        bare.resize(form->CppWebBrowser1->size());
        bare.show();
        (void)QTest::qWaitForWindowExposed(&bare);
        const std::filesystem::path dumpFolder = dir.filePath("dump").toStdString();
        std::filesystem::create_directories(dumpFolder);

        const auto blank = [&] {
            for (QWebEngineView* view : {form->CppWebBrowser1, &bare}) {
                QSignalSpy done(view->page(), &QWebEnginePage::loadFinished);
                view->setUrl(QUrl("about:blank"));
                done.wait(10000);
            }
            QTest::qWait(1500); // let the engine give memory back
        };
        std::vector<double> freezes[3], peaks[3], times[3];
        const char* sides[3] = {"bare engine", "window", "window, /textout"};
        for (int run = 0; run < runs; ++run) {
            for (int side = 0; side < 3; ++side) {
                blank();
                form->SetPageDumpFolder(side == 2 ? std::optional(dumpFolder) : std::nullopt);
                const Costs costs = Measure([&] {
                    if (side == 0) {
                        QSignalSpy done(bare.page(), &QWebEnginePage::loadFinished);
                        bare.load(QUrl(standin.PostingPage()));
                        return done.wait(300000);
                    }
                    QSignalSpy done(form->Browser(), &browser::PostingBrowser::documentHandled);
                    QTest::mouseClick(form->Button1, Qt::LeftButton);
                    return done.wait(300000);
                });
                std::printf("  run %d %-17s %7.1f s  longest freeze %7.1f ms  peak %7.0f MiB "
                            "(idle %5.0f)\n",
                            run, sides[side], costs.seconds, costs.longestFreezeMs, costs.peakMiB,
                            costs.baseMiB);
                std::fflush(stdout);
                freezes[side].push_back(costs.longestFreezeMs);
                peaks[side].push_back(costs.peakMiB);
                times[side].push_back(costs.seconds);
            }
        }
        for (int side = 0; side < 3; ++side)
            std::printf("  median %-17s %7.1f s  longest freeze %7.1f ms  peak %7.0f MiB\n",
                        sides[side], Median(times[side]), Median(freezes[side]),
                        Median(peaks[side]));
        std::printf("  filled: %s\n",
                    form->Browser()->ShowsPrefilledPostingPage() ? "yes" : "no (over the limit)");
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    const QString mode = argc > 1 ? QString(argv[1]) : QString("road");
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : (mode == "large" ? 3 : 12);
    browser::PrepareWebEngine();
    QApplication app(argc, argv);
    if (mode == "road")
        return Road(runs);
    if (mode == "large")
        return Large(runs, argc > 3 ? std::atoi(argv[3]) : -1);
    std::fprintf(stderr, "usage: posting_page_bench road|large [runs]\n");
    return 2;
}
