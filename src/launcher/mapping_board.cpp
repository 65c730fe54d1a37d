// The key and controller mapping page.
#include "launcher/mapping_board.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRect>
#include <QSizePolicy>
#include <QVBoxLayout>

#include <cstring>
#include <iterator>

#include "store/settings.h"

namespace {

// Stick and trigger codes, numbered as the input ids of the axis directions.
constexpr int kLeftStickUp = 15;
constexpr int kLeftStickDown = 16;
constexpr int kLeftStickLeft = 17;
constexpr int kLeftStickRight = 18;
constexpr int kRightStickUp = 19;
constexpr int kRightStickDown = 20;
constexpr int kRightStickLeft = 21;
constexpr int kRightStickRight = 22;
// The triggers have one code each, as their axes move in one direction from rest.
constexpr int kLeftTrigger = 23;
constexpr int kRightTrigger = 24;

// The name is also the key of the controller's record in the store, so two controllers with the
// same name share one set of mappings. SDL may have no name to give; the empty text then keeps
// null away from the strcmp in RefreshRows.
const char* ControllerName(SDL_GameController* controller) {
    const char* name = controller ? SDL_GameControllerName(controller) : nullptr;
    return name ? name : "";
}

// The instance id stays with a controller while it is connected, whereas SDL's device index can
// shift when another one comes or goes.
SDL_JoystickID InstanceIdOf(SDL_GameController* controller) {
    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
}

// The centre of a window's rectangle, as the input box is placed over the settings dialog.
QPoint CentreOf(const QRect& r) {
    // QRect's right() is left + width - 1, hence the + 1. With left 100 and width 676, right is
    // 775 and the centre is 100 + 676 / 2 = 438.
    return QPoint(r.left() + (r.right() - r.left() + 1) / 2, r.top() + (r.bottom() - r.top() + 1) / 2);
}

}  // namespace

