// The mapping page: rows, the input box, key captures with their codes and names, and
// controllers (SDL virtual pads) listed, captured, unplugged and restored. Every test
// opens Game Settings from a launcher, as the player does, on the mapping tab.
#include <SDL.h>

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "store/settings.h"
#include "launcher/launcher.h"
#include "launcher/launcher_state.h"
#include "launcher/mapping_board.h"
#include "launcher/mapping_input.h"
#include "launcher/settings_dialog.h"
#include "launcher_test_support.h"
#include "x11_windows.h"

using namespace launchertest;

namespace {

// XKB keycodes of an X server with the evdev rules (Xvfb's).
constexpr quint32 kXkbEscape = 9;
constexpr quint32 kXkbEnter = 36;
constexpr quint32 kXkbSpace = 65;
constexpr quint32 kXkbGrave = 49;  // the key left of 1, which the launcher does not capture

// The rows of the ten stick and trigger inputs.
constexpr int kStickAndTriggerIds[] = {15, 16, 17, 18, 19, 20, 21, 22, 23, 24};

// A virtual controller, unplugged at the end of the test.
class VirtualPad {
public:
    explicit VirtualPad(const char* name) {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = 15;
        // SDL keeps a controller's mapping, and with it the name, by vendor and product:
        // every pad gets a product of its own so that it keeps its own name.
        static Uint16 nextProduct = 0x5600;
        desc.vendor_id = 0x1234;
        desc.product_id = nextProduct++;
        desc.name = name;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index >= 0) joystick_ = SDL_JoystickOpen(index);
        if (joystick_) id_ = SDL_JoystickInstanceID(joystick_);
    }
    ~VirtualPad() { Unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool Ok() const { return joystick_ != nullptr; }
    SDL_JoystickID Id() const { return id_; }
    void SetButton(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
    }
    void SetAxis(SDL_GameControllerAxis axis, int value) {
        SDL_JoystickSetVirtualAxis(joystick_, axis, static_cast<Sint16>(value));
    }
    void Unplug() {
        if (!joystick_) return;
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id_) SDL_JoystickDetachVirtual(i);
        }
    }

private:
    SDL_Joystick* joystick_ = nullptr;
    SDL_JoystickID id_ = -1;
};

// True once the page has taken every queued SDL event (it polls as it paints).
bool QueueDrained() { return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 0; }

const KeyMapRecord* RecordNamed(const std::string& name) {
    for (const KeyMapRecord& r : AppGetKeyMapStore()->Records()) {
        if (r.Name() == name) return &r;
    }
    return nullptr;
}

}  // namespace

class MappingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void escapeOnTheARowStoresItAndUnmapsY();
    void keysAreStoredByTheirCodes_data();
    void keysAreStoredByTheirCodes();
    void everyCapturedKeyHasItsOwnScancode();
    void theInputBoxKeepsEveryKeyForItself();
    void aKeyWithoutACodeStoresNothingAndTheCaptureGoesOn();
    void keyNamesFollowTheDisplayLanguage_data();
    void keyNamesFollowTheDisplayLanguage();
    void theKeyboardDisablesTheStickAndTriggerRows();
    void keysWithoutATableNameUseSdlsNameOrShowRed();
    void controllerRowsNameTheirInputs();
    void aNewPadIsListedWithTheIdentityMapping();
    void aHeldButtonMapsNothingUntilReleased();
    void sticksAndTriggersMapTheirDirection_data();
    void sticksAndTriggersMapTheirDirection();
    void unpluggingTheShownPadRemovesItsItem();
    void aLongPadNameFindsItsOwnRecord();
    void padRestoreThenCancelKeepsThePadsMapping();
    void tabWalksOnPastACapturedRow();
    void theDesktopsCloseOfTheInputBoxCancelsTheCapture();
    void unpluggingThePadDuringACaptureEndsTheCapture();
    void unpluggingAnotherPadLeavesTheCaptureRunning();

private:
    MappingBoardWidget* Page() const { return launcher_->Settings()->MappingPage(); }
    QWidget* TabLine() const { return launcher_->Settings()->Tabs()->tabBar(); }
    QWidget* Icon(int inputId) const { return Page()->RowOf(inputId)->findChild<QPushButton*>(); }
    // Gives the settings dialog the keyboard with the focus on its tab line and the
    // Input Configuration tab shown: in the first opening (made by init) as it comes up,
    // later by opening it again from the launcher by keys.
    bool StartOnTheTabLine(DesktopKeyboard& keys, int opening);
    // Answers the input box that a key has just brought up with another key, then hands
    // the keyboard back to the settings dialog under it.
    bool AnswerTheBox(DesktopKeyboard& keys, unsigned long keysym);
    // From the tab line, Shift+Tab to OK (past Cancel) and Space on it.
    bool OkFromTheTabLine(DesktopKeyboard& keys);
    // Waits until the page lists the pad, then shows it.
    bool ShowPad(const VirtualPad& pad);
    SDL_GameController* ControllerOf(const VirtualPad& pad) const { return SDL_GameControllerFromInstanceID(pad.Id()); }
    KeyPair KeyboardPair(int slot) const { return AppGetKeyMapStore()->GetPair(kKeyboardRecordName, slot); }

    std::unique_ptr<Launcher> launcher_;
    std::unique_ptr<ScratchDir> scratch_;
    std::string settingsPath_;
};

