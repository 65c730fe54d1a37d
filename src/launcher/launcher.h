// The launcher's main window: Play, Game Settings and Help over the background picture.
#pragma once

#include <QDialog>
#include <QString>

struct SettingsBlock;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class SettingsDialog;

class Launcher : public QDialog {
    Q_OBJECT
public:
    Launcher();
    ~Launcher() override;

    void Retranslate();

    QPushButton* PlayButton() const { return playButton_; }
    QPushButton* SettingsButton() const { return settingsButton_; }
    QPushButton* HelpButton() const { return helpButton_; }
    SettingsDialog* Settings() const { return settingsDialog_; }

    // The game program: "QX7" beside the launcher.
    static QString GameProgramPath();
    // The manual of a language id, relative to the working folder.
    static QString ManualFile(int languageId);

public slots:
    void PlayButtonButtonClicked();
    void SettingsButtonClicked();
    void HelpButtonButtonClicked();
    void SettingsDialogAccept();
    void SettingsDialogReject();

private:
    // A warning over the launcher that does not block its event loop.
    void ShowProblem(const QString& text);

    QPushButton* playButton_;
    QPushButton* settingsButton_;
    QPushButton* helpButton_;
    QVBoxLayout* buttonColumn_;
    QHBoxLayout* buttonRow_;
    QVBoxLayout* layout_;
    SettingsDialog* settingsDialog_;
    SettingsBlock* block_ = nullptr;
};
