/*
 * Gives the launcher tests temporary folders, byte-level file access, a reset of the launcher's
 * global state, and two ways of pressing keys. PressKey hands an event straight to a Qt object,
 * while DesktopKeyboard goes through the X server, so focus and timing matter there. Whatever
 * depends on the window system is waited for by running the event loop in WaitUntil, which gives
 * up after five seconds and returns false. For real input an XEventWatch is set up before the
 * event is sent, so the event cannot slip past unseen.
 */
#include "launcher_test_support.h"

#include <stdlib.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QTranslator>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>

#include "store/settings.h"
#include "launcher/launcher_state.h"
#include "launcher/mapping_board.h"
#include "x11_windows.h"

namespace launchertest {

// mkdtemp replaces the six X characters in place and creates the folder. On failure path_ stays
// empty, which the caller has to check.
ScratchDir::ScratchDir(const char* tag) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string("qx7_") + tag + "_XXXXXX")).string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

// The error code overload keeps a failed removal from throwing out of the destructor. The empty
// check skips a folder that was never created.
ScratchDir::~ScratchDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

// With make set, the whole name becomes a folder, missing parents included. Without it the path is
// just put together and nothing is created.
std::string ScratchDir::Sub(const std::string& name, bool make) const {
    const std::string path = path_ + "/" + name;
    if (make) std::filesystem::create_directories(path);
    return path;
}

// A file that cannot be opened gives an empty result and no error, so callers compare the size
// first.
Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

// Reads four bytes, lowest first: 20 03 00 00 in hex is 0x20 + 0x03 * 256 = 800. An offset too
// near the end gives 0xFFFFFFFF, which looks the same as a stored -1.
uint32_t WordAt(const Bytes& bytes, size_t offset) {
    if (offset + 4 > bytes.size()) return 0xFFFFFFFFu;
    return static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
           static_cast<uint32_t>(bytes[offset + 2]) << 16 | static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

// Each field ends with a zero byte; bytes after the last zero are dropped. Process id and working
// folder come first and the rest are arguments, so fewer than two fields count as no record yet.
std::optional<StubRecord> ReadStubRecord(const std::string& path) {
    if (!Exists(path)) return std::nullopt;
    const Bytes bytes = ReadBytes(path);
    QStringList fields;
    QByteArray field;
    for (uint8_t b : bytes) {
        if (b == 0) {
            fields.push_back(QString::fromUtf8(field));
            field.clear();
        } else {
            field.push_back(static_cast<char>(b));
        }
    }
    if (fields.size() < 2) return std::nullopt;
    StubRecord record;
    record.pid = static_cast<pid_t>(fields[0].toInt());
    record.workingFolder = fields[1];
    record.arguments = fields.mid(2);
    return record;
}

// These objects outlive a launcher window, so without the reset a language or key chosen in one
// test would show up in the next.
void ResetLauncherState() {
    AppDefaultSettings(AppGetSettings());
    AppGetKeyMapStore()->Clear();
    QCoreApplication::removeTranslator(LauncherTranslator());
    LauncherTranslator()->load(QString());
    LauncherDisplayLanguage = 0;
}

// sendEvent delivers before it returns, so the effect can be checked on the next line.
void PressKey(QObject* receiver, quint32 xkbKeycode) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, xkbKeycode, 0, 0);
    QCoreApplication::sendEvent(receiver, &press);
}

// True means the page is really waiting for a key: the listener is showing and the row has turned
// grey. An unknown input id gives false.
bool StartCapture(MappingBoardWidget* page, int inputId) {
    MappingInputWidget* row = page->RowOf(inputId);
    if (!row) return false;
    QTest::mouseClick(row->findChild<QPushButton*>(), Qt::LeftButton);
    return page->Listener()->isVisible() && row->State() == MappingInputWidget::kGrey;
}

