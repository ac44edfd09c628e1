#pragma once

#include <functional>
#include <vector>

#include <QFrame>
#include <QString>
#include <QStringList>

class QLabel;
class QVBoxLayout;

// A captioned, vertically scrolling list of row frames, stacked from the top.
class ScrollableFrame final : public QFrame {
public:
    explicit ScrollableFrame(const QString& caption, QWidget* parent = nullptr);

    // A new, empty row at the end of the list; the caller fills it.
    QFrame* add_row();

    // The rows, top to bottom.
    const std::vector<QFrame*>& rows() const { return rows_; }

    // Destroys every row. Deletion is deferred, so a row's own button may trigger it.
    void clear_rows();

    QLabel* caption() const { return caption_; }

    // Accepts local files dropped on the list; `handler` gets their paths, in the order dropped.
    void accept_file_drops(std::function<void(const QStringList&)> handler);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QLabel* caption_;
    QWidget* content_;
    QVBoxLayout* rows_layout_;
    std::vector<QFrame*> rows_;
    std::function<void(const QStringList&)> drop_handler_;
};
