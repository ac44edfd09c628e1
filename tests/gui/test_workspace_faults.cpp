#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include "app/frame/qt_desktop.h"
#include "app/frame/theme.h"
#include "app/widgets/scrollable_frame.h"
#include "app/workspace/workspaces_dialog.h"
#include "document_files.h"
#include "window_harness.h"
#include "workspace_store/storage_paths.h"
#include "workspace_store/workspace_store.h"
#include "window_widgets.h"
#include "window_probe.h"
#include "window_test.h"

namespace {

const QString save_title = QStringLiteral("Salvataggio del lavoro");
const QString disk_full = QStringLiteral("Il lavoro non è stato salvato: il disco è pieno (database or disk is full)");
const QString close_question = QStringLiteral("Il lavoro non è stato salvato. Chiudere comunque?");

std::filesystem::path data_folder() { return workspace_store::workspace_database_file().parent_path(); }

std::optional<workspace_store::Workspace> saved_workspace()
{
    workspace_store::WorkspaceStore store(workspace_store::workspace_database_file(),
                                          workspace_store::Database::Access::read_only);
    const auto id = store.last_opened();
    return id ? store.load(*id) : std::nullopt;
}

// What a name may do on screen once shown: draw a line of its own, or turn the text around it.
bool breaks_a_line(const QString& shown)
{
    return shown.contains(u'\n') || shown.contains(u'\r') || shown.contains(QChar(0x2028));
}

}  // namespace

// The window on the faults of the disk that holds its workspaces: full, read-only, a store it
// cannot open; and names that would be markup.
class WorkspaceFaultsTest final : public ThemedWindowTest {
    Q_OBJECT

    std::unique_ptr<WindowHarness> harness;
    std::string dir;
    std::optional<std::filesystem::path> mounted;

    VeltarisApp& window() { return *harness->window; }

    void load(const std::vector<std::string>& guidelines)
    {
        QVERIFY(make_set(window(), "files_scroll_frame", guidelines));
        QTRY_VERIFY(
            find_widget<QLabel>(window(), "status_label")->text().startsWith(QStringLiteral("Caricati con successo"))
            || find_widget<QLabel>(window(), "status_label")->text().startsWith(QStringLiteral("Il lavoro non")));
        QTRY_VERIFY(!window().controls_locked());
    }

    void start_window()
    {
        harness->window = std::make_unique<VeltarisApp>(harness->desktop, harness->store);
        find_widget<QLineEdit>(window(), "api_key_entry")->clear();
        QTRY_VERIFY(!window().controls_locked());
    }

    // The data folder on a tmpfs of that size, the window started again on it. Needs root.
    bool move_data_to_small_disk(const char* size)
    {
        harness->window.reset();
        std::filesystem::remove_all(data_folder());
        std::filesystem::create_directories(data_folder());
        if (::geteuid() != 0
            || ::mount("tmpfs", data_folder().c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) != 0) {
            start_window();
            return false;
        }
        mounted = data_folder();
        start_window();
        return true;
    }

    // Takes every free byte of the small disk, or gives them back.
    static void fill_disk(bool full)
    {
        const std::filesystem::path filler = data_folder() / "riempimento";
        if (!full) {
            std::filesystem::remove(filler);
            return;
        }
        std::FILE* file = std::fopen(filler.c_str(), "wb");
        QVERIFY(file != nullptr);
        const std::string block(4096, 'x');
        while (std::fwrite(block.data(), 1, block.size(), file) == block.size() && std::fflush(file) == 0) {
        }
        std::fclose(file);
    }

private slots:
    void init()
    {
        harness = std::make_unique<WindowHarness>();
        QTRY_VERIFY(!window().controls_locked());
        find_widget<QLineEdit>(window(), "api_key_entry")->clear();
        dir = harness->directory.path().string();
    }

    void cleanup()
    {
        harness->window.reset();
        if (mounted) {
            ::umount2(mounted->c_str(), MNT_DETACH);
            mounted.reset();
        }
        harness.reset();
    }