void MappingTest::initTestCase() {
    QVERIFY2(SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) == 0, SDL_GetError());
    scratch_ = std::make_unique<ScratchDir>("launcher_mapping");
    QVERIFY(!scratch_->Path().empty());
    settingsPath_ = scratch_->Sub("settings.bin");
}

void MappingTest::init() {
    ResetLauncherState();
    std::filesystem::remove(settingsPath_);
    LauncherSettingsPath = settingsPath_;
    launcher_ = std::make_unique<Launcher>();
    launcher_->show();
    QVERIFY(WaitUntilExposed(launcher_.get()));
    QTest::mouseClick(launcher_->SettingsButton(), Qt::LeftButton);
    SettingsDialog* dialog = launcher_->Settings();
    QVERIFY(WaitUntilExposed(dialog));
    dialog->Tabs()->setCurrentIndex(1);
}

void MappingTest::cleanup() {
    launcher_.reset();
    // Whatever this test's pads left in SDL's queue is not the next test's business.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void MappingTest::cleanupTestCase() {
    scratch_.reset();
    SDL_Quit();
}

bool MappingTest::ShowPad(const VirtualPad& pad) {
    if (!pad.Ok()) return false;
    QComboBox* devices = Page()->DeviceList();
    if (!WaitUntil([&] { return Page()->FindController(pad.Id()) >= 0; })) return false;
    devices->setCurrentIndex(Page()->FindController(pad.Id()) + 1);
    return true;
}

bool MappingTest::StartOnTheTabLine(DesktopKeyboard& keys, int opening) {
    SettingsDialog* dialog = launcher_->Settings();
    if (opening == 1) return keys.GiveTo(dialog) && QApplication::focusWidget() == TabLine();
    // The launcher is back with the keyboard; Game Settings lies one or two Tabs past Play.
    if (!keys.GiveTo(launcher_.get())) return false;
    for (int i = 0; i < 3 && QApplication::focusWidget() != launcher_->SettingsButton(); ++i) {
        if (!keys.Press(XSession::kTab)) return false;
    }
    if (!keys.Press(XSession::kSpace) || !keys.GiveTo(dialog)) return false;
    // The dialog opens on its Settings tab, the focus where it was left; Tab walks the
    // page's three boxes, OK and Cancel round to the tab line.
    for (int i = 0; i < 6 && QApplication::focusWidget() != TabLine(); ++i) {
        if (!keys.Press(XSession::kTab)) return false;
    }
    return QApplication::focusWidget() == TabLine() && keys.Press(XSession::kRight) &&
           dialog->Tabs()->currentIndex() == 1;
}

bool MappingTest::AnswerTheBox(DesktopKeyboard& keys, unsigned long keysym) {
    InputListener* box = Page()->Listener();
    if (!box->isVisible() || !keys.GiveTo(box) || !keys.Press(keysym) || box->isVisible()) return false;
    return keys.GiveTo(launcher_->Settings());
}

bool MappingTest::OkFromTheTabLine(DesktopKeyboard& keys) {
    SettingsDialog* dialog = launcher_->Settings();
    if (QApplication::focusWidget() != TabLine()) return false;
    for (int i = 0; i < 2; ++i) {
        if (!keys.Press(XSession::kTab, true)) return false;
    }
    if (QApplication::focusWidget() != dialog->OkButton()) return false;
    return keys.Press(XSession::kSpace) && !dialog->isVisible() && launcher_->isVisible();
}

void MappingTest::escapeOnTheARowStoresItAndUnmapsY() {
    MappingBoardWidget* page = Page();
    QVERIFY(StartCapture(page, 0));
    PressKey(page->Listener(), kXkbEscape);
    QVERIFY(!page->Listener()->isVisible());
    QCOMPARE(KeyboardPair(0).key, 41);
    QCOMPARE(KeyboardPair(0).code, 0x01);
    QCOMPARE(page->RowOf(0)->Text(), QStringLiteral("Esc"));
    QCOMPARE(page->RowOf(0)->State(), int{MappingInputWidget::kWhite});
    QCOMPARE(KeyboardPair(3).key, -1);  // Y had Escape
    QCOMPARE(page->RowOf(3)->Text(), QString());
    QCOMPARE(page->RowOf(3)->State(), int{MappingInputWidget::kRed});
    // Only the current pairs change; the saved ones are what Cancel returns to.
    const KeyMapRecord* keyboard = RecordNamed(kKeyboardRecordName);
    QCOMPARE(keyboard->saved[0].key, 40);
    QCOMPARE(keyboard->saved[3].key, 41);
}

