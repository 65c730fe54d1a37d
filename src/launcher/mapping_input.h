// One mapping row of the mapping page (icon button and read-only field), the field's
// focus signal, the small box that waits for the next input, and the key codes the
// launcher can capture.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QString>
#include <QWidget>

class QFocusEvent;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QPaintEvent;
class QPushButton;
class QVBoxLayout;

// What a row shows: a key of the keyboard or an input of a controller.
enum MappingType { kMappingKeyboard = 0, kMappingController = 1 };

// The SDL scancode of a keyboard scan code (set-1 make code, 0x100 added for extended
// keys); 0 for the keys the launcher does not capture.
int ScanCodeToSdlScancode(int scanCode);

// The keyboard scan code (set 1, 0x100 added for extended keys) of an XKB keycode, which
// is what Qt reports as a key event's native scan code on Linux (the kernel's key code
// plus 8); 0 for keys without one.
int ScanCodeOfXkbKeycode(quint32 keycode);

// A read-only field that reports gaining and losing the focus.
class MapEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MapEdit(QWidget* parent = nullptr);

signals:
    void focused(bool hasFocus);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// One input id's row: its icon button and a field showing what the shown device has
// mapped to it, on white (mapped), red (nothing, or a key without a name) or grey
// (capture running).
class MappingInputWidget : public QWidget {
    Q_OBJECT
public:
    enum ColourState { kWhite = 0, kRed = 1, kGrey = 2 };

    MappingInputWidget(int inputId, const QString& iconPath, bool editFirst);

    int InputId() const { return inputId_; }
    // Written by the mapping page into every row.
    MappingType mappingType = kMappingKeyboard;

    void SetState(int state);
    int State() const { return state_; }
    // Shows a pair of the device: for a controller the input that drives this one, for
    // the keyboard the name of the key (by its scan code, the pair's value).
    void SetMapping(int key, int value);
    int Key() const { return key_; }
    QString Text() const;

signals:
    void ButtonClick();

public slots:
    void EmitClickSignal();
    void MapInputFocused(bool hasFocus);

protected:
    // While the row itself holds the focus (its field gave it up), Tab and Shift+Tab go
    // on from the row to the widgets beside it.
    bool focusNextPrevChild(bool next) override;

private:
    const int inputId_;
    const QString iconPath_;
    const bool editFirst_;
    int key_ = -1;
    int value_ = -1;
    int state_ = kWhite;
    QHBoxLayout* layout_;
    QPushButton* button_;
    MapEdit* edit_;
};

// The window-modal box shown while a row waits for its input. It captures every key
// itself, Escape, Enter, Space and Tab included; its Cancel button takes no focus, so
// no key can press it.
class InputListener : public QDialog {
    Q_OBJECT
public:
    explicit InputListener(QWidget* parent);

    void Retranslate();

signals:
    void KeyboardInputReceived(int key, int winScanCode);
    void Canceled();

public slots:
    void CancelButtonClicked();
    // The close the desktop sends (its close button, Alt+F4) ends the capture as Cancel
    // does.
    void reject() override;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* layout_;
    QLabel* label_;
    QPushButton* cancelButton_;
};