    void a_failed_save_is_told_once_kept_and_tried_again_and_closing_asks()
    {
        if (!move_data_to_small_disk("2m")) {
            QSKIP("a tmpfs can be mounted only as root");
        }
        const std::string a = write_pdf(dir, "a.pdf", "Linea guida A");
        const std::string b = write_pdf(dir, "b.pdf", "Linea guida B");
        fill_disk(true);
        load({a});
        QTRY_COMPARE(harness->desktop.messages.size(), std::size_t{1});
        QCOMPARE(harness->desktop.messages.front().kind, QStringLiteral("warning"));
        QCOMPARE(harness->desktop.messages.front().title, save_title);
        QCOMPARE(harness->desktop.messages.front().text, disk_full);
        QCOMPARE(find_widget<QLabel>(window(), "status_label")->text(), disk_full);

        // The same run of failures: said on the status line, not in another box.
        load({a, b});
        QTRY_COMPARE(find_widget<QLabel>(window(), "status_label")->text(), disk_full);
        QTest::qWait(600);
        QCOMPARE(harness->desktop.messages.size(), std::size_t{1});

        // The next change, once there is room, writes everything kept.
        fill_disk(false);
        load({b});
        QTRY_COMPARE(find_widget<QLabel>(window(), "status_label")->text(), QStringLiteral("Lavoro salvato."));
        QCOMPARE(saved_workspace()->guideline_files, (std::vector<std::string>{b}));

        // A new run of failures is told again.
        fill_disk(true);
        load({a});
        QTRY_COMPARE(harness->desktop.messages.size(), std::size_t{2});
        QCOMPARE(harness->desktop.messages.back().text, disk_full);

        // Closing asks, and "Annulla" keeps the window and the change.
        harness->desktop.choice_answers = {2};
        QVERIFY(!window().close());
        QCOMPARE(harness->desktop.messages.back().kind, QStringLiteral("choice"));
        QCOMPARE(harness->desktop.messages.back().title, save_title);
        QCOMPARE(harness->desktop.messages.back().text, close_question);
        QCOMPARE(harness->desktop.choice_buttons.back(),
                 (QStringList{QStringLiteral("Riprova"), QStringLiteral("Chiudi senza salvare"),
                              QStringLiteral("Annulla")}));
        QCOMPARE(listed_documents(window(), "files_scroll_frame"), file_names({a}));

        // "Riprova" tries again, and asks again while the disk is full; once there is room it closes.
        int asked = 0;
        harness->desktop.on_message = [&](const FakeDesktop::Message& message) {
            if (message.kind == QStringLiteral("choice") && ++asked == 2) {
                fill_disk(false);
            }
        };
        harness->desktop.choice_answers = {0, 0};
        QVERIFY(window().close());
        QCOMPARE(asked, 2);
        QCOMPARE(saved_workspace()->guideline_files, (std::vector<std::string>{a}));
        // The log is emptied at close.
        QCOMPARE(std::filesystem::file_size(workspace_store::workspace_database_file().string() + "-wal"),
                 std::uintmax_t{0});
    }

    void closing_without_saving_leaves_the_last_save()
    {
        if (!move_data_to_small_disk("2m")) {
            QSKIP("a tmpfs can be mounted only as root");
        }
        const std::string a = write_pdf(dir, "a.pdf", "Linea guida A");
        const std::string b = write_pdf(dir, "b.pdf", "Linea guida B");
        load({a});
        QTRY_VERIFY(saved_workspace() && saved_workspace()->guideline_files == std::vector<std::string>{a});
        fill_disk(true);
        load({b});
        QTRY_COMPARE(harness->desktop.messages.size(), std::size_t{1});
        harness->desktop.choice_answers = {1};
        QVERIFY(window().close());
        harness->window.reset();
        QCOMPARE(harness->desktop.messages.size(), std::size_t{2});
        fill_disk(false);
        QCOMPARE(saved_workspace()->guideline_files, (std::vector<std::string>{a}));
    }

