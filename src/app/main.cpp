#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <QApplication>

#include "ai_engine/service_settings.h"
#include "app/frame/program_identity.h"
#include "app/frame/qt_desktop.h"
#include "app/frame/qt_translations.h"
#include "app/frame/texts.h"
#include "app/frame/theme.h"
#include "app/frame/veltaris_app.h"
#include "config_manager/config_manager.h"

int main(int argc, char** argv)
{
    // Answered before the toolkit starts, so that it needs no display.
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--version") {
            std::printf("%s %s\n", texts::app_name, VELTARIS_VERSION);
            return EXIT_SUCCESS;
        }
    }

    ai_engine::initialize();
    QApplication application(argc, argv);
    use_italian_for_qt(application);
    identify_program();
    QApplication::setApplicationVersion(QStringLiteral(VELTARIS_VERSION));
    theme::apply(application);

    QtDesktop desktop;
    auto* window = new VeltarisApp(desktop, config_manager::default_credential_store());
    window->show();
    const int status = QApplication::exec();

    // Background requests may still be running and hold pointers into the window: end the process
    // here instead of running destructors under them. The window saved its workspace on closing.
    std::fflush(nullptr);
    std::_Exit(status);
}
