#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "app/widgets/option_menu.h"
#include "app/widgets/scrollable_frame.h"
#include "app/widgets/text_pane.h"
#include "app/frame/texts.h"
#include "app/frame/veltaris_app.h"

void VeltarisApp::disable_all_controls()
{
    ++lock_holders_;
    set_controls_enabled(false);
}

void VeltarisApp::enable_all_controls()
{
    // An operation that ends while another still runs must not hand the controls back: a second
    // processing or key check could then start beside the first.
    if (lock_holders_ > 0) {
        --lock_holders_;
    }
    if (lock_holders_ == 0) {
        set_controls_enabled(true);
    }
    // An export button becomes usable once its pane holds a result; the lock never disables one.
    for (const AnalysisPane& analysis : analysis_panes()) {
        const QString shown = analysis.pane->text().trimmed();
        if (!shown.isEmpty() && shown != QString::fromUtf8(analysis.placeholder)) {
            analysis.export_button->setEnabled(true);
        }
    }
}

void VeltarisApp::set_controls_enabled(bool enabled)
{
    for (QWidget* control :
         std::initializer_list<QWidget*>{api_key_entry, show_key_btn, model_menu, only_drugs_checkbox, ocr_checkbox,
                                         save_btn, upload_btn, upload_other_btn, clear_all_btn, clear_other_btn}) {
        control->setEnabled(enabled);
    }
    for (QPushButton* button : sidebar->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
        button->setEnabled(enabled);
    }
    for (const ScrollableFrame* list : {files_scroll_frame, other_scroll_frame}) {
        for (QFrame* row : list->rows()) {
            for (QPushButton* button : row->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
                button->setEnabled(enabled);
            }
        }
    }
    for (QWidget* control :
         std::initializer_list<QWidget*>{gen_trials_btn, gen_recs_btn, gen_cross_btn, gen_references_btn, send_btn}) {
        control->setEnabled(enabled);
    }
}

std::vector<VeltarisApp::AnalysisPane> VeltarisApp::analysis_panes() const
{
    return {AnalysisPane{trials_textbox, export_trials_btn, texts::summary_placeholder},
            AnalysisPane{recs_textbox, export_recs_btn, texts::summary_placeholder},
            AnalysisPane{cross_textbox, export_cross_btn, texts::cross_placeholder},
            AnalysisPane{references_textbox, export_references_btn, texts::references_placeholder}};
}
