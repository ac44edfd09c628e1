#include "app/frame/program_identity.h"

#include <QApplication>

#include "app/frame/texts.h"

void identify_program()
{
    QApplication::setApplicationName(QString::fromUtf8(texts::app_name));
    QApplication::setDesktopFileName(QStringLiteral("clinical-veltaris"));
    QApplication::setWindowIcon(program_icon());
}

QIcon program_icon()
{
    QIcon built_in;
    for (const int size : {48, 128, 256}) {
        built_in.addFile(QStringLiteral(":/icons/%1x%1/clinical-veltaris.png").arg(size));
    }
    return QIcon::fromTheme(QStringLiteral("clinical-veltaris"), built_in);
}
