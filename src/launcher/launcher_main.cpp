// The launcher program's start-up and shut-down.
#include "launcher/launcher_main.h"

#include <SDL.h>

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

#include <cstdlib>

#include "store/settings.h"
#include "launcher/launcher.h"
#include "launcher/launcher_state.h"
#include "platform/instance_guard.h"
#include "platform/store_client.h"

namespace {

// The game guards itself under its own name, so the two programs never block each other.
constexpr char kLauncherInstanceName[] = "VESPERHOLMANDRIX-LAUNCHER";

constexpr Uint32 kControllerSubsystems = SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER;

}  // namespace

void LauncherLoadSettingsFile() {
    LauncherSettingsPath = AppBuildSettingsPath();
    SettingsBlock* block = AppGetSettings();
    if (AppLoadSettings(block, LauncherSettingsPath.c_str()) == 0) AppSaveSettings(block, LauncherSettingsPath.c_str());
}

void LauncherApplyLook(Launcher* launcher) {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    QPalette palette;
    const QColor white(255, 255, 255);
    const QColor black(0, 0, 0);
    const QColor blue(42, 130, 218);
    palette.setBrush(QPalette::Window, white);
    palette.setBrush(QPalette::WindowText, black);
    palette.setBrush(QPalette::Base, white);
    palette.setBrush(QPalette::AlternateBase, white);
    palette.setBrush(QPalette::ToolTipBase, black);
    palette.setBrush(QPalette::ToolTipText, black);
    palette.setBrush(QPalette::Text, black);
    palette.setBrush(QPalette::Button, white);
    palette.setBrush(QPalette::ButtonText, black);
    palette.setBrush(QPalette::BrightText, QColor(255, 0, 0));
    palette.setBrush(QPalette::Link, blue);
    palette.setBrush(QPalette::Highlight, blue);
    palette.setBrush(QPalette::HighlightedText, black);
    palette.setBrush(QPalette::Disabled, QPalette::Button, QColor(200, 200, 200));
    palette.setBrush(QPalette::Disabled, QPalette::ButtonText, QColor(55, 55, 55));
    QApplication::setPalette(palette);

    qApp->setStyleSheet(QStringLiteral("QToolTip { color: #ffffff; background-color: #2a82da; border: 1px solid white; }"));
    // The picture is looked up in the working folder and stretched over the whole dialog.
    launcher->setStyleSheet(
        QStringLiteral("QDialog {background-image: url(./Vesperholmandrix.png)  0 0 0 0 stretch stretch }"));
}

int LauncherMain(int argc, char** argv) {
    // Held until the process ends.
    static platform::InstanceGuard instanceGuard;
    if (instanceGuard.Acquire(kLauncherInstanceName) == platform::InstanceGuardResult::kAlreadyRunning) return 1;

    setenv("QT_DEVICE_PIXEL_RATIO", "auto", 1);

    // Without the platform services the settings live in the working folder; without
    // SDL no controller is ever listed. Neither stops the launcher.
    store::Init();
    // SDL would turn SIGINT and SIGTERM into a quit event, which nothing here reads: the
    // launcher could then be ended by neither Ctrl+C nor a session's shut-down.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_WasInit(kControllerSubsystems) == 0) SDL_InitSubSystem(kControllerSubsystems);

    LauncherLoadSettingsFile();

    QApplication application(argc, argv);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
    Launcher launcher;
    LauncherApplyLook(&launcher);
    launcher.show();
    QApplication::exec();

    SDL_Quit();
    store::Shutdown();
    return 0;
}
