// The launcher's windows in one process: the start-up steps before the first window,
// the look, the main dialog, the settings dialog with its display page, languages and
// manuals, and the failures the launcher reports.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringList>
#include <QStyle>
#include <QTabWidget>
#include <QtTest>

#include <climits>
#include <cstring>
#include <filesystem>
#include <memory>

#include "store/settings.h"
#include "launcher/launcher.h"
#include "launcher/launcher_main.h"
#include "launcher/launcher_state.h"
#include "launcher/mapping_board.h"
#include "launcher/settings_dialog.h"
#include "launcher_test_support.h"
#include "platform/store_client.h"

using namespace launchertest;

namespace {

// An X keycode is the evdev key code plus 8, and Escape is evdev code 1, hence 9. PressKey sends
// it as the native scan code with a Qt key of 0, so the mapping page has just this number to work
// from.
constexpr quint32 kXkbEscape = 9;

// Combo indexes of the language list.
constexpr int kGermanRow = 1;
// The row whose translation does not load here, in contrast to German and Russian.
constexpr int kItalianRow = 3;
constexpr int kRussianRow = 5;

// The block as the launcher found it and as the file holds it.
constexpr uint32_t kDefaultWords[16] = {800, 600, 0, 1, 0, 3, 2, 1, 0, 3, 3, 0, 0, 1, 0, 1};

// The input ids of the twelve default keys and their {SDL scancode, scan code}.
struct Pair {
    // A value of -1 in both fields stands for an input that has no key.
    int32_t key;
    int32_t code;
};
// Searches the launcher's own default table by slot. Slots the table leaves out get {-1, -1}, the
// same pair the store holds for an unmapped input, so one comparison serves mapped and unmapped
// slots alike.
Pair DefaultPairOf(int slot) {
    for (const DefaultKeyboardKey& k : DefaultKeyboardKeys) {
        if (k.slot == slot) return {k.key, k.scanCode};
    }
    return {-1, -1};
}

// Finds the record by name and returns null if there is none. The pointer leads into the live
// store, so a test that compares before and after must copy the record first.
const KeyMapRecord* KeyboardRecord() {
    for (const KeyMapRecord& r : AppGetKeyMapStore()->Records()) {
        if (r.Name() == kKeyboardRecordName) return &r;
    }
    return nullptr;
}

// Compares whole records byte by byte, so a change in a field the test does not name is caught as
// well.
bool SameRecord(const KeyMapRecord& a, const KeyMapRecord& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

// Searches all descendants of the owner and skips boxes that exist but are hidden. It is called
// after the click has returned, so it finds a message that is still open and did not block the
// click.
QMessageBox* VisibleMessage(QWidget* owner) {
    for (QMessageBox* box : owner->findChildren<QMessageBox*>()) {
        if (box->isVisible()) return box;
    }
    return nullptr;
}

}  // namespace

// Qt Test runs the private slots in the order declared here, with init before each test and before
// each data row. The settings block, the key map store, the translator and LauncherSettingsPath
// are global to the process, so the tests stay independent only through what init puts back.
class LauncherDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void settingsFileIsWrittenWithTheDefaultsBeforeAnyWindow();
    void theLookIsInForce();
    void theDefaultsOpenOnTheSettingsTab();
    void fullScreenGreysTheSizeAndOkKeepsTheOtherBytes();
    void anUnlistedSizeKeepsTheSelection();
    // Qt Test pairs this with the test by the _data suffix and runs that test once for each row
    // added, so the two names must change together.
    void everyLanguageStoresItsId_data();
    void everyLanguageStoresItsId();
    void anExistingKeyboardRecordOnlyBecomesKindZero();
    void remapThenCancelChangesNothing();
    void remapThenOkWritesTheMappingAndALaterCancelKeepsIt();
    void keyboardRestoreThenCancelKeepsTheDefaults();
    void choosingGermanRetranslatesAndHelpOpensTheGermanManual();
    void storedLanguageZeroLoadsItsTranslationButListsAndOpensEnglish();
    void languageIdsOutsideTheTablesActAsEnglish_data();
    void languageIdsOutsideTheTablesActAsEnglish();
    void aMissingTranslationLeavesEnglish();
    void aLanguageChosenThenCancelledIsNotStored();
    void playWithoutTheGameShowsAMessageAndTheLauncherAgain();
    void aFailedSettingsWriteIsReported();
    void theResolutionListShowsOnlyItsRows();

private:
    // Shows the launcher and opens Game Settings as the player does.
    SettingsDialog* OpenSettings(Launcher& launcher);
    // Reads the file anew at each call and is empty until the opener has written it, which lets
    // QTRY_VERIFY poll it.
    std::optional<StubRecord> OpenerRecord() const { return ReadStubRecord(openerRecord_); }