void MappingTest::keysAreStoredByTheirCodes_data() {
    QTest::addColumn<quint32>("keycode");
    QTest::addColumn<int>("sdl");
    QTest::addColumn<int>("scanCode");
    QTest::newRow("Escape") << 9u << 41 << 0x01;
    QTest::newRow("Enter") << 36u << 40 << 0x1C;
    QTest::newRow("Space") << 65u << 44 << 0x39;
    QTest::newRow("Tab") << 23u << 43 << 0x0F;
    QTest::newRow("F12") << 96u << 69 << 0x58;
    QTest::newRow("Right Ctrl") << 105u << 228 << 0x11D;
    QTest::newRow("Up") << 111u << 82 << 0x148;
    QTest::newRow("Delete") << 119u << 76 << 0x153;
    QTest::newRow("keypad Enter") << 104u << 88 << 0x11C;
    QTest::newRow("keypad divide") << 106u << 84 << 0x135;
    QTest::newRow("Num Lock") << 77u << 83 << 0x145;
    QTest::newRow("Pause") << 127u << 72 << 0x45;
    QTest::newRow("Left Windows") << 133u << 227 << 0x15B;
}

void MappingTest::keysAreStoredByTheirCodes() {
    QFETCH(quint32, keycode);
    QFETCH(int, sdl);
    QFETCH(int, scanCode);
    MappingBoardWidget* page = Page();
    QVERIFY(StartCapture(page, 9));  // LB
    PressKey(page->Listener(), keycode);
    QVERIFY(!page->Listener()->isVisible());
    QCOMPARE(KeyboardPair(9).key, sdl);
    QCOMPARE(KeyboardPair(9).code, scanCode);
    QVERIFY(!page->RowOf(9)->Text().isEmpty());
}

void MappingTest::everyCapturedKeyHasItsOwnScancode() {
    std::vector<int> mapped;
    for (int code = 0; code < 0x200; ++code)
        if (const int sdl = ScanCodeToSdlScancode(code)) mapped.push_back(sdl);
    QCOMPARE(mapped.size(), size_t{99});
    std::sort(mapped.begin(), mapped.end());
    QVERIFY(std::adjacent_find(mapped.begin(), mapped.end()) == mapped.end());
    for (int code : {0x29, 0x54, 0x55, 0x56}) QCOMPARE(ScanCodeToSdlScancode(code), 0);
    // The letter rows, by SDL's own key names.
    const struct {
        int first;
        const char* letters;
    } rows[] = {{0x10, "QWERTYUIOP"}, {0x1E, "ASDFGHJKL"}, {0x2C, "ZXCVBNM"}};
    for (const auto& row : rows)
        for (int i = 0; row.letters[i] != '\0'; ++i)
            QCOMPARE(QString::fromUtf8(SDL_GetScancodeName(static_cast<SDL_Scancode>(ScanCodeToSdlScancode(row.first + i)))),
                     QString(QChar::fromLatin1(row.letters[i])));
}

void MappingTest::theInputBoxKeepsEveryKeyForItself() {
    QWidget owner;
    InputListener listener(&owner);
    listener.Retranslate();
    QLabel* label = listener.findChild<QLabel*>();
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("Waiting for input..."));
    owner.show();
    listener.show();
    QVERIFY(QTest::qWaitForWindowExposed(&listener));
    QSignalSpy keys(&listener, &InputListener::KeyboardInputReceived);
    QSignalSpy canceled(&listener, &InputListener::Canceled);
    for (quint32 keycode : {kXkbEscape, kXkbEnter, kXkbSpace}) PressKey(&listener, keycode);
    QVERIFY(listener.isVisible());
    QCOMPARE(canceled.count(), 0);
    QCOMPARE(keys.count(), 3);
    QCOMPARE(keys.at(0), (QList<QVariant>{41, 0x01}));
    QCOMPARE(keys.at(1), (QList<QVariant>{40, 0x1C}));
    QCOMPARE(keys.at(2), (QList<QVariant>{44, 0x39}));

    QPushButton* cancel = listener.findChild<QPushButton*>();
    QCOMPARE(cancel->focusPolicy(), Qt::NoFocus);
    QVERIFY(!cancel->autoDefault() && !cancel->isDefault());
    QTest::mouseClick(cancel, Qt::LeftButton);
    QCOMPARE(canceled.count(), 1);
    QVERIFY(!listener.isVisible());
}

void MappingTest::aKeyWithoutACodeStoresNothingAndTheCaptureGoesOn() {
    MappingBoardWidget* page = Page();
    const KeyMapRecord before = *RecordNamed(kKeyboardRecordName);
    QVERIFY(StartCapture(page, 0));
    // The key left of 1, the extra key of European keyboards, the menu key.
    for (quint32 keycode : {kXkbGrave, 94u, 135u}) PressKey(page->Listener(), keycode);
    QVERIFY(page->Listener()->isVisible());
    QCOMPARE(page->RowOf(0)->State(), int{MappingInputWidget::kGrey});
    QVERIFY(std::memcmp(RecordNamed(kKeyboardRecordName), &before, sizeof(before)) == 0);
    PressKey(page->Listener(), kXkbEscape);
    QVERIFY(!page->Listener()->isVisible());
    QCOMPARE(KeyboardPair(0).key, 41);
}

void MappingTest::keyNamesFollowTheDisplayLanguage_data() {
    QTest::addColumn<int>("languageRow");
    QTest::addColumn<int>("inputId");
    QTest::addColumn<QString>("name");
    QTest::newRow("English Space") << 0 << 6 << "Space";
    QTest::newRow("German Space") << 1 << 6 << "Leer";
    QTest::newRow("French Escape") << 2 << 3 << "Echap";
    QTest::newRow("French Up") << 2 << 11 << "Haut";
}

