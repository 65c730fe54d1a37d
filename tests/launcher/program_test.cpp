// The built QX7_Launcher as a process under X: one launcher at a time (beside a running
// game), the settings file written at start, the exit codes after closing and after
// Play, and the game started with the launcher's arguments in its working folder.
//
// Each test runs a copy of the launcher from a private folder, beside the stand-in
// program named as the game, with private data and runtime folders.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "launcher_test_support.h"
#include "platform/instance_guard.h"
#include "x11_windows.h"

using namespace launchertest;

namespace {

constexpr char kLauncherTitle[] = "Vesperholmandrix Launcher";
constexpr int kProcessTimeoutMs = 60000;  // a sanitized Qt program under a software X server

void PlaceProgram(const std::string& from, const std::string& to) {
    std::error_code error;
    std::filesystem::create_hard_link(from, to, error);
    if (error) std::filesystem::copy_file(from, to);
}

}  // namespace

class LauncherProgramTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void oneLauncherAtATimeBesideARunningGame();
    void theSettingsFileHoldsTheDefaultsAndClosingExitsWithZero();
    void playStartsTheGameWithTheLauncherArguments_data();
    void playStartsTheGameWithTheLauncherArguments();
    void aTerminationSignalEndsTheLauncher();

private:
    QProcess* Start(const QStringList& arguments);
    // The window of `launcher` once it shows, or 0. Other tests' launcher windows may
    // share the display, so the window is told by its process.
    unsigned long WaitForWindow(const QProcess* launcher);
    void ReleaseGame();

    std::unique_ptr<XSession> x_;
    std::unique_ptr<ScratchDir> scratch_;
    std::vector<std::unique_ptr<QProcess>> launchers_;
    std::string holdFifo_;
};

void LauncherProgramTest::initTestCase() {
    x_ = std::make_unique<XSession>();
    QVERIFY2(x_->Ok(), "no X display");
}

void LauncherProgramTest::init() {
    scratch_ = std::make_unique<ScratchDir>("launcher_program");
    QVERIFY(!scratch_->Path().empty());
    scratch_->Sub("bin", true);
    scratch_->Sub("work", true);
    scratch_->Sub("data", true);
    const std::string runtime = scratch_->Sub("runtime", true);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    PlaceProgram(LauncherProgram(), scratch_->Sub("bin/QX7_Launcher"));
    PlaceProgram(StubProgram(), scratch_->Sub("bin/QX7"));
    holdFifo_ = scratch_->Sub("hold");
    QCOMPARE(mkfifo(holdFifo_.c_str(), 0600), 0);
}

void LauncherProgramTest::cleanup() {
    ReleaseGame();
    for (std::unique_ptr<QProcess>& launcher : launchers_) {
        if (launcher->state() != QProcess::NotRunning) {
            launcher->kill();
            launcher->waitForFinished(kProcessTimeoutMs);
        }
    }
    launchers_.clear();
    scratch_.reset();
}

void LauncherProgramTest::cleanupTestCase() { x_.reset(); }

QProcess* LauncherProgramTest::Start(const QStringList& arguments) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_HOME", QString::fromStdString(scratch_->Sub("data")));
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(scratch_->Sub("runtime")));
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("QX7_STUB_RECORD", QString::fromStdString(scratch_->Sub("game.record")));
    environment.insert("QX7_STUB_HOLD", QString::fromStdString(holdFifo_));
    process->setProcessEnvironment(environment);
    process->setWorkingDirectory(QString::fromStdString(scratch_->Sub("work")));
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(QString::fromStdString(scratch_->Sub("bin/QX7_Launcher")), arguments);
    launchers_.push_back(std::move(process));
    return launchers_.back().get();
}

unsigned long LauncherProgramTest::WaitForWindow(const QProcess* launcher) {
    unsigned long window = 0;
    const bool shown = QTest::qWaitFor(
        [&] {
            for (unsigned long w : x_->WindowsOf(static_cast<long>(launcher->processId()))) {
                if (x_->Title(w) == kLauncherTitle) window = w;
            }
            return window != 0;
        },
        kProcessTimeoutMs);
    return shown ? window : 0;
}

void LauncherProgramTest::ReleaseGame() {
    // A stand-in game waiting on the FIFO ends once a writer has come and gone.
    if (holdFifo_.empty()) return;
    const int fd = open(holdFifo_.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) close(fd);
}

