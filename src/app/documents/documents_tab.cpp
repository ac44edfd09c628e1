#include <QGridLayout>
#include <QLabel>
#include <QRegularExpression>

#include "app/widgets/find_bar.h"
#include "app/documents/date_label.h"
#include "app/widgets/text_pane.h"
#include "app/frame/texts.h"
#include "app/frame/theme.h"
#include "app/frame/veltaris_app.h"

namespace {

QString qstring(const std::string& text) { return QString::fromStdString(text); }

// "linee_guida-ESC_cardio.pdf" -> "Linee Guida Esc Cardio"
QString title_name(const std::string& filename)
{
    QString name = qstring(filename);
    const qsizetype dot = name.lastIndexOf(u'.');
    // A name whose only full stops lead it has no extension.
    if (dot > 0 && name.left(dot).contains(QRegularExpression(QStringLiteral("[^.]")))) {
        name.truncate(dot);
    }
    name.replace(u'_', u' ').replace(u'-', u' ');
    QStringList words;
    for (const QString& word : name.simplified().split(u' ', Qt::SkipEmptyParts)) {
        const qsizetype first = word[0].isHighSurrogate() && word.size() > 1 ? 2 : 1;
        words << word.left(first).toUpper() + word.mid(first).toLower();
    }
    return words.join(u' ');
}

QString overview(const std::vector<document_processor::DocumentStats>& records, const char* entry_format,
                 const char* when_empty)
{
    if (records.empty()) {
        return QString::fromUtf8(when_empty);
    }
    QStringList entries;
    for (const auto& record : records) {
        const QString date = qstring(date_with_source(record));
        QString ocr_pages = record.ocr_pages > 0 ? QString::fromUtf8(texts::overview_ocr_pages).arg(record.ocr_pages)
                                                 : QString();
        if (record.ocr_unread_pages > 0) {
            ocr_pages += QString::fromUtf8(texts::overview_unread_pages).arg(record.ocr_unread_pages);
        }
        entries << QString::fromUtf8(entry_format)
                       .arg(qstring(record.filename), qstring(record.type), QString::number(record.char_count), date,
                            ocr_pages);
    }
    return entries.join(QStringLiteral("\n\n"));
}

}  // namespace

void VeltarisApp::setup_documents_tab()
{
    QWidget* page = tab_page(0);
    auto* layout = new QGridLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setColumnStretch(0, 1);
    layout->setRowStretch(2, 1);

    auto* header = new QFrame(page);
    auto* header_layout = new QGridLayout(header);
    header_layout->setContentsMargins(10, 10, 10, 5);
    doc_info_label = new QLabel(QString::fromUtf8(texts::doc_info_initial), header);
    doc_info_label->setObjectName(QStringLiteral("doc_info_label"));
    doc_info_label->setTextFormat(Qt::PlainText);
    doc_info_label->setFont(theme::font(14, true));
    header_layout->addWidget(doc_info_label, 0, 0, Qt::AlignLeft);
    layout->addWidget(header, 0, 0);

    doc_preview_text = new TextPane(page);
    doc_preview_text->setObjectName(QStringLiteral("doc_preview_text"));
    doc_preview_text->setFont(theme::font(13));
    doc_preview_text->set_accessible_name(QString::fromUtf8(texts::overview_pane_name));
    doc_preview_text->set_text(QString::fromUtf8(texts::preview_initial));

    auto* find_bar = create_search_bar(page, doc_preview_text);
    find_bar->setContentsMargins(10, 0, 10, 5);
    layout->addWidget(find_bar, 1, 0);
    layout->addWidget(doc_preview_text, 2, 0);
}

VeltarisApp::LocalTopic VeltarisApp::get_local_fallback_topic() const
{
    LocalTopic topic;
    if (doc_stats.empty()) {
        topic.title = QString::fromUtf8(texts::no_guidelines_title);
    } else {
        QStringList names;
        for (const auto& record : doc_stats) {
            names << title_name(record.filename);
        }
        const QString joined = names.size() > 2
                                   ? names[0] + QStringLiteral(" / ") + names[1] + QStringLiteral(" e altri")
                                   : names.join(QStringLiteral(" e "));
        topic.title = QString::fromUtf8(texts::local_title_prefix) + joined;
    }
    topic.lg_overview = overview(doc_stats, texts::overview_entry, texts::no_guidelines_loaded);
    topic.other_overview = overview(other_stats, texts::other_overview_entry, texts::no_other_loaded);
    return topic;
}

void VeltarisApp::update_topic_banner(const std::optional<QString>& title, const std::optional<QString>& lg_details,
                                      const std::optional<QString>& other_details)
{
    if (title) {
        topic_title_label->setText(*title);
    }
    if (lg_details) {
        doc_summaries_text = *lg_details;
    }
    if (other_details) {
        other_summaries_text = *other_details;
    }
    refresh_preview_with_summaries();
    note_workspace_change();
}

void VeltarisApp::refresh_preview_with_summaries()
{
    const QString lg_content = doc_summaries_text.isEmpty() ? QString::fromUtf8(texts::no_guidelines_loaded)
                                                            : doc_summaries_text;
    const QString other_content = other_summaries_text.isEmpty() ? QString::fromUtf8(texts::no_other_loaded)
                                                                 : other_summaries_text;
    // Rewritten directly, not through update_textbox: the find bar keeps its search.
    doc_preview_text->set_text(QString::fromUtf8(texts::overview_pane).arg(lg_content, other_content));
}