// Builds the rows, lays them out around the picture and then connects the signals. The settings
// dialog is kept for placing the input box over it. The rows show no stored mapping yet;
// RefreshRows does that later.
MappingBoardWidget::MappingBoardWidget(QWidget* settingsDialog) : settingsDialog_(settingsDialog) {
    store_ = AppGetKeyMapStore();
    layout_ = new QVBoxLayout(this);
    listener_ = new InputListener(this);

    devicesLabel_ = new QLabel();
    deviceList_ = new QComboBox();
    deviceBox_ = new QHBoxLayout();
    deviceBox_->addWidget(devicesLabel_, 1);
    deviceBox_->addWidget(deviceList_, 5);

    // The picture fills whatever room the layout gives it.
    picture_ = new QLabel();
    restoreButton_ = new QPushButton();
    restoreButton_->setFixedSize(300, 24);
    image_.load(QStringLiteral("controller.png"));
    picture_->setPixmap(QPixmap::fromImage(image_));
    picture_->setBackgroundRole(QPalette::Base);
    // Ignored keeps the picture's own size from dictating how large the page must be.
    picture_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    picture_->setScaledContents(true);

    // The first argument is the input id, which is the place in the store that the row edits. Ids
    // 5, 7 and 8 (GUIDE, LS and RS) get no row here.
    MappingInputWidget* back = AddRow(4, "Icons/xboxControllerBack.png", true);
    MappingInputWidget* start = AddRow(6, "Icons/xboxControllerStart.png", false);
    auto* backStartBox = new QHBoxLayout();
    backStartBox->addStretch(2);
    backStartBox->addWidget(back, 3);
    backStartBox->addWidget(start, 3);
    backStartBox->addStretch(2);

    MappingInputWidget* lt = AddRow(kLeftTrigger, "Icons/LT.png", true);
    MappingInputWidget* lb = AddRow(9, "Icons/xboxControllerLeftShoulder.png", true);
    MappingInputWidget* leftStick[] = {
        AddRow(kLeftStickUp, "Icons/analog_up.png", true),
        AddRow(kLeftStickDown, "Icons/analog_down.png", true),
        AddRow(kLeftStickLeft, "Icons/analog_left.png", true),
        AddRow(kLeftStickRight, "Icons/analog_right.png", true),
    };
    MappingInputWidget* pad[] = {
        AddRow(11, "Icons/dpad_up.png", true),
        AddRow(12, "Icons/dpad_down.png", true),
        AddRow(13, "Icons/dpad_left.png", true),
        AddRow(14, "Icons/dpad_right.png", true),
    };
    MappingInputWidget* rt = AddRow(kRightTrigger, "Icons/RT.png", false);
    MappingInputWidget* rb = AddRow(10, "Icons/xboxControllerRightShoulder.png", false);
    MappingInputWidget* faceButtons[] = {
        AddRow(2, "Icons/xboxControllerButtonX.png", false),
        AddRow(0, "Icons/xboxControllerButtonA.png", false),
        AddRow(1, "Icons/xboxControllerButtonB.png", false),
        AddRow(3, "Icons/xboxControllerButtonY.png", false),
    };
    MappingInputWidget* rightStick[] = {
        AddRow(kRightStickUp, "Icons/analog_up.png", false),
        AddRow(kRightStickDown, "Icons/analog_down.png", false),
        AddRow(kRightStickLeft, "Icons/analog_left.png", false),
        AddRow(kRightStickRight, "Icons/analog_right.png", false),
    };

    auto* leftColumn = new QVBoxLayout();
    leftColumn->addWidget(lt, 0);
    leftColumn->addWidget(lb, 0);
    for (MappingInputWidget* row : pad) leftColumn->addWidget(row, 0);
    for (MappingInputWidget* row : leftStick) leftColumn->addWidget(row, 0);
    auto* rightColumn = new QVBoxLayout();
    rightColumn->addWidget(rt, 0);
    rightColumn->addWidget(rb, 0);
    for (MappingInputWidget* row : faceButtons) rightColumn->addWidget(row, 0);
    for (MappingInputWidget* row : rightStick) rightColumn->addWidget(row, 0);

    // The ten rows with no use for the keyboard; RefreshRows disables them while the keyboard is
    // shown.
    stickAndTriggerRows_ = {lt, rt};
    stickAndTriggerRows_.insert(stickAndTriggerRows_.end(), std::begin(leftStick), std::end(leftStick));
    stickAndTriggerRows_.insert(stickAndTriggerRows_.end(), std::begin(rightStick), std::end(rightStick));

    auto* board = new QHBoxLayout();
    board->addLayout(leftColumn, 4);
    board->addWidget(picture_, 6);
    board->addLayout(rightColumn, 4);
    board->setSpacing(0);

    auto* restoreBox = new QHBoxLayout();
    restoreBox->addStretch(3);
    restoreBox->addWidget(restoreButton_, 7);
    restoreBox->addStretch(3);

    layout_->addLayout(deviceBox_, 1);
    layout_->addLayout(backStartBox, 0);
    layout_->addLayout(board, 200);
    layout_->addLayout(restoreBox, 1);

    // All rows share one slot, which tells them apart by sender().
    for (MappingInputWidget* row : rows_) {
        connect(row, &MappingInputWidget::ButtonClick, this, &MappingBoardWidget::DeviceConfigClick);
    }
    connect(restoreButton_, &QPushButton::clicked, this, &MappingBoardWidget::ResetToDefaultClick);

    // The keyboard is item 0 for the whole run, so the controller at position i of controllers_ is
    // list item i + 1. It is added before the index signal is connected, because the first item
    // changes the current index from -1 to 0 and would otherwise run SelectedDeviceChanged during
    // construction.
    deviceList_->addItem(tr("Keyboard"));

    connect(deviceList_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MappingBoardWidget::SelectedDeviceChanged);
    connect(listener_, &InputListener::KeyboardInputReceived, this, &MappingBoardWidget::RaiseKeyboardInputReceived);
    connect(listener_, &InputListener::Canceled, this, &MappingBoardWidget::RaiseInputListenerCanceling);

    Retranslate();
}

// The row is made without a parent and gets one when its layout joins the page, so rows_ does not
// own it.
MappingInputWidget* MappingBoardWidget::AddRow(int inputId, const char* iconPath, bool editFirst) {
    auto* row = new MappingInputWidget(inputId, QString::fromLatin1(iconPath), editFirst);
    rows_.push_back(row);
    return row;
}