    std::unique_ptr<ScratchDir> scratch_;
    std::string settingsPath_;
    std::string openerRecord_;
};

void LauncherDialogTest::initTestCase() {
    scratch_ = std::make_unique<ScratchDir>("launcher_dialog");
    QVERIFY(!scratch_->Path().empty());
    // Keeps data located through this variable inside the scratch folder and out of the home of
    // whoever runs the tests.
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(scratch_->Sub("data", true)));
    // Help hands the manual to the stand-in opener, which records what it was given.
    const std::string bin = scratch_->Sub("bin", true);
    std::filesystem::create_symlink(StubProgram(), bin + "/xdg-open");
    qputenv("PATH", QByteArray::fromStdString(bin) + ":" + qgetenv("PATH"));
    openerRecord_ = scratch_->Sub("opener.record");
    // The opener runs as a child process and learns from the inherited environment where to write
    // its record.
    qputenv("QX7_STUB_RECORD", QByteArray::fromStdString(openerRecord_));
    settingsPath_ = scratch_->Sub("settings.bin");
}

// Without removing the old record, OpenerRecord could answer at once with the manual opened by an
// earlier test. The path is set again because two tests point LauncherSettingsPath elsewhere. No
// settings file exists when a test begins, so one found later was written by that test.
void LauncherDialogTest::init() {
    ResetLauncherState();
    std::filesystem::remove(settingsPath_);
    std::filesystem::remove(openerRecord_);
    LauncherSettingsPath = settingsPath_;
}

// Destroying the ScratchDir deletes the folder with the settings file, the opener's link and its
// record.
void LauncherDialogTest::cleanupTestCase() { scratch_.reset(); }

// The window must be exposed before the click. Null means it did not appear in time, so callers
// check the result before using it. The dialog belongs to the launcher and is the same object at
// each opening.
SettingsDialog* LauncherDialogTest::OpenSettings(Launcher& launcher) {
    launcher.show();
    if (!WaitUntilExposed(&launcher)) return nullptr;
    QTest::mouseClick(launcher.SettingsButton(), Qt::LeftButton);
    return launcher.Settings();
}

void LauncherDialogTest::settingsFileIsWrittenWithTheDefaultsBeforeAnyWindow() {
    ScratchDir home("launcher_home");
    // The override is needed just while the path is worked out and the file loaded. It is cleared
    // straight after, before a failing check could leave this test early and carry it into the
    // next one.
    store::SetUserDataFolderOverride(home.Sub("QX7"));
    LauncherLoadSettingsFile();
    store::SetUserDataFolderOverride("");

    QCOMPARE(QString::fromStdString(LauncherSettingsPath), QString::fromStdString(home.Sub("QX7/settings.bin")));
    const Bytes bytes = ReadBytes(LauncherSettingsPath);
    // Sixteen words of four bytes and nothing after them: no keyboard record is stored yet. After
    // OK the file has 64 + 436 bytes.
    QCOMPARE(bytes.size(), size_t{64});
    for (int w = 0; w < 16; ++w) QCOMPARE(BlockWord(bytes, w), kDefaultWords[w]);
    for (QWidget* w : QApplication::topLevelWidgets()) QVERIFY(!w->isVisible());
}