void MappingTest::keyNamesFollowTheDisplayLanguage() {
    QFETCH(int, languageRow);
    QFETCH(int, inputId);
    QFETCH(QString, name);
    SettingsDialog* dialog = launcher_->Settings();
    dialog->Tabs()->setCurrentIndex(0);
    dialog->DisplayPage()->LanguageList()->setCurrentIndex(languageRow);
    QCOMPARE(Page()->DeviceList()->currentIndex(), 0);
    QCOMPARE(Page()->RowOf(inputId)->Text(), name);
}

void MappingTest::theKeyboardDisablesTheStickAndTriggerRows() {
    MappingBoardWidget* page = Page();
    for (MappingInputWidget* row : page->Rows()) {
        const bool stickOrTrigger = std::find(std::begin(kStickAndTriggerIds), std::end(kStickAndTriggerIds),
                                              row->InputId()) != std::end(kStickAndTriggerIds);
        QCOMPARE(row->isEnabled(), !stickOrTrigger);
        QCOMPARE(row->State(), int{MappingInputWidget::kWhite});
        QCOMPARE(row->Text().isEmpty(), stickOrTrigger);
    }
    QCOMPARE(page->Rows().size(), size_t{22});
    // One row per input: Back, Start, the four face buttons, both shoulders, the pad and
    // the sticks and triggers.
    std::vector<int> ids;
    for (MappingInputWidget* row : page->Rows()) ids.push_back(row->InputId());
    std::sort(ids.begin(), ids.end());
    QCOMPARE(ids, (std::vector<int>{0, 1, 2, 3, 4, 6, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}));
    // Device box, Back and Start, the board, the Restore box.
    auto* column = qobject_cast<QBoxLayout*>(page->layout());
    QVERIFY(column);
    QCOMPARE(column->count(), 4);
    const int stretches[] = {1, 0, 200, 1};
    for (int i = 0; i < 4; ++i) QCOMPARE(column->stretch(i), stretches[i]);
}

void MappingTest::keysWithoutATableNameUseSdlsNameOrShowRed() {
    KeyMapStore* store = AppGetKeyMapStore();
    store->SetKeyPair(kKeyboardRecordName, 0, SDL_SCANCODE_F13, 0x64, true);
    store->SetKeyPair(kKeyboardRecordName, 1, SDL_SCANCODE_UNKNOWN, 0x29, true);
    Page()->RefreshRows(kKeyboardRecordName);
    QCOMPARE(Page()->RowOf(0)->Text(), QStringLiteral("F13"));
    QCOMPARE(Page()->RowOf(0)->State(), int{MappingInputWidget::kWhite});
    QCOMPARE(Page()->RowOf(1)->Text(), QString());
    QCOMPARE(Page()->RowOf(1)->State(), int{MappingInputWidget::kRed});
}

void MappingTest::controllerRowsNameTheirInputs() {
    KeyMapStore* store = AppGetKeyMapStore();
    store->AddRecord("Pad", kKeyMapKindController);
    store->SetKeyPair("Pad", 0, 23, -1, true);
    store->SetKeyPair("Pad", 1, -1, -1, true);
    Page()->ChangeMappingType(kMappingController);
    Page()->RefreshRows("Pad");
    QCOMPARE(Page()->RowOf(0)->Text(), QStringLiteral("LT"));
    QCOMPARE(Page()->RowOf(1)->State(), int{MappingInputWidget::kRed});
    QCOMPARE(Page()->RowOf(1)->Text(), QString());
    QCOMPARE(Page()->RowOf(15)->Text(), QStringLiteral("AXIS Y -"));
    QVERIFY(Page()->RowOf(15)->isEnabled());
    // A code outside the input ids leaves the text as it was.
    store->SetKeyPair("Pad", 15, 99, -1, true);
    Page()->RefreshRows("Pad");
    QCOMPARE(Page()->RowOf(15)->Text(), QStringLiteral("AXIS Y -"));
}

void MappingTest::aNewPadIsListedWithTheIdentityMapping() {
    VirtualPad pad("QX7 Test Pad");
    QVERIFY(ShowPad(pad));
    MappingBoardWidget* page = Page();
    QCOMPARE(page->DeviceList()->count(), 2);
    QCOMPARE(page->DeviceList()->itemText(1), QStringLiteral("Controller"));
    const char* name = SDL_GameControllerName(ControllerOf(pad));
    QVERIFY(name);
    const KeyMapRecord* record = RecordNamed(name);
    QVERIFY(record);
    QCOMPARE(record->kind, 1);
    QCOMPARE(page->RowOf(0)->Text(), QStringLiteral("A"));
    QCOMPARE(page->RowOf(24)->Text(), QStringLiteral("RT"));
    for (MappingInputWidget* row : page->Rows()) {
        QVERIFY(row->isEnabled());
        QCOMPARE(row->Key(), row->InputId());
    }
}