// Null for an id that has no row, such as 5.
MappingInputWidget* MappingBoardWidget::RowOf(int inputId) const {
    for (MappingInputWidget* row : rows_) {
        if (row->InputId() == inputId) return row;
    }
    return nullptr;
}

void MappingBoardWidget::Retranslate() {
    devicesLabel_->setText(tr("Devices :"));
    restoreButton_->setText(tr("Restore to default"));
    deviceList_->setItemText(0, tr("KeyBoard"));
    listener_->Retranslate();
}

// Starts a capture: the clicked row is remembered and greyed, and the input box is shown. The
// controller handlers accept input while the box is visible and a row is remembered, so both must
// be set. The box's top left is the dialog's centre less half the box's size: for a centre at x
// 438 and a box 300 wide, 438 - 150 = 288.
void MappingBoardWidget::DeviceConfigClick() {
    auto* row = qobject_cast<MappingInputWidget*>(sender());
    if (!row) return;
    capturedRow_ = row;
    const QPoint centre = CentreOf(settingsDialog_->geometry());
    const QPoint ownCentre = CentreOf(QRect(QPoint(0, 0), listener_->size()));
    listener_->move(centre - ownCentre);
    row->SetState(MappingInputWidget::kGrey);
    listener_->show();
}

void MappingBoardWidget::RaiseKeyboardInputReceived(int key, int winScanCode) {
    // Keys are ignored while a controller is shown, as they would belong to another device's
    // record.
    if (deviceList_->currentIndex() > 0 || !capturedRow_) return;
    // A key the launcher has no code for would be stored as "no key" and would take that
    // place from whichever input held it; it is passed over and the capture goes on.
    if (key <= 0) return;
    store_->SetKeyPair(kKeyboardRecordName, capturedRow_->InputId(), key, winScanCode, true);
    // Every row is read again, since giving a key to one input can take it from another.
    RefreshRows(kKeyboardRecordName);
    listener_->hide();
    capturedRow_ = nullptr;
}

// A cancelled capture has stored nothing, so showing the stored mappings again is enough to undo
// the grey of the row.
void MappingBoardWidget::RaiseInputListenerCanceling() { RefreshRows(ShownDeviceName()); }

// Also runs when a removal shifts the current item. An index of -1, meaning no item, matches
// neither branch and leaves the rows as they are.
void MappingBoardWidget::SelectedDeviceChanged(int newIndex) {
    if (newIndex == 0) {
        ChangeMappingType(kMappingKeyboard);
        RefreshRows(kKeyboardRecordName);
    } else if (newIndex > 0 && static_cast<size_t>(newIndex - 1) < controllers_.size()) {
        ChangeMappingType(kMappingController);
        RefreshRows(ControllerName(controllers_[static_cast<size_t>(newIndex - 1)].second));
    }
}

void MappingBoardWidget::ChangeMappingType(MappingType mappingType) {
    for (MappingInputWidget* row : rows_) row->mappingType = mappingType;
}

// A controller's reset takes no snapshot, so cancelling the dialog goes back to the mappings from
// before it; the keyboard's reset does take one. For the keyboard, the record is reset first and
// the default keys are then set in it.
void MappingBoardWidget::ResetToDefaultClick() {
    if (deviceList_->currentIndex() > 0) {
        const char* name = ShownDeviceName();
        store_->ResetDevice(name);
        RefreshRows(name);
        return;
    }
    store_->ResetDevice(kKeyboardRecordName);
    AppSetDefaultKeyboardKeys(store_, true);
    // The restore survives a Cancel of the dialog, and so does every other change made
    // since the dialog opened.
    store_->SnapshotCurrent();
    RefreshRows(kKeyboardRecordName);
}

// Item 0, and an index without a controller behind it, mean the keyboard. A controller's name
// belongs to SDL, so use it while that controller is open and do not keep it.
const char* MappingBoardWidget::ShownDeviceName() const {
    const int index = deviceList_->currentIndex();
    if (index > 0 && static_cast<size_t>(index - 1) < controllers_.size()) {
        return ControllerName(controllers_[static_cast<size_t>(index - 1)].second);
    }
    return kKeyboardRecordName;
}