void LauncherDialogTest::theLookIsInForce() {
    Launcher launcher;
    // The call acts at two levels: style, palette and tooltip sheet go to the application, while
    // background and font go to the window passed in. The checks below follow that split.
    LauncherApplyLook(&launcher);
    // Under the application's style sheet the style is the sheet's wrapper around Fusion;
    // without the sheet, Fusion itself shows.
    const QString sheet = qApp->styleSheet();
    qApp->setStyleSheet(QString());
    QCOMPARE(QApplication::style()->metaObject()->className(), "QFusionStyle");
    // Put back at once, because a later check expects the tooltip sheet in force.
    qApp->setStyleSheet(sheet);
    // A sample across the three colour groups. The disabled button entries matter most: they
    // differ from the active ones, so setting one colour for all groups would fail here.
    const struct {
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
        QColor colour;
    } expected[] = {
        {QPalette::Active, QPalette::Window, QColor(255, 255, 255)},
        {QPalette::Inactive, QPalette::WindowText, QColor(0, 0, 0)},
        {QPalette::Active, QPalette::ToolTipBase, QColor(0, 0, 0)},
        {QPalette::Active, QPalette::BrightText, QColor(255, 0, 0)},
        {QPalette::Active, QPalette::Link, QColor(42, 130, 218)},
        {QPalette::Inactive, QPalette::Highlight, QColor(42, 130, 218)},
        {QPalette::Active, QPalette::HighlightedText, QColor(0, 0, 0)},
        {QPalette::Active, QPalette::Button, QColor(255, 255, 255)},
        {QPalette::Disabled, QPalette::Button, QColor(200, 200, 200)},
        {QPalette::Disabled, QPalette::ButtonText, QColor(55, 55, 55)},
    };
    const QPalette palette = QApplication::palette();
    for (const auto& e : expected) QCOMPARE(palette.color(e.group, e.role), e.colour);
    QCOMPARE(qApp->styleSheet(),
             QStringLiteral("QToolTip { color: #ffffff; background-color: #2a82da; border: 1px solid white; }"));
    QCOMPARE(launcher.styleSheet(),
             QStringLiteral("QDialog {background-image: url(./Vesperholmandrix.png)  0 0 0 0 stretch stretch }"));
    QCOMPARE(launcher.font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(launcher.font().pointSize(), 11);
    // An equal minimum and maximum fix the buttons at 170 by 30, so a longer translated text
    // cannot widen them.
    for (QPushButton* b : {launcher.PlayButton(), launcher.SettingsButton()}) {
        QCOMPARE(b->minimumSize(), QSize(170, 30));
        QCOMPARE(b->maximumSize(), QSize(170, 30));
    }
    // The settings dialog is a window of its own, without the launcher's background.
    QVERIFY(launcher.Settings()->styleSheet().isEmpty());
    QVERIFY(launcher.Settings()->parent() == nullptr);
}

void LauncherDialogTest::theDefaultsOpenOnTheSettingsTab() {
    Launcher launcher;
    QCOMPARE(launcher.windowTitle(), QStringLiteral("Vesperholmandrix Launcher"));
    QCOMPARE(launcher.size(), QSize(676, 507));
    SettingsDialog* dialog = OpenSettings(launcher);
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    // The launcher hides while the settings dialog is open and comes back after OK or Cancel.
    QVERIFY(!launcher.isVisible());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Game Settings"));
    QCOMPARE(dialog->Tabs()->currentIndex(), 0);
    QCOMPARE(dialog->Tabs()->tabText(0), QStringLiteral("Settings"));
    SettingsWidget* page = dialog->DisplayPage();
    // Taken from the default block: word 15 is 1, the id of English, words 0 and 1 are 800 and
    // 600, and word 4 is 0, so full screen is off.
    QCOMPARE(page->LanguageList()->currentText(), QStringLiteral("English"));
    QCOMPARE(page->ResolutionList()->currentText(), QStringLiteral("800 * 600"));
    QVERIFY(!page->FullScreenBox()->isChecked());
    QVERIFY(page->ResolutionList()->isEnabled());
    // The full-screen box stands under the two lists, in grid row 4; the OK and Cancel
    // row under the tabs takes no stretch.
    auto* grid = qobject_cast<QGridLayout*>(page->FullScreenBox()->parentWidget()->layout());
    QVERIFY(grid);
    // The starting -1 values cannot match the expected cell, so a box that is missing from the
    // grid fails the check instead of passing by chance.
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(page->FullScreenBox()), &row, &column, &rowSpan, &columnSpan);
    // QPoint takes the column first, so (0, 4) is column 0 in row 4.
    QCOMPARE(QPoint(column, row), QPoint(0, 4));
    auto* dialogBox = qobject_cast<QBoxLayout*>(dialog->layout());
    QVERIFY(dialogBox);
    QCOMPARE(dialogBox->count(), 2);
    QCOMPARE(dialogBox->stretch(0), 0);
    QCOMPARE(dialogBox->stretch(1), 0);
    // The order counts as much as the contents, since other tests select index 0 and expect 640 *
    // 480.
    const QStringList sizes = {QStringLiteral("640 * 480"),  QStringLiteral("720 * 480"),  QStringLiteral("720 * 576"),
                               QStringLiteral("800 * 480"),  QStringLiteral("800 * 600"),  QStringLiteral("848 * 480"),
                               QStringLiteral("1042 * 600"), QStringLiteral("1042 * 768"), QStringLiteral("1280 * 720"),
                               QStringLiteral("1280 * 768"), QStringLiteral("1360 * 768")};
    QCOMPARE(page->ResolutionList()->count(), sizes.size());
    for (int i = 0; i < sizes.size(); ++i) QCOMPARE(page->ResolutionList()->itemText(i), sizes[i]);

    // No keyboard record existed: it now holds the twelve default keys in both sets and
    // every other input unmapped.
    const KeyMapRecord* keyboard = KeyboardRecord();
    QVERIFY(keyboard);
    QCOMPARE(keyboard->kind, 0);
    // Walks the whole slot range, not just the default keys, so a stray mapping in another slot is
    // found too.
    for (int slot = 0; slot < kKeyMapSlotCount; ++slot) {
        const Pair expected = DefaultPairOf(slot);
        QCOMPARE(keyboard->current[slot].key, expected.key);
        QCOMPARE(keyboard->current[slot].code, expected.code);
        QCOMPARE(keyboard->saved[slot].key, expected.key);
        QCOMPARE(keyboard->saved[slot].code, expected.code);
    }
}

