// The window that Game Settings opens: the display page (language, window size, full
// screen) and the mapping page in two tabs, with OK and Cancel.
#pragma once

#include <QAbstractListModel>
#include <QDialog>
#include <QVariant>
#include <QWidget>

#include <utility>
#include <vector>

struct SettingsBlock;
class MappingBoardWidget;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

// The window sizes as the resolution list shows them ("800 * 600").
class ResolutionListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit ResolutionListModel(std::vector<std::pair<int, int>> sizes, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<std::pair<int, int>> sizes_;
};

// The "Settings" tab.
class SettingsWidget : public QWidget {
    Q_OBJECT
public:
    SettingsWidget();

    void Retranslate();
    // Selects the first listed size equal in both; an unlisted size leaves the selection.
    void SelectResolution(int width, int height);
    void SetFullScreen(bool fullScreen);
    void SetLanguageIndex(int comboIndex);
    std::pair<int, int> SelectedResolution() const;
    bool IsFullScreen() const;
    int LanguageIndex() const;

    QComboBox* LanguageList() const { return languageList_; }
    QComboBox* ResolutionList() const { return resolutionList_; }
    QCheckBox* FullScreenBox() const { return fullScreenBox_; }
    QLabel* ResolutionLabel() const { return resolutionLabel_; }

signals:
    void DisplayLanguageChanged();

public slots:
    void FullScreenCheckedChanged(bool checked);
    void SelectedLanguageChanged(int index);

private:
    std::vector<std::pair<int, int>> resolutions_;
    ResolutionListModel* resolutionModel_ = nullptr;
    QVBoxLayout* layout_;
    QGroupBox* group_;
    QGridLayout* grid_;
    QLabel* languageLabel_;
    QComboBox* languageList_;
    QLabel* resolutionLabel_;
    QComboBox* resolutionList_;
    QCheckBox* fullScreenBox_;
};

class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    // `launcher` is the window activated again when the dialog closes.
    explicit SettingsDialog(QWidget* launcher);

    void Retranslate();
    // Fills the pages from the block and makes sure the keyboard record exists.
    void LoadSettings(const SettingsBlock* block);
    // Window size, full screen and language into the block of AppGetSettings.
    void StoreSettings();

    SettingsWidget* DisplayPage() const { return displayPage_; }
    MappingBoardWidget* MappingPage() const { return mappingPage_; }
    QTabWidget* Tabs() const { return tabs_; }
    QPushButton* OkButton() const { return okButton_; }
    QPushButton* CancelButton() const { return cancelButton_; }

public slots:
    void OkButtonClicked();
    void CancelButtonClicked();
    void RaiseDisplayLanguageChanged();

private:
    QWidget* launcher_;
    QVBoxLayout* layout_;
    QHBoxLayout* buttonBox_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
    QTabWidget* tabs_;
    SettingsWidget* displayPage_;
    MappingBoardWidget* mappingPage_;
};

// Moves a fixed-size window so that its centre lies on the primary screen's centre.
void CentreOnPrimaryScreen(QWidget* window);