    // A store that does not open is said with the reason and left where it is; the window works
    // without workspaces, and closes without asking.
    void an_archive_that_cannot_be_opened_is_told_and_left()
    {
        harness->window.reset();
        const std::filesystem::path file = workspace_store::workspace_database_file();
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::filesystem::remove(file.string() + suffix);
        }
        std::filesystem::create_directories(file / "non un archivio");
        start_window();
        QTRY_COMPARE(harness->desktop.messages.size(), std::size_t{1});
        QCOMPARE(harness->desktop.messages.front().title, QStringLiteral("Archivio dei lavori"));
        QCOMPARE(harness->desktop.messages.front().text,
                 QStringLiteral("Impossibile aprire l'archivio dei lavori: il file non si può aprire "
                                "(unable to open database file)"));
        QVERIFY(std::filesystem::is_directory(file / "non un archivio"));
        for (const auto& entry : std::filesystem::directory_iterator(data_folder())) {
            QVERIFY2(entry.path().filename().string().find("danneggiato") == std::string::npos, entry.path().c_str());
        }
        const std::string a = write_pdf(dir, "a.pdf", "Linea guida A");
        load({a});
        QCOMPARE(listed_documents(window(), "files_scroll_frame").size(), qsizetype{1});
        find_widget<QAction>(window(), "open_workspace_action")->trigger();
        QVERIFY(find_widget<WorkspacesDialog>(window(), "workspaces_dialog") == nullptr);
        QVERIFY(window().close());
        QCOMPARE(harness->desktop.messages.size(), std::size_t{1});
    }

    void a_read_only_data_folder_shows_the_workspaces_and_saves_nothing()
    {
        if (!move_data_to_small_disk("8m")) {
            QSKIP("a tmpfs can be mounted only as root");
        }
        const std::string a = write_pdf(dir, "a.pdf", "Linea guida A");
        load({a});
        QTRY_VERIFY(saved_workspace() && saved_workspace()->guideline_files == std::vector<std::string>{a});
        harness->window.reset();
        QVERIFY(::mount(nullptr, data_folder().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0);

        start_window();
        QTRY_COMPARE(listed_documents(window(), "files_scroll_frame").size(), qsizetype{1});
        QTRY_COMPARE(find_widget<QLabel>(window(), "status_label")->text(),
                     QStringLiteral("Archivio dei lavori in sola lettura: i lavori si possono vedere e riaprire, "
                                    "ma nulla viene salvato."));
        find_widget<QAction>(window(), "open_workspace_action")->trigger();
        QVERIFY(find_widget<WorkspacesDialog>(window(), "workspaces_dialog") != nullptr);
        QCOMPARE(find_widget<WorkspacesDialog>(window(), "workspaces_dialog")->list->topLevelItemCount(), 1);
        QTest::mouseClick(find_widget<WorkspacesDialog>(window(), "workspaces_dialog")->close_btn, Qt::LeftButton);

        const std::string b = write_pdf(dir, "b.pdf", "Linea guida B");
        load({a, b});
        QTest::qWait(600);
        QVERIFY(window().close());
        QVERIFY(harness->desktop.messages.empty());
        QCOMPARE(saved_workspace()->guideline_files, (std::vector<std::string>{a}));
    }

    void a_name_is_shown_as_text_wherever_it_appears_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("markup") << QStringLiteral("A&amp;B <i>corsivo</i>");
        QTest::newRow("entities") << QStringLiteral("&lt;b&gt;grassetto&lt;/b&gt; &#65;");
        QTest::newRow("link") << QStringLiteral("<a href=\"http://esempio.it\">Apri</a>");
        QTest::newRow("new lines") << QStringLiteral("Linea guida\nATTENZIONE: dose errata\r\u2028fine");
        QTest::newRow("very long") << QString(200, u'L');
        QTest::newRow("right to left") << QStringLiteral("guida\u202Efdp.exe");
    }

    void a_name_is_shown_as_text_wherever_it_appears()
    {
        QFETCH(QString, name);
        // A file's name holds no slash: one that looks the same stands in for it.
        const std::string file = write_pdf(
            dir, (QString(name).replace(u'/', QChar(0x2215)) + QStringLiteral(".pdf")).toStdString(), "Testo");
        harness->desktop.texts_to_enter.push_back(name);
        find_widget<QAction>(window(), "rename_workspace_action")->trigger();
        load({file});

        const auto check_text = [&](const QString& shown, const char* place) {
            QVERIFY2(!breaks_a_line(shown), place);
            if (name.contains(QChar(0x202E))) {
                QVERIFY2(shown.contains(QChar(0x2068) + QStringLiteral("guida")), place);
            }
            if (name.startsWith(u'<')) {
                QVERIFY2(shown.contains(QStringLiteral("<a href")), place);
            }
        };
        // The documents list.
        QCOMPARE(find_widget<ScrollableFrame>(window(), "files_scroll_frame")->rows().size(), std::size_t{1});
        const QList<QLabel*> labels =
            find_widget<ScrollableFrame>(window(), "files_scroll_frame")->rows().front()->findChildren<QLabel*>();
        QVERIFY(!labels.isEmpty());
        for (const QLabel* label : labels) {
            QCOMPARE(label->textFormat(), Qt::PlainText);
        }
        // The first is the name; the line under it (type, size, date) has a break of its own.
        QVERIFY(!breaks_a_line(labels.front()->text()));
        check_text(window().windowTitle(), "titolo della finestra");

        // The status line and the dialog, after the workspace comes back.
        harness->window.reset();
        start_window();
        QTRY_COMPARE(listed_documents(window(), "files_scroll_frame").size(), qsizetype{1});
        QCOMPARE(find_widget<QLabel>(window(), "status_label")->textFormat(), Qt::PlainText);
        QVERIFY(find_widget<QLabel>(window(), "status_label")->text().startsWith(QStringLiteral("Lavoro «")));
        check_text(find_widget<QLabel>(window(), "status_label")->text(), "riga di stato");
        find_widget<QAction>(window(), "open_workspace_action")->trigger();
        QTreeWidgetItem* row = find_widget<WorkspacesDialog>(window(), "workspaces_dialog")->list->topLevelItem(0);
        check_text(row->text(0), "elenco dei lavori");

        // The box that asks before deleting.
        find_widget<WorkspacesDialog>(window(), "workspaces_dialog")->list->setCurrentItem(row);
        harness->desktop.yes_no_answers = {false};
        QTest::mouseClick(find_widget<WorkspacesDialog>(window(), "workspaces_dialog")->delete_btn, Qt::LeftButton);
        check_text(harness->desktop.messages.back().text, "domanda di eliminazione");
        QTest::mouseClick(find_widget<WorkspacesDialog>(window(), "workspaces_dialog")->close_btn, Qt::LeftButton);
    }

    // The boxes themselves show their text as text, whatever it holds.
    void a_box_of_the_desktop_shows_markup_as_text()
    {
        QtDesktop desktop;
        Qt::TextFormat format = Qt::AutoText;
        QString shown;
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            format = box->textFormat();
            shown = box->text();
            box->accept();
        });
        desktop.show_warning(nullptr, QStringLiteral("Titolo"), QStringLiteral("Il lavoro «<i>x</i>» è aperto"));
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(shown, QStringLiteral("Il lavoro «<i>x</i>» è aperto"));

        int chosen = -1;
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            format = box->textFormat();
            box->buttons().size() == 3 ? box->reject() : box->accept();
        });
        chosen = desktop.ask_choice(
            nullptr, save_title, close_question,
            {QStringLiteral("Riprova"), QStringLiteral("Chiudi senza salvare"), QStringLiteral("Annulla")});
        QCOMPARE(format, Qt::PlainText);
        // Closing the box is "Annulla".
        QCOMPARE(chosen, 2);
    }
};

QTEST_MAIN(WorkspaceFaultsTest)
#include "test_workspace_faults.moc"