void LauncherProgramTest::oneLauncherAtATimeBesideARunningGame() {
    // The game's own guard, held as a running game holds it, does not stop the launcher.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(scratch_->Sub("runtime")));
    platform::InstanceGuard game;
    const platform::InstanceGuardResult held = game.Acquire("VESPERHOLMANDRIX");
    qputenv("XDG_RUNTIME_DIR", runtime);
    QCOMPARE(held, platform::InstanceGuardResult::kAcquired);

    QProcess* first = Start({});
    const unsigned long window = WaitForWindow(first);
    QVERIFY(window != 0);
    QProcess* second = Start({});
    QVERIFY(second->waitForStarted(kProcessTimeoutMs));
    const long secondPid = static_cast<long>(second->processId());
    bool secondShowedAWindow = false;
    QVERIFY(QTest::qWaitFor(
        [&] {
            secondShowedAWindow = secondShowedAWindow || !x_->WindowsOf(secondPid).empty();
            return second->state() == QProcess::NotRunning;
        },
        kProcessTimeoutMs));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 1);
    QVERIFY(!secondShowedAWindow);
    QCOMPARE(first->state(), QProcess::Running);

    x_->Close(window);
    QVERIFY(first->waitForFinished(kProcessTimeoutMs));
    QCOMPARE(first->exitStatus(), QProcess::NormalExit);
    QCOMPARE(first->exitCode(), 0);
}

void LauncherProgramTest::theSettingsFileHoldsTheDefaultsAndClosingExitsWithZero() {
    const std::string settings = scratch_->Sub("data/QX7/settings.bin");
    QProcess* launcher = Start({});
    const unsigned long window = WaitForWindow(launcher);
    QVERIFY(window != 0);
    const Bytes bytes = ReadBytes(settings);
    QCOMPARE(bytes.size(), size_t{64});
    const uint32_t defaults[16] = {800, 600, 0, 1, 0, 3, 2, 1, 0, 3, 3, 0, 0, 1, 0, 1};
    for (int w = 0; w < 16; ++w) QCOMPARE(BlockWord(bytes, w), defaults[w]);

    x_->Close(window);
    QVERIFY(launcher->waitForFinished(kProcessTimeoutMs));
    QCOMPARE(launcher->exitStatus(), QProcess::NormalExit);
    QCOMPARE(launcher->exitCode(), 0);
    QVERIFY(ReadBytes(settings) == bytes);  // not written again at shut-down
}

void LauncherProgramTest::playStartsTheGameWithTheLauncherArguments_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("-a -b") << QStringList{"-a", "-b"};
    QTest::newRow("none") << QStringList{};
}

void LauncherProgramTest::playStartsTheGameWithTheLauncherArguments() {
    QFETCH(QStringList, arguments);
    QProcess* launcher = Start(arguments);
    const unsigned long window = WaitForWindow(launcher);
    QVERIFY(window != 0);
    // Play is the launcher's default button: Enter presses it.
    x_->PressReturn(window);

    QVERIFY(launcher->waitForFinished(kProcessTimeoutMs));
    QCOMPARE(launcher->exitStatus(), QProcess::NormalExit);
    QCOMPARE(launcher->exitCode(), 0);
    const std::string recordPath = scratch_->Sub("game.record");
    QTRY_VERIFY_WITH_TIMEOUT(ReadStubRecord(recordPath).has_value(), kProcessTimeoutMs);
    const StubRecord record = *ReadStubRecord(recordPath);
    QCOMPARE(record.arguments, arguments);
    QCOMPARE(std::filesystem::canonical(record.workingFolder.toStdString()),
             std::filesystem::canonical(scratch_->Sub("work")));
    // The game runs on after the launcher has ended.
    QCOMPARE(kill(record.pid, 0), 0);
}

void LauncherProgramTest::aTerminationSignalEndsTheLauncher() {
    QProcess* launcher = Start({});
    QVERIFY(WaitForWindow(launcher) != 0);
    QCOMPARE(kill(static_cast<pid_t>(launcher->processId()), SIGTERM), 0);
    QVERIFY(launcher->waitForFinished(kProcessTimeoutMs));
    // Ended by the signal itself: no quit path, and no settings written.
    QCOMPARE(launcher->exitStatus(), QProcess::CrashExit);
}

QTEST_MAIN(LauncherProgramTest)
#include "program_test.moc"
