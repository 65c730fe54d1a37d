// Mapping rows, the input box and the launcher's key codes.
#include "launcher/mapping_input.h"

#include <SDL.h>

#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

#include "store/settings.h"
#include "launcher/launcher_state.h"

namespace {

struct ScanCodeKey {
    int scanCode;
    int sdlScancode;
};

// The 99 keys the launcher captures, sorted by scan code.
constexpr ScanCodeKey kCapturedKeys[] = {
    {0x01, 41},  {0x02, 30},  {0x03, 31},  {0x04, 32},  {0x05, 33},  {0x06, 34},  {0x07, 35},  {0x08, 36},
    {0x09, 37},  {0x0A, 38},  {0x0B, 39},  {0x0C, 45},  {0x0D, 46},  {0x0E, 42},  {0x0F, 43},  {0x10, 20},
    {0x11, 26},  {0x12, 8},   {0x13, 21},  {0x14, 23},  {0x15, 28},  {0x16, 24},  {0x17, 12},  {0x18, 18},
    {0x19, 19},  {0x1A, 47},  {0x1B, 48},  {0x1C, 40},  {0x1D, 224}, {0x1E, 4},   {0x1F, 22},  {0x20, 7},
    {0x21, 9},   {0x22, 10},  {0x23, 11},  {0x24, 13},  {0x25, 14},  {0x26, 15},  {0x27, 51},  {0x28, 52},
    {0x2A, 225}, {0x2B, 49},  {0x2C, 29},  {0x2D, 27},  {0x2E, 6},   {0x2F, 25},  {0x30, 5},   {0x31, 17},
    {0x32, 16},  {0x33, 54},  {0x34, 55},  {0x35, 56},  {0x36, 229}, {0x37, 85},  {0x38, 226}, {0x39, 44},
    {0x3A, 57},  {0x3B, 58},  {0x3C, 59},  {0x3D, 60},  {0x3E, 61},  {0x3F, 62},  {0x40, 63},  {0x41, 64},
    {0x42, 65},  {0x43, 66},  {0x44, 67},  {0x45, 72},  {0x46, 71},  {0x47, 95},  {0x48, 96},  {0x49, 97},
    {0x4A, 86},  {0x4B, 92},  {0x4C, 93},  {0x4D, 94},  {0x4E, 87},  {0x4F, 89},  {0x50, 90},  {0x51, 91},
    {0x52, 98},  {0x53, 99},  {0x57, 68},  {0x58, 69},  {0x11C, 88}, {0x11D, 228}, {0x135, 84}, {0x145, 83},
    {0x147, 74}, {0x148, 82}, {0x149, 75}, {0x14B, 80}, {0x14D, 79}, {0x14F, 77}, {0x150, 81}, {0x151, 78},
    {0x152, 73}, {0x153, 76}, {0x15B, 227},
};
static_assert(std::size(kCapturedKeys) == 99);

// Kernel key codes above the basic block and the scan codes of the same keys. The basic
// block (1 to 88) has the scan code's own numbers, except Num Lock, which keyboards
// report as an extended key, the reverse of Pause.
constexpr int kKernelNumLock = 69;
constexpr int kKernelLastBasicKey = 88;
struct KernelKey {
    int kernelCode;
    int scanCode;
};
constexpr KernelKey kExtendedKernelKeys[] = {
    {96, 0x11C},   // keypad Enter
    {97, 0x11D},   // Right Ctrl
    {98, 0x135},   // keypad divide
    {99, 0x137},   // Print Screen
    {100, 0x138},  // Right Alt
    {102, 0x147},  // Home
    {103, 0x148},  // Up
    {104, 0x149},  // Page Up
    {105, 0x14B},  // Left
    {106, 0x14D},  // Right
    {107, 0x14F},  // End
    {108, 0x150},  // Down
    {109, 0x151},  // Page Down
    {110, 0x152},  // Insert
    {111, 0x153},  // Delete
    {119, 0x45},   // Pause
    {125, 0x15B},  // Left Windows
    {126, 0x15C},  // Right Windows
    {127, 0x15D},  // Menu
};
// XKB keycodes are the kernel's key codes plus 8.
constexpr quint32 kXkbKeycodeOffset = 8;

constexpr int kKeyNameBufferSize = 512;

const char* const kStateStyleSheets[] = {
    "QLineEdit { background: rgb(255, 255, 255); }",
    "QLineEdit { background: rgb(255, 0, 0); }",
    "QLineEdit { background: rgb(155, 155, 155); }",
};

bool IsInMappingRow(const QWidget* w) {
    for (; w && !w->isWindow(); w = w->parentWidget()) {
        if (qobject_cast<const MappingInputWidget*>(w)) return true;
    }
    return false;
}

}  // namespace

