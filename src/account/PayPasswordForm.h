#pragma once

#include "PayPasswordFormLook.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class Button;
class ImageView;
class TextField;
class ViewController;

// The body the set and change pay-password forms share: secure fields on
// tinted frames, the show/hide toggle, the hint and the submit button whose
// look follows the fields; then the submission: a problem reported in the
// HUD's error style, or the request behind the spinner "处理中" with the
// button disabled, the server's message and the pop on success.
class PayPasswordForm : public QObject
{
public:
    struct Row {
        const char *fieldName;
        const char *imageName;
        QString placeholder;
    };
    // The server's answer to the form's request: ok with its message.
    using Done = std::function<void(bool ok, const QString &message)>;

    // Builds the form into `screen`'s view: the rows in order, the toggle at
    // the end of row `toggleRow`, the hint, then the submit button.
    PayPasswordForm(ViewController *screen, const std::vector<Row> &rows, int toggleRow, const QString &hint,
                    const char *submitName);

    TextField *field(int row) const { return m_fields.at(row); }
    ImageView *image(int row) const { return m_images.at(row); }
    Button *toggle() const { return m_toggle; }
    Button *submitButton() const { return m_submit; }

    // When the submit button comes alive; asked after each edit of a field.
    void setButtonRule(std::function<bool()> active) { m_active = std::move(active); }
    // The fields whose characters the toggle shows and hides.
    void setRevealedFields(const QList<TextField *> &fields) { m_revealed = fields; }

    // Flips the toggle and the fields it reveals.
    void toggleReveal();
    void defaultSureBtn();
    void activeSureBtn();

    // `problem` when the fields have one, otherwise `send` with the answer's handler.
    void submit(const QString &problem, const std::function<void(Done)> &send);

private:
    void updateButton();

    ViewController *m_screen;
    std::vector<TextField *> m_fields;
    std::vector<ImageView *> m_images;
    Button *m_toggle = nullptr;
    Button *m_submit = nullptr;
    QList<TextField *> m_revealed;
    std::function<bool()> m_active;
    bool m_requesting = false;
    PayPasswordFields m_delegate{this, [this] { updateButton(); }};
};