void MappingTest::aHeldButtonMapsNothingUntilReleased() {
    VirtualPad pad("QX7 Test Pad");
    QVERIFY(ShowPad(pad));
    MappingBoardWidget* page = Page();
    const std::string name = SDL_GameControllerName(ControllerOf(pad));
    QVERIFY(StartCapture(page, 0));

    pad.SetButton(SDL_CONTROLLER_BUTTON_B, true);
    QTRY_VERIFY(SDL_GameControllerGetButton(ControllerOf(pad), SDL_CONTROLLER_BUTTON_B) == 1 && QueueDrained());
    // Keys do not count while a controller is shown.
    PressKey(page->Listener(), kXkbEscape);
    QVERIFY(page->Listener()->isVisible());
    QCOMPARE(AppGetKeyMapStore()->GetPair(name.c_str(), 0).key, 0);

    pad.SetButton(SDL_CONTROLLER_BUTTON_B, false);
    QTRY_VERIFY(!page->Listener()->isVisible());
    QCOMPARE(AppGetKeyMapStore()->GetPair(name.c_str(), 0).key, 1);
    QCOMPARE(AppGetKeyMapStore()->GetPair(name.c_str(), 0).code, -1);
    QCOMPARE(page->RowOf(0)->Text(), QStringLiteral("B"));
    QCOMPARE(AppGetKeyMapStore()->GetPair(name.c_str(), 1).key, -1);  // B gave itself up
    QCOMPARE(page->RowOf(1)->State(), int{MappingInputWidget::kRed});
    QCOMPARE(RecordNamed(name)->saved[0].key, 0);
}

void MappingTest::sticksAndTriggersMapTheirDirection_data() {
    QTest::addColumn<QList<int>>("axes");  // axis, value, axis, value, ...
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("left stick right") << QList<int>{SDL_CONTROLLER_AXIS_LEFTX, 32767} << 18 << "AXIS X +";
    QTest::newRow("left stick up and right")
        << QList<int>{SDL_CONTROLLER_AXIS_LEFTX, 32767, SDL_CONTROLLER_AXIS_LEFTY, -32768} << 15 << "AXIS Y -";
    QTest::newRow("right stick left") << QList<int>{SDL_CONTROLLER_AXIS_RIGHTX, -32768} << 21 << "ROTATION X -";
    QTest::newRow("right stick down") << QList<int>{SDL_CONTROLLER_AXIS_RIGHTY, 20001} << 20 << "ROTATION Y +";
    QTest::newRow("left trigger") << QList<int>{SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767} << 23 << "LT";
    QTest::newRow("both triggers")
        << QList<int>{SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767} << 23 << "LT";
}

void MappingTest::sticksAndTriggersMapTheirDirection() {
    QFETCH(QList<int>, axes);
    QFETCH(int, code);
    QFETCH(QString, text);
    VirtualPad pad("QX7 Test Pad");
    QVERIFY(ShowPad(pad));
    MappingBoardWidget* page = Page();
    const std::string name = SDL_GameControllerName(ControllerOf(pad));
    QVERIFY(StartCapture(page, 0));

    // Exactly at the threshold is not yet a capture.
    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, MappingBoardWidget::kCaptureThreshold);
    QTRY_VERIFY(SDL_GameControllerGetAxis(ControllerOf(pad), SDL_CONTROLLER_AXIS_LEFTX) ==
                    MappingBoardWidget::kCaptureThreshold &&
                QueueDrained());
    QVERIFY(page->Listener()->isVisible());
    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);

    for (int i = 0; i + 1 < axes.size(); i += 2) pad.SetAxis(static_cast<SDL_GameControllerAxis>(axes[i]), axes[i + 1]);
    QTRY_VERIFY(!page->Listener()->isVisible());
    QCOMPARE(AppGetKeyMapStore()->GetPair(name.c_str(), 0).key, code);
    QCOMPARE(page->RowOf(0)->Text(), text);
}

void MappingTest::unpluggingTheShownPadRemovesItsItem() {
    VirtualPad pad("QX7 Test Pad");
    QVERIFY(ShowPad(pad));
    const std::string name = SDL_GameControllerName(ControllerOf(pad));
    pad.Unplug();
    QTRY_COMPARE(Page()->DeviceList()->count(), 1);
    QCOMPARE(Page()->DeviceList()->currentIndex(), 0);
    QCOMPARE(Page()->RowOf(0)->Text(), QStringLiteral("Enter"));
    QVERIFY(RecordNamed(name));  // the record stays and is written with the others
}

void MappingTest::aLongPadNameFindsItsOwnRecord() {
    const std::string longName = "QX7 Test Controller With A Long Name 40";  // 39 + the digit below
    VirtualPad pad((longName + "!").c_str());
    QVERIFY(ShowPad(pad));
    const std::string name = SDL_GameControllerName(ControllerOf(pad));
    QVERIFY2(name.size() >= 40, name.c_str());
    QCOMPARE(AppGetKeyMapStore()->Count(), size_t{2});  // the keyboard and this pad
    QCOMPARE(AppGetKeyMapStore()->Record(1).Name().size(), size_t{32});

    QVERIFY(StartCapture(Page(), 0));
    pad.SetButton(SDL_CONTROLLER_BUTTON_X, true);
    QTRY_VERIFY(SDL_GameControllerGetButton(ControllerOf(pad), SDL_CONTROLLER_BUTTON_X) == 1);
    pad.SetButton(SDL_CONTROLLER_BUTTON_X, false);
    QTRY_VERIFY(!Page()->Listener()->isVisible());
    QCOMPARE(AppGetKeyMapStore()->GetPair(name.c_str(), 0).key, 2);
    QCOMPARE(Page()->RowOf(0)->Text(), QStringLiteral("X"));
}