int ScanCodeToSdlScancode(int scanCode) {
    const auto* end = std::end(kCapturedKeys);
    const auto* at = std::lower_bound(std::begin(kCapturedKeys), end, scanCode,
                                      [](const ScanCodeKey& k, int code) { return k.scanCode < code; });
    return at != end && at->scanCode == scanCode ? at->sdlScancode : 0;
}

int ScanCodeOfXkbKeycode(quint32 keycode) {
    if (keycode <= kXkbKeycodeOffset) return 0;
    const quint32 kernelCode = keycode - kXkbKeycodeOffset;
    if (kernelCode == kKernelNumLock) return 0x145;
    if (kernelCode <= kKernelLastBasicKey) return static_cast<int>(kernelCode);
    for (const KernelKey& k : kExtendedKernelKeys) {
        if (static_cast<quint32>(k.kernelCode) == kernelCode) return k.scanCode;
    }
    return 0;
}

// ---- MapEdit ---------------------------------------------------------------------------------

MapEdit::MapEdit(QWidget* parent) : QLineEdit(parent) {}

void MapEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    emit focused(true);
}

void MapEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    emit focused(false);
}

// ---- MappingInputWidget ------------------------------------------------------------------------

MappingInputWidget::MappingInputWidget(int inputId, const QString& iconPath, bool editFirst)
    : inputId_(inputId), iconPath_(iconPath), editFirst_(editFirst) {
    layout_ = new QHBoxLayout(this);
    const QPixmap pixmap(iconPath_);
    const QIcon icon(pixmap);
    button_ = new QPushButton();
    edit_ = new MapEdit();

    edit_->setMinimumHeight(24);
    edit_->setFont(QFont(QStringLiteral("Tahoma"), 7));
    edit_->setReadOnly(true);

    button_->setMinimumHeight(24);
    button_->setMaximumWidth(30);
    button_->setIcon(icon);
    button_->setIconSize(pixmap.size());

    // The icons face the controller picture between the two columns.
    if (editFirst_) {
        layout_->addWidget(edit_, 0);
        layout_->addWidget(button_, 2);
    } else {
        layout_->addWidget(button_, 2);
        layout_->addWidget(edit_, 0);
    }
    layout_->setContentsMargins(0, 0, 0, 0);

    connect(edit_, &MapEdit::focused, this, &MappingInputWidget::MapInputFocused);
    connect(button_, &QPushButton::clicked, this, &MappingInputWidget::EmitClickSignal);
}

void MappingInputWidget::EmitClickSignal() { emit ButtonClick(); }

void MappingInputWidget::MapInputFocused(bool hasFocus) {
    // Reaching the field by click or Tab starts a capture, as the icon does. The field
    // gives the focus up at once, to its row: the row keeps the place in the Tab chain, so
    // that the next Tab goes on to the next row and Shift+Tab back, rather than the dialog
    // starting its chain again when the input box hands the keyboard back.
    if (!hasFocus) return;
    setFocus(Qt::OtherFocusReason);
    emit ButtonClick();
}