void LauncherDialogTest::fullScreenGreysTheSizeAndOkKeepsTheOtherBytes() {
    // Words the launcher never interprets hold odd values, and so do the upper bytes of
    // the full-screen word.
    const uint32_t words[16] = {1280,       720,        0xDEADBEEF, 0x80000001, 0xA5A5A500, 0x7FFFFFFF,
                                0xFFFFFFFF, 0x12345678, 0x00000100, 0xCAFEF00D, 3,          0x80000000,
                                0x01020304, 0x33221100, 0,          1};
    // The block holds signed words; the cast keeps the bit pattern, so 0xDEADBEEF can be compared
    // again as unsigned later.
    for (int w = 0; w < 16; ++w) AppGetSettings()->words[w] = static_cast<int32_t>(words[w]);

    Launcher launcher;
    SettingsDialog* dialog = OpenSettings(launcher);
    QVERIFY(dialog);
    SettingsWidget* page = dialog->DisplayPage();
    QVERIFY(!page->FullScreenBox()->isChecked());  // only the lowest byte counts
    QCOMPARE(page->ResolutionList()->currentText(), QStringLiteral("1280 * 720"));

    // Three clicks switch the box on, off and on again, so OK is pressed with full screen on and
    // the size list greyed. The greyed 1280 * 720 must still be stored.
    page->FullScreenBox()->click();
    QVERIFY(!page->ResolutionList()->isEnabled());
    QVERIFY(!page->ResolutionLabel()->isEnabled());
    page->FullScreenBox()->click();
    QVERIFY(page->ResolutionList()->isEnabled());
    page->FullScreenBox()->click();

    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    QVERIFY(launcher.isVisible());
    const Bytes file = ReadBytes(settingsPath_);
    QCOMPARE(file.size(), size_t{64 + 436});  // the block and the keyboard record
    for (int w = 0; w < 16; ++w) {
        uint32_t expected = words[w];
        // Only the lowest byte of the word is replaced: 0xA5A5A500 becomes 0xA5A5A501 and the
        // upper three bytes survive. Word 14 goes from 0 to 1 in a file that also carries the
        // keyboard record.
        if (w == 4) expected = 0xA5A5A501;
        if (w == 14) expected = 1;
        QCOMPARE(BlockWord(file, w), expected);
        QCOMPARE(static_cast<uint32_t>(AppGetSettings()->words[w]), expected);
    }
}

// 1234 by 567 matches no row, so the list stays on its first one. OK then stores what the list
// shows, and the unlisted size is replaced by 640 by 480 in the file.
void LauncherDialogTest::anUnlistedSizeKeepsTheSelection() {
    AppGetSettings()->words[0] = 1234;
    AppGetSettings()->words[1] = 567;
    Launcher launcher;
    SettingsDialog* dialog = OpenSettings(launcher);
    QVERIFY(dialog);
    QCOMPARE(dialog->DisplayPage()->ResolutionList()->currentText(), QStringLiteral("640 * 480"));
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    QCOMPARE(BlockWord(ReadBytes(settingsPath_), 0), 640u);
    QCOMPARE(BlockWord(ReadBytes(settingsPath_), 1), 480u);
}