// Gives the position in controllers_, one less than the list item, or -1 when the id is unknown.
int MappingBoardWidget::FindController(SDL_JoystickID instanceId) const {
    for (size_t i = 0; i < controllers_.size(); ++i) {
        if (controllers_[i].first == instanceId) return static_cast<int>(i);
    }
    return -1;
}

void MappingBoardWidget::AddController(SDL_GameController* controller) {
    if (!controller) return;
    const char* name = ControllerName(controller);
    const SDL_JoystickID instanceId = InstanceIdOf(controller);
    // A controller already listed is not added twice, or the list and the vector would hold it
    // under two items.
    if (FindController(instanceId) >= 0) return;
    // The list item and the vector entry are both appended, which keeps item i + 1 in step with
    // position i. Appending leaves the current item alone, so the moment between the two steps is
    // not seen by SelectedDeviceChanged.
    deviceList_->addItem(tr("Controller"));
    controllers_.emplace_back(instanceId, controller);
    store_->AddRecord(name, kKeyMapKindController);
}

void MappingBoardWidget::RemoveController(SDL_JoystickID instanceId, SDL_GameController* controller) {
    if (!controller) return;
    const int index = FindController(instanceId);
    if (index < 0) return;
    // Must be worked out before the removal, which changes the current index.
    const bool shown = index + 1 == deviceList_->currentIndex();
    // The entry goes before the list item, because removeItem can emit the index signal at once
    // and SelectedDeviceChanged then looks in controllers_. With item 2 shown and item 1 removed,
    // the index becomes 1 and position 0 must already hold the controller that was second.
    controllers_.erase(controllers_.begin() + index);
    deviceList_->removeItem(index + 1);
    // Closed last, when neither the list nor controllers_ refers to it any more.
    SDL_GameControllerClose(controller);
    if (!listener_->isVisible()) return;
    if (shown) {
        // A capture for the controller that went away ends as Cancel ends it: the list
        // shows another device now, whose own inputs must not land on the row.
        listener_->CancelButtonClicked();
    } else if (capturedRow_) {
        // The capture for the controller shown goes on; the list, moving that controller
        // up, has shown its rows afresh, the captured one white.
        capturedRow_->SetState(MappingInputWidget::kGrey);
    }
}

void MappingBoardWidget::RefreshRows(const char* deviceName) {
    // The kind of device is told by its name: anything but the keyboard's record name counts as a
    // controller.
    const bool controller = std::strcmp(deviceName, kKeyboardRecordName) != 0;
    for (MappingInputWidget* row : stickAndTriggerRows_) row->setEnabled(controller);
    for (MappingInputWidget* row : rows_) {
        const KeyPair pair = store_->GetPair(deviceName, row->InputId());
        row->SetMapping(pair.key, pair.code);
    }
}

// Painting serves as the polling clock. Each paint empties SDL's queue and update() asks for the
// next paint, so polling goes on while the page is visible and pauses while it is hidden. update()
// schedules the paint for later; repaint() here would call back into this method.
void MappingBoardWidget::paintEvent(QPaintEvent* event) {
    PollControllerEvents();
    update();
}

void MappingBoardWidget::PollControllerEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_CONTROLLERDEVICEADDED: {
                // For an added device, SDL gives a device index here; for a removed one, the same
                // field is the instance id, which is why that case can search controllers_ with
                // it.
                const int deviceIndex = event.cdevice.which;
                if (!SDL_IsGameController(deviceIndex)) break;
                SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
                if (!controller) break;
                store_->AddRecord(ControllerName(controller), kKeyMapKindController);
                AddController(controller);
                break;
            }
            case SDL_CONTROLLERDEVICEREMOVED: {
                const int index = FindController(event.cdevice.which);
                // The pointer is copied out of the entry for the call, so it stays usable after
                // RemoveController erases the entry.
                if (index >= 0) RemoveController(event.cdevice.which, controllers_[static_cast<size_t>(index)].second);
                break;
            }
            case SDL_CONTROLLERBUTTONUP:
                HandleControllerButtonUp(event.cbutton);
                break;
            case SDL_CONTROLLERAXISMOTION:
                HandleControllerAxisMotion(event.caxis);
                break;
            default:
                break;
        }
    }
}

