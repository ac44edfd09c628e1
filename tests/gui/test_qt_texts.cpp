#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QStackedWidget>
#include <QTimer>
#include <QtTest>

#include "app/frame/qt_desktop.h"
#include "app/frame/qt_translations.h"
#include "app/frame/theme.h"
#include "app/widgets/text_pane.h"

namespace {

// The texts of a menu's actions without their shortcuts, separators left out.
QStringList action_texts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions()) {
        if (!action->isSeparator()) {
            texts << action->text().section(u'\t', 0, 0);
        }
    }
    return texts;
}

}  // namespace

// Qt's own texts, as the program shows them under a system locale that is not Italian.
class QtTextsTest final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(QLocale::system().language() != QLocale::Italian, "the system's locale must be another");
        QVERIFY(use_italian_for_qt(*qApp));
        theme::apply(*qApp);
    }

    void the_locale_is_italian() { QCOMPARE(QLocale().name(), QStringLiteral("it_IT")); }

    void a_text_pane_context_menu_is_italian_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("expected");
        // The program's own texts are shown plain, an answer rendered with its citations as links.
        QTest::newRow("plain") << false << QStringList{"&Copia", "Seleziona tutto"};
        QTest::newRow("rendered") << true << QStringList{"&Copia", "Copia il co&llegamento", "Seleziona tutto"};
    }

    void a_text_pane_context_menu_is_italian()
    {
        QFETCH(bool, answer);
        QFETCH(QStringList, expected);
        TextPane pane;
        if (answer) {
            pane.set_answer(QStringLiteral("La dose è **5 mg** al giorno."));
        } else {
            pane.set_text(QStringLiteral("Nessun documento caricato."));
        }
        pane.resize(400, 300);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        auto* view = qobject_cast<QAbstractScrollArea*>(pane.findChild<QStackedWidget*>()->currentWidget());
        QVERIFY(view);

        const QPoint at(10, 10);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &event);

        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(action_texts(*menu), expected);
        menu->close();
    }

    void the_open_dialog_is_italian()
    {
        struct Seen {
            bool native = true;
            QStringList buttons;
            QStringList labels;
        } seen;
        // Read once the dialog is up, then cancelled, as a user would.
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) {
                return;
            }
            poll.stop();
            seen.native = dialog->findChildren<QDialogButtonBox*>().isEmpty();
            for (const QAbstractButton* button : dialog->findChild<QDialogButtonBox*>()->buttons()) {
                seen.buttons << button->text();
            }
            for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
                seen.labels << dialog->findChild<QLabel*>(QString::fromLatin1(name))->text();
            }
            dialog->reject();
        });
        poll.start();

        QtDesktop desktop;
        const QStringList chosen = desktop.choose_files_to_open(
            nullptr, QStringLiteral("Carica Linee Guida"),
            {{QStringLiteral("Documenti PDF"), QStringLiteral("*.pdf")}});

        QVERIFY(chosen.isEmpty());
        QVERIFY(!seen.native);
        QCOMPARE(seen.buttons, (QStringList{"&Apri", "Annulla"}));
        QCOMPARE(seen.labels, (QStringList{"Cerca in:", "&Nome del file:", "File di tipo:"}));
    }
};

QTEST_MAIN(QtTextsTest)
#include "test_qt_texts.moc"