// The ids have gaps, so a row number is not an id: row 1 stores 3 and row 5 stores 11. Ids without
// a row, such as 0, are covered by tests of their own.
void LauncherDialogTest::everyLanguageStoresItsId_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("id");
    QTest::newRow("English") << 0 << "English" << 1;
    QTest::newRow("German") << 1 << "German" << 3;
    QTest::newRow("French") << 2 << "French" << 4;
    QTest::newRow("Italian") << 3 << "Italian" << 5;
    QTest::newRow("Spanish") << 4 << "Spanish" << 6;
    QTest::newRow("Russian") << 5 << "Russian" << 11;
    QTest::newRow("Portuguese Brazilian") << 6 << "Portuguese Brazilian" << 12;
}

void LauncherDialogTest::everyLanguageStoresItsId() {
    QFETCH(int, row);
    QFETCH(QString, name);
    QFETCH(int, id);
    // Starting from 6 means that the English row, too, has to change something. For Spanish, whose
    // id is 6, selecting row 4 changes nothing, so the display language must already have been set
    // from the stored word.
    AppGetSettings()->words[SettingsBlock::kLanguageWord] = 6;  // start from another language
    Launcher launcher;
    SettingsDialog* dialog = OpenSettings(launcher);
    QVERIFY(dialog);
    QComboBox* languages = dialog->DisplayPage()->LanguageList();
    // The item data keeps the English name whatever language is showing; the visible item text is
    // translated, so it could not be compared here.
    QCOMPARE(languages->itemData(row).toString(), name);
    languages->setCurrentIndex(row);
    // The display language follows the selection at once, while the settings block takes it over
    // at OK.
    QCOMPARE(LauncherDisplayLanguage, id);
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    QCOMPARE(AppGetSettings()->Language(), id);
    QCOMPARE(BlockWord(ReadBytes(settingsPath_), 15), static_cast<uint32_t>(id));
}

// Opening the dialog is enough to set the kind; no button is pressed. The default keys go in when
// no keyboard record exists, so the pair planted in slot 0 and all the other bytes must come
// through unchanged.
void LauncherDialogTest::anExistingKeyboardRecordOnlyBecomesKindZero() {
    KeyMapStore* store = AppGetKeyMapStore();
    store->AddRecord(kKeyboardRecordName, kKeyMapKindController);
    store->SetKeyPair(kKeyboardRecordName, 0, 77, 0x33, false);
    const KeyMapRecord before = store->Record(0);
    Launcher launcher;
    QVERIFY(OpenSettings(launcher));
    QCOMPARE(store->Count(), size_t{1});
    KeyMapRecord expected = before;
    expected.kind = 0;
    QVERIFY(SameRecord(store->Record(0), expected));
}

void LauncherDialogTest::remapThenCancelChangesNothing() {
    // Both a record and a file must exist beforehand. Otherwise opening the dialog would install
    // the default record itself, and there would be nothing earlier to compare with.
    AppInstallDefaultKeyboardMap();
    QVERIFY(AppSaveSettings(AppGetSettings(), settingsPath_.c_str()));
    const Bytes fileBefore = ReadBytes(settingsPath_);
    // These are copies, not pointers, because the dialog edits the live block and record in place.
    const SettingsBlock blockBefore = *AppGetSettings();
    const KeyMapRecord recordBefore = *KeyboardRecord();

    Launcher launcher;
    SettingsDialog* dialog = OpenSettings(launcher);
    QVERIFY(dialog);
    // Edits are made on both pages, so Cancel has to undo the display choices and the key mapping
    // together.
    dialog->DisplayPage()->ResolutionList()->setCurrentIndex(0);
    dialog->DisplayPage()->FullScreenBox()->click();
    dialog->Tabs()->setCurrentIndex(1);
    // The key goes into the store as soon as it is pressed, before OK: slot 0 changes from its
    // default 40 to 41, the SDL scancode of Escape. Cancel therefore has to put the old record
    // back and cannot merely skip a write.
    QVERIFY(StartCapture(dialog->MappingPage(), 0));
    PressKey(dialog->MappingPage()->Listener(), kXkbEscape);
    QCOMPARE(KeyboardRecord()->current[0].key, 41);  // the edit took place

    // By default Qt quits the application when its last window closes. Going back from the dialog
    // must not pass through a moment with no window open, or the launcher would end here.
    QSignalSpy lastWindowClosed(qApp, &QGuiApplication::lastWindowClosed);
    QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    QVERIFY(launcher.isVisible());
    QCOMPARE(lastWindowClosed.count(), 0);
    QVERIFY(SameRecord(*KeyboardRecord(), recordBefore));
    QVERIFY(std::memcmp(AppGetSettings(), &blockBefore, sizeof(blockBefore)) == 0);
    QVERIFY(ReadBytes(settingsPath_) == fileBefore);
}

