// The "Input Configuration" page: the device list (the keyboard, then every connected
// controller), the controller picture between two columns of mapping rows, and
// "Restore to default". Controllers are found and captured through SDL, whose event
// queue the page drains every time it paints; it asks for the next paint at once, so
// the queue is read continuously while the page is on screen.
#pragma once

#include <QImage>
#include <QWidget>

#include <SDL.h>

#include <utility>
#include <vector>

#include "launcher/mapping_input.h"

class KeyMapStore;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QPaintEvent;
class QPushButton;
class QVBoxLayout;

class MappingBoardWidget : public QWidget {
    Q_OBJECT
public:
    // A stick or trigger value beyond this (either way) is a capture.
    static constexpr int kCaptureThreshold = 20000;

    // `settingsDialog` is the window on which the input box is centred.
    explicit MappingBoardWidget(QWidget* settingsDialog);

    void Retranslate();
    // Shows the pairs of the named device in every row; the ten stick and trigger rows
    // are enabled only for a controller.
    void RefreshRows(const char* deviceName);
    // The list index of a joystick instance id, or -1.
    int FindController(SDL_JoystickID instanceId) const;
    void AddController(SDL_GameController* controller);
    void RemoveController(SDL_JoystickID instanceId, SDL_GameController* controller);

    QComboBox* DeviceList() const { return deviceList_; }
    InputListener* Listener() const { return listener_; }
    QPushButton* RestoreButton() const { return restoreButton_; }
    // The rows in the order they were made (Back, Start, LT, LB, left stick, pad, RT, RB,
    // X, A, B, Y, right stick).
    const std::vector<MappingInputWidget*>& Rows() const { return rows_; }
    // The row of an input id, or null.
    MappingInputWidget* RowOf(int inputId) const;

public slots:
    void DeviceConfigClick();
    void RaiseKeyboardInputReceived(int key, int winScanCode);
    void RaiseInputListenerCanceling();
    void SelectedDeviceChanged(int newIndex);
    void ChangeMappingType(MappingType mappingType);
    void ResetToDefaultClick();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void PollControllerEvents();
    void HandleControllerButtonUp(const SDL_ControllerButtonEvent& event);
    void HandleControllerAxisMotion(const SDL_ControllerAxisEvent& event);
    // The controller a capture event may come from: the one the device list shows, when
    // the input box is up, a row is being captured and the event comes from it.
    SDL_GameController* CapturingController(SDL_JoystickID instanceId) const;
    // Stores a controller input on the captured row, current pairs only.
    void StoreControllerInput(SDL_GameController* controller, int code);
    void EndControllerCapture(SDL_GameController* controller);
    // The name of the device the list shows: the keyboard record's or a controller's.
    const char* ShownDeviceName() const;
    MappingInputWidget* AddRow(int inputId, const char* iconPath, bool editFirst);

    KeyMapStore* store_;
    std::vector<std::pair<SDL_JoystickID, SDL_GameController*>> controllers_;
    MappingInputWidget* capturedRow_ = nullptr;
    QWidget* settingsDialog_;

    QVBoxLayout* layout_;
    InputListener* listener_;
    QLabel* devicesLabel_;
    QComboBox* deviceList_;
    QHBoxLayout* deviceBox_;
    QLabel* picture_;
    QImage image_;
    QPushButton* restoreButton_;
    std::vector<MappingInputWidget*> rows_;
    std::vector<MappingInputWidget*> stickAndTriggerRows_;
};
