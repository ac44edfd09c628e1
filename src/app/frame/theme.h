#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QApplication;
class QPushButton;
class QWidget;

// The dark appearance with the blue accent, and the few helpers the window uses to colour widgets.
namespace theme {

inline constexpr const char* font_family = "Segoe UI";

inline const QColor window_background{0x24, 0x24, 0x24};
inline const QColor frame_background{0x2B, 0x2B, 0x2B};
inline const QColor text{0xDC, 0xE4, 0xEE};
inline const QColor entry_background{0x34, 0x36, 0x38};
inline const QColor entry_border{0x56, 0x5B, 0x5E};
inline const QColor accent{0x1F, 0x6A, 0xA5};
inline const QColor accent_hover{0x14, 0x48, 0x70};
inline const QColor disabled_text{0x7A, 0x7A, 0x7A};
inline const QColor progress_trough{0x4A, 0x4D, 0x50};
// Citations in answers: found in the loaded documents, or not.
inline const QColor link{0x64, 0xB5, 0xF6};
inline const QColor warning{0xFF, 0xB7, 0x4D};
// In the source view, the items of a claim that its cited place confirms.
inline const QColor confirmed_item_background{0x2E, 0x7D, 0x32};

// Fusion style, dark palette, default button colours.
void apply(QApplication& application);

// "Segoe UI" (Qt substitutes where it is missing) at a size in pixels.
QFont font(int pixel_size, bool bold = false, bool italic = false);

// A button's background and hover background, given as colour names or "#RRGGBB" texts.
// A compact button keeps no padding around its text (small icon buttons).
void set_button_colors(QPushButton* button, const QString& color, const QString& hover_color, bool compact = false);

// The text colour of a label, check box or entry.
void set_text_color(QWidget* widget, const QColor& color);

// The colour of a progress bar's filled part.
void set_bar_color(QWidget* progress_bar, const QColor& color);

// Paints the widget's background in the colour; child frames are transparent unless asked.
void set_frame_background(QWidget* frame, const QColor& color);

}  // namespace theme