void LauncherDialogTest::remapThenOkWritesTheMappingAndALaterCancelKeepsIt() {
    Launcher launcher;
    SettingsDialog* dialog = OpenSettings(launcher);
    QVERIFY(dialog);
    dialog->Tabs()->setCurrentIndex(1);
    QVERIFY(StartCapture(dialog->MappingPage(), 0));
    PressKey(dialog->MappingPage()->Listener(), kXkbEscape);

    QSignalSpy lastWindowClosed(qApp, &QGuiApplication::lastWindowClosed);
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    QCOMPARE(lastWindowClosed.count(), 0);
    QVERIFY(launcher.isVisible());
    const Bytes file = ReadBytes(settingsPath_);
    QCOMPARE(file.size(), size_t{64 + 436});
    QCOMPARE(BlockWord(file, 14), 1u);
    // The record starts right after the 64-byte block, and its name is read up to the terminating
    // zero.
    const size_t record = 64;
    QCOMPARE(std::string(reinterpret_cast<const char*>(&file[record])), std::string(kKeyboardRecordName));
    // The name takes 32 bytes, then come the current pairs of 8 bytes each, key first and scan
    // code 4 bytes later. The key of slot 3 is thus at 64 + 32 + 24 = 120.
    const size_t current = record + 32;
    QCOMPARE(WordAt(file, current + 8 * 0), 41u);  // A: Escape
    QCOMPARE(WordAt(file, current + 8 * 0 + 4), 0x01u);
    // This is a stored -1. WordAt gives the same value past the end of the data, but the size
    // check above rules that out.
    QCOMPARE(WordAt(file, current + 8 * 3), 0xFFFFFFFFu);  // Y gave Escape up
    QCOMPARE(WordAt(file, current + 8 * 11), 82u);         // Up stays

    // Game Settings opened again and cancelled keeps the mapping accepted before.
    dialog = OpenSettings(launcher);
    QVERIFY(dialog);
    QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
    QCOMPARE(KeyboardRecord()->current[0].key, 41);
    QCOMPARE(KeyboardRecord()->current[3].key, -1);
}

void LauncherDialogTest::keyboardRestoreThenCancelKeepsTheDefaults() {
    AppInstallDefaultKeyboardMap();
    AppGetKeyMapStore()->SetKeyPair(kKeyboardRecordName, 0, 4, 0x1E, false);  // A on the A key
    Launcher launcher;
    SettingsDialog* dialog = OpenSettings(launcher);
    QVERIFY(dialog);
    dialog->Tabs()->setCurrentIndex(1);
    // Unlike a single remapped key, Restore is not undone by Cancel. Slot 0 holds 4 before the
    // click and 40 after it, and 40 must remain once the dialog is cancelled.
    QTest::mouseClick(dialog->MappingPage()->RestoreButton(), Qt::LeftButton);
    QCOMPARE(dialog->MappingPage()->RowOf(0)->Key(), 40);
    QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
    QCOMPARE(KeyboardRecord()->current[0].key, 40);
    QCOMPARE(KeyboardRecord()->current[0].code, 0x1C);
}