bool MappingInputWidget::focusNextPrevChild(bool next) {
    if (window()->focusWidget() != this) return QWidget::focusNextPrevChild(next);
    // A row disabled while it holds the focus (its device went away) hands the focus back
    // past every row, to the device list before them: the next row's field would start a
    // capture that nobody asked for.
    const bool handBack = !isEnabled();
    if (handBack) next = false;
    // From the row, past its own field and icon, to the first widget that Tab reaches.
    for (QWidget* w = next ? nextInFocusChain() : previousInFocusChain(); w != this;
         w = next ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (isAncestorOf(w) || (handBack && IsInMappingRow(w))) continue;
        if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || !w->isEnabled() || !w->isVisibleTo(window())) continue;
        w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return false;
}

void MappingInputWidget::SetState(int state) {
    state_ = state;
    if (state >= kWhite && state <= kGrey) edit_->setStyleSheet(QString::fromLatin1(kStateStyleSheets[state]));
}

QString MappingInputWidget::Text() const { return edit_->text(); }

void MappingInputWidget::SetMapping(int key, int value) {
    SetState(kWhite);
    key_ = key;
    value_ = value;

    if (mappingType == kMappingController) {
        if (const char* name = InputIdName(key)) {
            edit_->setText(tr(name));
        } else if (key == -1) {
            SetState(kRed);
            edit_->setText(QString());
        }
        return;
    }

    if (key == -1) {
        if (edit_->isEnabled()) SetState(kRed);
        edit_->setText(QString());
        return;
    }
    // The name comes from the scan code, in the chosen language; SDL's English name of
    // the scancode stands in for scan codes the name tables do not know.
    char name[kKeyNameBufferSize] = {};
    QString text;
    if (KeyMapStore::GetKeyName(value, LauncherDisplayLanguage, name, sizeof(name)) == 1) {
        text = QString::fromUtf8(name);
    } else if (key > SDL_SCANCODE_UNKNOWN && key < SDL_NUM_SCANCODES) {
        text = QString::fromUtf8(SDL_GetScancodeName(static_cast<SDL_Scancode>(key)));
    }
    edit_->setText(text);
    if (edit_->isEnabled() && text.isEmpty()) SetState(kRed);
}

// ---- InputListener -------------------------------------------------------------------------------

InputListener::InputListener(QWidget* parent)
    : QDialog(parent, Qt::CustomizeWindowHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint) {
    setWindowModality(Qt::WindowModal);
    setWindowTitle(QString());
    setFocusPolicy(Qt::StrongFocus);
    setFocus(Qt::PopupFocusReason);
    setFixedSize(150, 90);

    layout_ = new QVBoxLayout(this);
    label_ = new QLabel();
    label_->setWordWrap(true);
    cancelButton_ = new QPushButton();
    // Enter, Space and Escape are keys to capture, never a press of this button.
    cancelButton_->setFocusPolicy(Qt::NoFocus);
    cancelButton_->setDefault(false);
    cancelButton_->setAutoDefault(false);
    layout_->addWidget(label_);
    layout_->addWidget(cancelButton_);

    connect(cancelButton_, &QPushButton::clicked, this, &InputListener::CancelButtonClicked);
}

void InputListener::Retranslate() {
    label_->setText(tr("Waiting for input..."));
    cancelButton_->setText(tr("Cancel"));
}

void InputListener::CancelButtonClicked() {
    emit Canceled();
    hide();
}

void InputListener::reject() { CancelButtonClicked(); }

bool InputListener::event(QEvent* event) {
    // Every key goes to the capture, Tab included, which would otherwise move the focus.
    if (event->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QDialog::event(event);
}

void InputListener::keyPressEvent(QKeyEvent* event) {
    // The dialog's own key handling (Escape rejects, Enter accepts) is left out on purpose.
    if (!isVisible()) return;
    const int scanCode = ScanCodeOfXkbKeycode(event->nativeScanCode());
    emit KeyboardInputReceived(ScanCodeToSdlScancode(scanCode), scanCode);
}

void InputListener::paintEvent(QPaintEvent* event) {}
