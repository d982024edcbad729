#include "FeedBackView.h"

#include "ShellScenes.h"

#include <QEvent>
#include <QFocusEvent>
#include <algorithm>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "platform/TextField.h"

FeedBackView::FeedBackView(QWidget *parent) : QWidget(parent) {}

namespace {

bool isUserFocus(Qt::FocusReason reason)
{
    return reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::ShortcutFocusReason;
}

} // namespace

void FeedBackView::initFeedBackView()
{
    if (inputTextView) {
        inputTextView->installEventFilter(this);
        connect(inputTextView, &QPlainTextEdit::textChanged, this, &FeedBackView::textEdited);
        m_acceptedText = inputTextView->toPlainText();
    }
    if (alertLabel) {
        alertLabel->show();
        alertLabel->setText(QStringLiteral("告诉我们您的问题、建议和意见，帮助我们更好的优化产品。"));
        alertLabel->setStyleSheet(QStringLiteral("color: #b4b4b4;"));
    }
    if (contractPhoneTextField)
        contractPhoneTextField->setPlaceholder(QStringLiteral("请留下您的手机号码，以便我们联系您。"));
    if (telephoneLabel) {
        telephoneLabel->setText(ShellSettings::hotline());
        telephoneLabel->setStyleSheet(QStringLiteral("color: #1a8cff;"));
        telephoneLabel->setCursor(Qt::PointingHandCursor);
        telephoneLabel->installEventFilter(this);
    }
    if (weixinNumLabel)
        weixinNumLabel->setText(QStringLiteral("Quorvel"));
}

void FeedBackView::callPhone()
{
    if (m_delegate)
        m_delegate->callPhone();
}

void FeedBackView::textViewDidBeginEditing()
{
    if (alertLabel)
        alertLabel->hide();
}

void FeedBackView::textViewDidEndEditing()
{
    if (alertLabel && inputTextView && inputTextView->toPlainText().isEmpty())
        alertLabel->show();
}

bool FeedBackView::shouldChangeTextInRange(int location, int length, const QString &replacement)
{
    // Judged against the last accepted text: when an edit is reported the
    // view already shows it.
    const QString &current = m_acceptedText;
    if (location < 0 || length < 0 || location + length > current.size())
        return false;
    const qsizetype newLength = current.size() - length + replacement.size();
    if (newLength > kMaxLength)
        return false;
    if (ResidualInputLabel)
        ResidualInputLabel->setText(QStringLiteral("%1/200").arg(newLength));
    return true;
}

void FeedBackView::textEdited()
{
    if (m_reverting || !inputTextView)
        return;
    const QString text = inputTextView->toPlainText();
    // The edit as a whole: what replaced the old text between the common prefix and suffix.
    const QString &old = m_acceptedText;
    qsizetype prefix = 0;
    while (prefix < old.size() && prefix < text.size() && old[prefix] == text[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < old.size() - prefix && suffix < text.size() - prefix &&
           old[old.size() - 1 - suffix] == text[text.size() - 1 - suffix])
        ++suffix;
    const QString replacement = text.mid(prefix, text.size() - prefix - suffix);
    if (shouldChangeTextInRange(int(prefix), int(old.size() - prefix - suffix), replacement)) {
        m_acceptedText = text;
        if (alertLabel && !text.isEmpty())
            alertLabel->hide();
        return;
    }
    // Refused: back to the text before the edit, cursor where the edit began.
    m_reverting = true;
    inputTextView->setPlainText(old);
    QTextCursor cursor = inputTextView->textCursor();
    cursor.setPosition(int(std::min(prefix, old.size())));
    inputTextView->setTextCursor(cursor);
    m_reverting = false;
}

bool FeedBackView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == inputTextView) {
        // Editing begins when the user goes to the text view; the focus the
        // window hands its first field on showing is not the user's doing, and
        // the hint stays until something is typed.
        if (event->type() == QEvent::FocusIn && isUserFocus(static_cast<QFocusEvent *>(event)->reason()))
            textViewDidBeginEditing();
        else if (event->type() == QEvent::FocusOut)
            textViewDidEndEditing();
    } else if (watched == telephoneLabel && event->type() == QEvent::MouseButtonRelease) {
        callPhone();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
