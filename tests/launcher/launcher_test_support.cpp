#include "launcher_test_support.h"

#include <stdlib.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "store/settings.h"
#include "launcher/launcher_state.h"
#include "launcher/mapping_board.h"

namespace launchertest {

ScratchDir::ScratchDir(const char* tag) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string("qx7_") + tag + "_XXXXXX")).string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::string ScratchDir::Sub(const std::string& name, bool make) const {
    const std::string path = path_ + "/" + name;
    if (make) std::filesystem::create_directories(path);
    return path;
}

Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

uint32_t WordAt(const Bytes& bytes, size_t offset) {
    if (offset + 4 > bytes.size()) return 0xFFFFFFFFu;
    return static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
           static_cast<uint32_t>(bytes[offset + 2]) << 16 | static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

std::optional<StubRecord> ReadStubRecord(const std::string& path) {
    if (!Exists(path)) return std::nullopt;
    const Bytes bytes = ReadBytes(path);
    QStringList fields;
    QByteArray field;
    for (uint8_t b : bytes) {
        if (b == 0) {
            fields.push_back(QString::fromUtf8(field));
            field.clear();
        } else {
            field.push_back(static_cast<char>(b));
        }
    }
    if (fields.size() < 2) return std::nullopt;
    StubRecord record;
    record.pid = static_cast<pid_t>(fields[0].toInt());
    record.workingFolder = fields[1];
    record.arguments = fields.mid(2);
    return record;
}

void ResetLauncherState() {
    AppDefaultSettings(AppGetSettings());
    AppGetKeyMapStore()->Clear();
    QCoreApplication::removeTranslator(LauncherTranslator());
    LauncherTranslator()->load(QString());
    LauncherDisplayLanguage = 0;
}

void PressKey(QObject* receiver, quint32 xkbKeycode) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, xkbKeycode, 0, 0);
    QCoreApplication::sendEvent(receiver, &press);
}

bool StartCapture(MappingBoardWidget* page, int inputId) {
    MappingInputWidget* row = page->RowOf(inputId);
    if (!row) return false;
    QTest::mouseClick(row->findChild<QPushButton*>(), Qt::LeftButton);
    return page->Listener()->isVisible() && row->State() == MappingInputWidget::kGrey;
}

}  // namespace launchertest
