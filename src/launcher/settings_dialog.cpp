// The settings dialog and its display page.
#include "launcher/settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include "store/settings.h"
#include "launcher/launcher_state.h"
#include "launcher/mapping_board.h"

// Builds the settings window and moves its values between a settings block and the controls.
// LoadSettings fills the controls, and the edited size, full-screen choice and language go back
// only when StoreSettings is called, since OK itself just accepts the dialog. A language choice
// acts at once: the display page switches the translation and the shared LauncherDisplayLanguage,
// then signals the dialog, which retranslates both pages and returns the mapping page to its first
// device. List positions and language ids are different numbers, converted on the way in and out.
void CentreOnPrimaryScreen(QWidget* window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    // The window's size must be final before this runs, because rect() supplies its half size. On
    // a 1920 x 1080 screen at the origin the centres are (959, 539) and, for a 700 x 550 window,
    // (349, 274), so it moves to (610, 265).
    window->move(screen->geometry().center() - window->rect().center());
}

// ---- ResolutionListModel ------------------------------------------------------------------------

ResolutionListModel::ResolutionListModel(std::vector<std::pair<int, int>> sizes, QObject* parent)
    : QAbstractListModel(parent), sizes_(std::move(sizes)) {}

int ResolutionListModel::rowCount(const QModelIndex& parent) const { return static_cast<int>(sizes_.size()); }

QVariant ResolutionListModel::data(const QModelIndex& index, int role) const {
    // Validity is tested first, so the row used below is neither negative nor past the end. Roles
    // other than the display text get an empty value, which leaves the view its defaults.
    if (!index.isValid() || role != Qt::DisplayRole || index.row() >= rowCount()) return QVariant();
    const std::pair<int, int>& size = sizes_[static_cast<size_t>(index.row())];
    return QStringLiteral("%1 * %2").arg(size.first).arg(size.second);
}

// ---- SettingsWidget ------------------------------------------------------------------------------

SettingsWidget::SettingsWidget() {
    layout_ = new QVBoxLayout(this);
    group_ = new QGroupBox();
    grid_ = new QGridLayout(group_);
    layout_->addWidget(group_, 0);
    layout_->addStretch(0);

    languageLabel_ = new QLabel();
    languageList_ = new QComboBox();
    resolutionLabel_ = new QLabel();
    resolutionList_ = new QComboBox();
    fullScreenBox_ = new QCheckBox();
    grid_->addWidget(languageLabel_, 0, 0);
    grid_->addWidget(languageList_, 0, 1);
    grid_->addWidget(resolutionLabel_, 1, 0);
    grid_->addWidget(resolutionList_, 1, 1);
    grid_->addWidget(fullScreenBox_, 4, 0);
    // clicked reports the user's clicks but not setChecked, so SetFullScreen has to enable or
    // disable the resolution controls itself.
    connect(fullScreenBox_, &QCheckBox::clicked, this, &SettingsWidget::FullScreenCheckedChanged);

    // 1042 is the width of two entries, as the game has always offered them.
    resolutions_.clear();
    resolutions_ = {{640, 480}, {720, 480}, {720, 576},  {800, 480},  {800, 600},  {848, 480},
                    {1042, 600}, {1042, 768}, {1280, 720}, {1280, 768}, {1360, 768}};
    // The model holds its own copy of the sizes in the same order, so a row of the list is also an
    // index into resolutions_. A change to one after this point would not reach the other.
    resolutionModel_ = new ResolutionListModel(resolutions_, this);
    resolutionList_->setModel(resolutionModel_);

    languageList_->clear();
    for (int i = 0; i < kLauncherLanguageCount; ++i) {
        const char* name = LauncherLanguageName(i);
        // The untranslated name travels along as item data, because Retranslate needs it as the
        // lookup key once the visible text is in another language.
        languageList_->addItem(tr(name), QString::fromLatin1(name));
    }
    // Connected last, so filling the list does not count as a choice.
    connect(languageList_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SettingsWidget::SelectedLanguageChanged);
}

void SettingsWidget::Retranslate() {
    group_->setTitle(tr("Display : "));
    resolutionLabel_->setText(tr("Resolution :"));
    fullScreenBox_->setText(tr("Is Full Screen"));
    languageLabel_->setText(tr("Language :"));
    for (int i = 0; i < languageList_->count(); ++i) {
        // Changing an item's text leaves the current index alone, so this loop does not set off
        // SelectedLanguageChanged again. The temporary byte array lives until the end of the
        // statement, long enough for tr to read it.
        languageList_->setItemText(i, tr(languageList_->itemData(i).toString().toUtf8().constData()));
    }
}

void SettingsWidget::FullScreenCheckedChanged(bool checked) {
    resolutionLabel_->setEnabled(!checked);
    resolutionList_->setEnabled(!checked);
}

void SettingsWidget::SelectedLanguageChanged(int index) {
    const int languageId = LanguageIdOfComboIndex(index);
    // The translation and the global are both set before the texts are rebuilt and the signal goes
    // out: the mapping rows reached through that signal read LauncherDisplayLanguage for their key
    // names.
    LoadLauncherTranslation(languageId);
    LauncherDisplayLanguage = languageId;
    Retranslate();
    emit DisplayLanguageChanged();
}

void SettingsWidget::SelectResolution(int width, int height) {
    for (size_t i = 0; i < resolutions_.size(); ++i) {
        // Width alone is ambiguous: 800 x 600 passes over entry 3 (800 x 480) and selects entry 4.
        if (resolutions_[i].first == width && resolutions_[i].second == height) {
            resolutionList_->setCurrentIndex(static_cast<int>(i));
            return;
        }
    }
}

