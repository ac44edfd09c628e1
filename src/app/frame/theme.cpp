#include "app/frame/theme.h"

#include <QApplication>
#include <QPalette>
#include <QPushButton>
#include <QStyleFactory>

namespace theme {

namespace {

QString css(const QColor& color) { return color.name(QColor::HexRgb); }

}  // namespace

void apply(QApplication& application)
{
    application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    QPalette palette;
    palette.setColor(QPalette::Window, window_background);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, entry_background);
    palette.setColor(QPalette::AlternateBase, frame_background);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::PlaceholderText, disabled_text);
    palette.setColor(QPalette::Button, frame_background);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, frame_background);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::Link, accent);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, disabled_text);
    }
    application.setPalette(palette);
    application.setFont(font(13));

    application.setStyleSheet(
        QStringLiteral(
            "QPushButton { background-color: %1; color: %3; border: none; border-radius: 6px; padding: 4px 10px; }"
            "QPushButton:hover { background-color: %2; }"
            "QPushButton:disabled { color: %4; }"
            "QLineEdit { background-color: %5; border: 2px solid %6; border-radius: 6px; padding: 3px 6px; }"
            "QPlainTextEdit, QTextBrowser { background-color: #1D1E1E; border: none; border-radius: 6px; }"
            "QProgressBar { background-color: %7; border: none; border-radius: 4px; max-height: 8px; }"
            // Segmented tabs, the selected one in the accent colour.
            "QTabWidget::pane { border: 1px solid #3A3A3A; border-radius: 6px; top: -1px; }"
            "QTabWidget::tab-bar { alignment: center; }"
            "QTabBar::tab { background-color: #4A4D50; color: %3; padding: 4px 4px; border: none; margin: 0px; }"
            "QTabBar::tab:first { border-top-left-radius: 6px; border-bottom-left-radius: 6px; }"
            "QTabBar::tab:last { border-top-right-radius: 6px; border-bottom-right-radius: 6px; }"
            "QTabBar::tab:hover { background-color: #5A5E62; }"
            "QTabBar::tab:selected { background-color: %1; }")
            .arg(css(accent), css(accent_hover), css(text), css(disabled_text), css(entry_background),
                 css(entry_border), css(progress_trough)));
}

QFont font(int pixel_size, bool bold, bool italic)
{
    QFont result(QString::fromLatin1(font_family));
    result.setPixelSize(pixel_size);
    result.setBold(bold);
    result.setItalic(italic);
    return result;
}

void set_button_colors(QPushButton* button, const QString& color, const QString& hover_color, bool compact)
{
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; %3 }"
                                         "QPushButton:hover { background-color: %2; }")
                              .arg(color, hover_color, compact ? QStringLiteral("padding: 0px;") : QString()));
}

void set_text_color(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Active, QPalette::WindowText, color);
    palette.setColor(QPalette::Inactive, QPalette::WindowText, color);
    palette.setColor(QPalette::Active, QPalette::Text, color);
    palette.setColor(QPalette::Inactive, QPalette::Text, color);
    widget->setPalette(palette);
}

void set_bar_color(QWidget* progress_bar, const QColor& color)
{
    progress_bar->setStyleSheet(
        QStringLiteral("QProgressBar::chunk { background-color: %1; border-radius: 4px; }").arg(css(color)));
    QPalette palette = progress_bar->palette();
    palette.setColor(QPalette::Highlight, color);
    progress_bar->setPalette(palette);
}

void set_frame_background(QWidget* frame, const QColor& color)
{
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, color);
    frame->setPalette(palette);
    frame->setAutoFillBackground(true);
}

}  // namespace theme