void MappingTest::padRestoreThenCancelKeepsThePadsMapping() {
    VirtualPad pad("QX7 Restore Pad");
    QVERIFY(ShowPad(pad));
    const std::string name = SDL_GameControllerName(ControllerOf(pad));
    // A mapping of the player's from an earlier session, then the dialog opened anew.
    QTest::mouseClick(launcher_->Settings()->CancelButton(), Qt::LeftButton);
    AppGetKeyMapStore()->SetKeyPair(name.c_str(), 0, 5, -1, false);
    QTest::mouseClick(launcher_->SettingsButton(), Qt::LeftButton);
    launcher_->Settings()->Tabs()->setCurrentIndex(1);
    QVERIFY(ShowPad(pad));
    QCOMPARE(Page()->RowOf(0)->Text(), QStringLiteral("GUIDE"));

    QTest::mouseClick(Page()->RestoreButton(), Qt::LeftButton);
    QCOMPARE(Page()->RowOf(0)->Text(), QStringLiteral("A"));
    QCOMPARE(AppGetKeyMapStore()->GetPair(name.c_str(), 5).key, 5);
    QTest::mouseClick(launcher_->Settings()->CancelButton(), Qt::LeftButton);
    QCOMPARE(AppGetKeyMapStore()->GetPair(name.c_str(), 0).key, 5);
    QCOMPARE(AppGetKeyMapStore()->GetPair(name.c_str(), 5).key, -1);
}

void MappingTest::tabWalksOnPastACapturedRow() {
    DesktopKeyboard keys;
    QVERIFY(keys.Ok());
    constexpr unsigned long kTab = XSession::kTab;
    MappingBoardWidget* page = Page();
    // Opening 1 goes forward from the tab line, opening 2 back from it; each row reached
    // takes the next letter.
    QVERIFY(StartOnTheTabLine(keys, 1));
    QVERIFY(keys.Press(kTab));
    QCOMPARE(QApplication::focusWidget(), page->DeviceList());
    QVERIFY(keys.Press(kTab));  // Back, field first
    QVERIFY(AnswerTheBox(keys, XSession::Letter('q')));
    QCOMPARE(page->RowOf(4)->Text(), QStringLiteral("Q"));
    QVERIFY(!qobject_cast<MapEdit*>(QApplication::focusWidget()));  // the field gave the focus up
    QVERIFY(keys.Press(kTab));
    QCOMPARE(QApplication::focusWidget(), Icon(6));  // Start, icon first
    QVERIFY(keys.Press(kTab));
    QVERIFY(AnswerTheBox(keys, XSession::Letter('w')));
    QVERIFY(keys.Press(kTab));  // past the disabled LT row to LB's field
    QVERIFY(AnswerTheBox(keys, XSession::Letter('e')));
    QCOMPARE(page->RowOf(9)->Text(), QStringLiteral("E"));
    QVERIFY(keys.Press(kTab, true));  // back to Start's field
    QVERIFY(AnswerTheBox(keys, XSession::Letter('r')));
    QCOMPARE(page->RowOf(6)->Text(), QStringLiteral("R"));
    QVERIFY(keys.Press(kTab, true));
    QCOMPARE(QApplication::focusWidget(), Icon(4));
    QVERIFY(keys.Press(kTab, true));
    QVERIFY(AnswerTheBox(keys, XSession::Letter('t')));
    QVERIFY(keys.Press(kTab, true));
    QCOMPARE(QApplication::focusWidget(), page->DeviceList());
    QVERIFY(keys.Press(kTab, true));
    QVERIFY(OkFromTheTabLine(keys));

    QVERIFY(StartOnTheTabLine(keys, 2));
    for (int i = 0; i < 4; ++i) QVERIFY(keys.Press(kTab, true));  // Cancel, OK, Restore, Y's field
    QVERIFY(AnswerTheBox(keys, XSession::Letter('a')));
    QCOMPARE(page->RowOf(3)->Text(), QStringLiteral("A"));
    QVERIFY(keys.Press(kTab, true));  // B's field
    QVERIFY(AnswerTheBox(keys, XSession::Letter('s')));
    QVERIFY(keys.Press(kTab));
    QCOMPARE(QApplication::focusWidget(), Icon(3));
    QVERIFY(keys.Press(kTab));
    QVERIFY(AnswerTheBox(keys, XSession::Letter('d')));
    QVERIFY(keys.Press(kTab));  // past the disabled right stick rows
    QCOMPARE(QApplication::focusWidget(), page->RestoreButton());
    QVERIFY(keys.Press(kTab));
    QCOMPARE(QApplication::focusWidget(), launcher_->Settings()->OkButton());
    QVERIFY(keys.Press(XSession::kSpace));
    QVERIFY(!launcher_->Settings()->isVisible());
    for (MappingInputWidget* row : page->Rows()) QVERIFY(row->State() != MappingInputWidget::kGrey);

    // The file holds what both openings stored ({SDL scancode, scan code} of each letter),
    // and Q and W went with the second key of their rows.
    const Bytes file = ReadBytes(settingsPath_);
    QCOMPARE(file.size(), size_t{64 + 436});
    const struct {
        int inputId;
        uint32_t key;
        uint32_t code;
    } stored[] = {{4, 23, 0x14}, {6, 21, 0x13}, {9, 8, 0x12}, {1, 22, 0x1F}, {3, 7, 0x20}, {0, 40, 0x1C}};
    const size_t current = 64 + 32;
    for (const auto& s : stored) {
        QCOMPARE(WordAt(file, current + 8 * s.inputId), s.key);
        QCOMPARE(WordAt(file, current + 8 * s.inputId + 4), s.code);
    }
    for (int id = 0; id < kInputIdCount; ++id) {
        const uint32_t key = WordAt(file, current + 8 * id);
        QVERIFY2(key != 20 && key != 26, QByteArray::number(id));  // Q, W
    }
}