void SettingsWidget::SetFullScreen(bool fullScreen) {
    resolutionLabel_->setEnabled(!fullScreen);
    resolutionList_->setEnabled(!fullScreen);
    fullScreenBox_->setChecked(fullScreen);
}

void SettingsWidget::SetLanguageIndex(int comboIndex) {
    // Set directly because setCurrentIndex emits nothing when the index is already current, as
    // with index 0 just after the list is filled. When the index does change,
    // SelectedLanguageChanged runs as for a user's choice.
    LauncherDisplayLanguage = LanguageIdOfComboIndex(comboIndex);
    languageList_->setCurrentIndex(comboIndex);
}

std::pair<int, int> SettingsWidget::SelectedResolution() const {
    const int index = resolutionList_->currentIndex();
    // With no selection the index is -1, and the first size, 640 x 480, is returned. front() is
    // valid because the constructor always fills the list.
    if (index < 0 || static_cast<size_t>(index) >= resolutions_.size()) return resolutions_.front();
    return resolutions_[static_cast<size_t>(index)];
}

bool SettingsWidget::IsFullScreen() const { return fullScreenBox_->isChecked(); }

int SettingsWidget::LanguageIndex() const { return languageList_->currentIndex(); }

// ---- SettingsDialog -------------------------------------------------------------------------------

SettingsDialog::SettingsDialog(QWidget* launcher) : launcher_(launcher) {
    setWindowIcon(QIcon(QStringLiteral("QX7_Launcher.ico")));
    setWindowFlags(Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    // The launcher hides while this dialog is up; closing the dialog hands back to the
    // launcher and must not count as closing the program's last window.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(QFont(QStringLiteral("Tahoma"), 11));
    // Fixed before centring, which reads the window's size.
    setFixedSize(700, 550);
    CentreOnPrimaryScreen(this);
    layout_ = new QVBoxLayout(this);

    okButton_ = new QPushButton();
    cancelButton_ = new QPushButton();
    buttonBox_ = new QHBoxLayout();
    buttonBox_->addStretch(0);
    buttonBox_->addWidget(okButton_);
    buttonBox_->addWidget(cancelButton_);
    connect(okButton_, &QPushButton::clicked, this, &SettingsDialog::OkButtonClicked);
    connect(cancelButton_, &QPushButton::clicked, this, &SettingsDialog::CancelButtonClicked);

    tabs_ = new QTabWidget();
    displayPage_ = new SettingsWidget();
    mappingPage_ = new MappingBoardWidget(this);
    // The order of the tabs matters: Retranslate and LoadSettings address them by number, 0 for
    // display and 1 for mapping.
    tabs_->addTab(displayPage_, tr("Settings"));
    tabs_->addTab(mappingPage_, tr("Input Configuration"));
    layout_->addWidget(tabs_, 0);
    layout_->addLayout(buttonBox_, 0);

    connect(displayPage_, &SettingsWidget::DisplayLanguageChanged, this, &SettingsDialog::RaiseDisplayLanguageChanged);
}

void SettingsDialog::OkButtonClicked() {
    // Accepting comes first, so the dialog is hidden and its result set before the launcher is
    // activated.
    accept();
    launcher_->activateWindow();
}

void SettingsDialog::CancelButtonClicked() {
    reject();
    launcher_->activateWindow();
}

void SettingsDialog::Retranslate() {
    setWindowTitle(tr("Game Settings"));
    okButton_->setText(tr("OK"));
    cancelButton_->setText(tr("Cancel"));
    tabs_->setTabText(0, tr("Settings"));
    tabs_->setTabText(1, tr("Input Configuration"));
    mappingPage_->Retranslate();
    displayPage_->Retranslate();
}

void SettingsDialog::RaiseDisplayLanguageChanged() {
    Retranslate();
    // Back to the keyboard, whose key names now come in the new language.
    mappingPage_->DeviceList()->setCurrentIndex(0);
    // Called explicitly because setCurrentIndex sends no change signal when the first device is
    // already shown, and the key names must still be redrawn.
    mappingPage_->SelectedDeviceChanged(0);
}

void SettingsDialog::LoadSettings(const SettingsBlock* block) {
    displayPage_->SelectResolution(block->words[SettingsBlock::kWidthWord], block->words[SettingsBlock::kHeightWord]);
    displayPage_->SetFullScreen(block->FullScreen() != 0);
    // A changed language runs the whole signal chain from here, including a first
    // SelectedDeviceChanged(0). The calls below repeat that selection once the keyboard map is in
    // place.
    displayPage_->SetLanguageIndex(ComboIndexOfLanguageId(block->Language()));
    AppInstallDefaultKeyboardMap();
    mappingPage_->DeviceList()->setCurrentIndex(0);
    mappingPage_->SelectedDeviceChanged(0);
    tabs_->setCurrentIndex(0);
}

void SettingsDialog::StoreSettings() {
    SettingsBlock* block = AppGetSettings();
    // The size is stored even with full screen on, since the disabled list keeps its selection.
    const std::pair<int, int> size = displayPage_->SelectedResolution();
    block->words[SettingsBlock::kWidthWord] = size.first;
    block->words[SettingsBlock::kHeightWord] = size.second;
    block->SetFullScreen(displayPage_->IsFullScreen() ? 1 : 0);
    block->words[SettingsBlock::kLanguageWord] = LanguageIdOfComboIndex(displayPage_->LanguageIndex());
}