// The condition is tested before the clock, so one that already holds succeeds without handling
// any event. The timer limits each blocking wait to about 10 ms, which keeps the five-second limit
// effective.
bool WaitUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    QTimer wake;  // an event to wake on, when nothing else comes
    wake.start(10);
    while (!done()) {
        if (clock.hasExpired(5000)) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

bool WaitUntilExposed(QWidget* window) {
    // The native window handle may not exist at first, so it is fetched again at each try.
    return window && WaitUntil([&] { return window->windowHandle() && window->windowHandle()->isExposed(); });
}

namespace {

// Notes when the program has read an X event of a type (and, for key events, a keycode)
// from the display, whichever window it was for and whether or not a window took it: a
// key's release goes nowhere when its press has opened a modal window.
class XEventWatch : public QAbstractNativeEventFilter {
public:
    // Watching starts here, so the object must be built before the event is caused. The
    // application keeps a pointer to it, which is why it cannot be copied and removes itself when
    // destroyed.
    XEventWatch(uint8_t type, int detail) : type_(type), detail_(detail) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~XEventWatch() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    XEventWatch(const XEventWatch&) = delete;
    XEventWatch& operator=(const XEventWatch&) = delete;

    // True once the event was read and what Qt made of it was delivered.
    bool Wait() {
        if (!WaitUntil([&] { return seen_; })) return false;
        // The filter sees the event before Qt acts on it; this extra round lets Qt deliver the
        // result.
        QCoreApplication::processEvents();
        return true;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override {
        if (eventType != "xcb_generic_event_t") return false;
        // Every X event starts with its type (bit 7 set when a client sent it) and a detail
        // byte, which is the keycode of key events.
        const auto* bytes = static_cast<const uint8_t*>(message);
        // Masking bit 7 makes a client message sent by another client, 33 + 128 = 161, compare as
        // 33. A negative detail accepts any second byte, which is not a keycode in such messages.
        if ((bytes[0] & 0x7F) == type_ && (detail_ < 0 || bytes[1] == detail_)) seen_ = true;
        // False passes the event on, so watching does not change what the program receives.
        return false;
    }

    // X event types.
    static constexpr uint8_t kKeyRelease = 3;
    static constexpr uint8_t kClientMessage = 33;

private:
    const uint8_t type_;
    const int detail_;
    bool seen_ = false;
};

}  // namespace

DesktopKeyboard::DesktopKeyboard() : x_(std::make_unique<XSession>()) {}

DesktopKeyboard::~DesktopKeyboard() = default;

bool DesktopKeyboard::Ok() const { return x_->Ok(); }

bool DesktopKeyboard::GiveTo(QWidget* window) {
    // Remembered first, since Press and CloseWindow act on this window.
    holder_ = window;
    if (!WaitUntilExposed(window)) return false;
    // X refuses the focus to a window that is not viewable, hence the wait before it. Qt learns of
    // the new focus through a later event, hence the wait after it.
    if (!x_->Focus(window->winId())) return false;
    return WaitUntil([&] { return window->isActiveWindow(); });
}

bool DesktopKeyboard::Press(unsigned long keysym, bool shift) {
    if (!holder_ || !holder_->isVisible()) return false;
    // Another window may have taken the focus since the last key, so it is fetched back before
    // typing.
    if (!holder_->isActiveWindow() && !GiveTo(holder_)) return false;
    // The release is the end of the keystroke, so once it has been read the press has been handled
    // too.
    XEventWatch release(XEventWatch::kKeyRelease, static_cast<int>(x_->KeycodeOf(keysym)));
    x_->PressKey(holder_->winId(), keysym, shift);
    return release.Wait();
}

bool DesktopKeyboard::CloseWindow() {
    if (!holder_) return false;
    // The request to close arrives as a client message, which has no keycode to match, hence -1.
    XEventWatch close(XEventWatch::kClientMessage, -1);
    x_->Close(holder_->winId());
    return close.Wait();
}

}  // namespace launchertest