void MappingTest::theDesktopsCloseOfTheInputBoxCancelsTheCapture() {
    DesktopKeyboard keys;
    QVERIFY(keys.Ok());
    constexpr unsigned long kTab = XSession::kTab;
    MappingBoardWidget* page = Page();
    InputListener* box = page->Listener();
    // The box takes every key, so Alt+F4, which the desktop turns into a close, is the
    // keyboard's only way out of it. Opening 1 closes it on the Back row, opening 2 on Y.
    QVERIFY(StartOnTheTabLine(keys, 1));
    for (int i = 0; i < 2; ++i) QVERIFY(keys.Press(kTab));
    QVERIFY(box->isVisible());
    QCOMPARE(page->RowOf(4)->State(), int{MappingInputWidget::kGrey});
    QVERIFY(keys.GiveTo(box));
    QVERIFY(keys.CloseWindow());
    QVERIFY(!box->isVisible());
    QCOMPARE(page->RowOf(4)->State(), int{MappingInputWidget::kWhite});
    QCOMPARE(page->RowOf(4)->Text(), QStringLiteral("Tab"));
    QVERIFY(keys.GiveTo(launcher_->Settings()));
    for (int i = 0; i < 2; ++i) QVERIFY(keys.Press(kTab, true));  // the device list, the tab line
    QVERIFY(OkFromTheTabLine(keys));

    QVERIFY(StartOnTheTabLine(keys, 2));
    for (int i = 0; i < 4; ++i) QVERIFY(keys.Press(kTab, true));  // Cancel, OK, Restore, Y's field
    QCOMPARE(page->RowOf(3)->State(), int{MappingInputWidget::kGrey});
    QVERIFY(keys.GiveTo(box));
    QVERIFY(keys.CloseWindow());
    QVERIFY(!box->isVisible());
    for (MappingInputWidget* row : page->Rows()) QVERIFY(row->State() != MappingInputWidget::kGrey);
    QCOMPARE(page->RowOf(3)->Text(), QStringLiteral("Esc"));
    QVERIFY(keys.GiveTo(launcher_->Settings()));
    for (int i = 0; i < 2; ++i) QVERIFY(keys.Press(kTab));  // Restore, OK
    QVERIFY(keys.Press(XSession::kSpace));
    QVERIFY(!launcher_->Settings()->isVisible());

    const Bytes file = ReadBytes(settingsPath_);
    QCOMPARE(file.size(), size_t{64 + 436});
    const size_t current = 64 + 32;
    QCOMPARE(WordAt(file, current + 8 * 4), 43u);  // Back: Tab
    QCOMPARE(WordAt(file, current + 8 * 4 + 4), 0x0Fu);
    QCOMPARE(WordAt(file, current + 8 * 3), 41u);  // Y: Escape
    QCOMPARE(WordAt(file, current + 8 * 3 + 4), 0x01u);
}

