// The launcher's main window.
#include "launcher/launcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QHBoxLayout>
#include <QIcon>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include "store/settings.h"
#include "launcher/launcher_state.h"
#include "launcher/settings_dialog.h"
#include "platform/shell_open.h"

namespace {

// By language-list index.
constexpr const char* kManualFiles[kLauncherLanguageCount] = {
    "QX7_Manual/QX7_Manual_EN.pdf", "QX7_Manual/QX7_Manual_DE.pdf", "QX7_Manual/QX7_Manual_FR.pdf",
    "QX7_Manual/QX7_Manual_IT.pdf", "QX7_Manual/QX7_Manual_ES.pdf", "QX7_Manual/QX7_Manual_RU.pdf",
    "QX7_Manual/QX7_Manual_BP.pdf",
};

}  // namespace

// The translation is loaded before any widget or dialog exists, so tr() finds the stored language
// from the first text on; the settings file must therefore be loaded before a Launcher is built.
// The buttons are made without texts, which the Retranslate at the end fills in, as it does again
// after the language may have changed.
Launcher::Launcher() {
    LoadLauncherTranslation(AppGetSettings()->Language());
    setWindowIcon(QIcon(QStringLiteral("QX7_Launcher.ico")));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFixedSize(676, 507);
    setFont(QFont(QStringLiteral("Tahoma"), 11));
    CentreOnPrimaryScreen(this);

    // The buttons sit low and to the right, over the background picture.
    playButton_ = new QPushButton();
    settingsButton_ = new QPushButton();
    helpButton_ = new QPushButton();
    playButton_->setFixedSize(170, 30);
    settingsButton_->setFixedSize(170, 30);
    buttonColumn_ = new QVBoxLayout();
    buttonColumn_->addWidget(playButton_);
    buttonColumn_->addWidget(settingsButton_);
    buttonColumn_->addWidget(helpButton_);
    buttonRow_ = new QHBoxLayout();
    // Spare width is shared 5 to 1 between the left and right of the buttons, and spare height 25
    // to 1 between above and below.
    buttonRow_->addStretch(5);
    buttonRow_->addLayout(buttonColumn_);
    buttonRow_->addStretch(1);
    layout_ = new QVBoxLayout(this);
    layout_->addStretch(25);
    layout_->addLayout(buttonRow_);
    layout_->addStretch(1);

    connect(settingsButton_, &QPushButton::clicked, this, &Launcher::SettingsButtonClicked);
    connect(playButton_, &QPushButton::clicked, this, &Launcher::PlayButtonButtonClicked);
    connect(helpButton_, &QPushButton::clicked, this, &Launcher::HelpButtonButtonClicked);

    // A window of its own, not a child: it shows while the launcher is hidden.
    settingsDialog_ = new SettingsDialog(this);
    connect(settingsDialog_, &QDialog::accepted, this, &Launcher::SettingsDialogAccept);
    connect(settingsDialog_, &QDialog::rejected, this, &Launcher::SettingsDialogReject);

    Retranslate();
}

// The dialog has no Qt parent to delete it, so it is deleted here. The buttons and layouts belong
// to this window through layout_ and go with it.
Launcher::~Launcher() { delete settingsDialog_; }

void Launcher::Retranslate() {
    setWindowTitle(tr("Vesperholmandrix Launcher"));
    playButton_->setText(tr("Play"));
    settingsButton_->setText(tr("Game Settings"));
    helpButton_->setText(tr("Help"));
}

QString Launcher::GameProgramPath() { return QCoreApplication::applicationDirPath() + QStringLiteral("/QX7"); }

// Going through the list index keeps any id inside the table: id 5 gives index 3, the Italian
// manual, and id 0, which has no row of its own, gives index 0, the English one.
QString Launcher::ManualFile(int languageId) {
    return QString::fromLatin1(kManualFiles[ComboIndexOfLanguageId(languageId)]);
}

// open() returns at once, so the box must outlive this call: it is made on the heap and deletes
// itself when closed.
void Launcher::ShowProblem(const QString& text) {
    auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// The launcher's own arguments are handed on to the game without the first, which is the
// launcher's program name. The empty folder passed to startDetached means the current one. The
// window is hidden before the start is tried, so a failure has to show it again before the warning
// can appear over it.
void Launcher::PlayButtonButtonClicked() {
    hide();
    QStringList arguments = QCoreApplication::arguments();
    if (!arguments.isEmpty()) arguments.removeFirst();
    // The game runs on its own, in the launcher's working folder, with the launcher's
    // output channels; the launcher ends as soon as it has started.
    const QString program = GameProgramPath();
    if (!QProcess::startDetached(program, arguments, QString())) {
        show();
        activateWindow();
        ShowProblem(tr("The game could not be started:\n%1").arg(QDir::toNativeSeparators(program)));
        return;
    }
    close();
}

// The snapshot of the key maps must come before the dialog can change them, as
// SettingsDialogReject goes back to it. The dialog is filled from the settings before it is shown.
void Launcher::SettingsButtonClicked() {
    if (!block_) block_ = AppGetSettings();
    AppGetKeyMapStore()->SnapshotCurrent();
    settingsDialog_->LoadSettings(block_);
    hide();
    settingsDialog_->Retranslate();
    settingsDialog_->show();
    settingsDialog_->activateWindow();
}

// The dialog's values must be stored in the settings block first, since the save writes that
// block. Any result other than 1 counts as a failed save.
void Launcher::SettingsDialogAccept() {
    settingsDialog_->StoreSettings();
    const bool saved = AppSaveSettings(AppGetSettings(), LauncherSettingsPath.c_str()) == 1;
    Retranslate();
    show();
    activateWindow();
    // The chosen values stay in force for this run either way.
    if (!saved) {
        ShowProblem(tr("The settings could not be saved to:\n%1")
                        .arg(QDir::toNativeSeparators(QString::fromStdString(LauncherSettingsPath))));
    }
}

// Nothing is written to the file here. The mapping page changes the key map store at once, while
// the dialog is still open, so a cancel has to take those changes back.
void Launcher::SettingsDialogReject() {
    show();
    AppGetKeyMapStore()->RevertToSaved();
    activateWindow();
}

// The manual is looked up in the current folder, unlike the game program and the translation
// files, which are found beside the launcher.
void Launcher::HelpButtonButtonClicked() {
    // The manual follows the stored language, not one chosen in a cancelled dialog.
    const QString manual = QDir::current().absoluteFilePath(ManualFile(AppGetSettings()->Language()));
    platform::ShellOpen(QFile::encodeName(manual).toStdString());
}
