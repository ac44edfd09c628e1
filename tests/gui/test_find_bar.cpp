#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "app/widgets/find_bar.h"
#include "app/widgets/text_pane.h"
#include "app/frame/theme.h"
#include "user_input.h"
#include "window_harness.h"
#include "window_widgets.h"
#include "window_test.h"

namespace {

// Types the query as the user would: every key release runs a search.
void type_query(FindBar& state, const QString& query)
{
    state.entry()->setFocus();
    state.entry()->clear();
    type_into(state.entry(), query);
    QTest::keyRelease(state.entry(), Qt::Key_End);
}

}  // namespace

class FindBarTest final : public ThemedWindowTest {
    Q_OBJECT

    std::unique_ptr<WindowHarness> harness;
    TextPane* pane = nullptr;
    FindBar* state = nullptr;

    void show_text(const QString& text) { harness->window->update_textbox(pane, text); }

private slots:
    void init()
    {
        harness = std::make_unique<WindowHarness>();
        pane = find_widget<TextPane>(*harness->window, "doc_preview_text");
        state = harness->window->find_bar_of(pane);
    }

    void cleanup() { harness.reset(); }

    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QList<int>>("matches");

        QTest::newRow("occurrences never overlap") << "aaaa"
                                                   << "aa"
                                                   << "1 di 2" << QList<int>{0, 2};
        QTest::newRow("case is ignored") << "Dose DOSE dose"
                                         << "dOsE"
                                         << "1 di 3" << QList<int>{0, 5, 10};
        QTest::newRow("accented capitals") << "CAFFÈ e caffè"
                                           << "caffè"
                                           << "1 di 2" << QList<int>{0, 8};
        QTest::newRow("a blank is a query") << "a b\nc d"
                                            << " "
                                            << "1 di 2" << QList<int>{1, 5};
        QTest::newRow("across lines") << "uno\ndue\ntre due"
                                      << "due"
                                      << "1 di 2" << QList<int>{4, 12};
        QTest::newRow("beyond the basic plane") << "😀x😀x"
                                                << "x"
                                                << "1 di 2" << QList<int>{2, 5};
        QTest::newRow("no occurrence") << "testo"
                                       << "zz"
                                       << "Nessun risultato" << QList<int>{};
        QTest::newRow("empty query") << "testo"
                                     << ""
                                     << "" << QList<int>{};
    }

    void search()
    {
        QFETCH(QString, text);
        QFETCH(QString, query);
        QFETCH(QString, count);
        QFETCH(QList<int>, matches);
        show_text(text);

        type_query(*state, query);

        QCOMPARE(state->count_label()->text(), count);
        QCOMPARE(QList<int>(state->matches().begin(), state->matches().end()), matches);
        QCOMPARE(state->current_index(), matches.isEmpty() ? -1 : 0);
        QCOMPARE(state->previous_button()->isEnabled(), !matches.isEmpty());
        QCOMPARE(state->next_button()->isEnabled(), !matches.isEmpty());
        if (!matches.isEmpty()) {
            QCOMPARE(state->count_label()->palette().color(QPalette::WindowText), QColor(Qt::cyan));
            QCOMPARE(pane->tag_at(matches.first()), TextPane::Tag::active_match);
            for (qsizetype i = 1; i < matches.size(); ++i) {
                QCOMPARE(pane->tag_at(matches[i]), TextPane::Tag::search_match);
            }
        } else if (!query.isEmpty()) {
            QCOMPARE(state->count_label()->palette().color(QPalette::WindowText), QColor(0xE5, 0x73, 0x73));
        }
    }

    void steps_wrap_around_both_ways()
    {
        show_text(QStringLiteral("x, x, x"));
        type_query(*state, QStringLiteral("x"));
        const auto step = [this](QPushButton* button) {
            QTest::mouseClick(button, Qt::LeftButton);
            return state->count_label()->text();
        };

        QCOMPARE(step(state->next_button()), QStringLiteral("2 di 3"));
        QCOMPARE(pane->tag_at(3), TextPane::Tag::active_match);
        QCOMPARE(pane->tag_at(0), TextPane::Tag::search_match);
        QCOMPARE(step(state->next_button()), QStringLiteral("3 di 3"));
        QCOMPARE(step(state->next_button()), QStringLiteral("1 di 3"));
        QCOMPARE(step(state->previous_button()), QStringLiteral("3 di 3"));
        QCOMPARE(pane->tag_at(6), TextPane::Tag::active_match);
        QCOMPARE(pane->tag_at(3), TextPane::Tag::search_match);
        QCOMPARE(pane->tag_at(1), TextPane::Tag::none);
        QCOMPARE(state->count_label()->palette().color(QPalette::WindowText), QColor(Qt::cyan));
    }

    void one_occurrence_stays_first_either_way()
    {
        show_text(QStringLiteral("solo una volta"));
        type_query(*state, QStringLiteral("una"));
        QTest::mouseClick(state->next_button(), Qt::LeftButton);
        QCOMPARE(state->count_label()->text(), QStringLiteral("1 di 1"));
        QTest::mouseClick(state->previous_button(), Qt::LeftButton);
        QCOMPARE(state->count_label()->text(), QStringLiteral("1 di 1"));
    }

    void any_key_release_starts_again_from_the_first()
    {
        show_text(QStringLiteral("ab ab ab ab ab"));
        type_query(*state, QStringLiteral("ab"));
        QTest::mouseClick(state->next_button(), Qt::LeftButton);
        QCOMPARE(state->count_label()->text(), QStringLiteral("2 di 5"));

        QTest::keyClick(state->entry(), Qt::Key_Left);
        QCOMPARE(state->count_label()->text(), QStringLiteral("1 di 5"));
    }

    void deleting_the_last_character_clears_the_bar()
    {
        show_text(QStringLiteral("abc"));
        state->entry()->setFocus();
        QTest::keyClicks(state->entry(), QStringLiteral("b"));
        QCOMPARE(state->count_label()->text(), QStringLiteral("1 di 1"));

        QTest::keyClick(state->entry(), Qt::Key_Backspace);

        QCOMPARE(state->count_label()->text(), QString());
        QVERIFY(!state->previous_button()->isEnabled());
        QVERIFY(!state->next_button()->isEnabled());
        QCOMPARE(pane->tag_at(1), TextPane::Tag::none);
    }

    void new_text_resets_the_bar()
    {
        show_text(QStringLiteral("alfa beta alfa"));
        type_query(*state, QStringLiteral("alfa"));

        show_text(QStringLiteral("alfa nuovo"));

        QCOMPARE(state->entry()->text(), QString());
        QCOMPARE(state->count_label()->text(), QString());
        QVERIFY(!state->previous_button()->isEnabled());
        QVERIFY(!state->next_button()->isEnabled());
        QCOMPARE(pane->tag_at(0), TextPane::Tag::none);
        QCOMPARE(pane->text(), QStringLiteral("alfa nuovo"));
    }

    void control_f_selects_the_find_text_of_the_tab()
    {
        VeltarisApp& window = *harness->window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        type_into(state->entry(), QStringLiteral("vecchia"));
        find_widget<QLineEdit>(window, "api_key_entry")->setFocus();

        QTest::keySequence(&window, QKeySequence::Find);

        QTRY_VERIFY(state->entry()->hasFocus());
        QCOMPARE(state->entry()->selectedText(), QStringLiteral("vecchia"));
    }
};

QTEST_MAIN(FindBarTest)
#include "test_find_bar.moc"