// Gives the controller when its input should be stored, else null: the box must be visible, a row
// remembered, and the sender must be the device shown. With item 2 shown, just the controller at
// position 1 passes, so a second pad cannot write into the first one's record.
SDL_GameController* MappingBoardWidget::CapturingController(SDL_JoystickID instanceId) const {
    const int shown = deviceList_->currentIndex();
    if (!listener_->isVisible() || shown <= 0 || !capturedRow_) return nullptr;
    const int index = FindController(instanceId);
    if (index < 0 || index + 1 != shown) return nullptr;
    return controllers_[static_cast<size_t>(index)].second;
}

// Needs a remembered row, which a non-null CapturingController result ensures. The -1 fills the
// place where a keyboard mapping has its scan code.
void MappingBoardWidget::StoreControllerInput(SDL_GameController* controller, int code) {
    store_->SetKeyPair(ControllerName(controller), capturedRow_->InputId(), code, -1, true);
}

// Must follow the last StoreControllerInput, as it forgets the row that the store step reads. The
// refresh then replaces the grey with the new mapping.
void MappingBoardWidget::EndControllerCapture(SDL_GameController* controller) {
    listener_->hide();
    capturedRow_ = nullptr;
    RefreshRows(ControllerName(controller));
}

void MappingBoardWidget::HandleControllerButtonUp(const SDL_ControllerButtonEvent& event) {
    // A button counts when it is let go, so holding it maps nothing yet.
    SDL_GameController* controller = CapturingController(event.which);
    if (!controller) return;
    // SDL's button numbers 0 to 14 are the same as the input ids, A being 0 and the right pad
    // direction 14, so no table is needed.
    StoreControllerInput(controller, event.button);
    EndControllerCapture(controller);
}

// The event serves as a signal to look: its own axis and value are not used, and all six axes are
// read from the controller instead.
void MappingBoardWidget::HandleControllerAxisMotion(const SDL_ControllerAxisEvent& event) {
    SDL_GameController* controller = CapturingController(event.which);
    if (!controller) return;
    // Pairs an axis with the input ids of its two directions. SDL's vertical stick values grow
    // downwards, so above means down for both Y axes.
    struct AxisCodes {
        SDL_GameControllerAxis axis;
        int above;  // code when the value is above the threshold
        int below;  // code when it is below minus the threshold; -1 for triggers
    };
    // In this order: when several are past the threshold, the last one found stays.
    static constexpr AxisCodes kOrder[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, kLeftStickRight, kLeftStickLeft},
        {SDL_CONTROLLER_AXIS_LEFTY, kLeftStickDown, kLeftStickUp},
        {SDL_CONTROLLER_AXIS_RIGHTX, kRightStickRight, kRightStickLeft},
        {SDL_CONTROLLER_AXIS_RIGHTY, kRightStickDown, kRightStickUp},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kRightTrigger, -1},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, kLeftTrigger, -1},
    };
    bool found = false;
    for (const AxisCodes& a : kOrder) {
        // The controller's present value, not the event's: the stick may have moved on.
        const int value = SDL_GameControllerGetAxis(controller, a.axis);
        int code = -1;
        // Values within the threshold on either side count as rest, so a slightly off-centre stick
        // does not end the capture.
        if (value > kCaptureThreshold) {
            code = a.above;
        } else if (value < -kCaptureThreshold) {
            code = a.below;
        }
        if (code < 0) continue;
        // With the left stick pushed right and down, 18 is stored first and then 16 over it, so
        // the row ends up with 16.
        StoreControllerInput(controller, code);
        found = true;
    }
    // The capture ends after the loop, not inside it, because a later axis may still need the
    // remembered row. If nothing was past the threshold, the box stays open and waits for more.
    if (found) EndControllerCapture(controller);
}