void MappingTest::unpluggingThePadDuringACaptureEndsTheCapture() {
    DesktopKeyboard keys;
    QVERIFY(keys.Ok());
    constexpr unsigned long kTab = XSession::kTab;
    MappingBoardWidget* page = Page();
    InputListener* box = page->Listener();
    std::string padName;
    // Opening 1 captures the right stick's right row, reached back from the tab line;
    // opening 2 the LT row, reached forward past Back and Start, whose boxes the desktop
    // closes.
    const int capturedRows[] = {22, 23};
    for (int opening = 1; opening <= 2; ++opening) {
        const int captured = capturedRows[opening - 1];
        VirtualPad pad("QX7 Unplugged Pad");
        QVERIFY(pad.Ok());
        QVERIFY(StartOnTheTabLine(keys, opening));
        QVERIFY(WaitUntil([&] { return page->FindController(pad.Id()) >= 0; }));
        padName = SDL_GameControllerName(ControllerOf(pad));
        QVERIFY(keys.Press(kTab));
        QVERIFY(keys.Press(XSession::kDown));  // the device list to the pad
        QCOMPARE(page->DeviceList()->currentIndex(), 1);
        if (opening == 1) {
            QVERIFY(keys.Press(kTab, true));
            for (int i = 0; i < 4; ++i) QVERIFY(keys.Press(kTab, true));  // Cancel, OK, Restore, the row
        } else {
            for (int i = 0; i < 2; ++i) {
                QVERIFY(keys.Press(kTab));  // Back's field; Start's icon, then its field
                if (i == 1) QVERIFY(keys.Press(kTab));
                QVERIFY(keys.GiveTo(box));
                QVERIFY(keys.CloseWindow());
                QVERIFY(keys.GiveTo(launcher_->Settings()));
            }
            QVERIFY(keys.Press(kTab));
        }
        QVERIFY(box->isVisible());
        QCOMPARE(page->RowOf(captured)->State(), int{MappingInputWidget::kGrey});
        QVERIFY(keys.GiveTo(box));

        pad.Unplug();
        QVERIFY(WaitUntil([&] { return !box->isVisible(); }));
        QCOMPARE(page->DeviceList()->count(), 1);
        for (MappingInputWidget* row : page->Rows()) QVERIFY(row->State() != MappingInputWidget::kGrey);
        QVERIFY(!page->RowOf(captured)->isEnabled());
        QCOMPARE(page->RowOf(captured)->Text(), QString());
        QCOMPARE(page->RowOf(0)->Text(), QStringLiteral("Enter"));
        // Back in the dialog, the focus is on the device list that changed, not on a row
        // whose field would start a capture; a key is nobody's.
        QVERIFY(keys.GiveTo(launcher_->Settings()));
        QCOMPARE(QApplication::focusWidget(), page->DeviceList());
        QVERIFY(keys.Press(XSession::Letter('z')));
        QVERIFY(!box->isVisible());
        QCOMPARE(KeyboardPair(captured).key, -1);
        QCOMPARE(KeyboardPair(0).key, 40);
        QVERIFY(keys.Press(kTab, true));
        QVERIFY(OkFromTheTabLine(keys));
    }

    // The keyboard keeps Enter on A and nothing on the sticks and triggers; the pad's
    // record keeps its own mapping.
    const Bytes file = ReadBytes(settingsPath_);
    QCOMPARE(file.size(), size_t{64 + 2 * 436});
    const size_t keyboard = 64 + 32;
    QCOMPARE(WordAt(file, keyboard + 8 * 0), 40u);
    QCOMPARE(WordAt(file, keyboard + 8 * 0 + 4), 0x1Cu);
    for (int id : capturedRows) QCOMPARE(WordAt(file, keyboard + 8 * id), 0xFFFFFFFFu);
    const size_t pad = 64 + 436;
    QCOMPARE(std::string(reinterpret_cast<const char*>(&file[pad])), padName);
    for (int id : capturedRows) QCOMPARE(WordAt(file, pad + 32 + 8 * id), uint32_t(id));
}

void MappingTest::unpluggingAnotherPadLeavesTheCaptureRunning() {
    DesktopKeyboard keys;
    QVERIFY(keys.Ok());
    constexpr unsigned long kTab = XSession::kTab;
    MappingBoardWidget* page = Page();
    InputListener* box = page->Listener();
    VirtualPad first("QX7 First Pad");
    VirtualPad second("QX7 Second Pad");
    QVERIFY(first.Ok() && second.Ok());
    QVERIFY(StartOnTheTabLine(keys, 1));
    QVERIFY(WaitUntil([&] { return page->DeviceList()->count() == 3; }));
    const std::string secondName = SDL_GameControllerName(ControllerOf(second));
    QVERIFY(keys.Press(kTab));
    QVERIFY(keys.Press(XSession::kDown));
    QVERIFY(keys.Press(XSession::kDown));
    QCOMPARE(page->DeviceList()->currentIndex(), page->FindController(second.Id()) + 1);
    for (int i = 0; i < 5; ++i) QVERIFY(keys.Press(kTab, true));  // to the right stick's right row
    QVERIFY(box->isVisible());
    QVERIFY(keys.GiveTo(box));

    first.Unplug();
    QVERIFY(WaitUntil([&] { return page->DeviceList()->count() == 2; }));
    // The second pad is still shown and its capture still runs, its row grey.
    QCOMPARE(page->DeviceList()->currentIndex(), 1);
    QVERIFY(box->isVisible());
    QCOMPARE(page->RowOf(22)->State(), int{MappingInputWidget::kGrey});
    second.SetButton(SDL_CONTROLLER_BUTTON_X, true);
    QVERIFY(WaitUntil([&] {
        return SDL_GameControllerGetButton(ControllerOf(second), SDL_CONTROLLER_BUTTON_X) == 1 && QueueDrained();
    }));
    second.SetButton(SDL_CONTROLLER_BUTTON_X, false);
    QVERIFY(WaitUntil([&] { return !box->isVisible(); }));
    QCOMPARE(page->RowOf(22)->Text(), QStringLiteral("X"));
    QCOMPARE(AppGetKeyMapStore()->GetPair(secondName.c_str(), 22).key, 2);
    for (MappingInputWidget* row : page->Rows()) QVERIFY(row->State() != MappingInputWidget::kGrey);
}

QTEST_MAIN(MappingTest)
#include "mapping_test.moc"