void LauncherDialogTest::choosingGermanRetranslatesAndHelpOpensTheGermanManual() {
    Launcher launcher;
    SettingsDialog* dialog = OpenSettings(launcher);
    QVERIFY(dialog);
    // The mapping page is in front when the language changes, so its texts have to be replaced
    // while it is showing.
    dialog->Tabs()->setCurrentIndex(1);
    dialog->DisplayPage()->LanguageList()->setCurrentIndex(kGermanRow);
    // At once: the dialog, its pages and the mapping page, back on the keyboard.
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Spieleinstellungen"));
    QCOMPARE(dialog->DisplayPage()->LanguageList()->itemText(0), QStringLiteral("Englisch"));
    QCOMPARE(dialog->MappingPage()->DeviceList()->itemText(0), QStringLiteral("Tastatur"));
    // Key names are translated as well as labels.
    QCOMPARE(dialog->MappingPage()->RowOf(6)->Text(), QStringLiteral("Leer"));
    QCOMPARE(launcher.PlayButton()->text(), QStringLiteral("Play"));  // not before OK

    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    QCOMPARE(launcher.windowTitle(), QStringLiteral("Vesperholmandrix Starter"));
    QCOMPARE(launcher.PlayButton()->text(), QStringLiteral("Spielen"));
    QCOMPARE(launcher.SettingsButton()->text(), QStringLiteral("Spieleinstellungen"));
    QCOMPARE(launcher.HelpButton()->text(), QStringLiteral("Hilfe"));

    QTest::mouseClick(launcher.HelpButton(), Qt::LeftButton);
    // The opener is a separate process that writes its record some time after the click, so the
    // check is repeated until the record can be read.
    QTRY_VERIFY(OpenerRecord().has_value());
    QVERIFY(launcher.isVisible());
    // The manual is found relative to the current folder but handed over as an absolute path, and
    // the suffix follows the language accepted with OK.
    QCOMPARE(OpenerRecord()->arguments, QStringList{QDir::current().absoluteFilePath("QX7_Manual/QX7_Manual_DE.pdf")});
}

// Id 0 is treated differently by each lookup: it has a translation, so the button is not in
// English, but it has no row in the language list and no manual of its own, and both of those fall
// back to English.
void LauncherDialogTest::storedLanguageZeroLoadsItsTranslationButListsAndOpensEnglish() {
    AppGetSettings()->words[SettingsBlock::kLanguageWord] = 0;
    Launcher launcher;
    QCOMPARE(launcher.PlayButton()->text(), QStringLiteral("プレイ"));  // from qx7_launcher_ja
    SettingsDialog* dialog = OpenSettings(launcher);
    QVERIFY(dialog);
    QCOMPARE(dialog->DisplayPage()->LanguageIndex(), 0);
    QCOMPARE(dialog->DisplayPage()->LanguageList()->currentData().toString(), QStringLiteral("English"));
    // Cancelled, not accepted, so that Help is tried with id 0 still stored.
    QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);

    QTest::mouseClick(launcher.HelpButton(), Qt::LeftButton);
    QTRY_VERIFY(OpenerRecord().has_value());
    QCOMPARE(OpenerRecord()->arguments, QStringList{QDir::current().absoluteFilePath("QX7_Manual/QX7_Manual_EN.pdf")});
}

// 13 is one past the highest id in the language list, and the rest try a large value, a negative
// one and both ends of int. A lookup that checked just one bound before indexing would fail on one
// of them.
void LauncherDialogTest::languageIdsOutsideTheTablesActAsEnglish_data() {
    QTest::addColumn<int>("id");
    QTest::newRow("13") << 13;
    QTest::newRow("255") << 255;
    QTest::newRow("-1") << -1;
    QTest::newRow("INT_MAX") << INT_MAX;
    QTest::newRow("INT_MIN") << INT_MIN;
}

void LauncherDialogTest::languageIdsOutsideTheTablesActAsEnglish() {
    QFETCH(int, id);
    AppGetSettings()->words[SettingsBlock::kLanguageWord] = id;
    // The two lookups are checked on their own first, then through the windows that use them.
    QCOMPARE(ComboIndexOfLanguageId(id), 0);
    QVERIFY(LauncherTranslationName(id) == nullptr);
    Launcher launcher;
    QCOMPARE(launcher.PlayButton()->text(), QStringLiteral("Play"));
    QTest::mouseClick(launcher.HelpButton(), Qt::LeftButton);
    QTRY_VERIFY(OpenerRecord().has_value());
    QCOMPARE(OpenerRecord()->arguments, QStringList{QDir::current().absoluteFilePath("QX7_Manual/QX7_Manual_EN.pdf")});

    // Settings comes after Help on purpose: OK replaces the unknown id by 1, the id of the English
    // row, and Help would then no longer be tested with the unknown one.
    SettingsDialog* dialog = OpenSettings(launcher);
    QVERIFY(dialog);
    QCOMPARE(dialog->DisplayPage()->LanguageList()->currentText(), QStringLiteral("English"));
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    QCOMPARE(AppGetSettings()->Language(), 1);
}

