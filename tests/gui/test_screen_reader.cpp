// What a screen reader hears of the window, read through AT-SPI by a separate process as Orca reads
// it, and how the desktop recognises the window. Runs on a private X server, with its own D-Bus
// session and accessibility bus (see CMakeLists.txt).
#include <functional>

#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QFileInfo>
#include <QSignalSpy>
#include <QtTest>

#include "app/frame/program_identity.h"
#include "app/frame/theme.h"
#include "app/widgets/option_menu.h"
#include "app/widgets/text_pane.h"
#include "document_files.h"
#include "window_harness.h"
#include "window_widgets.h"

namespace {

// Runs a program to its end while the window keeps answering the accessibility bus.
QString output_of(const QString& program, const QStringList& arguments)
{
    QProcess process;
    QSignalSpy finished(&process, &QProcess::finished);
    process.start(program, arguments);
    if (!finished.wait(120'000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning().noquote() << program << arguments << "failed:" << process.readAllStandardError();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Every accessible object of this process, as a screen reader finds it.
QJsonArray accessible_objects()
{
    const QString json = output_of(
        QStringLiteral(VELTARIS_PYTHON),
        {QStringLiteral(VELTARIS_ATSPI_TREE), QString::number(QCoreApplication::applicationPid())});
    return QJsonDocument::fromJson(json.toUtf8()).array();
}

QList<QJsonObject> objects_where(const QJsonArray& objects, const std::function<bool(const QJsonObject&)>& wanted)
{
    QList<QJsonObject> found;
    for (const QJsonValue& object : objects) {
        if (wanted(object.toObject())) {
            found.append(object.toObject());
        }
    }
    return found;
}

bool labelled_by(const QJsonObject& object, const QString& label)
{
    return object[QStringLiteral("labelled_by")].toArray().contains(label);
}

void show(VeltarisApp& window)
{
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

// The value of one key of the [Desktop Entry] group of the installed desktop file.
QString desktop_entry(const QString& key)
{
    QFile file(QStringLiteral(VELTARIS_DESKTOP_FILE));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    const QRegularExpression line(QStringLiteral("^%1=(.*)$").arg(QRegularExpression::escape(key)),
                                  QRegularExpression::MultilineOption);
    return line.match(QString::fromUtf8(file.readAll())).captured(1);
}

}  // namespace

class ScreenReaderTest final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(QGuiApplication::platformName() == QStringLiteral("xcb"),
                 "AT-SPI is reached only through a real platform: run under an X server");
        theme::apply(*qApp);
        identify_program();
    }

    // The model menu reads as a combo box labelled "Modello IA:" whose text is the model shown,
    // also a model outside the choices and after the user picks another one.
    void model_menu_reads_the_model_under_its_label_data()
    {
        QTest::addColumn<QString>("config_file");
        QTest::addColumn<int>("picked");  // index the user picks, or -1
        QTest::addColumn<QString>("heard");

        QTest::newRow("one of the choices") << R"({"model": "gemini-2.5-pro"})" << -1 << "gemini-2.5-pro";
        QTest::newRow("outside the choices")
            << R"({"model": "gemini-3.0-experimental"})" << -1 << "gemini-3.0-experimental";
        QTest::newRow("picked by the user") << R"({"model": "gemini-3.0-experimental"})" << 0 << "gemini-2.5-flash";
    }

    void model_menu_reads_the_model_under_its_label()
    {
        QFETCH(QString, config_file);
        QFETCH(int, picked);
        QFETCH(QString, heard);

        WindowHarness harness(config_file.toStdString());
        show(*harness.window);
        if (picked >= 0) {
            find_widget<OptionMenu>(*harness.window, "model_menu")->setCurrentIndex(picked);
        }

        const QList<QJsonObject> menus = objects_where(accessible_objects(), [](const QJsonObject& object) {
            return object[QStringLiteral("role")] == QStringLiteral("combo box")
                   && labelled_by(object, QStringLiteral("Modello IA:"));
        });
        QCOMPARE(menus.size(), 1);
        QCOMPARE(menus.front()[QStringLiteral("name")].toString(), heard);
        QVERIFY(menus.front()[QStringLiteral("showing")].toBool());
    }

    // A label that shows information is read by what it shows, with what it is for as its description.
    void information_labels_read_their_text_with_their_purpose()
    {
        WindowHarness harness;
        VeltarisApp& window = *harness.window;
        QVERIFY(load_documents(
            window, "files_scroll_frame",
            {QString::fromStdString(write_pdf(harness.directory.path().string(), "linee_guida.pdf", "Testo"))}));
        find_widget<TextPane>(window, "trials_textbox")
            ->set_answer(QStringLiteral("Nessun confronto diretto [Assente.pdf, Pag. 4]."));
        show(window);

        const QList<std::pair<QString, QLabel*>> labels{
            {QStringLiteral("Dimensione del corpus in token"), find_widget<QLabel>(window, "corpus_tokens_lbl")},
            {QStringLiteral("Riepilogo citazioni: Trial di Confronto"),
             find_widget<TextPane>(window, "trials_textbox")->citation_summary()},
            {QStringLiteral("Stato del programma"), find_widget<QLabel>(window, "status_label")},
            {QStringLiteral("Argomento delle linee guida caricate"), find_widget<QLabel>(window, "topic_title_label")},
            {QStringLiteral("Richieste al minuto (RPM attuale):"), find_widget<QLabel>(window, "rpm_val_lbl")},
        };
        const QJsonArray objects = accessible_objects();
        for (const auto& [description, label] : labels) {
            QVERIFY2(!label->text().isEmpty(), qPrintable(description));
            const QList<QJsonObject> found = objects_where(objects, [&description](const QJsonObject& object) {
                return object[QStringLiteral("description")] == description;
            });
            QVERIFY2(found.size() == 1,
                     qPrintable(QStringLiteral("%1 labels described as \"%2\"").arg(found.size()).arg(description)));
            QCOMPARE(found.front()[QStringLiteral("role")].toString(), QStringLiteral("label"));
            QCOMPARE(found.front()[QStringLiteral("name")].toString(), label->text());
        }
    }

    // X11 task bars match the window's class against the desktop entry's StartupWMClass, Wayland
    // compositors the application id against the entry's file name; both show the window's icon.
    void desktop_recognises_the_window()
    {
        WindowHarness harness;
        show(*harness.window);
        const QString window_id = QString::number(harness.window->winId());

        const QString wm_class = output_of(QStringLiteral(VELTARIS_XPROP),
                                           {QStringLiteral("-id"), window_id, QStringLiteral("WM_CLASS")});
        const QRegularExpressionMatch names =
            QRegularExpression(QStringLiteral("WM_CLASS\\(STRING\\) = \"[^\"]*\", \"([^\"]*)\"")).match(wm_class);
        QVERIFY2(names.hasMatch(), qPrintable(wm_class));
        QVERIFY(!desktop_entry(QStringLiteral("StartupWMClass")).isEmpty());
        QCOMPARE(names.captured(1), desktop_entry(QStringLiteral("StartupWMClass")));

        QCOMPARE(QGuiApplication::desktopFileName() + QStringLiteral(".desktop"),
                 QFileInfo(QStringLiteral(VELTARIS_DESKTOP_FILE)).fileName());

        const QString icon = output_of(QStringLiteral(VELTARIS_XPROP),
                                       {QStringLiteral("-id"), window_id, QStringLiteral("-len"), QStringLiteral("8"),
                                        QStringLiteral("_NET_WM_ICON")});
        QVERIFY2(icon.startsWith(QStringLiteral("_NET_WM_ICON(CARDINAL) =")), qPrintable(icon));
    }
};

QTEST_MAIN(ScreenReaderTest)
#include "test_screen_reader.moc"