void LauncherDialogTest::aMissingTranslationLeavesEnglish() {
    Launcher launcher;
    SettingsDialog* dialog = OpenSettings(launcher);
    QVERIFY(dialog);
    // German goes first so that there are translated texts to lose. If the failed load left the
    // old translator in place, the title would stay German.
    dialog->DisplayPage()->LanguageList()->setCurrentIndex(kGermanRow);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Spieleinstellungen"));
    dialog->DisplayPage()->LanguageList()->setCurrentIndex(kItalianRow);  // no file for it
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Game Settings"));
    QCOMPARE(dialog->DisplayPage()->LanguageList()->itemText(kItalianRow), QStringLiteral("Italian"));
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    QCOMPARE(launcher.PlayButton()->text(), QStringLiteral("Play"));
    // The choice is stored even though its texts could not be loaded: id 5, Italian, with the
    // windows in English.
    QCOMPARE(AppGetSettings()->Language(), 5);
}

void LauncherDialogTest::aLanguageChosenThenCancelledIsNotStored() {
    Launcher launcher;
    SettingsDialog* dialog = OpenSettings(launcher);
    QVERIFY(dialog);
    dialog->DisplayPage()->LanguageList()->setCurrentIndex(kRussianRow);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Настройки игры"));
    QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
    QCOMPARE(AppGetSettings()->Language(), 1);
    // init removed the file and Cancel writes none, so it must still be absent.
    QVERIFY(!Exists(settingsPath_));
    QCOMPARE(launcher.PlayButton()->text(), QStringLiteral("Play"));

    // The next opening shows the stored language again, in its own texts.
    QTest::mouseClick(launcher.SettingsButton(), Qt::LeftButton);
    QCOMPARE(dialog->DisplayPage()->LanguageIndex(), 0);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Game Settings"));
}

void LauncherDialogTest::playWithoutTheGameShowsAMessageAndTheLauncherAgain() {
    // A precondition: with a game program at this path, the click on Play would start it.
    QVERIFY(!Exists(Launcher::GameProgramPath().toStdString()));
    Launcher launcher;
    launcher.show();
    QVERIFY(WaitUntilExposed(&launcher));
    QSignalSpy lastWindowClosed(qApp, &QGuiApplication::lastWindowClosed);
    QTest::mouseClick(launcher.PlayButton(), Qt::LeftButton);
    QVERIFY(launcher.isVisible());
    // Hiding the launcher for the game and showing it again after the failure must not count as
    // closing the last window, which would end the application.
    QCOMPARE(lastWindowClosed.count(), 0);
    // The message is a child of the launcher and is still open here; it is destroyed with the
    // launcher when the test ends.
    QMessageBox* message = VisibleMessage(&launcher);
    QVERIFY(message);
    QVERIFY(message->text().contains(QStringLiteral("could not be started")));
    QVERIFY(message->text().contains(Launcher::GameProgramPath()));
}

void LauncherDialogTest::aFailedSettingsWriteIsReported() {
    // The folder does not exist, so the file cannot be created when OK tries to save.
    LauncherSettingsPath = scratch_->Sub("no-such-folder/settings.bin");
    Launcher launcher;
    SettingsDialog* dialog = OpenSettings(launcher);
    QVERIFY(dialog);
    dialog->DisplayPage()->ResolutionList()->setCurrentIndex(0);
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    QVERIFY(launcher.isVisible());
    QMessageBox* message = VisibleMessage(&launcher);
    QVERIFY(message);
    // The message names the full path, so the player can tell which file could not be written.
    QVERIFY(message->text().contains(QString::fromStdString(LauncherSettingsPath)));
    // The accepted values stay in force for the rest of the run.
    QCOMPARE(AppGetSettings()->words[0], 640);
}

// The model is tried without a combo box. Of the roles tried, the display role alone gives a
// value, built as width, asterisk, height. The invalid index and index(2), one past the last of
// two rows, must give an empty value and not read beyond the list.
void LauncherDialogTest::theResolutionListShowsOnlyItsRows() {
    ResolutionListModel model({{800, 600}, {1042, 768}});
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.data(model.index(1), Qt::DisplayRole).toString(), QStringLiteral("1042 * 768"));
    QVERIFY(!model.data(model.index(0), Qt::EditRole).isValid());
    QVERIFY(!model.data(model.index(0), Qt::UserRole).isValid());
    QVERIFY(!model.data(QModelIndex(), Qt::DisplayRole).isValid());
    QVERIFY(!model.data(model.index(2), Qt::DisplayRole).isValid());
}

// Creates the QApplication that the widgets need and runs the slots. The moc output is included
// below because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(LauncherDialogTest)
#include "dialog_test.moc"
